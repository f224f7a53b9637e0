// State of the data editor that the other subsystems read or set: the case and
// column shown, the edit buffer, the entry sequence, the settings of the
// sequencer syntax, the window's variables and what its panes show.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orva {

// The order in which the editor shows and enters the record columns. Entries run
// 1..n (index 0 holds 0 and is no entry): c > 0 record column c, -k the separator
// character of code k, 0 a blank. PosicionEnSecuencia runs 0..NumColumnas (0 = not
// in the sequence).
struct SecuenciaEditor {
    std::vector<int32_t> SecuenciaDatos{0};
    std::vector<bool> MarcaSecuencia{false};   // true at an entry that starts a group
    std::vector<int32_t> PosicionEnSecuencia{0};

    int32_t Ultimo() const { return static_cast<int32_t>(SecuenciaDatos.size()) - 1; }
};

// A stretch of a pane's text drawn apart (offsets in the pane's own characters).
struct Resaltado {
    int32_t Inicio = -1;   // -1: nothing
    int32_t Largo = 0;
    bool Rojo = false;
    bool Subrayado = false;
};

// What the editor's window paints, as the display builds it.
struct PantallaDatos {
    std::string Label4;            // the column's name and number
    std::string Label1;            // the title of the field's variable
    std::string Label6;            // the weight
    std::string Casos;             // RText1: 53 lines ended by LF
    Resaltado ColumnaMarcada;      // the current column on the current case's line
    int32_t CursorCasos = 0;       // where the caret goes so the column is in view
    std::string Identificadores;   // RText3: 53 lines ended by LF
    Resaltado IdentificadorMarcado;
    std::string Etiquetas;         // RText2 and the companion's box: lines joined by CR LF
    Resaltado CodigoMarcado;       // the highlighted code's line
};

struct EstadoDatos {
    int32_t CasoEditor = 1;       // 1..NumCasos + 1 (the new case)
    int32_t ColumnaActual = 1;
    int16_t DatosSinExportar = 0;
    std::string Label2;           // the record label (the cleaning run writes its progress here too)
    std::string Label3;           // caption of the editor's message label

    // The edit buffer: the record text of the case shown with its edits; "" = to be reloaded.
    std::string BufferEdicion;
    std::string MensajesEditor;   // lines separated by LF
    int16_t ComodinActivo = 0;    // 1: a field of dots is a valid code
    int16_t SinControlCodigos = 0;

    SecuenciaEditor Secuencia;
    int16_t UltimoTipoSecuencia = 0;   // the last requested type, for the whole run
    int16_t TipoSecuenciaMarcado = 0;  // the Secuencia item with the check mark (0 none)

    // Settings of the sequencer syntax (each the statement's rest, upper-cased).
    std::string MeTab, MeParar, MeBack, MeReturn, MeRedNum;

    // Variables of the editor window; they keep their values while it is hidden.
    bool Cargada = false;             // the window's load has run
    int16_t MeMueveSeparador = 0;
    int16_t MeMarcas = 1;             // 1: separators on every case shown, 0: on the current one only
    int16_t MeProcesoEnCurso = 0;     // -1 while a cleaning run goes through the cases
    std::string MeFiltro;             // the condition of Filtro > Siguiente
    std::string UltimoListado;        // the last answer of Columna > Listar
    int16_t MeLimpiezaAutomatica = 0;
    int16_t MeBeep = 0;               // 1: beep at the next display
    int16_t MePadre = 1;              // 1 main window, 2 labels window, 3 main window over the labels window
    int16_t MeSaltoCol = 0;           // fields that Ctrl+Left and Ctrl+Right jump
    int16_t UltimaRegla = 0;          // the last cleaning rule examined
    int16_t ContadorLimpieza = 0;     // "+" actions in a row that came from typing
    float CodigoResaltado = 0;        // the code highlighted in the labels panel

    PantallaDatos Pantalla;
};

} // namespace orva
