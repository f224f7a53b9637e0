// .xlsx workbooks read with libzip and pugixml: the values of the cells, their
// number formats (so that a cell reads as the spreadsheet shows it), merges,
// widths, heights, the view and the active sheet.
#include "platform/libro_lectura.h"

#include "platform/hoja_celdas.h"
#include "platform/libro_formato.h"
#include "platform/libro_paquete.h"
#include "platform/numeros.h"
#include "platform/rutas.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <cstdlib>
#include <cstring>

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
// `vacia` when the tag closes itself. The search starts at `desde`, which is
// left where the next search must start once more has come.
size_t FinInicioFilas(std::string_view x, bool& vacia, size_t& desde) {
    for (size_t p = x.find("sheetData", desde); p != std::string_view::npos; p = x.find("sheetData", p + 1)) {
        size_t q;
        if (NombreAntes(x, p + 9, q) != "sheetData" || q == 0 || x[q - 1] != '<') continue;
        const size_t cierre = x.find('>', p);
        if (cierre == std::string_view::npos) {
            desde = p;
            return std::string_view::npos;
        }
        vacia = x[cierre - 1] == '/';
        return cierre + 1;
    }
    desde = x.size() > 8 ? x.size() - 8 : 0;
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

// Where the first character that is not an XML blank stands (npos when none):
// a run of blanks 64 at a time, as a part of gigabytes of them is made of.
size_t FinBlancos(std::string_view t, size_t desde = 0) {
    static const std::string kEspacios(64, ' ');
    size_t i = desde;
    while (i + 64 <= t.size() && std::memcmp(t.data() + i, kEspacios.data(), 64) == 0) i += 64;
    for (; i < t.size(); ++i)
        if (t[i] != ' ' && t[i] != '\n' && t[i] != '\r' && t[i] != '\t') return i;
    return std::string_view::npos;
}

// A sheet part as it comes, a piece at a time: its rows go to `leeFilas` a
// slice of whole rows at a time and the rest of the part is kept for one tree.
// The blanks between rows are never kept and each search looks only at what
// came since the last one, so that a part that inflates to gigabytes of blanks
// costs the time to inflate it; no more than `maximo` bytes are held at once.
class CortaFilas {
public:
    CortaFilas(size_t maximo, std::function<bool(std::string_view)> leeFilas)
        : maximo_(maximo), leeFilas_(std::move(leeFilas)) {}

    // False stops the reading: the rows refused, or more to hold than `maximo`.
    bool Pieza(std::string_view t) {
        if (lugar_ == EnFilas) return Filas(t);
        if (!Cabe(resto, t.size())) return false;
        resto += t;
        if (lugar_ == Despues) return true;
        bool vacia = false;
        const size_t fin = FinInicioFilas(resto, vacia, buscado_);
        if (fin == std::string::npos) return true;
        if (vacia) {
            lugar_ = Despues;
            return true;
        }
        std::string filas = resto.substr(fin);
        resto.resize(fin);
        lugar_ = EnFilas;
        buscado_ = 0;
        return Filas(filas);
    }
    // False when the rows never closed.
    bool Completa() const { return lugar_ != EnFilas; }

    std::string resto;           // the part without its rows
    bool excedido = false;       // a row, or the rest, past `maximo`
    bool fueraDeFilas = false;   // ... and it was the rest

private:
    static constexpr size_t kTrozo = size_t{1} << 20;

    bool Cabe(const std::string& en, size_t mas) {
        if (mas <= maximo_ && en.size() <= maximo_ - mas) return true;
        excedido = true;
        fueraDeFilas = &en == &resto;
        return false;
    }

    bool Filas(std::string_view t) {
        if (pendiente_.empty()) {
            const size_t a = FinBlancos(t);
            if (a == std::string_view::npos) return true;
            t.remove_prefix(a);
        }
        if (!Cabe(pendiente_, t.size())) return false;
        const size_t antes = pendiente_.size();
        pendiente_ += t;
        // The end of the rows: what follows goes to the tree.
        if (const size_t cierre = InicioCierre(pendiente_, "sheetData", antes > 9 ? antes - 9 : 0);
            cierre != std::string::npos) {
            if (!Cabe(resto, pendiente_.size() - cierre)) return false;
            resto += std::string_view(pendiente_).substr(cierre);
            pendiente_.resize(cierre);
            lugar_ = Despues;
            const bool ok = leeFilas_(pendiente_);
            pendiente_ = std::string();
            return ok;
        }
        // The last row end among what came (searched from the end: "r" begins
        // every cell reference, a search from the front would stop at each one).
        const std::string_view nuevo = std::string_view(pendiente_).substr(buscado_);
        for (size_t p = nuevo.rfind("row>"); p != std::string_view::npos; p = p > 0 ? nuevo.rfind("row>", p - 1) : std::string_view::npos) {
            size_t q;
            const size_t en = buscado_ + p;
            if (NombreAntes(pendiente_, en + 3, q) == "row" && q >= 2 && pendiente_[q - 1] == '/' && pendiente_[q - 2] == '<') {
                finFila_ = en + 4;
                break;
            }
        }
        buscado_ = pendiente_.size() > 3 ? pendiente_.size() - 3 : 0;
        if (finFila_ == 0 || pendiente_.size() < kTrozo) return true;
        if (!leeFilas_(std::string_view(pendiente_).substr(0, finFila_))) return false;
        // What follows the last whole row, without the blanks in front of it.
        const size_t sigue = std::min(FinBlancos(pendiente_, finFila_), pendiente_.size());
        pendiente_.erase(0, sigue);
        buscado_ = pendiente_.size() > 3 ? pendiente_.size() - 3 : 0;
        finFila_ = 0;
        return true;
    }

    enum { Antes, EnFilas, Despues } lugar_ = Antes;
    size_t maximo_;
    std::function<bool(std::string_view)> leeFilas_;
    std::string pendiente_;  // rows not handed over yet
    size_t buscado_ = 0;     // searched up to here (in resto before the rows, then in pendiente_)
    size_t finFila_ = 0;     // just past the last whole row of pendiente_
};

// A sheet being read, for its messages.
struct HojaLeida {
    const std::string& parte;
    const std::string& libro;    // the workbook, as the messages name it
    const std::string& prefijo;  // "No se pudo leer el libro ...: "
    size_t xmlRetenido, xmlHoja;
    const std::function<std::string(const Hoja&, int)>& regla;  // the reader's own, for each row
};

std::string LeeHoja(const Paquete& p, const HojaLeida& leida, const std::vector<std::string>& cadenas,
                    const std::vector<std::string>& formatos, Hoja& h, std::vector<std::string>& cambiados) {
    const std::string& parte = leida.parte;
    const std::string danada = leida.prefijo + "falta o está dañada la hoja " + parte;
    // The rows are parsed a slice at a time as they come and the rest of the
    // part as one tree, so that a large sheet is never held whole nor becomes
    // one tree of every cell.
    constexpr auto kOpciones = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration;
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
    int fila = 0, columna = 0;
    RangoHoja valores;  // how far the values of the rows read reach
    auto valor = [&](int f, int k) {
        valores.filas = std::max(valores.filas, f);
        valores.columnas = std::max(valores.columnas, k);
    };
    auto texto = [&](int f, int k, std::string_view t) {
        if (!t.empty()) valor(f, k);
        h.PonTexto(f, k, t);
    };
    auto leeFila = [&](const pugi::xml_node& row) -> std::string {
        fila = row.attribute("r").as_int(fila + 1);
        if (fila < 1 || fila > kFilasHoja) return leida.prefijo + "fila fuera de la hoja en " + parte;
        if (row.attribute("customHeight").as_bool() && row.attribute("ht"))
            h.AltoFila(fila, fila, row.attribute("ht").as_double());
        // The last cell of the row says how wide it is; the row's nodes, about how full.
        int celdas = 0;
        for (auto c = row.first_child(); c; c = c.next_sibling()) celdas += NombreLocal(c) == "c";
        for (auto c = row.last_child(); c; c = c.previous_sibling()) {
            int f, k;
            if (NombreLocal(c) != "c") continue;
            if (LeeReferencia(c.attribute("r").value(), f, k) && f == fila) h.ReservaFila(fila, k, celdas);
            break;
        }
        columna = 0;
        for (auto c : row.children()) {
            if (NombreLocal(c) != "c") continue;
            int f = fila, k = columna + 1;
            if (auto r = c.attribute("r"); r && !LeeReferencia(r.value(), f, k))
                return leida.prefijo + "referencia de celda no válida en " + parte;
            if (k > kColumnasHoja) return leida.prefijo + "columna fuera de la hoja en " + parte;
            columna = k;
            const std::string_view tipo = c.attribute("t").value();
            auto v = Hijo(c, "v");
            if (v && !*v.text().get()) v = {};
            // A formula shows its last computed value; without one, its text.
            if (const auto formula = Hijo(c, "f"); formula && !v && tipo != "inlineStr" && *formula.text().get())
                h.PonFormula(f, k, "=" + TextoXml(formula.text().get()));
            if (tipo == "s") {
                const auto i = static_cast<size_t>(v.text().as_ullong(SIZE_MAX));
                if (v && i < cadenas.size()) texto(f, k, cadenas[i]);
            } else if (tipo == "inlineStr") {
                texto(f, k, TextoCadena(Hijo(c, "is"), cambiados));
            } else if (tipo == "b") {
                if (v) texto(f, k, v.text().as_int() ? "VERDADERO" : "FALSO");
            } else if (tipo == "str" || tipo == "e" || tipo == "d") {
                if (v) texto(f, k, TextoXml(v.text().get(), cambiados));
            } else if (v) {
                // A number that does not read whole is refused, not kept as 0 or as its first digits.
                const auto numero = LeeNumero(v.text().get());
                if (!numero)
                    return RehusaHoja(h.Nombre(), leida.libro, "tiene en la celda " + NombreCelda(f, k) + " el número \"" +
                                                                   TextoXml(v.text().get()) + "\", que no se puede leer");
                h.PonNumero(f, k, *numero);
                valor(f, k);
            }
            if (auto s = c.attribute("s")) {
                const uint32_t e = estilo(s.as_uint());
                if (e != Hoja::kSinEstilo) h.AsignaEstilo(f, k, e);
            }
        }
        // Refused at the first row whose values reach past the bound, before the rows after it are read.
        if (leida.regla)
            if (std::string e = leida.regla(h, fila); !e.empty()) return e;
        return VerificaRango(h.Nombre(), leida.libro, valores);
    };
    std::string error;
    CortaFilas corta(leida.xmlRetenido, [&](std::string_view trozo) {
        pugi::xml_document d;
        if (!d.load_buffer(trozo.data(), trozo.size(), kOpciones | pugi::parse_fragment)) {
            error = danada;
            return false;
        }
        for (auto row : d.children()) {
            if (NombreLocal(row) != "row") continue;
            if (error = leeFila(row); !error.empty()) return false;
        }
        return true;
    });
    if (!p.LeePorPiezas(parte, [&](std::string_view t) { return corta.Pieza(t); }, leida.xmlHoja))
        return p.ParteExcedida() != parte
                   ? danada
                   : RehusaHoja(h.Nombre(), leida.libro,
                                "ocupa al descomprimirla más de " + TextoEntero(static_cast<long long>(leida.xmlHoja >> 20)) +
                                    " MB: es más de lo que el programa puede leer (" + parte + ").");
    if (!error.empty()) return error;
    if (corta.excedido) {
        const std::string donde = corta.fueraDeFilas ? "fuera de sus filas"
                                  : fila == 0        ? "antes de su primera fila"
                                                     : "después de la celda " + NombreCelda(fila, std::max(columna, 1));
        return RehusaHoja(h.Nombre(), leida.libro,
                          "tiene más de " + TextoEntero(static_cast<long long>(leida.xmlRetenido >> 20)) +
                              " MB de XML sin cerrar " + donde + ": es más de lo que el programa puede leer (" + parte + ").");
    }
    if (!corta.Completa()) return danada;
    pugi::xml_document doc;
    if (!doc.load_buffer(corta.resto.data(), corta.resto.size(), kOpciones)) return danada;
    corta.resto = std::string();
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

// A part read whole that was larger than the reader holds.
std::string ParteExcedida(const Paquete& p) {
    return "la parte " + p.ParteExcedida() + " ocupa al descomprimirla más de " +
           TextoEntero(static_cast<long long>(p.LimiteDePartes() >> 20)) +
           " MB: es más de lo que el programa puede leer";
}

} // namespace

std::string LeeXlsx(const fs::path& ruta, Libro& libro, const LecturaLibro& lectura) {
    const std::string nombreLibro = TextoDeRuta(ruta);
    const std::string error = "No se pudo leer el libro " + nombreLibro + ": ";
    Paquete p;
    if (std::string e = p.Abre(ruta); !e.empty()) return error + e;
    p.LimitaPartes(lectura.xmlRetenido);
    const std::string parteLibro = ParteLibro(p);
    pugi::xml_document doc;
    if (!p.LeeXml(parteLibro, doc))
        return error + (p.ParteExcedida().empty() ? "no es un libro .xlsx" : ParteExcedida(p));
    const auto raiz = doc.document_element();
    if (std::string_view(raiz.attribute("xmlns").value()).find("purl.oclc.org") != std::string_view::npos)
        return error + "el formato estricto de Open XML no se puede leer";
    const auto relaciones = LeeRelaciones(p, parteLibro);
    std::string parteCadenas, parteEstilos;
    for (const auto& [id, r] : relaciones) {
        if (r.tipo.ends_with("/sharedStrings")) parteCadenas = r.destino;
        if (r.tipo.ends_with("/styles")) parteEstilos = r.destino;
    }
    // The worksheets, and which of them is active (chart sheets and dialog
    // sheets hold no cells: they are not read).
    struct HojaDelLibro {
        std::string nombre, parte;
    };
    std::vector<HojaDelLibro> hojas;
    size_t activa = 0;
    const size_t pestana = Hijo(Hijo(raiz, "bookViews"), "workbookView").attribute("activeTab").as_uint(0);
    size_t posicion = 0;
    for (auto s : Hijo(raiz, "sheets").children()) {
        if (NombreLocal(s) != "sheet") continue;
        auto it = relaciones.find(Atributo(s, "id").value());
        const bool esHoja = it != relaciones.end() && it->second.tipo == kTipoHoja;
        if (posicion++ == pestana && esHoja) activa = hojas.size();
        if (esHoja) hojas.push_back({TextoXml(s.attribute("name").value()), it->second.destino});
    }
    if (hojas.empty()) return error + (p.ParteExcedida().empty() ? "no tiene hojas de cálculo" : ParteExcedida(p));
    const size_t leida = lectura.hoja == LecturaLibro::kActiva ? activa : lectura.hoja;
    const bool conCeldas = leida == LecturaLibro::kTodas || leida < hojas.size();
    Libro nuevo;
    const auto cadenas = conCeldas ? LeeCadenas(p, parteCadenas, nuevo.cambiados) : std::vector<std::string>();
    const auto formatos = conCeldas ? LeeFormatos(p, parteEstilos) : std::vector<std::string>();
    // A part too large to hold is refused: read as missing, its cells would be empty.
    if (!p.ParteExcedida().empty()) return error + ParteExcedida(p);
    for (size_t i = 0; i < hojas.size(); ++i) {
        Hoja& h = nuevo.AgregaHoja(hojas[i].nombre);
        if (leida != LecturaLibro::kTodas && leida != i) continue;
        const HojaLeida hl{hojas[i].parte, nombreLibro, error, lectura.xmlRetenido, lectura.xmlHoja, lectura.fila};
        if (std::string e = LeeHoja(p, hl, cadenas, formatos, h, nuevo.cambiados); !e.empty()) return e;
    }
    nuevo.hojaActiva = activa;
    libro = std::move(nuevo);
    return "";
}

} // namespace orva
