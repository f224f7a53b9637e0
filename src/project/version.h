// Program versions: the version a project requires (kept in its header as
// "Versión <v>"), its comparison with the running program's, and the two
// version commands of the utilities menu.
#pragma once

#include <string>

namespace orva {

struct Sesion;

// The version held in a header's version field, as the open reads it: the text
// after "Versión" (any case), trimmed; "2.1.1" when empty.
std::string VersionDeCampo(const std::string& campo);

// The version the running program would need to open a project of version
// `proyecto` ("" when `programa` is recent enough): the first component when the
// project's is higher; the first two when the second is higher; the first three
// when the third is higher and the project's version has four or more components.
std::string VersionRequerida(const std::string& proyecto, const std::string& programa);

// True when `proyecto` is older than `programa` in its first two components.
bool VersionAnterior(const std::string& proyecto, const std::string& programa);

// Compares two versions component by component as whole numbers (missing ones
// count as 0): negative, zero or positive.
int ComparaVersiones(const std::string& a, const std::string& b);

// Utilities > "Cambiar versión de ORVAwin utilizada": asks for the version the
// open project requires and writes it into the header. An answer below the
// current version is refused, so a project never ends up requiring less.
void CambiaVersionProyecto(Sesion& s);

// Utilities > "Mostrar versión datos y estructura": shows the two stamps of the last open.
void MuestraSellosVersion(Sesion& s);

} // namespace orva
