/*
 * Compares dotted version numbers and lets the user change the one stored in the project's header.
 * The comparisons split both texts at the dots and read the parts through Componente, so versions
 * of different lengths can be compared. CambiaVersionProyecto checks the answer's form, then its
 * order against the current version, and updates the session only once the header is written.
 */
#include "project/version.h"

#include <cmath>
#include <vector>

#include "platform/archivos.h"
#include "platform/numeros.h"
#include "platform/texto.h"
#include "project/proyecto.h"
#include "records/registros.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

// Component i (0-based) as a whole number; a missing one counts as 0. A component
// too long for a whole number (a damaged header) counts as the largest one.
long long Componente(const std::vector<std::string>& v, size_t i) {
    if (i >= v.size()) return 0;
    const double x = Val(v[i]);
    constexpr double kTope = 1e18;
    // The negated comparisons also catch NaN, which would fail a plain one; the limits keep the
    // cast within the range of long long.
    if (!(x > -kTope)) return std::isnan(x) ? 0 : -static_cast<long long>(kTope);
    if (!(x < kTope)) return static_cast<long long>(kTope);
    return static_cast<long long>(x);
}

} // namespace

std::string VersionDeCampo(const std::string& campo) {
    std::string t = Recorta(campo);
    // Medio counts from 1, so the word fills characters 1 to 7 and the number starts at 8:
    // "Versión 3.2.1" gives "3.2.1".
    if (IgualesSinMayusculas(Medio(t, 1, 7), "versión")) t = Recorta(Medio(t, 8));
    return t.empty() ? "2.1.1" : t;
}

std::string VersionRequerida(const std::string& proyecto, const std::string& programa) {
    auto p = Divide(proyecto, "."), r = Divide(programa, ".");
    auto pr = [&](size_t n) {
        std::string t;
        for (size_t i = 0; i < n; ++i) t += (i ? "." : "") + std::to_string(Componente(p, i));
        return t;
    };
    if (Componente(p, 0) > Componente(r, 0)) return pr(1);
    // Here the project's first component is the lower one, so the program is recent enough
    // whatever follows.
    if (Componente(p, 0) != Componente(r, 0)) return "";
    if (Componente(p, 1) > Componente(r, 1)) return pr(2);
    if (p.size() >= 4 && Componente(p, 1) == Componente(r, 1) && Componente(p, 2) > Componente(r, 2))
        return pr(3);
    return "";
}

bool VersionAnterior(const std::string& proyecto, const std::string& programa) {
    auto p = Divide(proyecto, "."), r = Divide(programa, ".");
    return Componente(p, 0) < Componente(r, 0) ||
           (Componente(p, 0) == Componente(r, 0) && Componente(p, 1) < Componente(r, 1));
}

// The shorter version is padded with zeros: "2.1" equals "2.1.0", and "2.10" is higher than "2.9"
// because parts compare as numbers.
int ComparaVersiones(const std::string& a, const std::string& b) {
    auto va = Divide(a, "."), vb = Divide(b, ".");
    for (size_t i = 0; i < std::max(va.size(), vb.size()); ++i) {
        long long x = Componente(va, i), y = Componente(vb, i);
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

namespace {

// At least three components, the first three numeric without commas or blanks.
bool VersionPermitida(const std::string& v) {
    auto c = Divide(v, ".");
    if (c.size() < 3) return false;
    for (size_t i = 0; i < 3; ++i)
        if (!EsNumerico(c[i]) || c[i].find_first_of(", ") != std::string::npos) return false;
    return true;
}

} // namespace

void CambiaVersionProyecto(Sesion& s) {
    EstadoProyecto& p = s.Proyecto;
    std::string actual = Recorta(Medio(Recorta(LeeTextoCabecera(s, PosVersion, AnchoVersion)), 8));
    std::string respuesta;
    s.UI->PideTexto("Grabar versión", "", actual, respuesta);
    respuesta = Recorta(respuesta);
    if (respuesta.empty()) return;
    if (!VersionPermitida(respuesta)) {
        s.UI->Mensaje("Versión no permitida");
        return;
    }
    // A stored version that is itself malformed is not compared, so any well-formed answer may
    // replace it.
    if (VersionPermitida(actual) && ComparaVersiones(respuesta, actual) < 0) {
        s.UI->Mensaje("Versión no permitida\nLa versión requerida no puede ser menor que " + actual);
        return;
    }
    try {
        GrabaTextoCabecera(s, PosVersion, CampoVersion(respuesta));
    } catch (const std::exception& e) {
        s.UI->Mensaje(TextoExcepcion(e));
        return;
    }
    // Reached only when the header was written, so a failed write leaves the session's values as
    // they were.
    p.VersionProyecto = respuesta;
    p.EdicionDesactualizada = -1;
}

void MuestraSellosVersion(Sesion& s) {
    s.UI->Mensaje("Versión datos: " + std::to_string(s.Proyecto.SelloDatos) + "\nVersión estructura: " +
                  std::to_string(s.Proyecto.SelloEstructura));
}

} // namespace orva
