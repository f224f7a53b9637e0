// The column dialect of the structure text: one block per variable, opened by
// "-<column> <title>", with its attribute statements and category lines.
#include <cmath>

#include "platform/numeros.h"
#include "platform/texto.h"
#include "project/compilador_estructura.h"
#include "project/compilador_interno.h"
#include "syntax/listas.h"

namespace orva {

namespace {

bool Empieza(std::string_view clave, std::string_view prefijo) {
    return clave.size() >= prefijo.size() && IgualesSinMayusculas(clave.substr(0, prefijo.size()), prefijo);
}

// LeeValores puts the count in element 0 and the values from 1 on. An empty or unreadable list
// gives 0, which callers take as no value.
double Primero(const std::vector<double>& valores) { return valores.size() > 1 ? valores[1] : 0.0; }

// Reads the statements once, filling the arrays for the current column, and leaves to Cierra
// whatever depends on several columns. Until then a mother or width of 0 means that the text has
// not given one.
class CompiladorColumnas {
public:
    explicit CompiladorColumnas(CompilacionEstructura& c)
        : c_(c), s_(c.s), e_(c.e), definida_(static_cast<size_t>(c.n) + 1, false) {}

    void Compila() {
        for (const std::string& bruta : c_.sentencias) {
            Sentencia st = PreparaSentencia(bruta, true);
            if (st.texto.empty()) continue;
            // Kept before the statement is handled, so that a failure can show where it stopped.
            // It is cleared before Cierra, whose failures belong to no single statement.
            c_.sentencia = st.texto;
            if (IgualesSinMayusculas(st.texto, "-SALIR")) break;
            Sentencia_(st);
        }
        c_.sentencia.clear();
        Cierra();
    }

private:
    CompilacionEstructura& c_;
    Sesion& s_;
    EstructuraColumnas& e_;
    int col_ = 0;             // the current column
    int toma_ = 0;            // the take-over mother of -TOMA
    // This and the next flag hold from a "-LIS" or "-LON" line until the next line that starts
    // with "-". Neither line changes col_, so a NOM after them still goes to the column defined
    // before.
    bool seccionLista_ = false;
    bool seccionLongitud_ = false;
    int automatico_ = 0;      // counter of the automatically numbered categories
    std::string codigos_, etiquetas_;   // pending categories of the current column
    std::vector<bool> definida_;

    // The order of the tests decides the meaning: "-" lines first, then the keywords, then the
    // lines of an open section, and whatever is left is a category.
    void Sentencia_(const Sentencia& st) {
        const std::string& k = st.clave;
        if (!k.empty() && k[0] == '-') {
            seccionLista_ = seccionLongitud_ = false;
            if (k == "-0") e_.TituloColumna[0] = st.resto;
            else if (Empieza(k, "-TOMA")) Toma(st);
            else if (Empieza(k, "-LIS")) seccionLista_ = true;
            else if (Empieza(k, "-LON")) seccionLongitud_ = true;
            else Definicion(st);
            return;
        }
        // k cannot be empty here, because Compila skips empty statements.
        if (k[0] == '!' || IgualesSinMayusculas(k, "TXT")) return;
        if (IgualesSinMayusculas(k, "NOM")) {
            if (col_) e_.NombreColumna[col_] = st.resto;
        } else if (k[0] == '=') {
            if (col_) Madre(st);
        } else if (IgualesSinMayusculas(k, "LIS")) {
            if (seccionLista_) Menciones(st.resto);
            else if (col_) e_.ListaMenciones[col_] = st.resto;
        } else if (IgualesSinMayusculas(k, "PPD")) {
            // Each pass takes one blank after a comma, so the loop repeats until none is left: "1,
            // 2" becomes "1, 2" and then "1,2".
            std::string ppd = st.resto;
            while (ppd.find(", ") != std::string::npos) ppd = Reemplaza(ppd, ", ", ",");
            if (col_) e_.PpdColumna[col_] = ppd;
        } else if (IgualesSinMayusculas(k, "NUM")) {
            std::string rango = CodificaRango(LeeValores(s_, 2, st.resto));
            if (col_) e_.RangoColumna[col_] = rango;
        } else if (IgualesSinMayusculas(k, "LON")) {
            // Before the first definition line the list is read and nothing is kept.
            if (col_) e_.LongitudColumna[col_] = Ancho(st.resto);
            else LeeValores(s_, 2, st.resto);
        } else if (seccionLista_) {
            // PreparaSentencia cut the line at its first blank, so the key is put back in front to
            // have the whole list again.
            Menciones(k + " " + st.resto);
        } else if (seccionLongitud_) {
            // A line of this section is a column and its width: "12 3" gives column 12 a width of
            // 3, whatever the current column is.
            int columna = ColumnaDeSeccion(k);
            int16_t ancho = Ancho(st.resto);
            e_.LongitudColumna[columna] = ancho;
        } else {
            Categoria(st);
        }
    }

