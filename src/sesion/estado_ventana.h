// State of the main window that the engine reads and writes: the process mode,
// the name delimiters, the code alphabet, the program version, the syntax boxes
// (the windows mirror them), the layout values and the phrase dictionary.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orva {

// A syntax box: its text (CR LF line ends) and selection, counted in those characters.
struct CajaSintaxis {
    std::string Text;
    long SelStart = 0;
    long SelLength = 0;
};

// The height in twips that the elements grid takes under the navigation list at
// start-up, and again when editing a variable finds it folded away: rows to see.
constexpr float AltoElementosNavegacion = 2000;

struct EstadoVentana {
    int16_t ProcesoActual = 0;
    std::string DelimitadoresNombre =
        std::string("-~ªº\\@·$%&/()[]{}='¿?¡!^*+¨´çÇ<>;,: ") + "\"\r\n";
    std::string AlfabetoCodigos;   // built by ConstruyeAlfabeto
    std::string VersionPrograma = "6.12.48";

    // The nine syntax boxes, index 1..9 (0 unused), their files and change flags.
    std::array<CajaSintaxis, 10> Cajas{};
    std::array<std::string, 10> ArchivoSintaxis{};   // paths as TextoExactoDeRuta writes them
    std::array<bool, 10> SintaxisModificada{};

    // Main window geometry and layout values.
    double Top = 0, Left = 0, Width = 12000, Height = 9000;
    float PosicionDivisorVertical = 6000;
    int16_t AnchosPredeterminados = -1;

    // Appearance of the main window (colours in the Windows order, red in the low byte).
    int32_t ColorTitulo = 15396590;
    int32_t ColorGrupo = 12640974;
    int32_t ColorDiferencia = 11201279;
    float ProporcionDivisorVertical = 0.5f;
    float PosicionDivisorHorizontal = 0;   // height of the elements grid under the navigation list
    float AnchoColumnaTabla = 800;
    int16_t TemasVisibles = 0;
    int16_t SeleccionVariables = 0;

    // The searches: the word of OPCIONES > Buscar (shared with the project browser
    // and the column finder), the paragraph last searched in the text viewer
    // (frmEditor's Buscar, kept while the viewer is closed), and the folder and
    // phrase (upper case) of UTILITARIOS > Buscar Título.
    std::string PalabraBuscada;
    std::string Buscar;
    std::string CarpetaBuscaTitulo;
    std::string FraseBuscaTitulo;
    // 1 while the button-help mode lasts; closing the text viewer ends it.
    int16_t AyudaBotones = 0;
    // Set when the PROYECTO menu opens: the tablet-data parameters of the first
    // BASE statement of Inicio (they carry a password: never shown), and the
    // project's export definition (path as text).
    std::string MeSTGbase;
    std::string MeExportarProyecto;

    // -1 = no weighting runs (or stop it); the weighting sets 0 while it iterates.
    int16_t DetenerPonderacion = -1;
    // True while a long run yields to the window system: the windows run no
    // command then (only Esc reaches the run).
    bool ProcesoEnCurso = false;

    // Phrase dictionary: Diccionario[0] phrases, [1] translations, rows 1..n (row 0 unused).
    std::array<std::vector<std::string>, 2> Diccionario{std::vector<std::string>{""},
                                                        std::vector<std::string>{""}};
    std::vector<std::string> FrasesSinTraduccion{""};
    std::vector<std::string> FrasesFaltantes{""};
};

} // namespace orva
