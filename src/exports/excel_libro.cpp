// The workbook of SALIDA EXCEL: "Matriz" (the cases as rows), "Etiquetas1" and
// "Etiquetas2" (the variables and their codes) and "Lista" (one row per case and
// value), each cut into several sheets where the workbook format's limits ask
// for it. Cells are typed: a value of a numeric column that reads as a number is
// a number; texts (the fields of YA columns among them: "007", "1-2") stay texts.
#include "exports/excel.h"

#include "platform/libro_archivos.h"
#include "platform/numeros.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

constexpr int kColorTitulos = 41;

void PonCelda(Hoja& h, int fila, int columna, const std::string& texto, bool numerica) {
    if (texto.empty()) return;
    if (numerica) {
        if (const auto n = LeeNumero(texto); n && Recorta(texto) == texto) return h.PonNumero(fila, columna, *n);
    }
    h.PonTexto(fila, columna, texto);
}

void FormatoGeneral(Hoja& h, int columnas, int filas, double anchoColumnas = 15) {
    h.Formatea(Rango::Todo(), [](Estilo& e) {
        e.tamano = 8;
        e.horizontal = AlineacionH::Izquierda;
        e.vertical = AlineacionV::Superior;
        e.ajustaTexto = true;
    });
    if (columnas > 0 && anchoColumnas > 0) h.AnchoColumna(1, columnas, anchoColumnas);
    if (filas > 0) h.AltoFila(1, filas, 14);
}

void FormatoTitulos(Hoja& h, int hasta) {
    h.Formatea(Rango::Filas(1, hasta), [](Estilo& e) {
        e.horizontal = AlineacionH::Izquierda;
        e.negrita = true;
        e.colorLetra = ColorDeIndice(kColorTitulos);
    });
}

std::string Lineas(const std::string& categorias) { return Reemplaza(categorias, "\x01", "\n"); }

void HojasMatriz(Libro& libro, const std::vector<ColumnaSalida>& cols, const MatrizDatos& m, int limite) {
    for (size_t a = 0; a < cols.size() || a == 0; a += static_cast<size_t>(limite)) {
        const size_t b = std::min(cols.size(), a + static_cast<size_t>(limite));
        Hoja& h = libro.AgregaHoja("Matriz");
        const int ancho = static_cast<int>(b - a);
        FormatoGeneral(h, ancho, static_cast<int>(m.Filas) + 3);
        h.AltoFila(1, 1, 20);
        h.AltoFila(2, 3, 45);
        FormatoTitulos(h, 3);
        for (size_t j = a; j < b; ++j) {
            const int c = static_cast<int>(j - a) + 1;
            h.PonTexto(1, c, cols[j].Nombre);
            if (!cols[j].Titulo.empty()) h.PonTexto(2, c, cols[j].Titulo);
            if (!cols[j].Categorias.empty()) h.PonTexto(3, c, Lineas(cols[j].Categorias));
            for (size_t r = 0; r < m.Filas; ++r) PonCelda(h, static_cast<int>(r) + 4, c, m.Celda(r, j), cols[j].Numerica);
        }
        h.seleccionFila = 4;
        h.seleccionColumna = 2;
        if (b == cols.size()) break;
    }
}

// The shown name of a sheet column in the label sheets: a column of a variable split
// by MUL 1 stands once, by the variable's name, on its first column; "" leaves it out.
std::string NombreMostrado(const Sesion& s, const std::string& nombre, const std::string& separador) {
    const size_t sep = separador.empty() ? std::string::npos : nombre.find(separador);
    if (sep == std::string::npos) return nombre;
    const std::string raiz = nombre.substr(0, sep);
    bool dividida = false;
    for (const std::string& n : s.Proyecto.Estructura.NombreColumna) dividida = dividida || (!n.empty() && n == raiz);
    if (!dividida) return nombre;
    const std::string fin = separador + "1";
    if (nombre.size() >= fin.size() && nombre.compare(nombre.size() - fin.size(), fin.size(), fin) == 0)
        return nombre.substr(0, nombre.size() - fin.size());
    return "";
}

