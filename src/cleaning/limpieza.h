// The cleaning run over the stored cases and the data editor's cleaning
// commands: Comenzar, Continuar, the automatic run, and the error report.
#pragma once

#include <cstdint>
#include <vector>

namespace orva {

struct Sesion;

enum : int16_t { LimpiezaComenzar = 0, LimpiezaAutomatica = 1, LimpiezaContinuar = 2, LimpiezaInforme = 3 };

// Runs the cleaning rules over the stored cases. Modes 0..2 stop at the first
// failure, showing it in the editor on the failing case and column; mode 3
// reports every failure of every case in a workbook, with the columns 1..n of
// `ListarColumnas` (element 0 unused) copied into every line. A run asked for
// while another long run yields is refused with a beep.
void EjecutaClean(Sesion& s, int16_t Modo, const std::vector<int32_t>& ListarColumnas);

// Limpieza > Automática: toggles the automatic run and says so (the editor then
// starts a Comenzar run).
void MnuLimpiezaAutomatica(Sesion& s);

// Informes > Errores: asks for the columns to list and runs the report.
void MnuInformeErrores(Sesion& s);

} // namespace orva
