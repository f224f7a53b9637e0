// .xlsx workbooks read whole into the model with libzip and pugixml: the
// values of the cells, their number formats (so that a cell reads as the
// spreadsheet shows it), merges, widths, heights, the view and the active sheet.
#include "libro/libro_lectura.h"

#include "libro/hoja_celdas.h"
#include "libro/libro_xlsx.h"
#include "platform/rutas.h"

#include <algorithm>
#include <map>
#include <queue>
#include <unordered_map>

namespace orva {

namespace {

bool LeeReferencia(std::string_view r, int& fila, int& columna) {
    auto rango = LeeRango(r);
    if (!rango || rango->fila1 != rango->fila2 || rango->columna1 != rango->columna2) return false;
    fila = rango->fila1;
    columna = rango->columna1;
    return true;
}

void LeeVista(const pugi::xml_node& raiz, Hoja& h) {
    const auto vista = Hijo(Hijo(raiz, "sheetViews"), "sheetView");
    if (!vista) return;
    if (auto z = vista.attribute("zoomScale")) h.zoom = z.as_int(100);
    const auto panel = Hijo(vista, "pane");
    int f, c;
    if (panel && std::string_view(panel.attribute("state").value()).starts_with("frozen") &&
        LeeReferencia(panel.attribute("topLeftCell").value(), f, c)) {
        // The frozen rows and columns are given by the split, the first visible cell may be further.
        const int filas = panel.attribute("ySplit").as_int(0), columnas = panel.attribute("xSplit").as_int(0);
        h.panelFila = filas > 0 ? filas + 1 : 0;
        h.panelColumna = columnas > 0 ? columnas + 1 : 0;
    }
    for (auto s : vista.children())
        if (NombreLocal(s) == "selection" && LeeReferencia(s.attribute("activeCell").value(), f, c)) {
            h.seleccionFila = f;
            h.seleccionColumna = c;
        }
}

// The widths of the columns: a later <col> over an earlier one wins, as when
// they are set in order; each column is set once however many overlap (the
// first not yet set from a column is found through `siguiente`).
void LeeAnchos(const pugi::xml_node& cols, Hoja& h) {
    std::vector<pugi::xml_node> todas;
    long long columnas = 0;
    for (auto col : cols.children()) {
        const int a = col.attribute("min").as_int(), b = col.attribute("max").as_int();
        if (!col.attribute("width") || a < 1 || b < a || b > kColumnasHoja) continue;
        todas.push_back(col);
        columnas += b - a + 1;
    }
    // As they come, when they set few columns (a sheet has a few widths, written once each).
    if (columnas <= 4 * kColumnasHoja) {
        for (auto col : todas)
            h.AnchoColumna(col.attribute("min").as_int(), col.attribute("max").as_int(), col.attribute("width").as_double());
        return;
    }
    std::vector<int> siguiente(kColumnasHoja + 2);
    for (int i = 0; i <= kColumnasHoja + 1; ++i) siguiente[i] = i;
    auto libre = [&](int x) {
        while (siguiente[x] != x) x = siguiente[x] = siguiente[siguiente[x]];
        return x;
    };
    for (auto it = todas.rbegin(); it != todas.rend(); ++it) {
        const int a = it->attribute("min").as_int(), b = it->attribute("max").as_int();
        const double ancho = it->attribute("width").as_double();
        for (int x = libre(a); x <= b; x = libre(x)) {
            h.AnchoColumna(x, x, ancho);
            siguiente[x] = x + 1;
        }
    }
}

// The merges of a sheet read: each of a valid file stands apart from the
// others; where two overlap (a damaged file) the one that starts lower is left
// out, as the spreadsheet leaves it out when it repairs the file. The cells a
// merge covers but its first lose their values, found row by row among the
// cells the sheet keeps: sweeps, not a comparison of every merge with every
// other, so that many merges cost each one once.
void LeeCombinadas(std::vector<Rango> leidas, Hoja& h) {
    std::sort(leidas.begin(), leidas.end(), [](const Rango& a, const Rango& b) {
        return a.fila1 != b.fila1 ? a.fila1 < b.fila1 : a.columna1 < b.columna1;
    });
    // The merges over a row, by their first column; they leave when their last row is past.
    using Activas = std::map<int, const Rango*>;
    using Salida = std::pair<int, int>;  // last row, first column
    std::vector<Rango> tomadas;
    {
        Activas activas;
        std::priority_queue<Salida, std::vector<Salida>, std::greater<>> salen;
        for (const Rango& r : leidas) {
            if (r.fila1 == r.fila2 && r.columna1 == r.columna2) continue;
            while (!salen.empty() && salen.top().first < r.fila1) {
                activas.erase(salen.top().second);
                salen.pop();
            }
            auto it = activas.upper_bound(r.columna2);
            if (it != activas.begin() && std::prev(it)->second->columna2 >= r.columna1) continue;
            tomadas.push_back(r);
            activas.emplace(r.columna1, &r);
            salen.emplace(r.fila2, r.columna1);
        }
    }
    // The values under each merge but its first cell.
    Activas activas;
    std::priority_queue<Salida, std::vector<Salida>, std::greater<>> salen;
    size_t i = 0;
    const int filas = h.UltimaFila();
    for (int f = 1; f <= filas && (i < tomadas.size() || !activas.empty()); ++f) {
        while (!salen.empty() && salen.top().first < f) {
            activas.erase(salen.top().second);
            salen.pop();
        }
        while (i < tomadas.size() && tomadas[i].fila1 <= f) {
            activas.emplace(tomadas[i].columna1, &tomadas[i]);
            salen.emplace(tomadas[i].fila2, tomadas[i].columna1);
            ++i;
        }
        if (activas.empty()) continue;
        for (int c = h.SiguienteColumna(f, 0); c > 0; c = h.SiguienteColumna(f, c)) {
            auto it = activas.upper_bound(c);
            if (it == activas.begin()) continue;
            const Rango& m = *std::prev(it)->second;
            if (c <= m.columna2 && (f != m.fila1 || c != m.columna1)) h.Vacia(f, c);
        }
    }
    h.AgregaCombinadas(tomadas);
}

// What a cell kept costs the sheet: its number, its text's place, its style and its kind.
constexpr size_t kCostoCelda = 24;

// The cells of sheet `i` kept in `h`, within the bounds a model of every cell
// has: the cells of the sheets read (from A1 to the last value, together
// with those read before, `celdasPrevias`), the texts they keep (with what the
// sheets before kept, `costoPrevio`) and the budget of the use.
std::string LeeHoja(LectorXlsx& x, size_t i, const LecturaLibro& lectura, long long celdasPrevias,
                    size_t costoPrevio, Hoja& h, RangoHoja& valores) {
    const std::string& parte = x.hojas[i].parte;
    PresupuestoLibro& presupuesto = *lectura.presupuesto;
    auto agotado = [&](long hastaFila) {
        return RehusaHoja(h.Nombre(), x.libro,
                          "es demasiado grande para leerla" +
                              (hastaFila > 0 ? " (hasta la fila " + std::to_string(hastaFila) + ")" : std::string()) +
                              ": " + presupuesto.Motivo() + ".");
    };
    h.UsaCompartidos(x.cadenas);
    // One style of the sheet for each distinct format its cells show, however many cell styles name it.
    std::unordered_map<std::string, uint32_t> estilos;
    auto estilo = [&](std::string_view formato) {
        auto [it, nuevo] = estilos.try_emplace(std::string(formato), Hoja::kSinEstilo);
        if (nuevo) {
            Estilo e;
            e.formatoNumero = formato;
            it->second = h.RegistraEstilo(e);
        }
        return it->second;
    };
    // What the sheet keeps is charged as it grows: its texts, and its cells.
    size_t cargadoTextos = 0;
    std::string resto;
    std::string e = x.RecorreFilas(i, [&](const FilaLeida& fila) -> std::string {
        const int f = fila.numero;
        if (fila.alto >= 0) h.AltoFila(f, f, fila.alto);
        if (!fila.celdas.empty()) h.ReservaFila(f, fila.celdas.back().columna, static_cast<int>(fila.celdas.size()));
        for (const CeldaLeida& c : fila.celdas) {
            const int k = c.columna;
            if (c.tipo == TipoValor::Formula) {
                h.PonFormula(f, k, c.texto);
            } else if (c.tipo == TipoValor::Numero) {
                h.PonNumero(f, k, c.numero);
            } else if (c.compartido != CeldaLeida::kPropio) {
                h.PonTextoCompartido(f, k, c.compartido);
            } else {
                h.PonTexto(f, k, c.texto);
            }
            if (!c.formato.empty()) h.AsignaEstilo(f, k, estilo(c.formato));
            if (c.tipo == TipoValor::Numero || (c.tipo == TipoValor::Texto && !c.texto.empty())) {
                valores.filas = std::max(valores.filas, f);
                valores.columnas = std::max(valores.columnas, k);
            }
        }
        if (!presupuesto.Guarda(fila.celdas.size() * kCostoCelda, parte) ||
            !presupuesto.Ajusta(cargadoTextos, h.CostoTextos(), parte))
            return agotado(f);
        // Refused at the first row whose values reach past the bound, before the rows after it are read.
        if (lectura.fila)
            if (std::string r = lectura.fila(h, f); !r.empty()) return r;
        if (h.CostoTextos() + costoPrevio > lectura.textosRetenidos)
            return RehusaHoja(h.Nombre(), x.libro,
                              "guarda en sus celdas hasta la fila " + std::to_string(f) + " textos que ocupan más de " +
                                  std::to_string(lectura.textosRetenidos >> 20) +
                                  " MB: es más de lo que el programa puede leer (" + parte + ").");
        return VerificaRango(h.Nombre(), x.libro, valores, kCeldasHoja, celdasPrevias);
    }, &resto);
    if (!e.empty()) return e;
    constexpr auto kOpciones = pugi::parse_default | pugi::parse_ws_pcdata;
    pugi::xml_document doc;
    if (!XmlLeido(doc.load_buffer_inplace(resto.data(), resto.size(), kOpciones)))
        return x.prefijo + "falta o está dañada la hoja " + parte;
    const auto raiz = doc.document_element();
    LeeAnchos(Hijo(raiz, "cols"), h);
    std::vector<Rango> combinadas;
    for (auto m : Hijo(raiz, "mergeCells").children())
        if (auto r = LeeRango(m.attribute("ref").value())) combinadas.push_back(*r);
    // Merges and links are kept with the sheet: they count as kept.
    if (!presupuesto.Guarda(combinadas.size() * sizeof(Rango) * 3, parte)) return agotado(0);
    LeeCombinadas(std::move(combinadas), h);
    for (auto l : Hijo(raiz, "hyperlinks").children()) {
        int f, c;
        if (!l.attribute("location") || !LeeReferencia(l.attribute("ref").value(), f, c)) continue;
        const std::string_view lugar = l.attribute("location").value();
        if (!presupuesto.Guarda(lugar.size() + sizeof(Hoja::Vinculo) + 16, parte)) return agotado(0);
        h.Hipervinculo(f, c, "#" + TextoXml(lugar));
    }
    LeeVista(raiz, h);
    return "";
}

std::string LeePaquete(const fs::path& ruta, Libro& libro, const LecturaLibro& lectura) {
    LectorXlsx x;
    const size_t pedida = lectura.hoja;
    const bool conCeldas = pedida != LecturaLibro::kNinguna;
    if (std::string e = x.Abre(ruta, lectura, conCeldas); !e.empty()) return e;
    const size_t leida = pedida == LecturaLibro::kActiva ? x.activa : pedida;
    Libro nuevo;
    // The sheets read share the bound of cells and that of texts.
    long long celdas = 0;
    size_t costo = x.cadenas->Costo();
    for (size_t i = 0; i < x.hojas.size(); ++i) {
        Hoja& h = nuevo.AgregaHoja(x.hojas[i].nombre);
        h.fechas1904 = x.fechas1904;
        if (!conCeldas || (leida != LecturaLibro::kTodas && leida != i)) continue;
        RangoHoja valores;
        if (std::string e = LeeHoja(x, i, lectura, celdas, costo, h, valores); !e.empty()) return e;
        celdas += static_cast<long long>(valores.filas) * valores.columnas;
        costo += h.CostoTextos();
    }
    nuevo.hojaActiva = x.activa;
    nuevo.cambiados = std::move(x.cambiados);
    libro = std::move(nuevo);
    return "";
}

} // namespace

std::string LeeXlsx(const fs::path& ruta, Libro& libro, const LecturaLibro& lectura) {
    const std::string e = LeePaquete(ruta, libro, lectura);
    // The budget spent is told as such, whatever part of the reading met it
    // (a refusal of a sheet already says it, with where).
    if (!e.empty() && lectura.presupuesto->Agotado() && !HojaRehusada(e)) return lectura.presupuesto->Mensaje();
    return e;
}

} // namespace orva