    // The first value of a width, rounded; a width below 1 breaks every reader of the field.
    int16_t Ancho(const std::string& texto) {
        double ancho = RedondeaPar(Primero(LeeValores(s_, 2, texto)));
        // Text that is empty or cannot be read arrives here as 0, so it is refused too.
        if (ancho < 1) throw FalloEstructura{MensajeAnchoInvalido(texto)};
        return EnteroEstructura(ancho, texto);
    }

    int ColumnaDeSeccion(const std::string& texto) {
        int columna = EnteroEstructura(texto);
        // The flag set to true lets a message already in MensajeError take the place of this text
        // when CompilaTexto reports the failure.
        if (columna < 0 || columna > c_.n)
            throw FalloEstructura{"Índice fuera de rango: la columna " + Recorta(texto) + " no existe", true};
        return columna;
    }

    void Toma(const Sentencia& st) {
        std::string t = Recorta(Medio(st.texto, 6));
        // A "-TOMA" without a number ends the take-over. Otherwise it lasts for the following
        // definitions until another "-TOMA".
        toma_ = t.empty() ? 0 : EnteroEstructura(t);
        if (toma_ > c_.n) throw FalloEstructura{MensajeMadreInvalida(t)};
    }

    void Madre(const Sentencia& st) {
        std::string t = Recorta(st.texto.substr(st.texto.find('=') + 1));
        int madre = EnteroEstructura(t);
        if (madre < 0 || madre > c_.n) throw FalloEstructura{MensajeMadreInvalida(t)};
        // Replaces the mother that Definicion gave the column. "= 0" leaves it unset, and Cierra
        // then makes the column its own mother.
        e_.ColumnaMadre[col_] = static_cast<int16_t>(madre);
    }

    // A mention list is kept at its own first column.
    void Menciones(const std::string& lista) {
        // The slash becomes a blank only to cut out the first column: "3/7" is kept, as written,
        // at column 3.
        std::string t = Recorta(Reemplaza(lista, "/", " "));
        e_.ListaMenciones[ColumnaDeSeccion(t.substr(0, t.find(' ')))] = lista;
    }

    // Appends instead of replacing, so a column defined twice keeps the categories of both blocks.
    // Codes and labels move together, which keeps the two lists in step.
    void SueltaPendientes() {
        e_.CodigosColumna[col_] += codigos_;
        e_.EtiquetasCodigos[col_] += etiquetas_;
        codigos_.clear();
        etiquetas_.clear();
    }

