// The spreadsheet's "open text" and "save as text": delimited text files read
// into a one-sheet workbook, and a sheet written as tab-separated text.
#include "libro/libro_archivos.h"

#include "libro/hoja_celdas.h"

#include "platform/archivos.h"
#include "platform/numeros.h"
#include "platform/rutas.h"

#include <algorithm>

namespace orva {

std::string AbreTexto(const fs::path& ruta, Libro& libro, const OpcionesTexto& o) {
    std::string t;
    if (!LeeArchivo(ruta, t)) return "No se pudo leer el archivo " + TextoExactoDeRuta(ruta);
    Libro leido;
    Hoja& h = leido.AgregaHoja(TextoDeRuta(ruta.stem()));
    int fila = 1, columna = 1;
    std::string campo;
    bool hayLinea = false;
    auto ponCampo = [&] {
        if (!campo.empty() && fila <= kFilasHoja && columna <= kColumnasHoja) {
            if (o.numerosComoNumeros && campo.find_first_of("\r\n") == std::string::npos) {
                if (auto n = LeeNumero(campo)) h.PonNumero(fila, columna, *n);
                else h.PonTexto(fila, columna, campo);
            } else {
                h.PonTexto(fila, columna, campo);
            }
        }
        campo.clear();
    };
    const size_t n = t.size();
    for (size_t i = 0; i < n;) {
        const char c = t[i];
        if (o.calificador && c == '"' && campo.empty()) {
            // A field in quotes: separators and line breaks inside it are text; "" is a quote.
            size_t j = i + 1;
            for (; j < n; ++j) {
                if (t[j] == '"') {
                    if (j + 1 < n && t[j + 1] == '"') {
                        campo += '"';
                        ++j;
                    } else {
                        break;
                    }
                } else {
                    campo += t[j];
                }
            }
            i = j + 1;
            hayLinea = true;
            continue;
        }
        if (c == o.separador) {
            ponCampo();
            ++columna;
            hayLinea = true;
            ++i;
        } else if (c == '\r' || c == '\n') {
            ponCampo();
            ++fila;
            columna = 1;
            hayLinea = false;
            i += (c == '\r' && i + 1 < n && t[i + 1] == '\n') ? 2 : 1;
        } else {
            campo += c;
            hayLinea = true;
            ++i;
        }
    }
    if (hayLinea) ponCampo();
    libro = std::move(leido);
    return "";
}

void AgregaCeldaTexto(std::string& salida, std::string_view celda) {
    for (size_t i = 0; i < celda.size();) {
        // The runs between them whole: a cell may hold 32,767 characters.
        const size_t k = std::min(BuscaCualquiera(celda, "\t\r", i), celda.size());
        salida.append(celda, i, k - i);
        if (k == celda.size()) break;
        salida += celda[k] == '\t' ? ' ' : '\n';
        i = k + 1;
        if (celda[k] == '\r' && i < celda.size() && celda[i] == '\n') ++i;
    }
}

std::string GrabaTexto(const Libro& libro, const fs::path& ruta, size_t indice) {
    if (libro.NumHojas() == 0) return "No se pudo grabar " + TextoExactoDeRuta(ruta) + ": el libro no tiene hojas";
    if (indice >= libro.NumHojas()) indice = std::min(libro.hojaActiva, libro.NumHojas() - 1);
    const Hoja& h = libro.HojaN(indice);
    const int filas = h.UltimaFila(), columnas = h.UltimaColumna();
    std::string salida;
    for (int f = 1; f <= filas; ++f) {
        for (int c = 1; c <= columnas; ++c) {
            if (c > 1) salida += '\t';
            AgregaCeldaTexto(salida, h.Texto(f, c));
        }
        salida += '\r';
    }
    return GrabaArchivoSeguro(ruta, salida);
}

} // namespace orva
