// The navigation list of the tables syntax: the statements are completed by the
// filter, rotation and grid blocks they stand in, the options and parameters are
// gathered from the whole text, and every selected table becomes a row.
#include "tables/navegacion.h"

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

namespace orva {

namespace {

using Lista = std::vector<std::string>;

// Every key a general-option statement may begin with, in the order they are tried.
constexpr const char* kClavesOpciones[] = {"AVH",  "BMD",   "IM",          "O",    "PONDERA", "TEST", "BASETEST",
                                           "SP",   "IDIOMA", "PM",         "MD",   "NOTAS",   "ORIENTACION",
                                           "DECP", "DECM",  "PAPEL",       "MODEX", "COLORF", "COLORL", "FORMU"};

// Whether `texto` begins with `prefijo` (upper case) in either case; only the
// prefix is compared, every statement of the text being tried with many of them.
bool Empieza(std::string_view texto, std::string_view prefijo) {
    return texto.size() >= prefijo.size() && IgualesSinMayusculas(texto.substr(0, prefijo.size()), prefijo);
}

// Empieza(texto + blanks, prefijo), the blanks as many as the prefix needs, read in place.
bool EmpiezaRellena(std::string_view texto, std::string_view prefijo) {
    for (size_t i = 0; i < prefijo.size(); ++i)
        if (MayusculaCp1252(i < texto.size() ? texto[i] : ' ') != MayusculaCp1252(prefijo[i])) return false;
    return true;
}

// The text without its leading blanks, as Recorta leaves its start.
std::string_view SinBlancosDelante(std::string_view texto) {
    const size_t a = texto.find_first_not_of(' ');
    return a == std::string_view::npos ? std::string_view() : texto.substr(a);
}

bool EsEje(const std::string& st) {
    const char c = st.empty() ? '\0' : MayusculaCp1252(st[0]);
    return c == 'X' || c == 'Y';
}

// Shows a failure of the build and leaves it in MensajeError.
void Falla(Sesion& s, const std::string& mensaje) {
    s.MensajeError = mensaje;
    s.UI->Mensaje(mensaje, Botones::Aceptar);
}

// Puts `clausula` just before the first "!" of the statement, or at its end.
void InsertaClausula(std::string& st, const std::string& clausula) {
    const size_t admiracion = st.find('!');
    st.insert(admiracion == std::string::npos ? st.size() : admiracion, clausula);
}

void QuitaBlancosTrasComas(Lista& c) {
    for (std::string& st : c) {
        if (st.find(", ") == std::string::npos) continue;
        std::string r;
        r.reserve(st.size());
        for (size_t i = 0; i < st.size(); ++i) {
            r += st[i];
            if (st[i] == ',')
                while (i + 1 < st.size() && st[i + 1] == ' ') ++i;
        }
        st = std::move(r);
    }
}

// Filter blocks: the axis statements inside them carry ",F" and the open filters.
bool BloquesFiltro(Sesion& s, Lista& c) {
    std::string filtro;
    for (size_t i = 1; i < c.size(); ++i) {
        std::string& st = c[i];
        if (!filtro.empty() && st.size() >= 2 && EsEje(st)) InsertaClausula(st, ",F " + filtro);
        if (!Empieza(st, "F ") && !(st.size() == 1 && MayusculaCp1252(st[0]) == 'F')) continue;
        const std::string cabeza = st.substr(0, st.find(','));
        if (Mayusculas(Recorta(cabeza)) == "F") {
            if (filtro.empty()) return Falla(s, "FILTROS MAL ANIDADOS"), false;
            const size_t abre = filtro.rfind('(');
            const size_t cierra = abre == std::string::npos || abre == 0 ? std::string::npos : filtro.rfind(')', abre - 1);
            filtro.erase(cierra == std::string::npos ? 0 : cierra + 1);
        } else {
            std::string resto = cabeza.substr(1);
            // A condition without a title serves as its own title.
            if (resto.find('(') == std::string::npos) resto = resto + " (" + resto + ")";
            filtro += " " + resto;
        }
    }
    return true;
}

// Rotation and floating blocks: the axis statements inside them carry the block's statement.
bool BloquesRotacion(Sesion& s, Lista& c) {
    std::string rotar, flotar;
    const std::string abiertoAntes = "ROTACION/FLOTACION NO CERRADA\n";
    for (size_t i = 1; i < c.size(); ++i) {
        std::string& st = c[i];
        for (auto [palabra, abierto] : {std::pair{std::string_view("FLOTAR "), &flotar}, std::pair{std::string_view("ROTAR "), &rotar}}) {
            if (!EmpiezaRellena(st, palabra)) continue;
            if (st.size() < palabra.size()) {
                abierto->clear();
            } else if (!rotar.empty() || !flotar.empty()) {
                return Falla(s, abiertoAntes + rotar + flotar), false;
            } else {
                *abierto = st;
            }
        }
        if ((!rotar.empty() || !flotar.empty()) && EsEje(st)) InsertaClausula(st, "," + rotar + flotar);
    }
    // Still open at the end: its tables are rotated as written, but the user is told.
    if (!rotar.empty() || !flotar.empty())
        s.UI->Mensaje(abiertoAntes + rotar + flotar, Botones::Aceptar, Icono::Exclamacion);
    return true;
}

// "&P." statements: the newest entry goes first.
bool Parametros(Sesion& s, const Lista& c) {
    std::string& p = s.Tablas.ParametrosP;
    p.clear();
    for (size_t i = 1; i < c.size(); ++i) {
        const std::string& st = c[i];
        if (!Empieza(st, "&P.")) continue;
        const size_t igual = st.find('=', 3);
        const std::string nombre = st.substr(3, igual == std::string::npos ? std::string::npos : igual - 3);
        const std::string valor = igual == std::string::npos ? "" : st.substr(igual + 1);
        std::vector<double> columnas;
        LeeLista(s, 1, nombre, columnas);
        // A name the list reader does not know reads as column 0: no column either.
        if (columnas.empty() || columnas[0] < 1 || columnas[1] < 1) return Falla(s, " ERROR EN LA COLUMNA DE &P EN\n" + st), false;
        p = '\x01' + TextoEntero(static_cast<long long>(columnas[1])) + " " + valor + p;
    }
    return true;
}

void OpcionesGenerales(Sesion& s, const Lista& c) {
    std::string& o = s.Tablas.OpcionesGenerales;
    o = OpcionesGeneralesIniciales;
    // The keys hold no blank: the statement's one blank more is all a key can read past its end.
    for (size_t i = 1; i < c.size(); ++i)
        for (const char* clave : kClavesOpciones)
            if (EmpiezaRellena(c[i], clave)) o = "," + c[i] + " " + o;
}

// The selected statements with the default type letter and the quoted multiples resolved.
bool Seleccion(Sesion& s, const Lista& c, int16_t primera, int16_t ultima, Lista& elegidas) {
    const size_t desde = primera > 0 ? static_cast<size_t>(primera) : 1;
    const size_t hasta = ultima > 0 ? static_cast<size_t>(ultima) : c.size() - 1;
    elegidas.assign(1, "");
    for (size_t i = desde; i <= hasta && i < c.size(); ++i) {
        std::string st = Recorta(c[i]);
        const std::string dos = Mayusculas(Medio(st + " ", 1, 2));
        const size_t parentesis = std::min(st.find('('), st.size());
        const size_t coma = std::min(st.find(','), st.size());
        if ((dos == "X " || dos == "Y ") && coma <= parentesis) st.insert(1, "N");
        s.MensajeError.clear();
        ResuelveNombres(s, st);
        if (!s.MensajeError.empty()) return Falla(s, s.MensajeError), false;
        elegidas.push_back(std::move(st));
    }
    return true;
}

// Grid blocks: the axis statements between "CG" and "FG" become one grid entry.
bool BloquesGrilla(Sesion& s, const Lista& c, Lista& entradas) {
    std::string acumulado, apertura;
    bool abierto = false;
    entradas.assign(1, "");
    for (size_t i = 1; i < c.size(); ++i) {
        const std::string& st = c[i];
        if (Empieza(st + "   ", "CG ")) {
            acumulado = Recorta(st.substr(2)) + ",r";
            apertura = st;
            abierto = true;
        } else if (Empieza(st + "   ", "FG ")) {
            entradas.push_back(acumulado + Recorta(st.substr(2)));
            abierto = false;
        } else if (abierto && EsEje(Recorta(st))) {
            acumulado = Recorta(acumulado) + "," + Recorta(st);
        } else {
            entradas.push_back(Recorta(st));
        }
    }
    // An open block would lose its axis statements without a word.
    if (abierto) return Falla(s, "GRILLA NO CERRADA (FALTA FG)\n" + Recorta(apertura)), false;
    return true;
}

// An axis counted on another base than the total gets a row for that base first.
Lista FilasBase(const Lista& entradas) {
    Lista r(1, "");
    for (size_t i = 1; i < entradas.size(); ++i) {
        const std::string& e = entradas[i];
        if (EsEje(e)) {
            const std::string base = BuscaClausula(e, "R");
            const std::string nombre = Mayusculas(Recorta(base.substr(0, base.find('('))));
            if (!base.empty() && !nombre.empty() && nombre != "TOTAL") r.push_back("R " + base);
        }
        r.push_back(e);
    }
    return r;
}

// The integer part of i × 100 / n and "%".
std::string Porcentaje(size_t i, size_t n) { return TextoEntero(static_cast<long long>(n == 0 ? 0 : i * 100 / n)) + "%"; }

// The rows of the grid, with the indentation of the filter blocks.
void Filas(Sesion& s, const Lista& entradas, std::vector<FilaNavegacion>& filas, std::string& errorEtiqueta) {
    filas.assign(1, FilaNavegacion{" ", "", 0, 16777215, false, 0});
    s.UI->PanelEstado(3, "Genera menú de navegación");
    int sangria = 0, extra = 0;
    const size_t n = entradas.size() - 1;
    AvanceEnPanel avance(*s.UI);
    for (size_t i = 1; i <= n; ++i) {
        avance.Muestra(Porcentaje(i, n));
        const int16_t lead = static_cast<int16_t>(sangria + extra);
        const std::string e = Recorta(entradas[i]);
        const std::string mayus = Mayusculas(e);
        const char primera = mayus.empty() ? '\0' : mayus[0];
        bool fila = primera == '!' || primera == 'X' || primera == 'Y' || mayus.starts_with("G,") || mayus.starts_with("T,");
        if (mayus.starts_with("F ") || mayus == "F") {
            if (e.size() < 2) {
                sangria = std::max(0, sangria - 5);
            } else {
                fila = true;
                sangria += 5;
            }
        }
        if ((mayus + "  ").starts_with("R ")) {
            fila = true;
            extra = 5;
        } else {
            extra = 0;
        }
        if (!fila) continue;
        std::string comando, etiqueta;
        GeneraEtiqueta(s, e, comando, etiqueta);
        if (!s.MensajeError.empty() && errorEtiqueta.empty()) errorEtiqueta = s.MensajeError;
        FilaNavegacion& f = filas.back();
        f = FilaNavegacion{};
        f.Sangria = lead;
        if (primera == 'X') f.ColorTexto = ColorEjeX;
        if (primera == 'F' || primera == 'R') f.ColorTexto = ColorFiltroBase;
        if (primera == 'T' || primera == 'G') f.ColorTexto = ColorTablaGrilla;
        if (primera == '!' && e.size() >= 2) {
            if (etiqueta == "!") etiqueta = " ";
            f.ColorFondo = s.Ventana.ColorTitulo;
            f.Negrita = true;
            comando = "T";
        }
        f.Etiqueta = " " + std::string(static_cast<size_t>(lead), ' ') + etiqueta;
        f.Comando = comando;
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
        if (Recorta(etiqueta).empty()) continue;
        std::string r;
        for (const std::string& pieza : Divide(etiqueta, ". ")) r += (r.empty() ? "" : ". ") + TraduceTexto(s, pieza);
        etiqueta = std::move(r);
    }
}

void Construye(Sesion& s) {
    s.MensajeError.clear();
    const CajaSintaxis& tablas = s.Ventana.Cajas[1];
    const std::string& inicio = s.Ventana.Cajas[2].Text;
    long desde = tablas.SelStart, largo = tablas.SelLength;
    if (largo == 0) {
        desde = 0;
        largo = static_cast<long>(tablas.Text.size());
    }
    Lista c;
    int16_t primera = 0, ultima = 0;
    GeneraComandos(s, inicio + "\r\n" + tablas.Text, desde + static_cast<long>(inicio.size()) + 2, largo, c,
                   primera, ultima, /*conservaParametrosP=*/true);
    if (!s.MensajeError.empty()) return Falla(s, s.MensajeError);

    std::string edicion;
    ExtraeBloquesEdo(c, edicion);
    EjecutaEdicion(s, edicion);
    if (!s.MensajeError.empty()) {
        const std::string error = s.MensajeError;
        s.UI->Mensaje("Problema en EDO: \r" + error, Botones::Aceptar);
        return;
    }
    QuitaBlancosTrasComas(c);
    if (!BloquesFiltro(s, c) || !BloquesRotacion(s, c) || !Parametros(s, c)) return;
    OpcionesGenerales(s, c);
    for (size_t i = 1; i < c.size(); ++i)
        if (EmpiezaRellena(SinBlancosDelante(c[i]), "ESTRUCTURA"))
            return Falla(s, "El comando ESTRUCTURA fue desactivado en la versión 6.12.21");

    Lista elegidas, entradas;
    if (!Seleccion(s, c, primera, ultima, elegidas) || !BloquesGrilla(s, elegidas, entradas)) return;
    entradas = FilasBase(entradas);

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

void GeneraMenuNavegacion(Sesion& s) {
    Construye(s);
    if (s.Hooks.MuestraMenuNavegacion) s.Hooks.MuestraMenuNavegacion(s);
}

} // namespace orva
