// The structure compiler over any structure text, in both dialects, for a project
// of 40 columns (the width of the compiler tests); and the text the column shift
// would write of what loaded.
#include "driver.h"
#include "platform/interaccion_guion.h"
#include "platform/texto.h"
#include "project/compilador_estructura.h"
#include "project/estructura_canonica.h"
#include "proyecto_fuzz.h"

using namespace orva;

namespace {

// Elements 1 on the same (element 0 is the general title's alone), compared as
// `iguales` compares them.
template <class T, class F>
bool MismasColumnas(const std::vector<T>& a, const std::vector<T>& b, F iguales) {
    if (a.size() != b.size()) return false;
    for (size_t i = 1; i < a.size(); ++i)
        if (!iguales(a[i], b[i])) return false;
    return true;
}

bool MismaEstructura(const EstructuraColumnas& a, const EstructuraColumnas& b) {
    const auto igual = [](const auto& x, const auto& y) { return x == y; };
    // A mention list up to the blank after it that a list section leaves and no statement keeps.
    const auto lista = [](const std::string& x, const std::string& y) { return Recorta(x) == Recorta(y); };
    return a.ColumnasConNombre == b.ColumnasConNombre && a.TituloColumna == b.TituloColumna &&
           MismasColumnas(a.ColumnaMadre, b.ColumnaMadre, igual) && MismasColumnas(a.RangoColumna, b.RangoColumna, igual) &&
           MismasColumnas(a.CodigosColumna, b.CodigosColumna, igual) &&
           MismasColumnas(a.EtiquetasCodigos, b.EtiquetasCodigos, igual) &&
           MismasColumnas(a.LongitudColumna, b.LongitudColumna, igual) &&
           MismasColumnas(a.ListaMenciones, b.ListaMenciones, lista) &&
           MismasColumnas(a.GrupoMultiple, b.GrupoMultiple, igual) && MismasColumnas(a.PpdColumna, b.PpdColumna, igual) &&
           MismasColumnas(a.InicioPregunta, b.InicioPregunta, igual) &&
           MismasColumnas(a.NombreColumna, b.NombreColumna, igual);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    InteraccionGuion ui;
    Sesion s(ui);
    fuzz::AbreProyecto(s, 40, {});
    const std::string texto = fuzz::Texto(datos, largo);
    fuzz::EscribeArchivo(fuzz::CarpetaFuzz() / "PRUEBR.QDX", texto);
    const bool cargada = CargaEstructura(s);
    // Loaded or refused, the arrays cover every column, each mother within the record.
    const EstructuraColumnas& e = s.Proyecto.Estructura;
    if (e.ColumnaMadre.size() != 41 || e.LongitudColumna.size() != 41)
        fuzz::Falla("las tablas de la estructura no cubren las columnas");
    for (int c = 1; c <= 40; ++c)
        if (e.ColumnaMadre[c] < 1 || e.ColumnaMadre[c] > 40) fuzz::Falla("columna madre fuera del registro");

    // The trial says what the load did, and shows nothing.
    const size_t mostrados = ui.mensajes.size();
    if (PruebaEstructura(s, texto, 40).empty() != cargada) fuzz::Falla("la prueba y la carga no coinciden");
    if (ui.mensajes.size() != mostrados) fuzz::Falla("la prueba de la estructura mostró un mensaje");
    if (!cargada) return 0;

    // The text the shift would write, when there is one, loads back to the same arrays.
    const EstructuraColumnas antes = e;
    std::string reescrita;
    if (!EstructuraQueCarga(s, antes, 40, 0, reescrita).empty()) return 0;
    fuzz::EscribeArchivo(fuzz::CarpetaFuzz() / "PRUEBR.QDX", reescrita);
    if (!CargaEstructura(s) || !MismaEstructura(antes, s.Proyecto.Estructura))
        fuzz::Falla("la estructura reescrita no vuelve igual");
    return 0;
}
