// The workbook of SALIDA EXCEL: "Matriz" (the cases as rows), "Etiquetas1" and
// "Etiquetas2" (the variables and their codes) and "Lista" (one row per case and
// value), each cut into several sheets where the workbook format's limits ask
// for it. Cells are typed: a value of a numeric column that reads as a number is
// a number; texts (the fields of YA columns among them: "007", "1-2") stay texts.
// The rows are written as the matrix makes them: a large project's sheets are
// never held whole in memory.
#include "exports/excel.h"

#include <deque>
#include <optional>

#include "libro/libro_flujo.h"
#include "platform/archivos.h"
#include "platform/numeros.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

constexpr int kColorTitulos = 41;

// A cell of a numeric column that reads as a number (blanks around it aside, as
// a REC target keeps them) is that number, as the spreadsheet's general format
// reads it; anything else is the text.
std::optional<double> LeeNumeroDeCelda(const std::string& texto, bool numerica) {
    return numerica && !texto.empty() ? LeeNumero(texto) : std::nullopt;
}

// The cell with the number read from it (LeeNumeroDeCelda), once per row for all the
// sheets it goes to.
void PonCelda(HojaEnFlujo& h, int columna, const std::string& texto, const std::optional<double>& numero) {
    if (numero) h.PonNumero(columna, *numero);
    else if (!texto.empty()) h.PonTexto(columna, texto);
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

} // namespace

// The model sheets that give the streamed sheets their formats, and the sheets.
struct EscritorLibroExcel::Hojas {
    const std::vector<ColumnaSalida>& cols;
    const OpcionesExportacionExcel& o;
    LimitesLibro limites;
    LibroEnFlujo libro;
    std::deque<Hoja> modelos;
    std::vector<size_t> partes;                  // first column of each part of "Matriz"
    std::vector<const Hoja*> modelosMatriz;      // the model of each part
    std::vector<HojaEnFlujo*> matriz;            // the sheet each part is being written into
    std::vector<std::optional<double>> numeros;  // the row's cells read as numbers
    HojaEnFlujo* lista = nullptr;
    size_t claves = 0;
    int filaMatriz = 3, filaLista = 0;

    Hojas(const std::vector<ColumnaSalida>& c, const OpcionesExportacionExcel& op, const LimitesLibro& l)
        : cols(c), o(op), limites(l), libro(l) {}

    size_t FinParte(size_t p) const { return p + 1 < partes.size() ? partes[p + 1] : cols.size(); }

    // A "Matriz" sheet for each part of the columns, with the three heading rows,
    // after the "Matriz" sheets begun before.
    void NuevasMatrices() {
        const HojaEnFlujo* anterior = matriz.empty() ? nullptr : matriz.back();
        matriz.resize(partes.size());
        for (size_t p = 0; p < partes.size(); ++p) {
            HojaEnFlujo& hoja = libro.AgregaHoja(*modelosMatriz[p], 14, anterior);
            anterior = matriz[p] = &hoja;
            for (int fila = 1; fila <= 3; ++fila) {
                hoja.Fila(fila);
                for (size_t j = partes[p]; j < FinParte(p); ++j) {
                    const int c = static_cast<int>(j - partes[p]) + 1;
                    const std::string texto =
                        fila == 1 ? cols[j].Nombre : fila == 2 ? cols[j].Titulo : Lineas(cols[j].Categorias);
                    if (!texto.empty()) hoja.PonTexto(c, texto);
                }
            }
        }
        filaMatriz = 3;
    }

    void NuevaLista() {
        if (modelos.back().Nombre() != "Lista") {
            Hoja& m = modelos.emplace_back("Lista");
            FormatoGeneral(m, static_cast<int>(claves) + 2, 0);
            FormatoTitulos(m, 1);
            m.AltoFila(1, 1, 20);
        }
        lista = &libro.AgregaHoja(modelos.back(), 14);
        lista->Fila(1);
        for (size_t j = 0; j < claves; ++j) lista->PonTexto(static_cast<int>(j) + 1, cols[j].Nombre);
        lista->PonTexto(static_cast<int>(claves) + 1, "VARIABLE");
        lista->PonTexto(static_cast<int>(claves) + 2, "VALOR");
        filaLista = 1;
    }
};