    void Definicion(const Sentencia& st) {
        automatico_ = 0;
        // Must run before col_ changes, or the categories of the previous block would go to the
        // new column.
        if (col_) SueltaPendientes();
        std::string t = Recorta(std::string_view(st.clave).substr(1));
        auto v = LeeNumero(t);
        if (!v) throw FalloEstructura{t + ": columna no numérica"};
        // Takes whole numbers from 1 to the number of columns: "-8.5" is refused, and so is "-00",
        // since only the exact "-0" is the general title.
        if (*v != std::floor(*v) || *v < 1 || *v > c_.n) throw FalloEstructura{t + ": columna fuera de rango"};
        col_ = static_cast<int>(*v);
        // A second definition of the same column goes on with it, without listing it twice in
        // ColumnasConNombre.
        if (!definida_[static_cast<size_t>(col_)]) {
            definida_[static_cast<size_t>(col_)] = true;
            e_.ColumnasConNombre.push_back(static_cast<int16_t>(col_));
        }
        if (!st.resto.empty()) e_.TituloColumna[col_] = st.resto;
        e_.InicioPregunta[col_] = 1;
        // After "-TOMA 5", the line "-8" gets mother 5; without it, column 8 is its own mother. A
        // later "=" statement can still change this.
        e_.ColumnaMadre[col_] = static_cast<int16_t>(toma_ > 0 ? toma_ : col_);
        // Drops the categories written before the first definition, which have no column to go to.
        codigos_.clear();
        etiquetas_.clear();
    }

    void Categoria(const Sentencia& st) {
        std::string token, etiqueta;
        // A line that starts with "|" has no code of its own: the first one in a block gets 1, the
        // next 2. The label keeps its bar.
        if (st.texto[0] == '|') {
            token = std::to_string(++automatico_);
            etiqueta = st.texto;
        } else {
            token = st.clave;
            etiqueta = st.resto;
        }
        // The first category sets a width that is still missing from the length of its code as
        // written: "01" makes the field 2 wide, "1" makes it 1. This happens before the label is
        // looked at, so a code alone still sets the width.
        if (e_.LongitudColumna[col_] == 0)
            e_.LongitudColumna[col_] = EnteroEstructura(std::to_string(token.size()));
        if (etiqueta.empty()) return;
        std::string codigo;
        double valor = 0;
        if (!LeeCodigoCategoria(s_, token, codigo, valor)) throw FalloEstructura{token + " : código no válido", true};
        if (valor < 1 || valor > 9999) throw FalloEstructura{token + " : código no válido"};
        AgregaElemento(codigos_, codigo);
        AgregaElemento(etiquetas_, etiqueta);
    }

    // The steps depend on their order: mothers before the widths inherited from them, and widths
    // before the mention lists. The default width of 1 comes last, because until then 0 still
    // marks a column as free.
    void Cierra() {
        const int n = c_.n;
        if (col_ >= 1) SueltaPendientes();
        for (int k = 1; k <= n; ++k)
            if (e_.ColumnaMadre[k] == 0) e_.ColumnaMadre[k] = static_cast<int16_t>(k);
        for (int k = 1; k <= n; ++k)
            if (e_.LongitudColumna[k] == 0) e_.LongitudColumna[k] = e_.LongitudColumna[e_.ColumnaMadre[k]];
        // The field must end within the record: with 80 columns, column 79 may be 2 wide (79 + 2 =
        // 81) but not 3.
        for (int k = 1; k <= n; ++k)
            if (k + e_.LongitudColumna[k] > n + 1)
                throw FalloEstructura{std::to_string(k) + " : Columna con longitud fuera de rango"};
        for (int k = 1; k <= n; ++k)
            if (!e_.ListaMenciones[k].empty()) Multiple(k);
        // A separate pass, made when every list has given out its widths. A column whose width
        // differs from that of the list's first column stays out of the group, and a column in two
        // lists keeps the later one.
        for (int k = 1; k <= n; ++k)
            if (!e_.ListaMenciones[k].empty())
                for (int m : ColumnasDeLista(k))
                    if (e_.LongitudColumna[m] == e_.LongitudColumna[k]) e_.GrupoMultiple[m] = static_cast<int16_t>(k);
        const auto& lista = e_.ColumnasConNombre;
        // Starts at 2 because each column is compared with the one defined before it. After "-TOMA
        // 5", the definitions 5, 6 and 7 without lists make one question that starts at 5.
        for (size_t i = 2; i < lista.size(); ++i) {
            int p = lista[i - 1], q = lista[i];
            if (e_.ColumnaMadre[q] == e_.ColumnaMadre[p] && e_.ListaMenciones[p].empty() &&
                e_.ListaMenciones[q].empty())
                e_.InicioPregunta[q] = 0;
        }
        for (int k = 1; k <= n; ++k)
            if (e_.LongitudColumna[k] == 0) e_.LongitudColumna[k] = 1;
        CierraTituloGeneral(c_);
    }

