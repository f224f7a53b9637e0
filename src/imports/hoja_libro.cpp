// PROYECTO > Excel: the workbook's active sheet walked a row at a time and
// written as the sheet's text, which the reading of the project sheet takes
// (hoja_lectura.cpp). Nothing of the sheet is held but the row at hand and
// rows 1 and 4 (the names, and the kinds of the variables).
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>

#include "imports/codigos_importados.h"
#include "imports/marcas_celda.h"
#include "imports/proyecto_excel.h"
#include "libro/hoja_celdas.h"
#include "libro/libro_archivos.h"
#include "libro/libro_filas.h"
#include "libro/presupuesto_libro.h"
#include "platform/numeros.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "records/registros.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

// Whether the shortest text of a number needs more than the 15 significant
// digits that a sheet shows in General format.
bool MasDe15Cifras(double numero) {
    // A whole number below 10^15 is written with at most 15 digits: the usual answer needs no text.
    if (numero > -1e15 && numero < 1e15 && numero == std::trunc(numero)) return false;
    char b[64];
    const auto r = std::to_chars(b, b + sizeof b, numero, std::chars_format::scientific);
    if (r.ec != std::errc()) return false;
    int cifras = 0;
    for (const char* p = b; p < r.ptr && *p != 'e'; ++p) cifras += *p >= '0' && *p <= '9';
    return cifras > 15;
}

// The fewest columns of a record a case cell needs, whatever the rest of its
// column: a text variable takes it whole (but for the blanks around it, which
// double quotes and control characters become), any other variable takes each
// run between separators as part of one value.
size_t ColumnasMinimas(std::string_view celda, bool texto) {
    if (texto) {
        size_t a = 0, b = celda.size();
        while (a < b && BlancoDeTexto(celda[a])) ++a;
        while (b > a && BlancoDeTexto(celda[b - 1])) --b;
        return b - a;
    }
    return CorridaMayor(celda);
}

// A cell as the sheet's text holds it (a TAB a blank, a CR or CR LF a line feed).
std::string_view ComoEnTexto(std::string_view t, std::string& aparte) {
    if (t.empty() || (!std::memchr(t.data(), '\t', t.size()) && !std::memchr(t.data(), '\r', t.size()))) return t;
    aparte.clear();
    AgregaCeldaTexto(aparte, t);
    return aparte;
}

// Whether a cell's cleaning as a text variable's could differ from the other:
// it holds a character that is no blank to a text cell.
bool ConAlgo(std::string_view t) {
    return std::any_of(t.begin(), t.end(), [](char c) { return !BlancoDeTexto(c); });
}

// The walk: rows 1 to 4 written as the sheet's text, the cases cleaned into
// the cases file as they are read (the kinds of the variables come before
// them), and what the reading needs of the cells.
class HojaATexto {
public:
    // `fechas`: the variables that a date shown as no number makes text
    // variables, known from an earlier walk (empty: none known).
    HojaATexto(const fs::path& texto, HojaProyecto& h, const std::string& hoja, const std::string& libro,
               std::vector<bool> fechas)
        : texto_(texto, std::ios::binary | std::ios::trunc), h_(h), hoja_(hoja), libro_(libro),
          fechas_(std::move(fechas)) {
        h_.archivoCasos = fs::path(texto.native() + ".casos");
    }

    bool Abierto() const { return static_cast<bool>(texto_); }
    // Takes one row; false stops the walk (`error` says why).
    bool Fila(const FilaLeida& f);
    // Ends the text and the cases: "" or why not.
    std::string Termina(const fs::path& texto);

    std::string error;
    LecturaHoja formulas;
    // A variable turned a text variable by a date after some of its cells were
    // cleaned otherwise: the cases must be read again in a walk that knows it.
    bool otraVuelta = false;

private:
    void Variables(const FilaLeida& f);
    bool EnBlanco(const FilaLeida& f);
    bool FinDeCasos(const FilaLeida& f, bool blanca);
    bool Mide(int fila, const CeldaLeida& c, std::string_view t, long medida);
    char Numero(int fila, const CeldaLeida& c);
    long Limpia(const CeldaLeida& c, std::string_view t, char clase);
    void Escribe(bool todo);

