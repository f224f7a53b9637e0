// What every sheet of an .xlsx workbook shares: the package, the worksheets
// and the active one, the shared strings and the number formats.
#include "libro/libro_xlsx.h"

#include "libro/hoja_celdas.h"
#include "libro/libro_formato.h"
#include "libro/libro_xml_trozos.h"
#include "platform/archivos.h"
#include "platform/rutas.h"
#include "platform/texto.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace orva {

std::string_view TextoCadena(const pugi::xml_node& si, LetrasCambiadas& cambiados, std::string& propio) {
    // The usual string: one t element and nothing beside it.
    const pugi::xml_node primero = si.first_child();
    if (primero && !primero.next_sibling() && primero.type() == pugi::node_element && EsLocal(primero.name(), "t"))
        return TextoXml(primero.text().get(), cambiados, propio);
    pugi::xml_node unico;
    int runs = 0;
    for (auto h : si.children()) {
        const auto n = NombreLocal(h);
        if (n == "t" || n == "r") {
            unico = h;
            ++runs;
        }
    }
    if (runs == 1 && NombreLocal(unico) == "t") return TextoXml(unico.text().get(), cambiados, propio);
    std::string r;
    for (auto h : si.children()) {
        const auto n = NombreLocal(h);
        if (n == "t") r += h.text().get();
        else if (n == "r") r += Hijo(h, "t").text().get();
    }
    propio = TextoXml(r, cambiados);
    return propio;
}

std::string TextoDesmedido() {
    return " un texto de más de " + std::to_string(kLargoCelda) + " caracteres, más de lo que una celda puede tener";
}

namespace {

// Where a part's reading stopped, in the words of the readers' messages.
std::string Donde(const TrozosXml& t, std::string_view hijos) {
    if (!t.enHijo) return "fuera de sus " + std::string(hijos);
    return std::string(hijos == "filas" ? "en la fila " : "en el texto número ") + std::to_string(t.hijo);
}

} // namespace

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

namespace {

// The shared strings, a slice of them at a time: each kept once in a table that
// the sheets share, whatever the cells that show it. The table costs less than
// its part, which is bounded as a part read whole: a text costs its bytes and
// an end mark of 4, the XML of one takes at least 5 ("<si/>"). Each text that
// is not empty lets the reading parse more elements (not inflate more: the
// part, however large, is bounded as the workbook's fixed allowance is).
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
        uint64_t datos = 0;
        for (auto si : d.children()) {
            if (std::strcmp(si.name(), "vacias") == 0) {
                // Empty strings, which came without an element in them.
                tabla.AgregaVacios(si.attribute("n").as_ullong());
                continue;
            }
            if (!EsLocal(si.name(), "si")) continue;
            const std::string_view t = TextoCadena(si, cambiados, propio);
            if (t.size() > kLargoCelda) {
                error = "la parte " + parte + " tiene en el texto número " + std::to_string(tabla.Cantidad() + 1) +
                        TextoDesmedido();
                return false;
            }
            tabla.Agrega(t);
            datos += !t.empty();
        }
        presupuesto.Textos(datos);
        return presupuesto.Ajusta(cargado, tabla.Costo(), parte);
    }, &presupuesto, parte);
    if (!p.LeePorPiezas(parte, [&](std::string_view t) { return trozos.Pieza(t); }, lectura.xmlHoja))
        return error.empty() && !p.Motivo().empty() ? p.Motivo() : error.empty() ? "la parte " + parte + " está dañada" : error;
    if (!error.empty()) return error;
    if (presupuesto.Agotado()) return "es demasiado grande para leerlo: " + presupuesto.Motivo();
    if (trozos.falla != TrozosXml::Falla::Ninguna) return "la parte " + parte + " " + MotivoTrozos(trozos, lectura, "textos");
    if (!trozos.Termina()) return error.empty() ? "la parte " + parte + " está dañada" : error;
    return "";
}

// The spreadsheet writes codes of at most kLargoFormato characters; a longer one
// would be copied and applied for every style and cell that names it.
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

} // namespace

std::string LectorXlsx::Abre(const fs::path& ruta, const LecturaLibro& lectura, bool conCeldas, size_t derrama) {
    lectura_ = lectura;
    libro = TextoExactoDeRuta(ruta);
    prefijo = "No se pudo leer el libro " + libro + ": ";
    Paquete& p = p_;
    if (std::string e = p.Abre(ruta, false, lectura.presupuesto); !e.empty()) return prefijo + e;
    p.LimitaPartes(lectura.xmlRetenido);
    const std::string parteLibro = ParteLibro(p);
    pugi::xml_document doc;
    if (!p.LeeXml(parteLibro, doc)) return prefijo + (p.Motivo().empty() ? "no es un libro .xlsx" : p.Motivo());
    const auto raiz = doc.document_element();
    if (std::string_view(raiz.attribute("xmlns").value()).find("purl.oclc.org") != std::string_view::npos)
        return prefijo + "el formato estricto de Open XML no se puede leer";
    fechas1904 = Hijo(raiz, "workbookPr").attribute("date1904").as_bool();
    const auto relaciones = LeeRelaciones(p, parteLibro);
    std::string parteCadenas, parteEstilos;
    for (const auto& [id, r] : relaciones) {
        if (r.tipo.ends_with("/sharedStrings")) parteCadenas = r.destino;
        if (r.tipo.ends_with("/styles")) parteEstilos = r.destino;
    }
    // The worksheets, and which of them is active (chart sheets and dialog
    // sheets hold no cells: they are not read).
    const size_t pestana = Hijo(Hijo(raiz, "bookViews"), "workbookView").attribute("activeTab").as_uint(0);
    size_t posicion = 0;
    for (auto s : Hijo(raiz, "sheets").children()) {
        if (NombreLocal(s) != "sheet") continue;
        auto it = relaciones.find(Atributo(s, "id").value());
        const bool esHoja = it != relaciones.end() && it->second.tipo == kTipoHoja;
        if (esHoja && it->second.fuera)
            return RehusaHoja(TextoXml(s.attribute("name").value()), libro,
                              "está en \"" + Utf8ACp1252(it->second.destino).substr(0, 200) +
                                  "\", fuera del paquete del libro: el archivo está dañado.");
        if (posicion++ == pestana && esHoja) activa = hojas.size();
        if (esHoja) hojas.push_back({TextoXml(s.attribute("name").value()), it->second.destino});
    }
    if (hojas.empty()) return prefijo + (p.Motivo().empty() ? "no tiene hojas de cálculo" : p.Motivo());
    if (!conCeldas) return "";
    if (derrama != SIZE_MAX) cadenas->Derrama(derrama, CarpetaTemporal().native());
    if (std::string e = LeeCadenas(p, parteCadenas, lectura, *cadenas, cambiados); !e.empty()) return prefijo + e;
    if (std::string e = LeeFormatos(p, parteEstilos, *lectura.presupuesto, formatos); !e.empty()) return prefijo + e;
    // A part too large to hold is refused: read as missing, its cells would be empty.
    if (!p.Motivo().empty()) return prefijo + p.Motivo();
    return "";
}

} // namespace orva