void HojasEtiquetas(const Sesion& s, Libro& libro, const std::vector<ColumnaSalida>& cols,
                    const OpcionesExportacionExcel& o) {
    Hoja& e1 = libro.AgregaHoja("Etiquetas1");
    Hoja& e2 = libro.AgregaHoja("Etiquetas2");
    if (o.Formato <= 0) return;
    const std::vector<std::string> titulos1 = {"Nombre", "Título", "Categorías"};
    const std::vector<std::string> titulos2 = {"Nombre", "Título", "Códigos", "Categorías"};
    for (size_t c = 0; c < titulos1.size(); ++c) e1.PonTexto(1, static_cast<int>(c) + 1, titulos1[c]);
    for (size_t c = 0; c < titulos2.size(); ++c) e2.PonTexto(1, static_cast<int>(c) + 1, titulos2[c]);
    int f1 = 1, f2 = 1;
    for (const ColumnaSalida& col : cols) {
        const std::string nombre = NombreMostrado(s, col.Nombre, o.Separador);
        if (nombre.empty()) continue;
        ++f1;
        e1.PonTexto(f1, 1, nombre);
        if (!col.Titulo.empty()) e1.PonTexto(f1, 2, col.Titulo);
        if (!col.Categorias.empty()) e1.PonTexto(f1, 3, Lineas(col.Categorias));
        std::vector<std::string> lineas = Divide(col.Categorias, "\x01");
        lineas.pop_back();   // the empty piece after the last separator
        if (lineas.empty()) lineas.emplace_back();
        for (const std::string& linea : lineas) {
            ++f2;
            e2.PonTexto(f2, 1, nombre);
            if (!col.Titulo.empty()) e2.PonTexto(f2, 2, col.Titulo);
            if (linea.empty()) continue;
            const std::vector<std::string> partes = Divide(linea, "=");
            if (!partes[0].empty()) e2.PonTexto(f2, 3, partes[0]);
            if (partes.size() > 1 && !partes[1].empty()) e2.PonTexto(f2, 4, partes[1]);
        }
    }
    const double anchos1[] = {15, 25, 40};
    const double anchos2[] = {15, 80, 10, 80};
    for (int c = 0; c < 3; ++c) e1.AnchoColumna(c + 1, c + 1, anchos1[c]);
    for (int c = 0; c < 4; ++c) e2.AnchoColumna(c + 1, c + 1, anchos2[c]);
    for (Hoja* h : {&e1, &e2}) {
        FormatoGeneral(*h, 0, 0);
        h->AltoFila(1, 1, 20);
        FormatoTitulos(*h, 1);
    }
}

void HojasLista(Libro& libro, const std::vector<ColumnaSalida>& cols, const MatrizDatos& m,
                const OpcionesExportacionExcel& o, int limiteFilas) {
    const auto claves = static_cast<size_t>(o.Formato);
    Hoja* h = nullptr;
    int fila = 0;
    const auto cierra = [&] {
        h->AltoFila(1, fila, 14);
        h->AltoFila(1, 1, 20);
    };
    const auto nueva = [&] {
        if (h) cierra();
        h = &libro.AgregaHoja("Lista");
        FormatoGeneral(*h, static_cast<int>(claves) + 2, 0);
        FormatoTitulos(*h, 1);
        for (size_t j = 0; j < claves; ++j) h->PonTexto(1, static_cast<int>(j) + 1, cols[j].Nombre);
        h->PonTexto(1, static_cast<int>(claves) + 1, "VARIABLE");
        h->PonTexto(1, static_cast<int>(claves) + 2, "VALOR");
        fila = 1;
    };
    nueva();
    for (size_t r = 0; r < m.Filas; ++r) {
        // A case's lines stay together on one sheet.
        if (fila > 1 && fila + static_cast<int>(cols.size() - claves) > limiteFilas) nueva();
        for (size_t j = claves; j < cols.size(); ++j) {
            const std::string& valor = m.Celda(r, j);
            if (o.Blancos == 0 && Recorta(valor).empty()) continue;
            ++fila;
            for (size_t k = 0; k < claves; ++k) PonCelda(*h, fila, static_cast<int>(k) + 1, m.Celda(r, k), cols[k].Numerica);
            h->PonTexto(fila, static_cast<int>(claves) + 1, cols[j].Nombre);
            PonCelda(*h, fila, static_cast<int>(claves) + 2, valor, cols[j].Numerica);
        }
    }
    cierra();
}

} // namespace

void LlenaLibroExcel(const Sesion& s, const std::vector<ColumnaSalida>& columnas, const MatrizDatos& matriz,
                     const OpcionesExportacionExcel& opciones, Libro& libro, const LimitesLibro& limites) {
    HojasMatriz(libro, columnas, matriz, limites.Columnas);
    if (opciones.Formato < 0) return;
    HojasEtiquetas(s, libro, columnas, opciones);
    if (matriz.Filas > 0) HojasLista(libro, columnas, matriz, opciones, limites.Filas);
}

void ExportarExcel(Sesion& s) {
    ProtegeExportacion(s, [&s] {
        PlanExcel plan;
        if (!LeePlanExcel(s, plan)) return;
        std::vector<ColumnaSalida> columnas;
        MatrizDatos matriz;
        if (!ConstruyeMatrizExcel(s, plan, columnas, matriz)) return;
        s.UI->PanelEstado(3, "Graba hoja Matriz");
        Libro libro;
        LlenaLibroExcel(s, columnas, matriz, plan.Opciones, libro);
        // The last sheet written stays in the status bar.
        if (plan.Opciones.Formato > 0) s.UI->PanelEstado(3, "Graba hoja Etiqueta2");
        else if (plan.Opciones.Formato == 0 && matriz.Filas > 0) s.UI->PanelEstado(3, "Graba hoja Lista");
        const fs::path ruta = BaseArchivoTrabajo(s).concat(".xlsx");
        if (const std::string error = GrabaLibro(libro, ruta); !error.empty()) {
            RechazaExportacion(s, error);
            return;
        }
        if (s.Hooks.MuestraLibro) s.Hooks.MuestraLibro(s, ruta);
    });
}

} // namespace orva
