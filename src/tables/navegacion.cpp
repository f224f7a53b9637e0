// The navigation list of the tables syntax: the statements are completed by the
// filter, rotation and grid blocks they stand in, the options and parameters are
// gathered from the whole text, and every selected table becomes a row.
#include "tables/navegacion.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/paneles.h"
#include "platform/rutas.h"
#include "platform/numeros.h"
#include "platform/texto.h"
#include "project/traduccion.h"
#include "syntax/clausulas.h"
#include "edition/edicion.h"
#include "syntax/listas.h"
#include "syntax/preprocesador.h"
#include "syntax/referencias.h"
#include "tables/navegacion_filtros.h"
#include "tables/navegacion_pasos.h"

namespace orva {

namespace navegacion {

// Shows a failure of the build and leaves it in MensajeError.
void FallaNavegacion(Sesion& s, const std::string& mensaje) {
    s.MensajeError = mensaje;
    s.UI->Mensaje(mensaje, Botones::Aceptar);
}

// Puts `clausula` just before the first "!" of the statement, or at its end.
void InsertaClausula(std::string& st, const std::string& clausula) {
    const size_t admiracion = std::min(st.find('!'), st.size());
    if (st.capacity() >= st.size() + clausula.size()) {
        st.insert(admiracion, clausula);
        return;
    }
    // Into its room (and the two characters the selection's step may add): a
    // statement written out with thousands of filters grown in place takes
    // twice what it holds.
    std::string r;
    r.reserve(st.size() + clausula.size() + 2);
    ((r.append(st, 0, admiracion)) += clausula).append(st, admiracion);
    st = std::move(r);
}

// The statement written out, with the rotation clause it waits for in its place.
void EscribeEntrada(Entrada& e) {
    if (e.filtros.empty() && e.rotacion.empty()) return;
    // With room for the rotation clause, and for the type letter and the blank the selection's step adds.
    if (!e.filtros.empty()) e.texto = SinMarcasDeFiltros(e.texto, e.filtros, e.rotacion.size() + 2);
    e.filtros.clear();
    if (!e.rotacion.empty()) InsertaClausula(e.texto, e.rotacion);
    e.rotacion.clear();
}

namespace {

bool EsEje(const std::string& st) {
    const char c = st.empty() ? '\0' : MayusculaCp1252(st[0]);
    return c == 'X' || c == 'Y';
}

// The quoted multiples of a statement that carries its filters by their marks
// resolved as in the statement written out: its own text up to each mark, the
// clause of the mark (each block once, NombresEnFiltros), and what follows,
// with the blank that ResuelveNombres adds.
bool ResuelveConMarcas(Sesion& s, NombresEnFiltros& nombres, Entrada& e) {
    const std::string& st = e.texto;
    std::string r;
    r.reserve(st.size() + 1);
    size_t k = 0;
    for (size_t desde = 0;;) {
        const size_t marca = st.find(kMarcaFiltros, desde);
        // The comma before the mark is the clause's own.
        std::string parte = st.substr(desde, marca == std::string::npos ? marca : marca - 1 - desde);
        if (marca == std::string::npos) parte += ' ';
        ResuelveNombresEnParte(s, parte);
        if (!s.MensajeError.empty()) return false;
        r += parte;
        if (marca == std::string::npos) break;
        r += ',';
        r += kMarcaFiltros;
        if (k < e.filtros.size() && !nombres.Resuelve(s, e.filtros[k], e.filtros[k])) return false;
        ++k;
        desde = marca + 1;
    }
    e.texto = std::move(r);
    return true;
}

// The selected statements with the default type letter and the quoted
// multiples resolved, each in its place.
bool Seleccion(Sesion& s, Entradas& c) {
    NombresEnFiltros nombres(s);
    for (Entrada& comando : c) {
        s.MensajeError.clear();
        if (comando.llanas) continue;
        // The filters' names are resolved in their blocks, where they resolve as in the statement written out.
        const bool comillas = HayMarcas(comando.filtros, kFiltrosConComillas);
        const bool porMarcas = comillas && nombres.Posible() && comando.rotacion.find('"') == std::string::npos;
        if (comillas && !porMarcas) EscribeEntrada(comando);
        std::string& st = comando.texto;
        preproceso::RecortaEnSitio(st);
        const size_t parentesis = std::min(st.find('('), st.size());
        const size_t coma = std::min(st.find(','), st.size());
        // Room for the letter and the name pass's blank, in the exact size: a
        // statement of megabytes that grows in place doubles what it holds.
        if (st.capacity() < st.size() + 2) {
            std::string holgada;
            holgada.reserve(st.size() + 2);
            st = std::move(holgada.assign(st));
        }
        if ((EmpiezaRellena(st, "X ") || EmpiezaRellena(st, "Y ")) && coma <= parentesis) st.insert(1, "N");
        if (porMarcas) ResuelveConMarcas(s, nombres, comando);
        else ResuelveNombres(s, st);
        if (!s.MensajeError.empty()) return FallaNavegacion(s, s.MensajeError), false;
    }
    return true;
}

// Grid blocks: the axis statements between "CG" and "FG" become one grid entry.
bool BloquesGrilla(Sesion& s, Entradas&& c, Entradas& entradas) {
    // With no grid block, each entry stays where it is, trimmed.
    if (std::none_of(c.begin(), c.end(), [](const Entrada& e) {
            return !e.llanas && (EmpiezaRellena(e.texto, "CG ") || EmpiezaRellena(e.texto, "FG "));
        })) {
        for (Entrada& e : c)
            if (!e.llanas) preproceso::RecortaEnSitio(e.texto);
        entradas = std::move(c);
        return true;
    }
    Entrada acumulado;
    std::string apertura;
    bool abierto = false;
    entradas.clear();
    entradas.reserve(c.size());
    for (Entrada& e : c) {
        if (e.llanas) {
            AgregaLlanas(entradas, e.llanas);
            continue;
        }
        std::string& st = e.texto;
        if (EmpiezaRellena(st, "CG ")) {
            acumulado = {Recorta(st.substr(2)) + ",r", 0, {}};
            apertura = st;
            abierto = true;
        } else if (EmpiezaRellena(st, "FG ")) {
            AgregaSeleccionada(entradas, acumulado.texto + Recorta(st.substr(2)), acumulado.filtros);
            abierto = false;
        } else if (abierto && EsEje(Recorta(st))) {
            if (!e.rotacion.empty()) EscribeEntrada(e);
            // Each item goes on the end of the line where it stands: the line ends
            // with no blank, and thousands of items inside thousands of filters were
            // each copied with all those before them.
            preproceso::RecortaEnSitio(acumulado.texto);
            acumulado.texto += ',';
            acumulado.texto += RecortaVista(st);
            acumulado.filtros.insert(acumulado.filtros.end(), e.filtros.begin(), e.filtros.end());
        } else {
            preproceso::RecortaEnSitio(st);
            AgregaSeleccionada(entradas, std::move(st), std::move(e.filtros), std::move(e.rotacion));
        }
    }
    // An open block would lose its axis statements without a word.
    if (abierto) return FallaNavegacion(s, "GRILLA NO CERRADA (FALTA FG)\n" + CitaDeInstruccion(Recorta(apertura))), false;
    return true;
}

// The base of its own an axis entry is counted on, "" when the total.
std::string BaseDeEje(const Entrada& e) {
    if (e.llanas || !EsEje(e.texto)) return {};
    std::string base = BuscaClausula(e.texto, "R");
    const std::string nombre = Mayusculas(Recorta(base.substr(0, base.find('('))));
    return !base.empty() && !nombre.empty() && nombre != "TOTAL" ? base : std::string();
}

// An axis counted on another base than the total gets a row for that base
// first; where none does, the entries stay where they are.
Entradas FilasBase(Entradas&& entradas) {
    if (std::all_of(entradas.begin(), entradas.end(), [](const Entrada& e) { return BaseDeEje(e).empty(); }))
        return std::move(entradas);
    Entradas r;
    r.reserve(entradas.size());
    for (Entrada& e : entradas) {
        if (e.llanas) {
            AgregaLlanas(r, e.llanas);
            continue;
        }
        if (const std::string base = BaseDeEje(e); !base.empty()) AgregaSeleccionada(r, "R " + base);
        r.push_back(std::move(e));
    }
    return r;
}

// The integer part of i × 100 / n and "%".
std::string Porcentaje(size_t i, size_t n) { return TextoEntero(static_cast<long long>(n == 0 ? 0 : i * 100 / n)) + "%"; }

// A label longer than this that is the command's own list is read from the command.
constexpr size_t kEtiquetaEnComando = 64u << 10;

// The rows of the grid, with the indentation of the filter blocks.
void Filas(Sesion& s, Entradas& entradas, std::vector<FilaNavegacion>& filas, std::string& errorEtiqueta) {
    s.UI->PanelEstado(3, "Genera menú de navegación");
    int sangria = 0, extra = 0;
    size_t n = 0, conTexto = 0;
    for (const Entrada& e : entradas) {
        n += e.llanas ? e.llanas : 1;
        conTexto += e.llanas ? 0 : 1;
    }
    // A row at most for each statement, the empty one after them and the one the list ends with:
    // tens of thousands of rows are not moved as the list grows.
    filas.clear();
    filas.reserve(conTexto + 2);
    filas.push_back(FilaNavegacion{" ", "", 0, 16777215, false, 0});
    AvanceEnPanel avance(*s.UI);
    TitulosDeFiltros titulos;
    TitulosDeVariables variables;
    // The panel shows a percentage once, as often as it changes: a run's
    // entries are told only where it does.
    size_t i = 0, mostrado = SIZE_MAX;
    auto avanza = [&] {
        ++i;
        const size_t porcentaje = n == 0 ? 0 : i * 100 / n;
        if (porcentaje != mostrado) avance.Muestra(Porcentaje(i, n));
        mostrado = porcentaje;
    };
    for (Entrada& entrada : entradas) {
        if (entrada.llanas) {
            for (size_t j = 0; j < entrada.llanas; ++j) avanza();
            extra = 0;
            continue;
        }
        avanza();
        // Five blanks a filter open: the row keeps their number, and whoever
        // shows it makes as many as it can show.
        const int32_t lead = sangria + extra;
        std::string& e = entrada.texto;
        preproceso::RecortaEnSitio(e);
        const char primera = e.empty() ? '\0' : MayusculaCp1252(e[0]);
        bool fila = primera == '!' || primera == 'X' || primera == 'Y' || EmpiezaSinMayusculas(e, "G,") || EmpiezaSinMayusculas(e, "T,");
        if (EmpiezaSinMayusculas(e, "F ") || (e.size() == 1 && primera == 'F')) {
            if (e.size() < 2) {
                sangria = std::max(0, sangria - 5);
            } else {
                fila = true;
                sangria += 5;
            }
        }
        if (EmpiezaRellena(e, "R ")) {
            fila = true;
            extra = 5;
        } else {
            extra = 0;
        }
        if (!fila) {
            std::string().swap(e);
            continue;
        }
        FilaNavegacion& f = filas.back();
        f = FilaNavegacion{};
        f.Sangria = lead;
        // A label is the text after the first "!": a filters' mark after it (a
        // grid's axis statements after one's label) is read for its text, and
        // so is a filters' text that gives the label. Deep in filters whose
        // text holds that "!", the label keeps the text from there shared.
        // So does a label made of the "(T)" marks of such filters' text.
        std::string etiqueta;
        const bool lee = EtiquetaLeeFiltros(e, entrada.filtros);
        const bool compartible = lee && !HayTraducciones(s);
        const size_t enFiltros = compartible ? InicioEtiquetaEnFiltros(e, entrada.filtros) : std::string::npos;
        std::string cola;
        // A rotation clause that waits for the row goes in here: a label it makes of marks is made so too.
        const bool marcas = (compartible || (!entrada.rotacion.empty() && !HayTraducciones(s))) &&
                            enFiltros == std::string::npos && entrada.filtros.size() == 1 &&
                            EtiquetaDeTitulosEnFiltros(titulos, e, entrada.rotacion, entrada.filtros[0], etiqueta,
                                                       f.EtiquetaFiltros, cola);
        if (marcas) {
            // The rotation clause goes at the end (the statement holds no "!").
            e += entrada.rotacion;
            entrada.rotacion.clear();
            f.EtiquetaAntes = etiqueta.size();
            etiqueta += cola;
        } else if (enFiltros != std::string::npos) {
            const size_t marca = e.find(kMarcaFiltros);
            f.EtiquetaFiltros = entrada.filtros[0];
            f.EtiquetaDesde = enFiltros;
            // Blanks at the end go with the label's ends (the filters' text ends with none).
            etiqueta = RecortaDerecha(std::string_view(e).substr(marca + 1));
            // The command ends before the "!", where a rotation clause goes.
            e.resize(marca + 1);
            e += entrada.rotacion;
            entrada.filtros.assign(1, FiltrosHastaAdmiracion(f.EtiquetaFiltros));
        } else if (lee || !entrada.rotacion.empty()) {
            EscribeEntrada(entrada);
        }
        // The statement becomes the row's command in place: it may be megabytes long.
        const bool titulo = primera == '!' && e.size() >= 2;
        size_t enComando = std::string::npos;
        if (enFiltros == std::string::npos && !marcas) {
            GeneraEtiqueta(s, e, e, etiqueta, &enComando, &variables);
            if (!s.MensajeError.empty() && errorEtiqueta.empty()) errorEtiqueta = s.MensajeError;
        }
        if (primera == 'X') f.ColorTexto = ColorEjeX;
        if (primera == 'F' || primera == 'R') f.ColorTexto = ColorFiltroBase;
        if (primera == 'T' || primera == 'G') f.ColorTexto = ColorTablaGrilla;
        if (titulo) {
            if (etiqueta == "!") etiqueta = " ";
            f.ColorFondo = s.Ventana.ColorTitulo;
            f.Negrita = true;
            e = "T";
        }
        // A label of megabytes that is the command's list (a continuation's) is read there.
        if (enComando != std::string::npos && !titulo && etiqueta.size() > kEtiquetaEnComando &&
            entrada.filtros.empty() && !HayTraducciones(s)) {
            f.EtiquetaEnComando = enComando;
            f.LargoEtiquetaEnComando = etiqueta.size();
            etiqueta.clear();
        }
        f.Etiqueta.reserve(etiqueta.size() + 1);
        f.Etiqueta = ' ';
        f.Etiqueta += etiqueta;
        etiqueta = {};
        PonComandoEnFila(f, std::move(e), entrada.filtros);
        filas.emplace_back();
    }
}

// Every ". "-separated piece of a label goes through the dictionary.
void Traduce(Sesion& s, std::vector<FilaNavegacion>& filas) {
    s.UI->PanelEstado(3, "Traduce");
    AvanceEnPanel avance(*s.UI);
    for (size_t j = 0; j < filas.size(); ++j) {
        avance.Muestra(Porcentaje(j, filas.size()));
        std::string& etiqueta = filas[j].Etiqueta;
        // Without a dictionary each label stays as it is, and a long one is not copied piece by piece.
        if (!HayTraducciones(s) || etiqueta.find_first_not_of(' ') == std::string::npos) continue;
        std::string r;
        for (const std::string& pieza : Divide(etiqueta, ". ")) r += (r.empty() ? "" : ". ") + TraduceTexto(s, pieza);
        etiqueta = std::move(r);
    }
}

void Construye(Sesion& s) {
    s.MensajeError.clear();
    // Each step takes the entries of the one before: a statement of megabytes is held once or twice.
    Entradas seleccionadas, entradas;
    if (!LeeElTexto(s, seleccionadas) || !Seleccion(s, seleccionadas) ||
        !BloquesGrilla(s, std::move(seleccionadas), entradas))
        return;
    entradas = FilasBase(std::move(entradas));
    // Nothing stops the list from here on: the one before goes before this
    // one's rows are made (the rows of tens of thousands of statements, with
    // their filters' texts, were held twice).
    std::vector<FilaNavegacion>().swap(s.Tablas.Navegacion);

    std::vector<FilaNavegacion> filas;
    std::string errorEtiqueta;
    Filas(s, entradas, filas, errorEtiqueta);
    Traduce(s, filas);
    s.Tablas.Navegacion = std::move(filas);
    s.Tablas.FilaNavegacionActual = 0;
    s.UI->PanelEstado(3, "Preparado");
    s.UI->PanelEstado(4, "");
    if (s.Hooks.AgregaVariablesAdicionales)
        s.Hooks.AgregaVariablesAdicionales(s, TextoExactoDeRuta(s.Proyecto.CarpetaProyecto));
    else
        s.Tablas.Navegacion.emplace_back();   // the list ends with one empty row in any case
    if (s.Hooks.ConstruyeMenuTemas) s.Hooks.ConstruyeMenuTemas(s);
    s.UI->PanelEstado(3, "Preparado");
    s.UI->PanelEstado(4, "");
    // A failed title lookup does not stop the list, but the callers load nothing.
    s.MensajeError = errorEtiqueta;
}

} // namespace

} // namespace navegacion

void GeneraMenuNavegacion(Sesion& s) {
    navegacion::Construye(s);
    if (s.Hooks.MuestraMenuNavegacion) s.Hooks.MuestraMenuNavegacion(s);
}

} // namespace orva
