// .xlsx workbooks read with libzip and pugixml: the values of the cells, their
// number formats (so that a cell reads as the spreadsheet shows it), merges,
// widths, heights, the view and the active sheet.
#include "libro/libro_lectura.h"

#include "libro/hoja_celdas.h"
#include "libro/libro_formato.h"
#include "libro/libro_paquete.h"
#include "libro/libro_xml_trozos.h"
#include "platform/numeros.h"
#include "platform/rutas.h"
#include "platform/texto.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <queue>

namespace orva {

namespace {

// The text of a shared or inline string: its runs, without the phonetic guides.
// One run that reads as itself (the usual string) is a view of the XML, not a
// copy; any other is made in `propio`.
std::string_view TextoCadena(const pugi::xml_node& si, LetrasCambiadas& cambiados, std::string& propio) {
    pugi::xml_node unico;
    int runs = 0;
    for (auto h : si.children()) {
        const auto n = NombreLocal(h);
        if (n == "t" || n == "r") {
            unico = h;
            ++runs;
        }
    }
    if (runs == 1 && NombreLocal(unico) == "t") {
        const std::string_view t = unico.text().get();
        if (TextoXmlLiteral(t)) return t;
        propio = TextoXml(t, cambiados);
        return propio;
    }
    std::string r;
    for (auto h : si.children()) {
        const auto n = NombreLocal(h);
        if (n == "t") r += h.text().get();
        else if (n == "r") r += Hijo(h, "t").text().get();
    }
    propio = TextoXml(r, cambiados);
    return propio;
}

// The end of the refusal of a text longer than a cell holds.
std::string TextoDesmedido() {
    return " un texto de más de " + std::to_string(kLargoCelda) + " caracteres, más de lo que una celda puede tener";
}

// Where a part's reading stopped, in the words of the readers' messages.
std::string Donde(const TrozosXml& t, std::string_view hijos) {
    if (!t.enHijo) return "fuera de sus " + std::string(hijos);
    return std::string(hijos == "filas" ? "en la fila " : "en el texto número ") + std::to_string(t.hijo);
}

std::string MotivoTrozos(const TrozosXml& t, const LecturaLibro& l, std::string_view hijos) {
    const std::string donde = Donde(t, hijos);
    const std::string mb = std::to_string(l.xmlRetenido >> 20) + " MB";
    switch (t.falla) {
    case TrozosXml::Falla::Retenido: return "tiene más de " + mb + " de XML sin cerrar " + donde;
    case TrozosXml::Falla::Resto:
        return "tiene más de " + std::to_string(std::min(l.xmlRetenido, kRestoXml) >> 20) + " MB de XML fuera de sus " +
               std::string(hijos);
    case TrozosXml::Falla::Texto: return "tiene " + (hijos == "filas" && t.enHijo && t.nieto > 0 ? "en la celda " + NombreCelda(static_cast<int>(t.hijo), static_cast<int>(t.nieto)) : donde) + TextoDesmedido();
    case TrozosXml::Falla::Relleno:
        return "tiene " + donde + " más de " + std::to_string(kTramoXml >> 10) +
               " KB seguidos de blancos o de XML que no es valor de ninguna celda";
    case TrozosXml::Falla::Etiqueta:
        return "tiene " + donde + " una etiqueta XML de más de " + std::to_string(kTramoXml >> 10) + " KB";
    case TrozosXml::Falla::Profundidad:
        return "tiene " + donde + " elementos anidados a más de " + std::to_string(kProfundidadXml) + " niveles";
    case TrozosXml::Falla::Elementos:
        return "tiene " + donde + " más de " + std::to_string(kElementosXml) + " elementos y atributos XML";
    default: return "";
    }
}

// The shared strings, a slice of them at a time: each kept once in a table that
// the sheets share, whatever the cells that show it. The table costs less than
// its part, which is bounded as a part read whole: a text costs its bytes and
// an end mark of 4, the XML of one takes at least 5 ("<si/>").
std::string LeeCadenas(const Paquete& p, const std::string& parte, const LecturaLibro& lectura,
                       TextosCompartidos& tabla, LetrasCambiadas& cambiados) {
    if (parte.empty() || !p.Existe(parte)) return "";
    constexpr auto kOpciones = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_fragment;
    std::string error;
    PresupuestoLibro& presupuesto = *lectura.presupuesto;
    size_t cargado = 0;  // what the table costs, as charged (the sheets charge it no more)
    std::string propio;
    TrozosXml trozos(TrozosXml::Forma::Cadenas, "sst", {}, lectura.xmlRetenido, [&](char* xml, size_t largo) {
        pugi::xml_document d;
        if (!XmlLeido(d.load_buffer_inplace(xml, largo, kOpciones))) {
            error = "la parte " + parte + " está dañada";
            return false;
        }
        for (auto si : d.children()) {
            if (std::string_view(si.name()) == "vacias") {
                // Empty strings, which came without an element in them.
                tabla.AgregaVacios(si.attribute("n").as_ullong());
                continue;
            }
            if (NombreLocal(si) != "si") continue;
            const std::string_view t = TextoCadena(si, cambiados, propio);
            if (t.size() > kLargoCelda) {
                error = "la parte " + parte + " tiene en el texto número " + std::to_string(tabla.Cantidad() + 1) +
                        TextoDesmedido();
                return false;
            }
            tabla.Agrega(t);
        }
        return presupuesto.Ajusta(cargado, tabla.Costo(), parte);
    }, &presupuesto, parte);
    if (!p.LeePorPiezas(parte, [&](std::string_view t) { return trozos.Pieza(t); }, lectura.xmlRetenido))
        return error.empty() && !p.Motivo().empty() ? p.Motivo() : error.empty() ? "la parte " + parte + " está dañada" : error;
    if (!error.empty()) return error;
    if (presupuesto.Agotado()) return "es demasiado grande para leerlo: " + presupuesto.Motivo();
    if (trozos.falla != TrozosXml::Falla::Ninguna) return "la parte " + parte + " " + MotivoTrozos(trozos, lectura, "textos");
    if (!trozos.Termina()) return error.empty() ? "la parte " + parte + " está dañada" : error;
    return "";
}

// The number formats of the cell styles: each distinct code once, and for each
// cell style (index of cellXfs) which of them it shows (kGeneral: none). The
// spreadsheet writes codes of at most kLargoFormato characters; a longer one
// would be copied and applied for every style and cell that names it.
struct FormatosLibro {
    static constexpr uint32_t kGeneral = UINT32_MAX;
    std::vector<std::string> codigos;
    std::vector<uint32_t> deEstilo;
};
constexpr size_t kLargoFormato = 255;

std::string LeeFormatos(const Paquete& p, const std::string& parte, PresupuestoLibro& presupuesto,
                        FormatosLibro& r) {
    pugi::xml_document doc;
    if (parte.empty() || !p.LeeXml(parte, doc)) return "";
    const auto raiz = doc.document_element();
    std::map<int, uint32_t> propios;   // numFmtId -> its code
    std::map<std::string, uint32_t> porCodigo;
    auto codigo = [&](std::string f) {
        const auto [it, nuevo] = porCodigo.emplace(std::move(f), static_cast<uint32_t>(r.codigos.size()));
        if (nuevo) r.codigos.push_back(it->first);
        return it->second;
    };
    for (auto f : Hijo(raiz, "numFmts").children()) {
        const std::string_view texto = f.attribute("formatCode").value();
        if (texto.size() > kLargoFormato * 8)
            return "la parte " + parte + " tiene un formato de número (el " + f.attribute("numFmtId").value() +
                   ") de más de " + std::to_string(kLargoFormato) + " caracteres, más de lo que la planilla admite";
        std::string t = TextoXml(texto);
        if (t.size() > kLargoFormato)
            return "la parte " + parte + " tiene un formato de número (el " + f.attribute("numFmtId").value() +
                   ") de más de " + std::to_string(kLargoFormato) + " caracteres, más de lo que la planilla admite";
        if (!presupuesto.Guarda(t.size() + sizeof(std::string), parte))
            return "es demasiado grande para leerlo: " + presupuesto.Motivo();
        propios[f.attribute("numFmtId").as_int()] = codigo(std::move(t));
    }
    for (auto xf : Hijo(raiz, "cellXfs").children()) {
        if (NombreLocal(xf) != "xf") continue;
        const int id = xf.attribute("numFmtId").as_int();
        uint32_t i;
        if (auto it = propios.find(id); it != propios.end()) {
            i = it->second;
        } else {
            std::string f = FormatoIncorporado(id);
            i = f.empty() || f == "General" || f == "general" ? FormatosLibro::kGeneral : codigo(std::move(f));
        }
        if (i != FormatosLibro::kGeneral && (r.codigos[i] == "General" || r.codigos[i] == "general"))
            i = FormatosLibro::kGeneral;
        r.deEstilo.push_back(i);
    }
    if (!presupuesto.Guarda(r.deEstilo.size() * sizeof(uint32_t), parte))
        return "es demasiado grande para leerlo: " + presupuesto.Motivo();
    return "";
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

// A sheet being read, for its messages and the bounds it shares with the
// sheets read before it.
struct HojaLeida {
    const std::string& parte;
    const std::string& libro;    // the workbook, as the messages name it
    const std::string& prefijo;  // "No se pudo leer el libro ...: "
    const LecturaLibro& lectura;
    long long celdasPrevias;     // the ranges of the sheets read before
    size_t costoPrevio;          // what their texts and the shared table cost
};

std::string LeeHoja(const Paquete& p, const HojaLeida& leida, const std::shared_ptr<const TextosCompartidos>& cadenas,
                    const FormatosLibro& formatos, Hoja& h, LetrasCambiadas& cambiados,
                    RangoHoja& valores) {
    const std::string& parte = leida.parte;
    const LecturaLibro& lectura = leida.lectura;
    const std::string danada = leida.prefijo + "falta o está dañada la hoja " + parte;
    auto rehusa = [&](const std::string& motivo) {
        return RehusaHoja(h.Nombre(), leida.libro, motivo + ": es más de lo que el programa puede leer (" + parte + ").");
    };
    PresupuestoLibro& presupuesto = *lectura.presupuesto;
    auto agotado = [&](long hastaFila) {
        return RehusaHoja(h.Nombre(), leida.libro,
                          "es demasiado grande para leerla" +
                              (hastaFila > 0 ? " (hasta la fila " + std::to_string(hastaFila) + ")" : std::string()) +
                              ": " + presupuesto.Motivo() + ".");
    };
    // What the sheet keeps is charged as it grows: its texts, and its cells.
    size_t cargadoTextos = 0;
    // The rows are parsed a slice at a time as they come and a few elements of
    // the rest of the part as one tree, so that a large sheet is never held
    // whole nor becomes one tree of every cell.
    constexpr auto kOpciones = pugi::parse_default | pugi::parse_ws_pcdata;
    h.UsaCompartidos(cadenas);
    // One style of the sheet for each distinct format its cells show, however many cell styles name it.
    std::vector<uint32_t> estilos(formatos.codigos.size(), Hoja::kSinEstilo);
    auto estilo = [&](unsigned s) {
        if (s >= formatos.deEstilo.size() || formatos.deEstilo[s] == FormatosLibro::kGeneral) return Hoja::kSinEstilo;
        const uint32_t i = formatos.deEstilo[s];
        if (estilos[i] == Hoja::kSinEstilo) {
            Estilo e;
            e.formatoNumero = formatos.codigos[i];
            estilos[i] = h.RegistraEstilo(e);
        }
        return estilos[i];
    };
    int fila = 0, columna = 0;
    auto valor = [&](int f, int k) {
        valores.filas = std::max(valores.filas, f);
        valores.columnas = std::max(valores.columnas, k);
    };
    // A cell's text: no longer than a cell holds.
    std::string error, propio;
    auto texto = [&](int f, int k, std::string_view t) {
        if (t.size() > kLargoCelda) {
            error = RehusaHoja(h.Nombre(), leida.libro,
                               "tiene en la celda " + NombreCelda(f, k) + TextoDesmedido() + " (" + parte + ").");
            return false;
        }
        if (!t.empty()) valor(f, k);
        h.PonTexto(f, k, t);
        return true;
    };
    auto leeFila = [&](const pugi::xml_node& row) -> std::string {
        const auto r = row.attribute("r");
        const long long numero = r ? r.as_llong(0) : fila + 1LL;
        if (numero < 1 || numero > kFilasHoja)
            return RehusaHoja(h.Nombre(), leida.libro,
                              "tiene una fila numerada " + (r ? "\"" + Utf8ACp1252(r.value()).substr(0, 20) + "\""
                                                              : std::to_string(numero)) +
                                  ", fuera de las " + std::to_string(kFilasHoja) +
                                  " filas de una hoja: el archivo está dañado (" + parte + ").");
        fila = static_cast<int>(numero);
        if (row.attribute("customHeight").as_bool() && row.attribute("ht"))
            h.AltoFila(fila, fila, row.attribute("ht").as_double());
        // The last cell of the row says how wide it is; the cells with a value, how full.
        int celdas = 0;
        for (auto c = row.first_child(); c; c = c.next_sibling()) celdas += c.first_child() && NombreLocal(c) == "c";
        for (auto c = row.last_child(); c; c = c.previous_sibling()) {
            int f, k;
            if (NombreLocal(c) != "c" || !c.first_child()) continue;
            if (LeeReferencia(c.attribute("r").value(), f, k) && f == fila) h.ReservaFila(fila, k, celdas);
            break;
        }
        columna = 0;
        size_t guardadas = 0;
        for (auto c : row.children()) {
            if (NombreLocal(c) != "c") continue;
            int f = fila, k = columna + 1;
            if (auto r = c.attribute("r"); r && !LeeReferencia(r.value(), f, k))
                return RehusaHoja(h.Nombre(), leida.libro,
                                  "tiene en la fila " + std::to_string(fila) + " una celda de referencia \"" +
                                      Utf8ACp1252(r.value()).substr(0, 20) +
                                      "\", que no es la de una celda: el archivo está dañado (" + parte + ").");
            if (k > kColumnasHoja)
                return RehusaHoja(h.Nombre(), leida.libro,
                                  "tiene en la fila " + std::to_string(fila) + " una celda más allá de la última columna de "
                                  "una hoja (" + LetrasColumna(kColumnasHoja) + "): el archivo está dañado (" + parte + ").");
            columna = k;
            // A cell without a value shows nothing, whatever its format: it is not kept.
            if (!c.first_child()) continue;
            const std::string_view tipo = c.attribute("t").value();
            auto v = Hijo(c, "v");
            if (v && !*v.text().get()) v = {};
            bool guardada = true;
            // A formula shows its last computed value; without one, its text.
            if (const auto formula = Hijo(c, "f"); formula && !v && tipo != "inlineStr" && *formula.text().get()) {
                if (!texto(f, k, "")) return error;
                h.PonFormula(f, k, "=" + TextoXml(formula.text().get()));
            } else if (tipo == "s") {
                // The shared string stays in the shared table, however many cells show it.
                const auto i = static_cast<size_t>(v.text().as_ullong(SIZE_MAX));
                guardada = v && i < cadenas->Cantidad();
                if (guardada) {
                    h.PonTextoCompartido(f, k, static_cast<uint32_t>(i));
                    if (!cadenas->Texto(static_cast<uint32_t>(i)).empty()) valor(f, k);
                }
            } else if (tipo == "inlineStr") {
                if (!texto(f, k, TextoCadena(Hijo(c, "is"), cambiados, propio))) return error;
            } else if (tipo == "b") {
                guardada = v && texto(f, k, v.text().as_int() ? "VERDADERO" : "FALSO");
            } else if (tipo == "d" && v && PonFechaIso(h, f, k, v.text().get())) {
                // A date written as text is the date the spreadsheet makes of it.
                valor(f, k);
            } else if (tipo == "str" || tipo == "e" || tipo == "d") {
                if (v && !texto(f, k, TextoXml(v.text().get(), cambiados))) return error;
                guardada = static_cast<bool>(v);
            } else if (v) {
                // A number that does not read whole is refused, not kept as 0 or as its first digits.
                const auto numero = LeeNumero(v.text().get());
                if (!numero)
                    return RehusaHoja(h.Nombre(), leida.libro, "tiene en la celda " + NombreCelda(f, k) + " el número \"" +
                                                                   TextoXml(v.text().get()) + "\", que no se puede leer");
                h.PonNumero(f, k, *numero);
                valor(f, k);
            } else {
                guardada = false;
            }
            if (auto s = c.attribute("s"); s && guardada) {
                const uint32_t e = estilo(s.as_uint());
                if (e != Hoja::kSinEstilo) h.AsignaEstilo(f, k, e);
            }
            guardadas += guardada;
        }
        if (!presupuesto.Guarda(guardadas * kCostoCelda, parte) ||
            !presupuesto.Ajusta(cargadoTextos, h.CostoTextos(), parte))
            return agotado(fila);
        // Refused at the first row whose values reach past the bound, before the rows after it are read.
        if (lectura.fila)
            if (std::string e = lectura.fila(h, fila); !e.empty()) return e;
        if (h.CostoTextos() + leida.costoPrevio > lectura.textosRetenidos)
            return rehusa("guarda en sus celdas hasta la fila " + std::to_string(fila) + " textos que ocupan más de " +
                          std::to_string(lectura.textosRetenidos >> 20) + " MB");
        return VerificaRango(h.Nombre(), leida.libro, valores, kCeldasHoja, leida.celdasPrevias);
    };
    TrozosXml trozos(TrozosXml::Forma::Filas, "sheetData", {"sheetViews", "cols", "mergeCells", "hyperlinks"},
                     lectura.xmlRetenido,
                     [&](char* xml, size_t largo) {
                         pugi::xml_document d;
                         if (!XmlLeido(d.load_buffer_inplace(xml, largo, kOpciones | pugi::parse_fragment))) {
                             error = danada;
                             return false;
                         }
                         for (auto row : d.children()) {
                             if (NombreLocal(row) != "row") continue;
                             if (error = leeFila(row); !error.empty()) return false;
                         }
                         return true;
                     },
                     &presupuesto, parte);
    if (!p.LeePorPiezas(parte, [&](std::string_view t) { return trozos.Pieza(t); }, lectura.xmlHoja)) {
        if (!error.empty()) return error;
        if (presupuesto.Agotado()) return agotado(trozos.hijo);
        if (p.ParteExcedida() == parte)
            return rehusa("ocupa al descomprimirla más de " + std::to_string(lectura.xmlHoja >> 20) + " MB");
        if (!p.Motivo().empty()) return leida.prefijo + p.Motivo();
        if (trozos.falla == TrozosXml::Falla::Ninguna) return danada;
    }
    if (!error.empty()) return error;
    if (presupuesto.Agotado()) return agotado(trozos.hijo);
    if (trozos.falla == TrozosXml::Falla::Texto)
        return RehusaHoja(h.Nombre(), leida.libro, MotivoTrozos(trozos, lectura, "filas") + " (" + parte + ").");
    if (trozos.falla != TrozosXml::Falla::Ninguna) return rehusa(MotivoTrozos(trozos, lectura, "filas"));
    if (!trozos.Termina()) return error.empty() ? danada : error;
    pugi::xml_document doc;
    if (!XmlLeido(doc.load_buffer_inplace(trozos.resto.data(), trozos.resto.size(), kOpciones))) return danada;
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

} // namespace

namespace {

std::string LeePaquete(const fs::path& ruta, Libro& libro, const LecturaLibro& lectura) {
    const std::string nombreLibro = TextoExactoDeRuta(ruta);
    const std::string error = "No se pudo leer el libro " + nombreLibro + ": ";
    Paquete p;
    if (std::string e = p.Abre(ruta, false, lectura.presupuesto); !e.empty()) return error + e;
    p.LimitaPartes(lectura.xmlRetenido);
    const std::string parteLibro = ParteLibro(p);
    pugi::xml_document doc;
    if (!p.LeeXml(parteLibro, doc)) return error + (p.Motivo().empty() ? "no es un libro .xlsx" : p.Motivo());
    const auto raiz = doc.document_element();
    if (std::string_view(raiz.attribute("xmlns").value()).find("purl.oclc.org") != std::string_view::npos)
        return error + "el formato estricto de Open XML no se puede leer";
    const bool fechas1904 = Hijo(raiz, "workbookPr").attribute("date1904").as_bool();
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
        if (esHoja && it->second.fuera)
            return RehusaHoja(TextoXml(s.attribute("name").value()), nombreLibro,
                              "está en \"" + Utf8ACp1252(it->second.destino).substr(0, 200) +
                                  "\", fuera del paquete del libro: el archivo está dañado.");
        if (posicion++ == pestana && esHoja) activa = hojas.size();
        if (esHoja) hojas.push_back({TextoXml(s.attribute("name").value()), it->second.destino});
    }
    if (hojas.empty()) return error + (p.Motivo().empty() ? "no tiene hojas de cálculo" : p.Motivo());
    const size_t leida = lectura.hoja == LecturaLibro::kActiva ? activa : lectura.hoja;
    const bool conCeldas = leida == LecturaLibro::kTodas || leida < hojas.size();
    Libro nuevo;
    auto cadenas = std::make_shared<TextosCompartidos>();
    if (conCeldas)
        if (std::string e = LeeCadenas(p, parteCadenas, lectura, *cadenas, nuevo.cambiados); !e.empty())
            return error + e;
    FormatosLibro formatos;
    if (conCeldas)
        if (std::string e = LeeFormatos(p, parteEstilos, *lectura.presupuesto, formatos); !e.empty()) return error + e;
    // A part too large to hold is refused: read as missing, its cells would be empty.
    if (!p.Motivo().empty()) return error + p.Motivo();
    // The sheets read share the bound of cells and that of texts.
    long long celdas = 0;
    size_t costo = cadenas->Costo();
    for (size_t i = 0; i < hojas.size(); ++i) {
        Hoja& h = nuevo.AgregaHoja(hojas[i].nombre);
        h.fechas1904 = fechas1904;
        if (leida != LecturaLibro::kTodas && leida != i) continue;
        const HojaLeida hl{hojas[i].parte, nombreLibro, error, lectura, celdas, costo};
        RangoHoja valores;
        if (std::string e = LeeHoja(p, hl, cadenas, formatos, h, nuevo.cambiados, valores); !e.empty()) return e;
        celdas += static_cast<long long>(valores.filas) * valores.columnas;
        costo += h.CostoTextos();
    }
    nuevo.hojaActiva = activa;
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
