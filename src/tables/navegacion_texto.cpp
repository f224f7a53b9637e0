// The walk over the whole tables syntax (steps 1 to 8 of the navigation
// list's build): the text prepared and its edition blocks run, then every
// statement read once for the blocks, the options and the parameters, and
// the selected ones taken out.
#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/numeros.h"
#include "platform/texto.h"
#include "edition/edicion.h"
#include "syntax/clausulas.h"
#include "syntax/listas.h"
#include "syntax/preprocesador.h"
#include "tables/navegacion.h"
#include "tables/navegacion_filtros.h"
#include "tables/navegacion_pasos.h"

namespace orva::navegacion {

namespace {

// Every key a general-option statement may begin with, in the order they are tried.
constexpr const char* kClavesOpciones[] = {"AVH",  "BMD",   "IM",          "O",    "PONDERA", "TEST", "BASETEST",
                                           "SP",   "IDIOMA", "PM",         "MD",   "NOTAS",   "ORIENTACION",
                                           "DECP", "DECM",  "PAPEL",       "MODEX", "COLORF", "COLORL", "FORMU"};
// Whether a selected statement is of those: it names no multiple (a double
// quote) and begins with none of the letters of an axis, a title, a table, a
// grid, a filter or a base, nor with "CG " (a grid block's start).
bool Llana(std::string_view st) {
    if (st.find('"') != std::string_view::npos) return false;
    const size_t a = st.find_first_not_of(' ');
    if (a == std::string_view::npos) return true;
    switch (MayusculaCp1252(st[a])) {
    case 'X': case 'Y': case '!': case 'G': case 'T': case 'F': case 'R': return false;
    case 'C': return !EmpiezaRellena(st.substr(a), "CG ");
    default: return true;
    }
}

// The text without its leading blanks, as Recorta leaves its start.
std::string_view SinBlancosDelante(std::string_view texto) {
    const size_t a = texto.find_first_not_of(' ');
    return a == std::string_view::npos ? std::string_view() : texto.substr(a);
}

// Whether the rotation clause of a statement can wait for its row: it goes
// before a "!" of the first mark's filters' text, or at the end of a
// statement with none whose label reads "(T)" marks (of that text or its own); and
// neither it nor the statement holds what a step before the rows reads there
// (a multiple's name, a clause after a comma). A multiple's name in the filters'
// text is resolved in its block (NombresEnFiltros), which changes none of
// these; so is one in the statement, where names stand for lists of columns
// (`nombresDeColumnas`).
bool RotacionEspera(const Entrada& e, std::string_view clausula, bool nombresDeColumnas) {
    const size_t marca = e.texto.find(kMarcaFiltros);
    if (e.filtros.empty() || marca == std::string::npos || !e.filtros[0].tramo) return false;
    const std::string_view antes = std::string_view(e.texto).substr(0, marca);
    const TramoFiltros& tramo = *e.filtros[0].tramo;
    const bool admiracion = tramo.admiracion < e.filtros[0].largo;
    const bool titulos = !admiracion && !HayMarcas(e.filtros, kFiltrosConAdmiracion) && e.texto.find('!') == std::string::npos;
    return (admiracion || titulos) && antes.find('!') == std::string_view::npos &&
           (nombresDeColumnas || e.texto.find('"') == std::string::npos) && clausula.find('"') == std::string_view::npos &&
           clausula.find(',', 1) == std::string_view::npos && clausula.find('!') == std::string_view::npos;
}

// The option keys by their first letter: a statement is tried only with those
// of its own first letter (at most three), ended by a null.
constexpr std::array<std::array<const char*, 4>, 256> kClavesPorInicial = [] {
    std::array<std::array<const char*, 4>, 256> r{};
    for (const char* clave : kClavesOpciones) {
        auto& de = r[static_cast<unsigned char>(clave[0])];
        size_t i = 0;
        while (de[i]) ++i;
        de[i] = clave;
    }
    return r;
}();

// Whether a statement may begin with an option key: the keys' first letters.
constexpr std::array<bool, 256> kInicialesOpciones = [] {
    std::array<bool, 256> r{};
    for (const char* clave : kClavesOpciones) r[static_cast<unsigned char>(clave[0])] = true;
    return r;
}();

// The first characters, in either case, of the statements that the steps
// before the selection read when they are not selected: a filter, a rotation
// or a floating block, a parameter, an option, the removed command (after
// blanks). Only letters are upper-cased into these.
constexpr std::array<bool, 256> kInicialesLeidas = [] {
    std::array<bool, 256> r = kInicialesOpciones;
    for (char c : {'F', 'R', 'E'}) r[static_cast<unsigned char>(c)] = true;
    for (int c = 'A'; c <= 'Z'; ++c)
        if (r[static_cast<unsigned char>(c)]) r[static_cast<unsigned char>(c - 'A' + 'a')] = true;
    r[static_cast<unsigned char>('&')] = r[static_cast<unsigned char>(' ')] = true;
    return r;
}();

// Steps 3 to 8 of the build (blanks after commas, filter blocks, rotation and
// floating blocks, parameters, general options, the removed command) in one
// walk over every statement of the whole text, each read once and in place:
// most are looked at by their first letter alone. Each step gathers what it
// needs and notes where it stopped; Termina then acts as the steps would, one
// after another. The clauses that the blocks give the axis statements are
// written only into the selected ones, which come out as the selection reads
// them: no later step reads the others.
class PasosDelTexto {
public:
    // `comas`: the preprocessor has taken the blanks after commas out already.
    // The selected statements are those of elements `desde` to `hasta`.
    // `nombresDeColumnas`: a multiple's name stands for a list of columns (NombresEnFiltros::Posible).
    PasosDelTexto(bool comas, size_t desde, size_t hasta, bool nombresDeColumnas)
        : comas_(comas), nombresDeColumnas_(nombresDeColumnas), desde_(desde), hasta_(hasta) {}