EscritorLibroExcel::EscritorLibroExcel(const Sesion& s, const std::vector<ColumnaSalida>& cols, size_t filas,
                                       const OpcionesExportacionExcel& o, const LimitesLibro& limites)
    : h_(std::make_unique<Hojas>(cols, o, limites)) {
    Hojas& h = *h_;
    const auto limite = static_cast<size_t>(limites.Columnas);
    for (size_t a = 0; a < cols.size() || a == 0; a += limite) {
        const size_t b = std::min(cols.size(), a + limite);
        Hoja& m = h.modelos.emplace_back("Matriz");
        FormatoGeneral(m, static_cast<int>(b - a), 3);
        m.AltoFila(1, 1, 20);
        m.AltoFila(2, 3, 45);
        FormatoTitulos(m, 3);
        m.seleccionFila = 4;
        m.seleccionColumna = 2;
        h.partes.push_back(a);
        h.modelosMatriz.push_back(&m);
        if (b == cols.size()) break;
    }
    h.NuevasMatrices();
    if (o.Formato < 0) return;
    Libro etiquetas;
    HojasEtiquetas(s, etiquetas, cols, o);
    while (etiquetas.NumHojas() > 0) h.libro.CopiaHoja(h.modelos.emplace_back(etiquetas.QuitaHoja(0)));
    h.claves = static_cast<size_t>(o.Formato);
    if (filas > 0) h.NuevaLista();
}

EscritorLibroExcel::~EscritorLibroExcel() = default;

void EscritorLibroExcel::Fila(const std::vector<std::string>& celdas) {
    Hojas& h = *h_;
    // A full "Matriz" goes on in new sheets.
    if (h.filaMatriz >= h.limites.Filas) h.NuevasMatrices();
    const int fila = ++h.filaMatriz;
    h.numeros.resize(celdas.size());
    for (size_t j = 0; j < celdas.size(); ++j) h.numeros[j] = LeeNumeroDeCelda(celdas[j], h.cols[j].Numerica);
    for (size_t p = 0; p < h.partes.size(); ++p) {
        const size_t a = h.partes[p];
        HojaEnFlujo& hoja = *h.matriz[p];
        hoja.Fila(fila);
        for (size_t j = a; j < h.FinParte(p); ++j) PonCelda(hoja, static_cast<int>(j - a) + 1, celdas[j], h.numeros[j]);
    }
    if (!h.lista) return;
    const size_t claves = h.claves;
    // A case's lines stay together on one sheet.
    if (h.filaLista > 1 && h.filaLista + static_cast<int>(h.cols.size() - claves) > h.limites.Filas) h.NuevaLista();
    for (size_t j = claves; j < h.cols.size(); ++j) {
        const std::string& valor = celdas[j];
        if (h.o.Blancos == 0 && Recorta(valor).empty()) continue;
        HojaEnFlujo& l = *h.lista;
        l.Fila(++h.filaLista);
        for (size_t k = 0; k < claves; ++k) PonCelda(l, static_cast<int>(k) + 1, celdas[k], h.numeros[k]);
        l.PonTexto(static_cast<int>(claves) + 1, h.cols[j].Nombre);
        PonCelda(l, static_cast<int>(claves) + 2, valor, h.numeros[j]);
    }
}

std::string EscritorLibroExcel::Cierra(const fs::path& ruta, bool* reemplazado) {
    return h_->libro.Cierra(ruta, reemplazado);
}

const TextosCortados& EscritorLibroExcel::Cortados() const { return h_->libro.Cortados(); }

void ExportarExcel(Sesion& s) {
    ProtegeExportacion(s, [&s] {
        PlanExcel plan;
        if (!LeePlanExcel(s, plan)) return;
        MatrizExcel m;
        if (!PreparaMatrizExcel(s, plan, m)) return;
        // A refusal in the data pass drops the workbook begun: nothing reaches its place.
        EscritorLibroExcel libro(s, m.Columnas, m.Filas, plan.Opciones);
        if (!RecorreFilasExcel(s, plan, m, [&](const std::vector<std::string>& fila) {
                libro.Fila(fila);
                return true;
            }))
            return;
        s.UI->PanelEstado(3, "Graba hoja Matriz");
        // The last sheet written stays in the status bar.
        if (plan.Opciones.Formato > 0) s.UI->PanelEstado(3, "Graba hoja Etiqueta2");
        else if (plan.Opciones.Formato == 0 && m.Filas > 0) s.UI->PanelEstado(3, "Graba hoja Lista");
        const fs::path ruta = BaseArchivoTrabajo(s).concat(".xlsx");
        bool puesto = false;
        const std::string falla = libro.Cierra(ruta, &puesto);
        if (const std::string error = FallaDeGrabacion(s.UI, ruta, falla, puesto); !error.empty()) {
            RechazaExportacion(s, error);
            return;
        }
        // What a cell could not hold is said before the workbook is shown.
        if (const std::string aviso = AvisoTextosCortados(libro.Cortados()); !aviso.empty()) s.UI->Mensaje(aviso);
        if (s.Hooks.MuestraLibro) s.Hooks.MuestraLibro(s, ruta);
    });
}

} // namespace orva
