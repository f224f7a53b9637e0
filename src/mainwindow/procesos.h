// The process modes of the main window: which syntax box each shows, the
// extension of its syntax file, its name in the status bar, and the commands
// that switch modes (PROCESO, MÓDULO > Navegar) and run the mode (F1).
#pragma once

#include <cstdint>
#include <string>

namespace orva {

struct Sesion;

// Values of ProcesoActual.
enum : int16_t {
    ProcesoNinguno = 0,
    ProcesoTablas = 1,
    ProcesoInicio = 2,
    ProcesoExportacion = 3,
    ProcesoEdicion = 4,
    ProcesoNavegacion = 5,
    ProcesoLimpieza = 6,
    ProcesoImportacion = 7,
    ProcesoPonderacion = 10,
    ProcesoSecuenciador = 11,
    ProcesoMultivariados = 14,
};

struct DefinicionProceso {
    int16_t modo;
    const char* nombre;      // ProcesoNombre
    int16_t caja;            // ProcesoTexto: the syntax box 1..9, 0 none
    const char* extension;   // ProcesoExtension, without the point
};

// The row of the process table for a mode; a value outside the table reads as mode 0.
const DefinicionProceso& DefinicionDe(int16_t modo);

// The process table read through ProcesoActual.
std::string ProcesoNombre(const Sesion& s);
int16_t ProcesoTexto(const Sesion& s);
std::string ProcesoExtension(const Sesion& s);

// The mode whose syntax lives in box `caja` (1..9); 0 when none.
int16_t ModoDeCaja(int16_t caja);

// PROCESO > Inicio ... Multivariados: the mode changes, nothing is saved or run.
void SeleccionaProceso(Sesion& s, int16_t modo);

// PROCESO > Tablas and MÓDULO > Navegar (F4): Tablas <-> Navegación, any other mode to Tablas.
void MnuModuloNavegar(Sesion& s);

// Sintaxis > Ejecutar (F1): runs the process of the current mode.
void MnuSintaxisEjecutar(Sesion& s);

// The column named at the caret of the mode's syntax box (0 when none: a word
// that names no column is no error here).
int32_t ColumnaEnCajaProceso(Sesion& s);

} // namespace orva
