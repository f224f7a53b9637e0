#include "tables/filtros_eje.h"

#include <vector>

#include "platform/texto.h"
#include "records/registros.h"
#include "syntax/clausulas.h"
#include "syntax/condiciones.h"
#include "tables/pasada.h"
#include "tables/rotaciones.h"

namespace orva {

namespace {

bool FiltroFallido(Sesion& s) {
    s.UI->Mensaje("Filtro F mal definido - Posible falta de condición", Botones::Aceptar);
    s.Tablas.Universo.FiltroEjeCompilado = "PROBLEMA";
    return false;
}

// Cuts the filter lines into the title and the condition text (line k of the
// text is filter line k). Returns the number of lines, or -1 when a line has no
// condition in parentheses (left in MensajeError).
int CortaLineas(Sesion& s, std::string_view f, std::string& titulo, std::string& condiciones) {
    const std::vector<std::string> piezas = Divide(f, ")");
    const int n = static_cast<int>(piezas.size()) - 1;
    titulo.clear();
    condiciones.clear();
    for (int k = 0; k < n; ++k) {
        const std::string& pieza = piezas[static_cast<size_t>(k)];
        const size_t o = pieza.find('(');
        if (o == std::string::npos) {
            s.MensajeError = "Falta la condición entre paréntesis en el filtro " + Recorta(pieza) + ")";
            return -1;
        }
        const std::string etiqueta = Recorta(pieza.substr(0, o));
        if (!etiqueta.empty()) titulo += etiqueta + " " + (k < n - 1 ? "\n" : "");
        condiciones += "\n" + pieza.substr(o + 1);
    }
    return n;
}

// Whether `f` is the filter `antes` with more filter lines after it: its text,
// which ends where a line ends, and more.
bool SiguenLineas(std::string_view antes, std::string_view f) {
    return !antes.empty() && antes.back() == ')' && f.size() > antes.size() && f.compare(0, antes.size(), antes) == 0;
}

// Whether the last line of a filter that ends where a line ends gives a title.
bool UltimaConTitulo(const std::string& f) {
    const size_t cierre = f.size() - 1;
    const size_t antes = cierre == 0 ? std::string::npos : f.rfind(')', cierre - 1);
    const size_t desde = antes == std::string::npos ? 0 : antes + 1;
    const size_t abre = f.find('(', desde);
    return !RecortaVista(std::string_view(f).substr(desde, std::min(abre, cierre) - desde)).empty();
}

bool CalculaClausulaF(Sesion& s, std::string_view f, std::string* propio, bool rotacionCambiada);

} // namespace

bool CalculaFiltroEje(Sesion& s, std::string_view peje, bool rotacionCambiada) {
    // Trimmed where it stands: the clause of an item deep in filters is long.
    std::string f = BuscaClausula(peje, "F");
    f.erase(0, std::min(f.find_first_not_of(' '), f.size()));
    f.resize(f.find_last_not_of(' ') + 1);
    return CalculaClausulaF(s, f, &f, rotacionCambiada);
}

bool CalculaFiltroDeClausula(Sesion& s, std::string_view f, bool rotacionCambiada) {
    return CalculaClausulaF(s, f, nullptr, rotacionCambiada);
}

namespace {

// `propio`: the clause's own string (which `f` reads), where the caller gives it up.
bool CalculaClausulaF(Sesion& s, std::string_view f, std::string* propio, bool rotacionCambiada) {
    UniversoTabla& u = s.Tablas.Universo;
    const auto casos = static_cast<int32_t>(s.Proyecto.NumCasos);
    const int32_t rotaciones = NumRotaciones(s);
    // No filter holds for every rotation and every number of cases.
    const bool sinFiltro = u.CasoEnTabla.Datos.empty() && u.FiltroEjeCompilado.empty();
    if (f.empty() && sinFiltro) return true;
    // A table made for another number of cases (a fresh session) is never reused.
    const bool ajusta = u.CasoEnTabla.Alto == casos && u.CasoEnTabla.Ancho == rotaciones;
    if (f == u.FiltroEjeCompilado && !rotacionCambiada && ajusta) return true;

    // Walks that wait for the table's pass read the table being replaced: they
    // run now, as they would have before this axis began (which clears the error).
    if (HayPasadaPendiente(s)) {
        EjecutaPasada(s);
        s.MensajeError.clear();
    }
    if (f.empty()) {
        QuitaFiltroEje(u);
        return true;
    }
    // The filter of the axis before with more lines after it (the items of a
    // grid inside nested filters, each inside one more): its table holds for
    // the lines it had, and only the lines added are compiled and asked of the
    // pairs that pass those. Each item compiled every filter around it.
    const bool siguen = !rotacionCambiada && ajusta && !u.CasoEnTabla.Datos.empty() &&
                        SiguenLineas(u.FiltroEjeCompilado, f);
    std::string titulo, condiciones;
    const int n = CortaLineas(s, siguen ? f.substr(u.FiltroEjeCompilado.size()) : f, titulo, condiciones);
    if (!siguen) u.TituloFiltroEje = std::move(titulo);
    else if (!titulo.empty() || n != 0) {
        if (UltimaConTitulo(u.FiltroEjeCompilado)) u.TituloFiltroEje.Agrega("\n");
        u.TituloFiltroEje.Agrega(titulo);
    }
    // Only the lines added are copied: the filter before holds the rest.
    if (siguen) u.FiltroEjeCompilado.append(f.substr(u.FiltroEjeCompilado.size()));
    else if (propio) u.FiltroEjeCompilado = std::move(*propio);
    else u.FiltroEjeCompilado.assign(f);
    if (n > 0) CompilaFiltros(s, condiciones);

    // A condition that did not compile stops before the first case, with a table that lets none through.
    if (!siguen || !s.MensajeError.empty()) u.CasoEnTabla.Redimensiona(casos, rotaciones);
    s.UI->PanelEstado(3, "Calculando filtro...");
    if (!s.MensajeError.empty()) return FiltroFallido(s);
    RecorreCasos(s, [&s, n, rotaciones, siguen](int32_t c) {
        Matriz<int16_t>& tabla = s.Tablas.Universo.CasoEnTabla;
        for (int32_t r = 1; r <= rotaciones; ++r) {
            if (siguen && tabla(c, r) != 1) continue;
            s.Tablas.RotacionActual = static_cast<int16_t>(r);
            int16_t pasa = 1;
            for (int k = 1; k <= n; ++k) {
                if (!EvaluaFiltro(s, k)) {
                    pasa = 0;
                    break;
                }
            }
            tabla(c, r) = pasa;
        }
        return true;
    });
    // The evaluation of the last case may have failed too: such a table must not be kept.
    if (!s.MensajeError.empty()) return FiltroFallido(s);
    return true;
}

} // namespace

void QuitaFiltroEje(UniversoTabla& u) {
    u.FiltroEjeCompilado.clear();
    u.TituloFiltroEje.clear();
    u.CasoEnTabla = Matriz<int16_t>{};
    u.CasoEnTabla.Datos.clear();
}

} // namespace orva
