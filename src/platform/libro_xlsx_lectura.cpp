// .xlsx workbooks read with libzip and pugixml: the values of the cells, their
// number formats (so that a cell reads as the spreadsheet shows it), merges,
// widths, heights, the view and the active sheet.
#include "platform/libro_lectura.h"

#include "platform/libro_formato.h"
#include "platform/libro_paquete.h"
#include "platform/rutas.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <cstdlib>

namespace orva {

namespace {

// The text of a shared or inline string: its runs, without the phonetic guides.
std::string TextoCadena(const pugi::xml_node& si, std::vector<std::string>& cambiados) {
    std::string r;
    for (auto h : si.children()) {
        const auto n = NombreLocal(h);
        if (n == "t") r += h.text().get();
        else if (n == "r") r += Hijo(h, "t").text().get();
    }
    return TextoXml(r, cambiados);
}

std::vector<std::string> LeeCadenas(const Paquete& p, const std::string& parte, std::vector<std::string>& cambiados) {
    std::vector<std::string> r;
    pugi::xml_document doc;
    if (parte.empty() || !p.LeeXml(parte, doc)) return r;
    for (auto si : doc.document_element().children())
        if (NombreLocal(si) == "si") r.push_back(TextoCadena(si, cambiados));
    return r;
}

// The number format code of every cell style (index of cellXfs).
std::vector<std::string> LeeFormatos(const Paquete& p, const std::string& parte) {
    std::vector<std::string> r;
    pugi::xml_document doc;
    if (parte.empty() || !p.LeeXml(parte, doc)) return r;
    const auto raiz = doc.document_element();
    std::map<int, std::string> propios;
    for (auto f : Hijo(raiz, "numFmts").children())
        propios[f.attribute("numFmtId").as_int()] = TextoXml(f.attribute("formatCode").value());
    for (auto xf : Hijo(raiz, "cellXfs").children()) {
        if (NombreLocal(xf) != "xf") continue;
        const int id = xf.attribute("numFmtId").as_int();
        auto it = propios.find(id);
        std::string f = it != propios.end() ? it->second : FormatoIncorporado(id);
        if (f == "General" || f == "general") f.clear();
        r.push_back(f);
    }
    return r;
}

bool LeeReferencia(std::string_view r, int& fila, int& columna) {
    auto rango = LeeRango(r);
    if (!rango || rango->fila1 != rango->fila2 || rango->columna1 != rango->columna2) return false;
    fila = rango->fila1;
    columna = rango->columna1;
    return true;
}

double Numero(const char* t) {
    std::string_view s = t;
    double v = 0;
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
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

bool LetraDeNombre(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == ':' || c == '_'; }

// The local name of the tag whose name ends just before `fin`, and where that name starts.
std::string_view NombreAntes(std::string_view x, size_t fin, size_t& inicio) {
    inicio = fin;
    while (inicio > 0 && LetraDeNombre(x[inicio - 1])) --inicio;
    std::string_view n = x.substr(inicio, fin - inicio);
    if (const size_t d = n.rfind(':'); d != std::string_view::npos) n.remove_prefix(d + 1);
    return n;
}

// Just past the start tag of sheetData (npos while it is not all there);
// `vacia` when the tag closes itself.
size_t FinInicioFilas(std::string_view x, bool& vacia) {
    for (size_t p = x.find("sheetData"); p != std::string_view::npos; p = x.find("sheetData", p + 1)) {
        size_t q;
        if (NombreAntes(x, p + 9, q) != "sheetData" || q == 0 || x[q - 1] != '<') continue;
        const size_t cierre = x.find('>', p);
        if (cierre == std::string_view::npos) return std::string_view::npos;
        vacia = x[cierre - 1] == '/';
        return cierre + 1;
    }
    return std::string_view::npos;
}

// Where the end tag of `nombre` starts at or after `desde`; npos when not (yet) there.
size_t InicioCierre(std::string_view x, std::string_view nombre, size_t desde) {
    const std::string buscado = std::string(nombre) + ">";
    for (size_t p = x.find(buscado, desde); p != std::string_view::npos; p = x.find(buscado, p + 1)) {
        size_t q;
        if (NombreAntes(x, p + nombre.size(), q) == nombre && q >= 2 && x[q - 1] == '/' && x[q - 2] == '<') return q - 2;
    }
    return std::string_view::npos;
}

// Just past the last end tag of a row in `x`; 0 when there is none.
size_t FinUltimaFila(std::string_view x) {
    for (size_t p = x.rfind("row>"); p != std::string_view::npos && p > 0; p = x.rfind("row>", p - 1)) {
        size_t q;
        if (NombreAntes(x, p + 3, q) == "row" && q >= 2 && x[q - 1] == '/' && x[q - 2] == '<') return p + 4;
    }
    return 0;
}

std::string LeeHoja(const Paquete& p, const std::string& parte, const std::vector<std::string>& cadenas,
                    const std::vector<std::string>& formatos, Hoja& h, std::vector<std::string>& cambiados) {
    // The part is read a piece at a time: the rows are parsed a slice at a time
    // as they come and the rest of the part as one tree, so that a large sheet
    // is never held whole nor becomes one tree of every cell.
    constexpr auto kOpciones = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration;
    std::string resto, filas;
    enum { Antes, Filas, Despues } lugar = Antes;
    std::function<std::string(std::string_view)> leeFilas;  // set below, once the row reader exists
    std::string error;
    auto pieza = [&](std::string_view t) {
        if (lugar == Despues) {
            resto += t;
            return true;
        }
        (lugar == Antes ? resto : filas) += t;
        if (lugar == Antes) {
            bool vacia = false;
            const size_t fin = FinInicioFilas(resto, vacia);
            if (fin == std::string::npos) return true;
            filas = resto.substr(fin);
            resto.resize(fin);
            if (vacia) {
                resto += filas;
                filas.clear();
                lugar = Despues;
                return true;
            }
            lugar = Filas;
        }
        if (const size_t cierre = InicioCierre(filas, "sheetData", 0);
            cierre != std::string::npos) {
            resto += filas.substr(cierre);
            filas.resize(cierre);
            error = leeFilas(filas);
            filas = std::string();
            lugar = Despues;
            return error.empty();
        }
        if (filas.size() >= (1u << 20)) {
            const size_t corte = FinUltimaFila(filas);
            if (corte > 0) {
                error = leeFilas(std::string_view(filas).substr(0, corte));
                filas.erase(0, corte);
            }
        }
        return error.empty();
    };
    std::vector<uint32_t> estilos(formatos.size(), Hoja::kSinEstilo);
    auto estilo = [&](unsigned s) {
        if (s >= formatos.size() || formatos[s].empty()) return Hoja::kSinEstilo;
        if (estilos[s] == Hoja::kSinEstilo) {
            Estilo e;
            e.formatoNumero = formatos[s];
            estilos[s] = h.RegistraEstilo(e);
        }
        return estilos[s];
    };
    int fila = 0;
    auto leeFila = [&](const pugi::xml_node& row) -> std::string {
        fila = row.attribute("r").as_int(fila + 1);
        if (fila < 1 || fila > kFilasHoja) return "fila fuera de la hoja en " + parte;
        if (row.attribute("customHeight").as_bool() && row.attribute("ht"))
            h.AltoFila(fila, fila, row.attribute("ht").as_double());
        // The last cell of the row says how wide it is.
        for (auto c = row.last_child(); c; c = c.previous_sibling()) {
            int f, k;
            if (NombreLocal(c) != "c") continue;
            if (LeeReferencia(c.attribute("r").value(), f, k) && f == fila) h.ReservaFila(fila, k);
            break;
        }
        int columna = 0;
        for (auto c : row.children()) {
            if (NombreLocal(c) != "c") continue;
            int f = fila, k = columna + 1;
            if (auto r = c.attribute("r"); r && !LeeReferencia(r.value(), f, k))
                return "referencia de celda no válida en " + parte;
            if (k > kColumnasHoja) return "columna fuera de la hoja en " + parte;
            columna = k;
            const std::string_view tipo = c.attribute("t").value();
            auto v = Hijo(c, "v");
            if (v && !*v.text().get()) v = {};
            // A formula shows its last computed value; without one, its text.
            if (const auto formula = Hijo(c, "f"); formula && !v && tipo != "inlineStr" && *formula.text().get())
                h.PonFormula(f, k, "=" + TextoXml(formula.text().get()));
            if (tipo == "s") {
                const auto i = static_cast<size_t>(v.text().as_ullong(SIZE_MAX));
                if (v && i < cadenas.size()) h.PonTexto(f, k, cadenas[i]);
            } else if (tipo == "inlineStr") {
                h.PonTexto(f, k, TextoCadena(Hijo(c, "is"), cambiados));
            } else if (tipo == "b") {
                if (v) h.PonTexto(f, k, v.text().as_int() ? "VERDADERO" : "FALSO");
            } else if (tipo == "str" || tipo == "e" || tipo == "d") {
                if (v) h.PonTexto(f, k, TextoXml(v.text().get(), cambiados));
            } else if (v) {
                h.PonNumero(f, k, Numero(v.text().get()));
            }
            if (auto s = c.attribute("s")) {
                const uint32_t e = estilo(s.as_uint());
                if (e != Hoja::kSinEstilo) h.AsignaEstilo(f, k, e);
            }
        }
        return "";
    };
    leeFilas = [&](std::string_view trozo) -> std::string {
        pugi::xml_document d;
        if (!d.load_buffer(trozo.data(), trozo.size(), kOpciones | pugi::parse_fragment))
            return "falta o está dañada la hoja " + parte;
        for (auto row : d.children()) {
            if (NombreLocal(row) != "row") continue;
            if (std::string e = leeFila(row); !e.empty()) return e;
        }
        return "";
    };
    if (!p.LeePorPiezas(parte, pieza)) return "falta o está dañada la hoja " + parte;
    if (!error.empty()) return error;
    if (lugar == Filas) return "falta o está dañada la hoja " + parte;
    pugi::xml_document doc;
    if (!doc.load_buffer(resto.data(), resto.size(), kOpciones)) return "falta o está dañada la hoja " + parte;
    const auto raiz = doc.document_element();
    for (auto col : Hijo(raiz, "cols").children()) {
        const int a = col.attribute("min").as_int(), b = col.attribute("max").as_int();
        if (col.attribute("width") && a >= 1 && b >= a && b <= kColumnasHoja)
            h.AnchoColumna(a, b, col.attribute("width").as_double());
    }
    for (auto m : Hijo(raiz, "mergeCells").children())
        if (auto r = LeeRango(m.attribute("ref").value())) h.Combina(*r);
    for (auto l : Hijo(raiz, "hyperlinks").children()) {
        int f, c;
        if (l.attribute("location") && LeeReferencia(l.attribute("ref").value(), f, c))
            h.Hipervinculo(f, c, "#" + TextoXml(l.attribute("location").value()));
    }
    LeeVista(raiz, h);
    return "";
}

} // namespace

std::string LeeXlsx(const fs::path& ruta, Libro& libro) {
    const std::string error = "No se pudo leer el libro " + TextoDeRuta(ruta) + ": ";
    Paquete p;
    if (std::string e = p.Abre(ruta); !e.empty()) return error + e;
    const std::string parteLibro = ParteLibro(p);
    pugi::xml_document doc;
    if (!p.LeeXml(parteLibro, doc)) return error + "no es un libro .xlsx";
    const auto raiz = doc.document_element();
    if (std::string_view(raiz.attribute("xmlns").value()).find("purl.oclc.org") != std::string_view::npos)
        return error + "el formato estricto de Open XML no se puede leer";
    const auto relaciones = LeeRelaciones(p, parteLibro);
    std::string parteCadenas, parteEstilos;
    for (const auto& [id, r] : relaciones) {
        if (r.tipo.ends_with("/sharedStrings")) parteCadenas = r.destino;
        if (r.tipo.ends_with("/styles")) parteEstilos = r.destino;
    }
    Libro leido;
    const auto cadenas = LeeCadenas(p, parteCadenas, leido.cambiados);
    const auto formatos = LeeFormatos(p, parteEstilos);
    const size_t activa = Hijo(Hijo(raiz, "bookViews"), "workbookView").attribute("activeTab").as_uint(0);
    size_t posicion = 0;
    for (auto s : Hijo(raiz, "sheets").children()) {
        if (NombreLocal(s) != "sheet") continue;
        auto it = relaciones.find(Atributo(s, "id").value());
        // Chart sheets and dialog sheets hold no cells: they are not read.
        if (it == relaciones.end() || it->second.tipo != kTipoHoja) {
            ++posicion;
            continue;
        }
        if (posicion++ == activa) leido.hojaActiva = leido.NumHojas();
        Hoja& h = leido.AgregaHoja(TextoXml(s.attribute("name").value()));
        if (std::string e = LeeHoja(p, it->second.destino, cadenas, formatos, h, leido.cambiados); !e.empty()) return error + e;
    }
    if (leido.NumHojas() == 0) return error + "no tiene hojas de cálculo";
    leido.hojaActiva = std::min(leido.hojaActiva, leido.NumHojas() - 1);
    libro = std::move(leido);
    return "";
}

} // namespace orva