    std::ofstream texto_;
    HojaProyecto& h_;
    const std::string& hoja_;
    const std::string& libro_;
    std::vector<bool> fechas_;
    std::string bloque_, numeroMostrado_, aparte_, numero_;
    int fila_ = 1;               // the row the text is at
    int ultima_ = 0;             // the last row walked
    int variables_ = -1;         // the columns up to the first blank name of row 1 (-1: row 1 not read yet)
    size_t nv_ = 0;              // the same, as a count
    std::vector<bool> textos_;   // the variables that row 4 makes text variables
    std::vector<bool> formateada_, categorias_, sucia_;
    // The fewest columns each variable needs by the cells so far, and all of them together.
    std::vector<size_t> minimas_;
    size_t columnas_ = 0;
    bool enBlanco_ = false;      // the blank row that ends the cases has come
    bool finCasos_ = false;      // the same, from that row on (enBlanco_ from the row after it)
    bool hay_ = false;
    LimpiezaCasos limpieza_;
    bool abierta_ = false, sinCasos_ = false;
    size_t siguiente_ = 0;       // the next variable of the case at hand
};

// Row 1 (or the first row, when row 1 is blank): the variables.
void HojaATexto::Variables(const FilaLeida& f) {
    variables_ = 0;
    if (f.numero == 1)
        for (const CeldaLeida& c : f.celdas) {
            if (c.columna != variables_ + 1 || CeldaEnBlanco(c.Mostrado(numeroMostrado_))) break;
            ++variables_;
        }
    nv_ = static_cast<size_t>(variables_);
    formateada_.assign(static_cast<size_t>(variables_), false);
    textos_.assign(static_cast<size_t>(variables_), false);
    minimas_.assign(static_cast<size_t>(variables_), 0);
    h_.variables.assign(nv_, VariableHoja{});
    fechas_.resize(nv_, false);
    for (size_t j = 0; j < nv_; ++j) h_.variables[j].texto = fechas_[j];
    categorias_.assign(nv_, false);
    sucia_.assign(nv_, false);
    h_.casos = 0;
}

// Whether every cell of row `f` is blank, in any column.
bool HojaATexto::EnBlanco(const FilaLeida& f) {
    return std::all_of(f.celdas.begin(), f.celdas.end(),
                       [&](const CeldaLeida& c) { return CeldaEnBlanco(c, c.Mostrado(numeroMostrado_)); });
}

// Whether row `f` (from row 5 on; `blanca`: all its cells blank) is a case:
// the cases end at the first blank row, and the rows holding something after
// it are counted.
bool HojaATexto::FinDeCasos(const FilaLeida& f, bool blanca) {
    // Rows missing before this one are blank.
    if (!finCasos_ && f.numero > ultima_ + 1 && f.numero - 1 >= 5) {
        finCasos_ = true;
        h_.filaEnBlanco = static_cast<size_t>(std::max(ultima_ + 1, 5));
    }
    if (finCasos_) {
        h_.filasSinLeer += !blanca;
        return false;
    }
    if (blanca) {
        finCasos_ = true;
        h_.filaEnBlanco = static_cast<size_t>(f.numero);
    }
    return !blanca;
}

