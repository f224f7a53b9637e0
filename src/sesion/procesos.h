// The process modes: which syntax box each shows, the extension of its syntax
// file and its name in the status bar. Plain data, read by every layer.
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

// The syntax boxes (ProcesoTexto).
enum : int {
    CajaTablas = 1,
    CajaInicio = 2,
    CajaExportacion = 3,
    CajaEdicion = 4,
    CajaImportacion = 5,
    CajaLimpieza = 6,
    CajaPonderacion = 7,
    CajaSecuenciador = 8,
    CajaMultivariados = 9,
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

} // namespace orva
