// What both insert procedures share: the workbook's sheets, the conversion of
// a sheet into text cells, the dispatch of the run buttons, and the structure
// lines of the new columns.
#include "dataeditor/insercion_excel.h"

#include "imports/codigos_importados.h"
#include "libro/hoja_celdas.h"
#include "libro/libro.h"
#include "libro/libro_archivos.h"
#include "libro/presupuesto_libro.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "project/escape_estructura.h"
#include "sesion/sesion.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace orva {

namespace {

const std::string kVacio;

// A cell as the text file of the sheet gives it, trimmed: line breaks and tabs are blanks.
std::string EnUnaLinea(std::string_view texto) {
    std::string t(texto);
    for (char& c : t)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return std::string(RecortaVista(t));
}

} // namespace

const std::string& MatrizHoja::Celda(int32_t k, int32_t r) const {
    if (r < 1 || r > m() || k < 1) return kVacio;
    const auto& fila = Filas[static_cast<size_t>(r - 1)];
    return static_cast<size_t>(k) <= fila.size() ? fila[static_cast<size_t>(k - 1)] : kVacio;
}

std::string LeeHojasLibro(const std::string& archivo, std::vector<std::string>& hojas) {
    hojas.clear();
    Libro libro;
    // The names alone: no sheet's cells are read to list them.
    std::string error = AbreLibro(RutaDeTexto(archivo), libro, LecturaLibro(LecturaLibro::kNinguna));
    if (!error.empty()) return error;
    hojas = libro.NombresHojas();
    return "";
}

namespace {

std::string Convierte(const DialogoInsercion& d, size_t k, bool titulos, MatrizHoja& matriz,
                      const std::function<void(int32_t fila)>& progreso, PresupuestoLibro& presupuesto) {
    Libro libro;
    LecturaLibro leer(k);
    leer.presupuesto = &presupuesto;
    std::string error = AbreLibro(RutaDeTexto(d.Texto_archivo), libro, leer);
    if (!error.empty()) return error;
    if (k >= libro.NumHojas()) return "El libro ya no tiene la hoja " + std::to_string(k + 1);
    const Hoja& hoja = libro.HojaN(k);
    matriz.Nombre = hoja.Nombre();
    if (error = VerificaRangoHoja(hoja, d.Texto_archivo); !error.empty()) return error;

    // The header line's non-blank cells give the columns: their places in each line.
    std::vector<int> lugares;
    bool hayEncabezado = false;
    std::vector<std::vector<std::string>> lineasTitulo;
    // A line holds its cells up to its last value; the cells after it are empty.
    auto tomaLinea = [&](std::vector<std::string>& celdas) {
        if (std::all_of(celdas.begin(), celdas.end(), [](const std::string& c) { return c.empty(); })) return;
        const std::string& primera = celdas[0];
        if (titulos && !primera.empty() && primera[0] == '#') {
            lineasTitulo.push_back(std::move(celdas));
            return;
        }
        if (!hayEncabezado) {
            hayEncabezado = true;
            for (size_t c = 0; c < celdas.size(); ++c)
                if (!celdas[c].empty()) lugares.push_back(static_cast<int>(c));
            matriz.h = static_cast<int32_t>(lugares.size());
        }
        if (primera.empty()) return;
        std::vector<std::string> fila;
        fila.reserve(lugares.size());
        for (int c : lugares)
            fila.push_back(static_cast<size_t>(c) < celdas.size() ? std::move(celdas[static_cast<size_t>(c)]) : kVacio);
        matriz.Filas.push_back(std::move(fila));
        if (progreso) progreso(matriz.m());
    };
    std::vector<std::string> celdas;
    int filaActual = 0;
    const std::string donde = "la hoja " + hoja.Nombre();
    const LecturaHoja lectura = RecorreHoja(hoja, [&](int f, int c, std::string_view texto) {
        if (f != filaActual) {
            if (!celdas.empty()) tomaLinea(celdas);
            celdas.clear();
            filaActual = f;
        }
        // Each cell taken is a copy of the sheet's text: the workbook's budget pays for it.
        if (!presupuesto.Guarda(texto.size() + (static_cast<size_t>(c) - std::min(celdas.size(), static_cast<size_t>(c))) *
                                                   sizeof(std::string), donde))
            return false;
        celdas.resize(static_cast<size_t>(c));
        celdas.back() = EnUnaLinea(texto);
        return true;
    });
    if (presupuesto.Agotado()) return presupuesto.Mensaje();
    if (!celdas.empty()) tomaLinea(celdas);
    matriz.Aviso = AvisoFormulas(lectura);
    // A later title line replaces the titles it has cells for.
    matriz.Titulos.assign(lugares.size(), "");
    for (const auto& linea : lineasTitulo)
        for (size_t k2 = 0; k2 < lugares.size(); ++k2) {
            if (static_cast<size_t>(lugares[k2]) >= linea.size()) continue;
            std::string t = linea[static_cast<size_t>(lugares[k2])];
            if (!t.empty() && t.front() == '"') t.erase(0, 1);
            if (!t.empty() && t.back() == '"') t.pop_back();
            matriz.Titulos[k2] = Recorta(t);
        }
    return "";
}

} // namespace

std::string ConvierteHoja(const DialogoInsercion& d, size_t k, bool titulos, MatrizHoja& matriz,
                          const std::function<void(int32_t fila)>& progreso) {
    matriz = MatrizHoja{};
    // One budget for the workbook and the copies taken of its sheet; whatever
    // it holds, the conversion ends in a message naming it.
    PresupuestoLibro presupuesto(RutaDeTexto(d.Texto_archivo));
    const std::string sinMemoria = SinMemoriaLibro(d.Texto_archivo);
    const std::string r = UsaLibro(sinMemoria, [&] { return Convierte(d, k, titulos, matriz, progreso, presupuesto); });
    if (r == sinMemoria) matriz = MatrizHoja{};   // nothing half converted is kept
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
