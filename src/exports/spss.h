// The two exports of the export syntax to the statistics package: the syntax and
// data files (SALIDA SPS) and the run through the package itself (SALIDA SPSS).
// Both read the Inicio and Exportación boxes themselves and report their own
// failures; success ends with "Preparado" in the status bar.
#pragma once

namespace orva {

struct Sesion;

// The syntax file orva.sps and its data file orva.dat, in a folder the user chooses.
void ExportarSPS(Sesion& s);

// The same syntax run through PSPP, waited for, which saves the data file named by
// ARCHIVO (nothing is saved without it), put in place only when it holds every
// case written; PSPP's errors are shown with its text, and a run that ends well
// says where the data went, or that none was kept, and which labels were cut.
void ExportarSPSS(Sesion& s);

} // namespace orva
