#include "tables/eje.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "platform/archivos.h"
#include "platform/numeros.h"
#include "platform/texto.h"
#include "project/etiquetas.h"
#include "records/registros.h"
#include "syntax/clausulas.h"
#include "syntax/listas.h"
#include "tables/eje_pasos.h"
#include "tables/filtros_eje.h"
#include "tables/rotaciones.h"

namespace orva {

namespace {

// A text from its second character (what Medio(texto, 2) copies), read in place.
std::string_view TrasLaPrimera(std::string_view texto) { return texto.substr(std::min<size_t>(1, texto.size())); }

// The default clauses of the variable an axis lists first: its "&P." parameter,
// else the PPD text of its mother column.
std::string ClausulasDeVariable(Sesion& s, std::string_view xl) {
    std::vector<double> lista;
    LeeLista(s, 1, TrasLaPrimera(xl), lista);
    // A first value that is no variable has no default clauses.
    const int16_t c = lista[0] >= 1 ? ColumnaDeLista(s, lista[1], VariablesLista::ConEspeciales).value_or(0) : 0;
    int16_t m = c;
    BuscaColumnaMadre(s, c, m);

    const std::string& p = s.Tablas.ParametrosP;
    const std::string clave = "\x01" + std::to_string(m) + " ";
    if (const size_t i = p.find(clave); i != std::string::npos) {
        const size_t desde = i + clave.size();
        const size_t hasta = p.find('\x01', desde);
        return p.substr(desde, hasta == std::string::npos ? std::string::npos : hasta - desde);
    }
    const auto& ppd = s.Proyecto.Estructura.PpdColumna;
    if (m >= 1 && m <= NumColumnasEntero(s) && static_cast<size_t>(m) < ppd.size()) return ppd[static_cast<size_t>(m)];
    return "";
}

void LeeEscala(Sesion& s, const std::string& peje) {
    s.Tablas.FactorEF = 1;
    s.Tablas.DesplazamientoEF = 0;
    const std::string ef = BuscaClausula(peje, "EF");
    if (ef.empty()) return;
    std::vector<double> v;
    LeeLista(s, 2, ef, v);
    if (v[0] >= 1) s.Tablas.FactorEF = static_cast<float>(v[1]);
    if (v[0] >= 2) s.Tablas.DesplazamientoEF = static_cast<float>(v[2]);
}

// `propio`: the command itself, where the caller gives it up. `filtro`: the
// value of the F clause, given apart from a command that holds none.
void Compila(Sesion& s, const std::string& comando, DatosEje& eje, std::span<const TipoEje> tipos,
             std::string* propio, const std::string_view* filtro) {
    if (const size_t inicio = comando.find_first_not_of(' '); inicio != std::string::npos) {
        const char letra = MayusculaCp1252(comando[inicio]);
        if (letra != 'X' && letra != 'Y') {
            s.UI->Mensaje("Esto no es una variable", Botones::Aceptar, Icono::Informacion);
            return;
        }
    }
    // The command is read in place and its clauses copied once, in their exact
    // size: a continuation may make it megabytes long.
    const std::string_view sinLetra = TrasLaPrimera(comando);
    const std::string_view escrita = sinLetra.substr(0, sinLetra.find_last_not_of(' ') + 1);

    bool rotacionCambiada = false;
    if (!CompilaRotaciones(s, escrita, rotacionCambiada)) return;
    if (!(filtro ? CalculaFiltroDeClausula(s, *filtro, rotacionCambiada)
                 : CalculaFiltroEje(s, escrita, rotacionCambiada)))
        return;

    // The list: up to the first comma, which the axis's own copy holds as the command does.
    const size_t finLista = std::min(escrita.find(','), escrita.size());
    const char tipo = escrita.empty() ? '\0' : escrita[0];
    // Clauses written on the line come first, so they override these defaults.
    const bool conClausulas = !escrita.empty() && MayusculaCp1252(tipo) != 'M' && tipo != ' ';
    std::string clausulas = conClausulas ? ClausulasDeVariable(s, RecortaVista(escrita.substr(0, finLista)))
                                         : std::string();
    clausulas.erase(0, std::min(clausulas.find_first_not_of(' '), clausulas.size()));
    std::string peje;
    peje.reserve(escrita.size() + 1 + clausulas.size());
    peje = escrita;
    // Nothing reads the command after this: the axis holds its copy, and the
    // list is taken from that copy.
    if (propio) std::string().swap(*propio);
    std::string xl(RecortaVista(std::string_view(peje).substr(0, finLista)));
    if (conClausulas) (peje += ',') += clausulas;
    clausulas = {};
    LeeEscala(s, peje);

    eje.Peje = std::move(peje);
    eje.Neje.assign(2, "");
    eje.Feje.assign(2, "");
    eje.Meje.assign(2, ConjuntoCasos());
    eje.Weje.Redimensiona(0, 0);
    eje.Aeje.Redimensiona(1, 1);

    if (xl.size() <= 2 || xl.find_first_not_of(' ', 2) == std::string::npos) {
        // The empty axis: one total over the cases, unfiltered.
        eje.Neje[1] = "TOTAL";
        eje.Feje[1] = "+";
        eje.Meje[1].Asigna(static_cast<size_t>(s.Proyecto.NumCasos), true);
        return;
    }

    const TipoEje& t = BuscaTipoEje(tipos, tipo);
    if (!t.Generador) {
        s.MensajeError = std::string("El eje de tipo ") + t.Nombre + " todavía no está disponible";
        s.UI->Mensaje(s.MensajeError, Botones::Aceptar);
        return;
    }
    t.Generador(s, xl, eje);

    // The base shares the filters' titles with the axes compiled before under them.
    const TextoCompartido& titulo = s.Tablas.Universo.TituloFiltroEje;
    if (!titulo.empty()) {
        TextoCompartido& base = eje.Neje[1];
        base = Mayusculas(Recorta(base.Vista())) == "TOTAL" ? titulo : titulo.Inicio(titulo.size(), "\n" + base.Copia());
    }
    if (!FilaNumericaEje(s, eje)) return;
    TerminaEtiquetas(s, eje);
}

} // namespace

namespace {

void GeneraEjeDe(Sesion& s, const std::string& comando, DatosEje& eje, std::span<const TipoEje> tipos,
                 std::string* propio, const std::string_view* filtro = nullptr) {
    s.MensajeError.clear();
    try {
        Compila(s, comando, eje, tipos, propio, filtro);
    } catch (const std::exception& e) {
        s.Tablas.RotacionActual = 1;
        s.MensajeError = TextoExcepcion(e);
        s.UI->Mensaje(s.MensajeError, Botones::Aceptar);
    }
}

} // namespace

void GeneraEje(Sesion& s, const std::string& comando, DatosEje& eje, std::span<const TipoEje> tipos) {
    GeneraEjeDe(s, comando, eje, tipos, nullptr);
}

void GeneraEje(Sesion& s, const std::string& comando, DatosEje& eje) { GeneraEje(s, comando, eje, TiposEje()); }

void GeneraEje(Sesion& s, std::string&& comando, DatosEje& eje) { GeneraEjeDe(s, comando, eje, TiposEje(), &comando); }

void GeneraEjeConFiltro(Sesion& s, const std::string& comando, std::string_view filtro, DatosEje& eje) {
    GeneraEjeDe(s, comando, eje, TiposEje(), nullptr, &filtro);
}

} // namespace orva
