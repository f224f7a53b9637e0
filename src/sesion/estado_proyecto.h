// State of the project store: identity and folder of the open project, the
// structure header and its data file, the current case, the structure arrays
// and the staleness flags.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/archivos.h"

namespace orva {

// The per-column structure arrays, indexed 0..NumColumnas (ColumnasConNombre 0..n).
struct EstructuraColumnas {
    std::vector<int16_t> ColumnasConNombre{0};
    std::vector<std::string> TituloColumna;
    std::vector<int16_t> ColumnaMadre;
    std::vector<std::string> RangoColumna;
    std::vector<std::string> CodigosColumna;
    std::vector<std::string> EtiquetasCodigos;
    std::vector<int16_t> LongitudColumna;
    std::vector<std::string> ListaMenciones;
    std::vector<int16_t> GrupoMultiple;
    std::vector<std::string> PpdColumna;
    std::vector<int16_t> InicioPregunta;
    std::vector<std::string> NombreColumna;
};

// Folders of this program window (all under the temporary folder), and the lock
// that proves the window alive while it runs.
struct CarpetasSesion {
    fs::path CarpetaTemporal;      // <TEMP>
    fs::path CarpetaAuxiliar;      // this window's folder, also the folder of the project "NUEVO"
    fs::path CarpetaTrabajo;       // its work folder
    fs::path CarpetaSalidas;       // workbooks shown to the user: the start-up clean-up leaves them
    fs::path CarpetaAbierta;       // its open-project markers (one empty file per code)
    fs::path CarpetaParametros;    // the settings folder
    fs::path CarpetaTempo;         // copies of network projects
    fs::path CarpetaIngreso;       // the remote data-entry project folder
    fs::path CarpetaEnUso;         // the sub-folder whose lock proves the window alive
    fs::path CandadoEnUso;         // the lock file (handle 21)
    Candado CandadoVentana;        // held on CandadoEnUso for the life of the window
};

struct EstadoProyecto {
    // Identity.
    std::string CodigoProyecto = "NUEVO";
    fs::path CarpetaProyecto;
    // The last local project opened or saved (where the project dialogs start).
    std::string CodigoLocal;
    fs::path CarpetaLocal;
    // The variable list chosen in its dialog; empty when none was.
    fs::path ListaElegida;

    // Header fields (<code>T.QDX), as read when the project opened.
    std::string TituloEstudio;
    float NumCasos = 0;
    // The case count as the records hold it.
    int32_t Casos() const { return static_cast<int32_t>(std::lround(NumCasos)); }
    float NumColumnas = 0;
    float LongitudExtra = 0;
    int32_t ColumnaIdentificador = 1;
    int32_t SelloDatos = 0;
    int32_t SelloEstructura = 0;
    std::string VersionProyecto;   // without its "Versión " prefix
    // Why the structure text did not load at its last compilation ("" when it
    // loaded): the structure file then holds a text that the next open cannot load.
    std::string EstructuraNoCargada;

    // Handles 1 (header) and 2 (data), open while the project is.
    ArchivoBinario Cabecera;
    ArchivoBinario Datos;
    // Held on the header while this window has the project open: keeps out
    // every other window, of this user or another.
    Candado CandadoProyecto;
    // Held while this window saves a copy under a code it has not open, from
    // before the copy's first byte until the copy is open here: the open of the
    // copy finds the claim its own.
    Reserva ReservaCopia;

    // The current case.
    std::string RegistroActual;
    int32_t CasoActual = 0;
    // While a walk over the cases reads the records in place from the data
    // file's window, the current record (LongitudRegistro bytes); else null.
    const char* RegistroEnVentana = nullptr;

    // The whole numbers of the header counts, for the 4-byte reals they were
    // taken from (recomputed only when those change).
    mutable float ColumnasConvertidas = -1;
    mutable float ExtraConvertida = -1;
    mutable int32_t ColumnasEnteras = 0;
    mutable int32_t LongitudEntera = 4;

    // Staleness flags (-1 / 1 = to be rebuilt).
    int16_t EdicionDesactualizada = 0;
    int16_t LimpiezaDesactualizada = 0;
    int16_t TablasDesactualizadas = 0;

    EstructuraColumnas Estructura;
    CarpetasSesion Carpetas;
};

} // namespace orva
