// What both insert procedures share: the workbook's sheets, the conversion of
// a sheet into text cells, the dispatch of the run buttons, and the structure
// lines of the new columns.
#include "dataeditor/insercion_excel.h"

#include "imports/codigos_importados.h"
#include "libro/hoja_celdas.h"
#include "libro/libro.h"
#include "libro/libro_archivos.h"
#include "libro/libro_filas.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "project/escape_estructura.h"
#include "sesion/sesion.h"

#include <algorithm>
#include <deque>
#include <new>
#include <stdexcept>

namespace orva {

namespace {

const std::string kVacio;

// A cell as the text file of the sheet gives it, trimmed: line breaks and tabs
// are blanks (the text made in `propio()` then).
// Whether a cell's text holds a line break or a tab: a short one (most cells)
// looked at a byte at a time, a long one by a search for each.
bool TieneSaltoOTabulador(std::string_view texto) {
    if (texto.size() > 32) return BuscaCualquiera(texto, "\n\r\t") != std::string_view::npos;
    return std::any_of(texto.begin(), texto.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; });
}

template <class Propio>
std::string_view EnUnaLinea(std::string_view texto, Propio&& propio) {
    if (CeldaEnBlanco(texto)) return {};
    texto = RecortaVista(texto);
    if (!TieneSaltoOTabulador(texto)) return texto;
    std::string& t = propio();
    t.assign(texto);
    for (char& c : t)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return RecortaVista(t);
}

} // namespace

const std::string& MatrizHoja::Celda(int32_t k, int32_t r) const {
    if (r < 1 || r > m() || k < 1) return kVacio;
    const auto& fila = Filas[static_cast<size_t>(r - 1)];
    return static_cast<size_t>(k) <= fila.size() ? fila[static_cast<size_t>(k - 1)] : kVacio;
}

std::string LeeHojasLibro(const std::string& archivo, std::vector<std::string>& hojas) {
    hojas.clear();
    // The names alone: no sheet's cells are read to list them.
    LibroPorFilas libro;
    std::string error = libro.Abre(RutaDeTexto(archivo));
    if (!error.empty()) return error;
    hojas = libro.Hojas();
    return "";
}

std::string AbreLibroInsercion(const DialogoInsercion& d, LibroPorFilas& libro) {
    return libro.Abre(RutaDeTexto(d.Texto_archivo));
}

std::string RecorreHojaInsercion(LibroPorFilas& libro, size_t k, bool titulos, MatrizHoja& matriz,
                                 const std::function<bool(int32_t r, const std::vector<std::string_view>& fila)>& entrega) {
    matriz = MatrizHoja{};
    if (k >= libro.Hojas().size()) return "El libro ya no tiene la hoja " + std::to_string(k + 1);
    matriz.Nombre = libro.Hojas()[k];
    // The header line's non-blank cells give the columns: their places in each line.
    std::vector<int> lugares;
    bool hayEncabezado = false;
    // The titles of the title lines, by place in the line: a later line replaces those it has cells for.
    std::vector<std::string> titulosLinea;
    LecturaHoja formulas;
    std::vector<std::string_view> celdas, fila;
    // The row's texts that are not views of the reading's (numbers shown, line breaks made blanks).
    std::deque<std::string> propios;
    size_t usados = 0;
    auto propio = [&]() -> std::string& {
        if (usados == propios.size()) propios.emplace_back();
        return propios[usados++];
    };
    // A long text of the shared table converted once while it comes again and
    // again (a text a thousand cells show is looked at once), each kept by its
    // number in a slot of its own; a slot another text of the row took is not used.
    struct Convertida {
        uint32_t indice = CeldaLeida::kPropio;
        int32_t fila = 0;
        std::string texto;
    };
    std::vector<Convertida> convertidas(64);
    auto enUnaLinea = [&](const CeldaLeida& c, int32_t numeroFila) -> std::string_view {
        const std::string_view t = c.Mostrado(propio());
        if (c.compartido == CeldaLeida::kPropio || t.size() < 256) return EnUnaLinea(t, propio);
        Convertida& x = convertidas[c.compartido % convertidas.size()];
        if (x.indice == c.compartido) {
            x.fila = numeroFila;
            return x.texto;
        }
        if (x.fila == numeroFila) return EnUnaLinea(t, propio);
        x.indice = c.compartido;
        x.fila = numeroFila;
        x.texto = EnUnaLinea(t, propio);
        return x.texto;
    };
    int32_t r = 0;
    const std::string e = libro.Recorre(k, [&](const FilaLeida& f) {
        // A line holds its cells up to its last value; the cells after it are empty.
        celdas.clear();
        usados = 0;
        bool alguna = false;
        for (const CeldaLeida& c : f.celdas) {
            if (c.tipo == TipoValor::Formula && formulas.formulasSinValor++ == 0)
                formulas.primeraFormula = NombreCelda(f.numero, c.columna);
            if (c.tipo == TipoValor::Formula) continue;
            celdas.resize(static_cast<size_t>(c.columna));
            celdas.back() = enUnaLinea(c, f.numero);
            alguna = alguna || !celdas.back().empty();
        }
        if (!alguna) return true;
        const std::string_view primera = celdas[0];
        if (titulos && !primera.empty() && primera[0] == '#') {
            if (titulosLinea.size() < celdas.size()) titulosLinea.resize(celdas.size());
            for (size_t p = 0; p < celdas.size(); ++p) titulosLinea[p] = celdas[p];
            return true;
        }
        if (!hayEncabezado) {
            hayEncabezado = true;
            for (size_t c = 0; c < celdas.size(); ++c)
                if (!celdas[c].empty()) lugares.push_back(static_cast<int>(c));
            matriz.h = static_cast<int32_t>(lugares.size());
        }
        if (primera.empty()) return true;
        fila.clear();
        for (int c : lugares) fila.push_back(static_cast<size_t>(c) < celdas.size() ? celdas[static_cast<size_t>(c)] : std::string_view());
        if (++r == 1) matriz.Filas.emplace_back(fila.begin(), fila.end());
        return entrega(r, fila);
    });
    if (!e.empty()) return e;
    matriz.Aviso = AvisoFormulas(formulas);
    matriz.Titulos.assign(lugares.size(), "");
    for (size_t k2 = 0; k2 < lugares.size(); ++k2) {
        if (static_cast<size_t>(lugares[k2]) >= titulosLinea.size()) continue;
        std::string t = titulosLinea[static_cast<size_t>(lugares[k2])];
        if (!t.empty() && t.front() == '"') t.erase(0, 1);
        if (!t.empty() && t.back() == '"') t.pop_back();
        matriz.Titulos[k2] = Recorta(t);
    }
    return "";
}