bool HojaATexto::Fila(const FilaLeida& f) {
    if (variables_ < 0) Variables(f);
    const bool blanca = f.numero >= 5 && EnBlanco(f);
    const bool limpia = f.numero >= 5 && FinDeCasos(f, blanca);
    // Rows missing before this one are blank: from row 5 on, the cases end at the first.
    if (f.numero > ultima_ + 1 && f.numero - 1 >= 5) enBlanco_ = true;
    ultima_ = f.numero;
    for (; fila_ < std::min(f.numero, 5); ++fila_) bloque_ += '\r';
    if (limpia && !abierta_) {
        abierta_ = true;
        sinCasos_ = !limpieza_.Abre(h_, categorias_);
    }
    const bool caso = f.numero >= 5 && !enBlanco_;
    int columna = 1;
    siguiente_ = 0;
    for (const CeldaLeida& c : f.celdas) {
        const std::string_view t = c.Mostrado(numeroMostrado_);
        if (c.columna > variables_) {
            // After the variables the text only tells what the reading asks: how
            // many names row 1 holds there, and whether a later row holds anything.
            if (CeldaEnBlanco(t)) continue;
            if (f.numero >= 5) break;
            for (; columna < c.columna && (f.numero == 1 || columna <= variables_); ++columna) bloque_ += '\t';
            bloque_ += 'x';
            if (f.numero > 1) break;
            continue;
        }
        const auto j = static_cast<size_t>(c.columna - 1);
        if (c.tipo == TipoValor::Formula && !enBlanco_ && formulas.formulasSinValor++ == 0)
            formulas.primeraFormula = NombreCelda(f.numero, c.columna);
        if (f.numero == 3) categorias_[j] = !CeldaEnBlanco(t);
        if (f.numero == 4) {
            textos_[j] = PpdDeTexto(t);
            h_.variables[j].texto = PpdDeTexto(ComoEnTexto(t, aparte_)) || fechas_[j];
        }
        const char clase = caso && c.tipo == TipoValor::Numero ? Numero(f.numero, c) : 0;
        const long medida = limpia ? Limpia(c, t, clase) : -1;
        if (caso && !Mide(f.numero, c, t, medida)) return false;
        if (limpia) continue;
        if (f.numero >= 5) continue;
        for (; columna < c.columna; ++columna) bloque_ += '\t';
        AgregaCeldaTexto(bloque_, t);
    }
    if (limpia) {
        Limpia(CeldaLeida{}, {}, 0);
        if (!sinCasos_) limpieza_.FinCaso();
    }
    if (blanca) enBlanco_ = true;
    hay_ = true;
    Escribe(false);
    return true;
}
// What the record needs so far, with case cell `c` (`medida`: its fewest
// columns when known, else -1): false, refused, once no record can hold it.
bool HojaATexto::Mide(int fila, const CeldaLeida& c, std::string_view t, long medida) {
    const auto j = static_cast<size_t>(c.columna - 1);
    const size_t minimas = medida >= 0 ? static_cast<size_t>(medida) : ColumnasMinimas(t, textos_[j]);
    if (minimas <= minimas_[j]) return true;
    columnas_ += minimas - minimas_[j];
    minimas_[j] = minimas;
    if (columnas_ <= static_cast<size_t>(MaximoColumnas)) return true;
    error = RehusaHoja(hoja_, libro_,
                       "tiene en la celda " + NombreCelda(fila, c.columna) + " un valor de " +
                           TextoEntero(static_cast<long long>(t.size())) +
                           " caracteres, con el que sus variables necesitan más de " + TextoEntero(MaximoColumnas) +
                           " columnas: un proyecto tiene a lo sumo " + TextoEntero(MaximoColumnas) + " columnas.");
    return false;
}

// A number of a case cell whose text the import does not take as the sheet
// shows it: a date or a time that shows no number makes its variable a text
// variable (the first of each column is told); a General number of more than
// 15 digits is taken whole ('x': `numero_`, by any variable); a number its
// format shows as another number or as none, as the number it is, by a
// numeric variable ('f'). 0: the cell as shown.
char HojaATexto::Numero(int fila, const CeldaLeida& c) {
    const auto j = static_cast<size_t>(c.columna - 1);
    char clase = 0;
    if (c.formato.empty() || IgualesSinMayusculas(c.formato, "General")) {
        if (MasDe15Cifras(c.numero)) clase = 'x';
    } else {
        const std::optional<double> mostrado = LeeNumero(numeroMostrado_);
        if (FormatoDeFecha(c.formato)) {
            if (!mostrado && !formateada_[j]) {
                formateada_[j] = true;
                h_.formateadas.push_back({fila, c.columna, numeroMostrado_});
                // Its cells cleaned so far are cleaned again in another walk only when they would differ.
                if (j < nv_ && !h_.variables[j].texto) {
                    if (sucia_[j]) otraVuelta = true;
                    else h_.variables[j].texto = true;
                }
            }
        } else if (!mostrado || *mostrado != c.numero) {
            clase = 'f';
        }
    }
    if (clase != 0) numero_ = TextoNumeroImportado(c.numero);
    return clase;
}

// Cleans the cells of the case at hand up to cell `c` (those missing before it
// blank), `c` as the sheet's text holds it or as the number it is (`clase`); a
// cell with no column, every one left. The fewest columns of a record that `c`
// needs (ColumnasMinimas) when the cleaning measured them on the cell as shown
// and of the kind that row 4 gives, else -1.
long HojaATexto::Limpia(const CeldaLeida& c, std::string_view t, char clase) {
    if (sinCasos_) return -1;
    const size_t hasta = c.columna <= 0 ? nv_ : std::min(nv_, static_cast<size_t>(c.columna - 1));
    for (; siguiente_ < hasta; ++siguiente_) limpieza_.Celda({});
    if (c.columna <= 0 || static_cast<size_t>(c.columna) > nv_) return -1;
    const bool texto = h_.variables[siguiente_].texto;
    const std::string_view celda =
        clase == 'x' || (clase == 'f' && !texto) ? std::string_view(numero_) : ComoEnTexto(t, aparte_);
    if (!texto && !sucia_[siguiente_]) sucia_[siguiente_] = ConAlgo(celda);
    const long medida = limpieza_.Celda(celda);
    const bool comoSeMuestra = celda.data() == t.data() && celda.size() == t.size() && texto == textos_[siguiente_];
    ++siguiente_;
    return comoSeMuestra ? medida : -1;
}

