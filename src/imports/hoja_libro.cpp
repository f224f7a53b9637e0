// PROYECTO > Excel: the workbook's active sheet walked a row at a time and
// written as the sheet's text, which the reading of the project sheet takes
// (hoja_lectura.cpp). Nothing of the sheet is held but the row at hand and
// rows 1 and 4 (the names, and the kinds of the variables).
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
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

// The walk: the sheet's text, and what the reading needs of its cells.
class HojaATexto {
public:
    HojaATexto(const fs::path& texto, HojaProyecto& h, const std::string& hoja, const std::string& libro)
        : texto_(texto, std::ios::binary | std::ios::trunc), h_(h), hoja_(hoja), libro_(libro) {}

    bool Abierto() const { return static_cast<bool>(texto_); }
    // Takes one row; false stops the walk (`error` says why).
    bool Fila(const FilaLeida& f);
    // Ends the text: "" or why not.
    std::string Termina(const fs::path& texto);

    std::string error;
    LecturaHoja formulas;

private:
    void Numero(int fila, const CeldaLeida& c);
    void Escribe(bool todo);

    std::ofstream texto_;
    std::ofstream numeros_;
    HojaProyecto& h_;
    const std::string& hoja_;
    const std::string& libro_;
    std::string bloque_, numeroMostrado_;
    int fila_ = 1;               // the row the text is at
    int ultima_ = 0;             // the last row walked
    int variables_ = -1;         // the columns up to the first blank name of row 1 (-1: row 1 not read yet)
    std::vector<bool> textos_;   // the variables that row 4 makes text variables
    std::vector<bool> formateada_;
    // The fewest columns each variable needs by the cells so far, and all of them together.
    std::vector<size_t> minimas_;
    size_t columnas_ = 0;
    bool enBlanco_ = false;      // the blank row that ends the cases has come
    bool hay_ = false;
};

bool HojaATexto::Fila(const FilaLeida& f) {
    // Rows missing before this one are blank: from row 5 on, the cases end at the first.
    if (f.numero > ultima_ + 1 && f.numero - 1 >= 5) enBlanco_ = true;
    ultima_ = f.numero;
    for (; fila_ < f.numero; ++fila_) bloque_ += '\r';
    if (variables_ < 0) {
        variables_ = 0;
        if (f.numero == 1)
            for (const CeldaLeida& c : f.celdas) {
                if (c.columna != variables_ + 1 || RecortaVista(c.Mostrado(numeroMostrado_)).empty()) break;
                ++variables_;
            }
        formateada_.assign(static_cast<size_t>(variables_), false);
        textos_.assign(static_cast<size_t>(variables_), false);
        minimas_.assign(static_cast<size_t>(variables_), 0);
    }
    const bool caso = f.numero >= 5 && !enBlanco_;
    bool blanca = true;
    int columna = 1;
    for (const CeldaLeida& c : f.celdas) {
        const std::string_view t = c.Mostrado(numeroMostrado_);
        const bool vacia = RecortaVista(t).empty();
        blanca = blanca && vacia;
        if (c.columna > variables_) {
            // After the variables the text only tells what the reading asks: how
            // many names row 1 holds there, and whether a later row holds anything.
            if (vacia) continue;
            for (; columna < c.columna && (f.numero == 1 || columna <= variables_); ++columna) bloque_ += '\t';
            bloque_ += 'x';
            if (f.numero > 1) break;
            continue;
        }
        const auto j = static_cast<size_t>(c.columna - 1);
        if (c.tipo == TipoValor::Formula && !enBlanco_ && formulas.formulasSinValor++ == 0)
            formulas.primeraFormula = NombreCelda(f.numero, c.columna);
        if (f.numero == 4) {
            std::string ppd = "," + Mayusculas(std::string(t));
            while (ppd.find(", ") != std::string::npos) ppd = Reemplaza(ppd, ", ", ",");
            textos_[j] = ppd.find(",A") != std::string::npos;
        }
        if (caso) {
            // What the record needs so far: refused once no record can hold it.
            const size_t minimas = ColumnasMinimas(t, textos_[j]);
            if (minimas > minimas_[j]) {
                columnas_ += minimas - minimas_[j];
                minimas_[j] = minimas;
                if (columnas_ > static_cast<size_t>(MaximoColumnas)) {
                    error = RehusaHoja(hoja_, libro_,
                                       "tiene en la celda " + NombreCelda(f.numero, c.columna) + " un valor de " +
                                           TextoEntero(static_cast<long long>(t.size())) +
                                           " caracteres, con el que sus variables necesitan más de " +
                                           TextoEntero(MaximoColumnas) +
                                           " columnas: un proyecto tiene a lo sumo " + TextoEntero(MaximoColumnas) +
                                           " columnas.");
                    return false;
                }
            }
            if (c.tipo == TipoValor::Numero) Numero(f.numero, c);
        }
        for (; columna < c.columna; ++columna) bloque_ += '\t';
        AgregaCeldaTexto(bloque_, t);
    }
    if (f.numero >= 5 && blanca) enBlanco_ = true;
    hay_ = true;
    Escribe(false);
    return true;
}