std::string ConvierteHoja(const DialogoInsercion& d, size_t k, bool titulos, MatrizHoja& matriz,
                          const std::function<void(int32_t fila)>& progreso) {
    std::vector<std::vector<std::string>> filas;
    LibroPorFilas libro;
    std::string r = AbreLibroInsercion(d, libro);
    if (r.empty()) r = RecorreHojaInsercion(libro, k, titulos, matriz, [&](int32_t n, const std::vector<std::string_view>& fila) {
        filas.emplace_back(fila.begin(), fila.end());
        if (progreso) progreso(n);
        return true;
    });
    matriz.Filas = r.empty() ? std::move(filas) : std::vector<std::vector<std::string>>{};
    return r;
}

bool HojasSeleccionadas(Sesion& s, const DialogoInsercion& d, std::vector<size_t>& hojas) {
    hojas.clear();
    for (size_t i = 0; i < d.Seleccionadas.size(); ++i)
        if (d.Seleccionadas[i]) hojas.push_back(i);
    if (!hojas.empty()) return true;
    s.UI->Mensaje("No hay hojas seleccionadas");
    return false;
}

bool ClavesVistas::Nueva(std::string_view clave, int32_t caso) {
    if (caso > 0 && static_cast<size_t>(caso) < deCaso_.size()) {
        if (deCaso_[static_cast<size_t>(caso)]) return false;
        deCaso_[static_cast<size_t>(caso)] = true;
        return true;
    }
    return otras_.insert(std::hash<std::string_view>{}(clave)).second;
}

void EjecutaInsercion(Sesion& s, DialogoInsercion& d, int16_t Index) {
    if (d.Modo == 1) Importar(s, d, Index);
    else if (d.Modo == 3) Importar3(s, d, Index);
    // Modo 2 has no procedure of its own; any other value runs nothing.
}

namespace {

// Whether sheet column k (k > 1) goes on the variable of column k - 1.
bool SigueVariable(const MatrizHoja& matriz, int32_t k) {
    return k > 1 && IgualesSinMayusculas(matriz.Celda(k, 1), matriz.Celda(k - 1, 1));
}

} // namespace

std::vector<std::string> NombresInsertados(const Sesion& s, const MatrizHoja& matriz, std::vector<std::string>& avisos) {
    std::vector<std::string> ocupados;
    for (const std::string& n : s.Proyecto.Estructura.NombreColumna)
        if (!n.empty()) ocupados.push_back(n);
    std::vector<std::string> nombres;
    for (int32_t k = 1; k <= matriz.h; ++k)
        if (!SigueVariable(matriz, k)) nombres.push_back(matriz.Celda(k, 1));
    NombresPropios(s.Ventana.DelimitadoresNombre, nombres, avisos, ocupados);
    std::vector<std::string> porColumna;
    for (int32_t k = 1, v = -1; k <= matriz.h; ++k) {
        if (!SigueVariable(matriz, k)) ++v;
        porColumna.push_back(nombres[static_cast<size_t>(v)]);
    }
    return porColumna;
}

std::string BloqueEstructura(const MatrizHoja& matriz, const std::vector<std::string>& nombres, int32_t p,
                             int32_t inicio, int32_t anchoId, int32_t ancho) {
    std::vector<std::string> lineas;
    std::vector<int> columnasLinea;
    int32_t columna = inicio;
    for (int32_t k = 1; k <= matriz.h; ++k) {
        const int32_t w = k <= p ? anchoId : ancho;
        if (!SigueVariable(matriz, k)) {
            const std::string& titulo = matriz.Titulos[static_cast<size_t>(k - 1)];
            lineas.push_back("\r\n-" + std::to_string(columna) + " " + EscapaTextoEstructura(titulo, true) +
                             "; nom " + EscapaTextoEstructura(nombres[static_cast<size_t>(k - 1)], false) +
                             "; lon " + std::to_string(w) + "; lis " + std::to_string(columna));
            columnasLinea.push_back(1);
        } else {
            lineas.back() += " " + std::to_string(columna);
            ++columnasLinea.back();
        }
        columna += w;
    }
    std::string bloque = "\r\n \r\n ¡---- Columnas insertadas ----\r\n ";
    for (size_t i = 0; i < lineas.size(); ++i)
        bloque += columnasLinea[i] == 1 ? lineas[i].substr(0, lineas[i].rfind("; lis ")) : lineas[i];
    return bloque;
}

} // namespace orva