    // The columns of the mention list of s, checked: the first must be s, all in range.
    std::vector<int> ColumnasDeLista(int s) {
        const std::string& lista = e_.ListaMenciones[s];
        std::vector<double> valores = LeeValores(s_, 3, lista);
        std::vector<int> columnas;
        for (size_t i = 1; i < valores.size(); ++i) {
            double m = RedondeaPar(valores[i]);
            if (i == 1 && m != s)
                throw FalloEstructura{lista + " La primera columna de la lista debe ser la columna madre"};
            if (m < 1 || m > c_.n) throw FalloEstructura{lista + " : Columna fuera de rango"};
            columnas.push_back(static_cast<int>(m));
        }
        // Reached when the list is empty or could not be read, since LeeValores then gives no
        // values.
        if (columnas.empty())
            throw FalloEstructura{lista + " La primera columna de la lista debe ser la columna madre"};
        return columnas;
    }

    // Spreads the width, mother, title and name of column s over its list. For a list of columns
    // 10, 12 and 14, with title T at 10, the others become T-2 and T-3.
    void Multiple(int s) {
        const int w = e_.LongitudColumna[s];
        int k = 0;
        bool primera = true;
        for (int m : ColumnasDeLista(s)) {
            // A column that already has a width keeps its own data and is not counted: if 12 has
            // one, 14 becomes T-2. The first column always has its width, so it is let through.
            if (!primera && e_.LongitudColumna[m] != 0) continue;
            primera = false;
            // These columns got no width until now, so the check in Cierra did not cover them. It
            // also keeps the loop below within the arrays.
            if (m + w - 1 > c_.n)
                throw FalloEstructura{"La lista " + e_.ListaMenciones[s] + " lleva la columna " +
                                      std::to_string(m) + " más allá de la última columna", true};
            ++k;
            e_.LongitudColumna[m] = static_cast<int16_t>(w);
            e_.ColumnaMadre[m] = e_.ColumnaMadre[s];
            if (k >= 2) {
                std::string sufijo = "-" + std::to_string(k);
                e_.TituloColumna[m] = e_.TituloColumna[s] + sufijo;
                if (!e_.NombreColumna[s].empty()) e_.NombreColumna[m] = e_.NombreColumna[s] + sufijo;
            }
            // The columns inside the field get width 1, so that they no longer look free to the
            // rest of this list or to a later one.
            for (int j = m + 1; j <= m + w - 1; ++j) e_.LongitudColumna[j] = 1;
        }
    }
};

} // namespace

// A token worth 0 gets a "1" in front, so that codes made of zeros stay distinct: "0" becomes 10
// and "00" becomes 100. A token that is not a number fails here, as "1AB" cannot be read either.
bool LeeCodigoCategoria(Sesion& s, const std::string& token, std::string& codigo, double& valor) {
    double v = Primero(LeeValores(s, 2, token));
    valor = v;
    if (v != 0) {
        codigo = TextoReal(static_cast<float>(v));
        return true;
    }
    codigo = "1" + token;
    auto n = LeeNumero(codigo);
    if (!n) return false;
    valor = *n;
    return true;
}

void CompilaDialectoColumnas(CompilacionEstructura& c) { CompiladorColumnas(c).Compila(); }

} // namespace orva