// A number of a case cell whose text the import does not take as the sheet
// shows it: a date or a time that shows no number makes its variable a text
// variable (the first of each column is told); a General number of more than
// 15 digits is taken whole; a number its format shows as another number or
// as none, as the number it is, by a numeric variable.
void HojaATexto::Numero(int fila, const CeldaLeida& c) {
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
            }
        } else if (!mostrado || *mostrado != c.numero) {
            clase = 'f';
        }
    }
    if (clase == 0) return;
    if (!numeros_.is_open()) numeros_.open(h_.numeros, std::ios::binary | std::ios::trunc);
    numeros_ << fila << '\t' << c.columna << '\t' << clase << '\t' << TextoNumeroImportado(c.numero) << '\n';
}

void HojaATexto::Escribe(bool todo) {
    if (!todo && bloque_.size() < (size_t{1} << 20)) return;
    texto_.write(bloque_.data(), static_cast<std::streamsize>(bloque_.size()));
    bloque_.clear();
}

std::string HojaATexto::Termina(const fs::path& texto) {
    if (hay_) bloque_ += '\r';
    Escribe(true);
    texto_.close();
    if (!texto_) return "No se pudo escribir el archivo " + TextoExactoDeRuta(texto);
    if (numeros_.is_open()) {
        numeros_.close();
        if (!numeros_) return "No se pudo escribir el archivo " + TextoExactoDeRuta(h_.numeros);
    } else {
        h_.numeros.clear();
    }
    return "";
}

} // namespace

std::string LeeLibroProyecto(Sesion& s, const fs::path& libro, const fs::path& texto, HojaProyecto& hoja,
                             std::string& combinadas, std::string& formulas) {
    hoja.libro = libro;
    hoja.numeros = fs::path(texto.native() + ".numeros");
    LibroPorFilas l;
    if (std::string r = l.Abre(libro); !r.empty()) return r;
    const size_t activa = std::min(l.HojaActiva(), l.Hojas().size() - 1);
    HojaATexto escritura(texto, hoja, l.Hojas()[activa], l.Archivo());
    if (!escritura.Abierto()) return "No se pudo escribir el archivo " + TextoExactoDeRuta(texto);
    std::string r = l.Recorre(activa, [&](const FilaLeida& f) { return escritura.Fila(f); });
    if (r.empty()) r = escritura.error;
    if (r.empty()) r = escritura.Termina(texto);
    AvisaLetrasCercanas(l.Cambiados(), hoja.avisos);
    if (!r.empty()) return r;
    s.UI->PanelEstado(3, "Cargando datos...");
    if (std::string e = LeeHojaProyecto(s, texto, hoja); !e.empty()) return e;
    for (const Rango& c : l.Combinadas())
        if (hoja.columnaEnBlanco > 0 && c.Contiene(1, static_cast<int>(hoja.columnaEnBlanco)))
            combinadas = NombreCelda(c.fila1, c.columna1) + ":" + NombreCelda(c.fila2, c.columna2);
    formulas = AvisoFormulas(escritura.formulas);
    return "";
}

} // namespace orva