    // The next statement, of element k. False once the walk can stop.
    bool Lee(size_t k, std::string_view st);
    // Shows the first failure in the steps' order (false then), or sets the
    // options and parameters.
    bool Termina(Sesion& s);
    // The selected statements, with the clauses of the blocks they stand in.
    Entradas seleccionadas;

private:
    bool comas_, nombresDeColumnas_;
    size_t desde_, hasta_;
    std::string sinBlancos_;
    // Filter blocks.
    FiltrosAbiertos filtros_;
    bool filtrosMal_ = false;
    // Rotation and floating blocks: the open statements, and the failure's text.
    std::string rotar_, flotar_;
    std::string rotacionMal_;
    // The "&P." statements, in order: each is read with the list reader, which
    // says whether its column is one, once the steps before them have passed.
    std::vector<std::string> parametros_;
    // The option statements, each as it goes in (a comma, itself and a blank,
    // once per key it begins with), one after another; where each begins.
    std::string opciones_;
    std::vector<size_t> cortes_;
    bool estructura_ = false;

    void Filtro(std::string_view st, char primera, Entrada* propia);
    void Rotacion(std::string_view st, char primera, Entrada* propia);
    bool Parametros(Sesion& s) const;
    void Opciones(Sesion& s) const;
};

constexpr const char* kRotacionAbierta = "ROTACION/FLOTACION NO CERRADA\n";

bool PasosDelTexto::Lee(size_t k, std::string_view st) {
    // Step 3, where the preprocessor has not taken them out.
    if (!comas_ && st.find(", ") != std::string_view::npos) {
        sinBlancos_.assign(st);
        preproceso::QuitaBlancosTrasComasEn(sinBlancos_);
        st = sinBlancos_;
    }
    const char primera = st.empty() ? '\0' : MayusculaCp1252(st[0]);
    Entrada* propia = nullptr;
    if (k >= desde_ && k <= hasta_) {
        if (Llana(st)) AgregaLlanas(seleccionadas, 1);
        else propia = &seleccionadas.emplace_back(Entrada{std::string(st), 0, {}});
    }
    // A statement that is not selected counts only where it opens or closes a block.
    if (k > hasta_) filtros_.Aplana();
    if (propia || primera == 'F') Filtro(st, primera, propia);
    // A misnested filter is the first failure, wherever the others come.
    if (filtrosMal_) return false;
    if (!rotacionMal_.empty()) return true;
    if (propia || primera == 'F' || primera == 'R') Rotacion(st, primera, propia);
    if (primera == '&' && EmpiezaSinMayusculas(st, "&P.")) parametros_.emplace_back(st);
    if (kInicialesOpciones[static_cast<unsigned char>(primera)]) {
        // It goes in once for every key it begins with.
        size_t veces = 0;
        for (const char* const* clave = kClavesPorInicial[static_cast<unsigned char>(primera)].data(); *clave; ++clave)
            if (EmpiezaRellena(st, *clave)) ++veces;
        if (veces > 0) cortes_.push_back(opciones_.size());
        for (size_t i = 0; i < veces; ++i) {
            opciones_ += ',';
            opciones_ += st;
            opciones_ += ' ';
        }
    }
    if (!estructura_ && (primera == 'E' || primera == ' ')) {
        const std::string_view t = primera == ' ' ? SinBlancosDelante(st) : st;
        estructura_ = !t.empty() && EmpiezaRellena(t, "ESTRUCTURA");
    }
    return true;
}

// Filter blocks: the axis statements inside them carry ",F" and the open
// filters, by a mark where the filters' text may be read as that mark is.
void PasosDelTexto::Filtro(std::string_view st, char primera, Entrada* propia) {
    const bool eje = primera == 'X' || primera == 'Y';
    if (propia && !filtros_.Vacio() && st.size() >= 2 && eje) {
        // A quoted name in the filters is resolved in the statement written out
        // (Seleccion): until then, as where the statement is refused first, it
        // holds the mark.
        if (filtros_.Marcable()) {
            // Written out at the statement's end (no "!" and no rotation clause
            // after it), the clause loses its last blanks when the statement is trimmed.
            const bool alFinal = propia->texto.find('!') == std::string::npos && rotar_.empty() && flotar_.empty();
            InsertaClausula(propia->texto, {',', kMarcaFiltros});
            propia->filtros.push_back(alFinal ? filtros_.ClausulaRecortada() : filtros_.Clausula());
        } else {
            std::string clausula = ",F ";
            AgregaFiltros(filtros_.Clausula(), clausula);
            InsertaClausula(propia->texto, clausula);
        }
    }
    if (primera != 'F' || (!EmpiezaSinMayusculas(st, "F ") && st.size() != 1)) return;
    const std::string_view cabeza = st.substr(0, st.find(','));
    const std::string_view recortada = RecortaVista(cabeza);
    if (recortada.size() == 1 && MayusculaCp1252(recortada[0]) == 'F') {
        if (filtros_.Vacio()) {
            filtrosMal_ = true;
            return;
        }
        filtros_.Cierra();
    } else {
        // The block's text, made once in its room: a blank and the filter; a
        // condition without a title serves as its own title.
        const std::string_view resto = cabeza.substr(1);
        const bool titulada = resto.find('(') != std::string_view::npos;
        std::string texto;
        texto.reserve(titulada ? 1 + resto.size() : 2 * resto.size() + 4);
        (texto += ' ') += resto;
        if (!titulada) ((texto += " (") += resto) += ')';
        filtros_.Abre(std::move(texto));
    }
}

// Rotation and floating blocks: the axis statements inside them carry the block's statement.
void PasosDelTexto::Rotacion(std::string_view st, char primera, Entrada* propia) {
    if (primera == 'F' || primera == 'R') {
        for (auto [palabra, abierto] : {std::pair{std::string_view("FLOTAR "), &flotar_}, std::pair{std::string_view("ROTAR "), &rotar_}}) {
            if (!EmpiezaRellena(st, palabra)) continue;
            if (st.size() < palabra.size()) {
                abierto->clear();
            } else if (!rotar_.empty() || !flotar_.empty()) {
                rotacionMal_ = kRotacionAbierta + CitaDeInstruccion(rotar_ + flotar_);
                return;
            } else {
                abierto->assign(st);
            }
        }
    }
    if (!propia || (rotar_.empty() && flotar_.empty()) || (primera != 'X' && primera != 'Y')) return;
    // A label's "(T)" marks read the text before them, where a filters' mark would be read for their text;
    // and the block's statement goes before the first "!", which may be a filter's.
    const std::string& t = propia->texto;
    const std::string clausula = "," + rotar_ + flotar_;
    const bool titulos = LeeMarcasDeTitulo(std::string_view(t).substr(0, t.find(kMarcaFiltros)), nombresDeColumnas_) &&
                         Mayusculas(rotar_ + flotar_).find("(T)") != std::string::npos;
    const bool admiracion = HayMarcas(propia->filtros, kFiltrosConAdmiracion);
    if (!propia->filtros.empty() && admiracion != titulos && RotacionEspera(*propia, clausula, nombresDeColumnas_)) {
        propia->rotacion = clausula;
        return;
    }
    if (!propia->filtros.empty() && (admiracion || titulos)) {
        propia->texto = SinMarcasDeFiltros(propia->texto, propia->filtros, clausula.size() + 2);
        propia->filtros.clear();
    }
    InsertaClausula(propia->texto, clausula);
}

// "&P." statements: the newest entry goes first.
bool PasosDelTexto::Parametros(Sesion& s) const {
    std::vector<std::string> entradas;
    // Each entry goes in front: written once, from the newest.
    auto pon = [&] {
        std::string& p = s.Tablas.ParametrosP;
        size_t largo = 0;
        for (const std::string& e : entradas) largo += e.size();
        p.clear();
        p.reserve(largo);
        for (size_t i = entradas.size(); i-- > 0;) p += entradas[i];
    };
    // The column each name read gave: a brace block writes the same parameter
    // by the hundred thousand, each read again by the list reader.
    std::unordered_map<std::string, int64_t> leidas;
    for (const std::string& st : parametros_) {
        const size_t igual = st.find('=', 3);
        const std::string nombre = st.substr(3, igual == std::string::npos ? std::string::npos : igual - 3);
        const std::string valor = igual == std::string::npos ? "" : st.substr(igual + 1);
        std::optional<int64_t> columna;
        if (const auto l = leidas.find(nombre); l != leidas.end()) {
            columna = l->second;
        } else {
            std::vector<double> columnas;
            const size_t mensajes = s.MensajeError.size();
            LeeLista(s, 1, nombre, columnas);
            // A name the list reader does not know reads as column 0: no column either;
            // nor is an infinity (1e300 as a 4-byte real).
            columna = columnas.empty() || columnas[0] < 1 ? std::nullopt : EnteroSiCabe<int64_t>(columnas[1]);
            // A name read with no error gives its column again.
            if (columna && *columna >= 1 && s.MensajeError.size() == mensajes) leidas.emplace(nombre, *columna);
        }
        if (!columna || *columna < 1) {
            pon();
            return FallaNavegacion(s, " ERROR EN LA COLUMNA DE &P EN\n" + CitaDeInstruccion(st)), false;
        }
        entradas.push_back('\x01' + TextoEntero(*columna) + " " + valor);
    }
    pon();
    return true;
}

// Each option statement goes in front of those before it and of the defaults.
void PasosDelTexto::Opciones(Sesion& s) const {
    std::string o;
    o.reserve(opciones_.size() + OpcionesGeneralesIniciales.size());
    for (size_t i = cortes_.size(), fin = opciones_.size(); i-- > 0; fin = cortes_[i])
        o.append(opciones_, cortes_[i], fin - cortes_[i]);
    o += OpcionesGeneralesIniciales;
    s.Tablas.OpcionesGenerales = std::move(o);
}

bool PasosDelTexto::Termina(Sesion& s) {
    if (filtrosMal_) return FallaNavegacion(s, "FILTROS MAL ANIDADOS"), false;
    if (!rotacionMal_.empty()) return FallaNavegacion(s, rotacionMal_), false;
    // Still open at the end: its tables are rotated as written, but the user is told.
    if (!rotar_.empty() || !flotar_.empty())
        s.UI->Mensaje(kRotacionAbierta + CitaDeInstruccion(rotar_ + flotar_), Botones::Aceptar, Icono::Exclamacion);
    if (!Parametros(s)) return false;
    Opciones(s);
    if (estructura_) return FallaNavegacion(s, "El comando ESTRUCTURA fue desactivado en la versión 6.12.21"), false;
    return true;
}

} // namespace

// Steps 1 to 8 over the prepared statements, which go once their selected
// ones are out: false when a failure was shown.
bool LeeElTexto(Sesion& s, Entradas& seleccionadas) {
    const CajaSintaxis& tablas = s.Ventana.Cajas[1];
    const std::string& inicio = s.Ventana.Cajas[2].Text;
    long desde = tablas.SelStart, largo = tablas.SelLength;
    if (largo == 0) {
        desde = 0;
        largo = static_cast<long>(tablas.Text.size());
    }
    ComandosPreparados c;
    PreparaComandos(s, inicio + "\r\n" + tablas.Text, desde + static_cast<long>(inicio.size()) + 2, largo, c,
                    /*conservaParametrosP=*/true);
    if (!s.MensajeError.empty()) return FallaNavegacion(s, s.MensajeError), false;

    std::string edicion;
    ExtraeBloquesEdo(c, edicion);
    s.Sintaxis.TrabajoCorteEdo = c.trabajo;
    EjecutaEdicion(s, std::move(edicion));
    if (!s.MensajeError.empty()) {
        const std::string error = s.MensajeError;
        s.UI->Mensaje("Problema en EDO: \r" + error, Botones::Aceptar);
        return false;
    }
    // The selection runs from the start mark to the end mark, from the first
    // statement or to the last where a mark did not survive.
    const size_t primera = c.primeraMarca > 0 ? c.elementoPrimera : 1;
    const size_t ultima = c.ultimaMarca > 0 ? c.elementoUltima : c.Elementos() - 1;
    PasosDelTexto pasos(c.comas, primera, ultima, NombresEnFiltros(s).Posible());
    // An entry at most for each selected element (but a run's), which the list indexes.
    pasos.seleccionadas.reserve(std::min<size_t>(ultima + 1 - primera, preproceso::kIndiceMaximo));
    for (size_t k = 1; k < c.Elementos(); ++k) {
        const bool elegido = k >= primera && k <= ultima;
        auto lee = [&](char inicial) { return elegido || kInicialesLeidas[static_cast<unsigned char>(inicial)]; };
        if (!c.RecorreElemento(k, lee, [&](std::string_view st) { return pasos.Lee(k, st); })) break;
    }
    if (!pasos.Termina(s)) return false;
    seleccionadas = std::move(pasos.seleccionadas);
    return true;
}

} // namespace orva::navegacion