void HojaATexto::Escribe(bool todo) {
    if (!todo && bloque_.size() < (size_t{1} << 20)) return;
    texto_.write(bloque_.data(), static_cast<std::streamsize>(bloque_.size()));
    bloque_.clear();
}

std::string HojaATexto::Termina(const fs::path& texto) {
    // The text holds rows 1 to 4: the last of them walked ends it.
    if (hay_ && fila_ < 5) bloque_ += '\r';
    Escribe(true);
    texto_.close();
    if (!texto_) return "No se pudo escribir el archivo " + TextoExactoDeRuta(texto);
    if (abierta_ && (!limpieza_.Cierra() || sinCasos_))
        return "No se puede escribir el archivo " + TextoExactoDeRuta(h_.archivoCasos);
    h_.numeros.clear();
    h_.casosLeidos = true;
    h_.valoresCasos = std::move(limpieza_.valores);
    h_.valoresCasos.resize(nv_);
    return "";
}

} // namespace

namespace {

// One walk of the workbook's active sheet (see LeeLibroProyecto): "" or why not.
std::string RecorreLibro(const fs::path& libro, const fs::path& texto, HojaProyecto& hoja, std::vector<bool> fechas,
                         LibroPorFilas& l, LecturaHoja& formulas, bool& otraVuelta) {
    if (std::string r = l.Abre(libro); !r.empty()) return r;
    const size_t activa = std::min(l.HojaActiva(), l.Hojas().size() - 1);
    HojaATexto escritura(texto, hoja, l.Hojas()[activa], l.Archivo(), std::move(fechas));
    if (!escritura.Abierto()) return "No se pudo escribir el archivo " + TextoExactoDeRuta(texto);
    std::string r = l.Recorre(activa, [&](const FilaLeida& f) { return escritura.Fila(f); });
    if (r.empty()) r = escritura.error;
    if (r.empty()) r = escritura.Termina(texto);
    formulas = escritura.formulas;
    otraVuelta = escritura.otraVuelta;
    return r;
}

} // namespace

std::string LeeLibroProyecto(Sesion& s, const fs::path& libro, const fs::path& texto, HojaProyecto& hoja,
                             std::string& combinadas, std::string& formulas) {
    hoja.libro = libro;
    LecturaHoja leidas;
    bool otraVuelta = false;
    auto l = std::make_unique<LibroPorFilas>();
    std::string r = RecorreLibro(libro, texto, hoja, {}, *l, leidas, otraVuelta);
    if (r.empty() && otraVuelta) {
        // A date found late in a column of cleaned cells: walked again, its variable a text variable from the start.
        std::vector<bool> fechas(hoja.variables.size(), false);
        for (const CeldaFormateada& f : hoja.formateadas)
            if (f.columna >= 1 && static_cast<size_t>(f.columna) <= fechas.size())
                fechas[static_cast<size_t>(f.columna - 1)] = true;
        hoja = HojaProyecto{};
        hoja.libro = libro;
        l = std::make_unique<LibroPorFilas>();
        r = RecorreLibro(libro, texto, hoja, std::move(fechas), *l, leidas, otraVuelta);
    }
    AvisaLetrasCercanas(l->Cambiados(), hoja.avisos);
    if (!r.empty()) return r;
    s.UI->PanelEstado(3, "Cargando datos...");
    if (std::string e = LeeHojaProyecto(s, texto, hoja); !e.empty()) return e;
    for (const Rango& c : l->Combinadas())
        if (hoja.columnaEnBlanco > 0 && c.Contiene(1, static_cast<int>(hoja.columnaEnBlanco)))
            combinadas = NombreCelda(c.fila1, c.columna1) + ":" + NombreCelda(c.fila2, c.columna2);
    formulas = AvisoFormulas(leidas);
    return "";
}

} // namespace orva
