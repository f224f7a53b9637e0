// A sheet appended to a workbook already on disk (the history workbooks): the
// sheet is written as a one-sheet package of its own, and its parts are carried
// into the user's package: the sheet part (its strings made inline), its styles
// added to the workbook's, the workbook, its relationships and the content
// types updated, its print titles re-indexed. Nothing else of the package is
// touched, so the user's sheets, charts and edits stay as they were.
#include "libro/libro_archivos.h"

#include "libro/libro_paquete.h"
#include "libro/presupuesto_libro.h"
#include "platform/archivos.h"
#include "platform/rutas.h"
#include "platform/texto.h"

#include <fstream>
#include <map>
#include <new>
#include <stdexcept>
#include <sstream>
#include <unordered_set>

namespace orva {

namespace {

std::string Serializa(const pugi::xml_document& d) {
    std::ostringstream s;
    d.save(s, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return s.str();
}

int Cuenta(const pugi::xml_node& n, std::string_view local) {
    int k = 0;
    for (auto h : n.children())
        if (NombreLocal(h) == local) ++k;
    return k;
}

// Appends the children named `local` of `de` to `a` (same element name); returns how many `a` held before.
int Agrega(pugi::xml_node a, const pugi::xml_node& de, std::string_view local) {
    const int antes = Cuenta(a, local);
    for (auto h : de.children())
        if (NombreLocal(h) == local) a.append_copy(h);
    a.attribute("count") ? a.attribute("count").set_value(Cuenta(a, local)) : a.append_attribute("count").set_value(Cuenta(a, local));
    return antes;
}

struct Desplazamientos {
    int fuentes = 0, rellenos = 0, bordes = 0, estilos = 0;
    std::map<int, int> formatos;  // own number format ids of the new sheet -> ids in the workbook
};

// Adds the styles of `s` to the workbook's `t`; tells how the new sheet's indexes move.
std::string MezclaEstilos(pugi::xml_document& t, const pugi::xml_document& s, Desplazamientos& d) {
    auto rt = t.document_element(), rs = s.document_element();
    auto fuentes = Hijo(rt, "fonts"), rellenos = Hijo(rt, "fills"), bordes = Hijo(rt, "borders"),
         xfs = Hijo(rt, "cellXfs");
    if (!fuentes || !rellenos || !bordes || !xfs) return "sus estilos están incompletos";
    // Number formats: the same code keeps its id, a new code gets a free one.
    auto formatos = Hijo(rt, "numFmts");
    int libre = 163;
    std::map<std::string, int> porCodigo;
    for (auto f : formatos.children()) {
        libre = std::max(libre, f.attribute("numFmtId").as_int());
        porCodigo[f.attribute("formatCode").value()] = f.attribute("numFmtId").as_int();
    }
    for (auto f : Hijo(rs, "numFmts").children()) {
        const std::string codigo = f.attribute("formatCode").value();
        int id;
        if (auto it = porCodigo.find(codigo); it != porCodigo.end()) {
            id = it->second;
        } else {
            id = ++libre;
            if (!formatos) formatos = rt.prepend_child("numFmts");
            auto n = formatos.append_copy(f);
            n.attribute("numFmtId").set_value(id);
            porCodigo[codigo] = id;
        }
        d.formatos[f.attribute("numFmtId").as_int()] = id;
    }
    if (formatos) {
        if (!formatos.attribute("count")) formatos.append_attribute("count");
        formatos.attribute("count").set_value(Cuenta(formatos, "numFmt"));
    }
    d.fuentes = Agrega(fuentes, Hijo(rs, "fonts"), "font");
    d.rellenos = Agrega(rellenos, Hijo(rs, "fills"), "fill");
    d.bordes = Agrega(bordes, Hijo(rs, "borders"), "border");
    d.estilos = Cuenta(xfs, "xf");
    for (auto xf : Hijo(rs, "cellXfs").children()) {
        if (NombreLocal(xf) != "xf") continue;
        auto n = xfs.append_copy(xf);
        auto mueve = [&](const char* a, int en) {
            if (auto x = n.attribute(a)) x.set_value(x.as_int() + en);
        };
        mueve("fontId", d.fuentes);
        mueve("fillId", d.rellenos);
        mueve("borderId", d.bordes);
        if (auto x = n.attribute("numFmtId"); x && d.formatos.count(x.as_int())) x.set_value(d.formatos[x.as_int()]);
        if (auto x = n.attribute("xfId")) x.set_value(0);
    }
    xfs.attribute("count") ? xfs.attribute("count").set_value(Cuenta(xfs, "xf"))
                           : xfs.append_attribute("count").set_value(Cuenta(xfs, "xf"));
    return "";
}

// The new sheet's part: shared strings made inline, style indexes moved.
void AdaptaHoja(pugi::xml_document& hoja, const pugi::xml_document& cadenas, const Desplazamientos& d,
                bool tieneFormulas, bool& formulas) {
    std::vector<pugi::xml_node> si;
    for (auto n : cadenas.document_element().children())
        if (NombreLocal(n) == "si") si.push_back(n);
    formulas = tieneFormulas;
    auto raiz = hoja.document_element();
    for (auto col : Hijo(raiz, "cols").children())
        if (auto a = col.attribute("style")) a.set_value(a.as_int() + d.estilos);
    for (auto row : Hijo(raiz, "sheetData").children()) {
        if (auto a = row.attribute("s")) a.set_value(a.as_int() + d.estilos);
        for (auto c : row.children()) {
            auto s = c.attribute("s");
            if (!s) s = c.append_attribute("s");
            s.set_value(s.as_int() + d.estilos);
            if (Hijo(c, "f")) formulas = true;
            auto t = c.attribute("t");
            if (!t || std::string_view(t.value()) != "s") continue;
            auto v = Hijo(c, "v");
            const size_t i = v.text().as_uint();
            c.remove_child(v);
            t.set_value("inlineStr");
            auto is = c.append_child("is");
            if (i < si.size())
                for (auto h : si[i].children()) is.append_copy(h);
        }
    }
}

std::string NombreParteLibre(const Paquete& p, const std::string& carpeta) {
    for (int k = 1;; ++k) {
        const std::string n = carpeta + "/sheet" + std::to_string(k) + ".xml";
        if (!p.Existe(n)) return n;
    }
}

// The first "rId<k>" no relationship holds: the ids are gathered once, as a
// workbook may hold tens of thousands of them.
std::string IdLibre(const pugi::xml_node& relaciones) {
    std::unordered_set<std::string> usados;
    for (auto r : relaciones.children()) usados.insert(r.attribute("Id").value());
    for (int k = 1;; ++k)
        if (std::string id = "rId" + std::to_string(k); !usados.count(id)) return id;
}

// Drops tabSelected from a sheet part's first sheetView (not the sheetViews
// around it), leaving the rest of it byte for byte.
std::string SinSeleccion(std::string xml) {
    size_t a = xml.find("<sheetView");
    while (a != std::string::npos && a + 10 < xml.size() && xml[a + 10] == 's') a = xml.find("<sheetView", a + 10);
    if (a == std::string::npos) return xml;
    const size_t b = xml.find('>', a);
    for (const char* marca : {" tabSelected=\"1\"", " tabSelected=\"true\""}) {
        const size_t m = xml.find(marca, a);
        if (m != std::string::npos && m < b) return xml.erase(m, std::string_view(marca).size());
    }
    return xml;
}

} // namespace

namespace {

std::string Anexa(const fs::path& ruta, const Hoja& hoja, std::string_view quitaPrimera, std::string* nombreDado,
                  const std::string& error) {
    {
        std::ifstream f(ruta, std::ios::binary);
        if (!f) return error + "no existe";
        char firma[2] = {};
        f.read(firma, 2);
        if (f.gcount() != 2 || firma[0] != 'P' || firma[1] != 'K')
            return error + "no está en el formato .xlsx (un libro .xls se puede guardar como .xlsx desde la planilla)";
    }
    // What the user's workbook makes us inflate, parse and keep meets one budget.
    PresupuestoLibro presupuesto(ruta);
    Paquete original;
    if (std::string e = original.Abre(ruta, false, &presupuesto); !e.empty()) return error + e;
    // The parts changed are held whole, four at once (and the sheet that stops
    // showing as selected): each within a quarter of what a reader holds.
    original.LimitaPartes(kXmlRetenido / 4);
    const std::string parteLibro = ParteLibro(original);
    pugi::xml_document libro, relaciones, tipos, estilos;
    if (parteLibro.ends_with(".bin")) return error + "los libros binarios (.xlsb) no se pueden modificar";
    if (!original.LeeXml(parteLibro, libro) || !original.LeeXml(ParteRelaciones(parteLibro), relaciones) ||
        !original.LeeXml("[Content_Types].xml", tipos))
        return error + (original.Motivo().empty() ? "no es un libro .xlsx válido" : original.Motivo());
    auto raizLibro = libro.document_element();
    if (std::string_view(raizLibro.attribute("xmlns").value()).find("purl.oclc.org") != std::string_view::npos)
        return error + "el formato estricto de Open XML no se puede modificar";
    const auto rels = LeeRelaciones(original, parteLibro);
    std::string parteEstilos;
    for (const auto& [id, r] : rels)
        if (r.tipo.ends_with("/styles")) parteEstilos = r.destino;
    if (parteEstilos.empty() || !original.LeeXml(parteEstilos, estilos))
        return error + (original.Motivo().empty() ? "no tiene estilos" : original.Motivo());

    // The sheets there now, and the one that goes away.
    auto hojas = Hijo(raizLibro, "sheets");
    std::vector<pugi::xml_node> existentes;
    std::vector<std::string> nombres;
    for (auto s : hojas.children())
        if (NombreLocal(s) == "sheet") {
            existentes.push_back(s);
            nombres.push_back(TextoXml(s.attribute("name").value()));
        }
    if (existentes.empty()) return error + "no tiene hojas";
    const bool quita = !quitaPrimera.empty() && IgualesSinMayusculas(nombres[0], quitaPrimera);
    const std::string nombre = NombreHojaValido(hoja.Nombre(), nombres);

    // The sheet alone, as a package of its own.
    fs::path temporal;
    try {
        temporal = ArchivoTemporalUnico(CarpetaTemporal(), "hoja", ".xlsx");
    } catch (const std::exception& e) {
        return error + Utf8ACp1252(e.what());
    }
    struct Borra {
        fs::path p;
        ~Borra() {
            std::error_code ec;
            if (!p.empty()) fs::remove(p, ec);
        }
    } borraTemporal{temporal};
    {
        Libro uno;
        uno.InsertaHoja(hoja);
        uno.CambiaNombre(0, nombre);
        if (std::string e = GrabaLibro(uno, temporal); !e.empty()) return error + e;
    }
    Paquete nuevo;
    if (std::string e = nuevo.Abre(temporal); !e.empty()) return error + e;
    const std::string libroNuevo = ParteLibro(nuevo);
    pugi::xml_document libroN, hojaN, estilosN, cadenasN;
    std::string parteHojaN;
    for (const auto& [id, r] : LeeRelaciones(nuevo, libroNuevo)) {
        if (r.tipo == kTipoHoja) parteHojaN = r.destino;
        if (r.tipo.ends_with("/styles")) nuevo.LeeXml(r.destino, estilosN);
        if (r.tipo.ends_with("/sharedStrings")) nuevo.LeeXml(r.destino, cadenasN);
    }
    if (!nuevo.LeeXml(libroNuevo, libroN) || !nuevo.LeeXml(parteHojaN, hojaN)) return error + "la hoja no se pudo preparar";
    if (nuevo.Existe(ParteRelaciones(parteHojaN)))
        return error + "la hoja tiene vínculos a otros archivos, que no se pueden agregar a un libro existente";

    Desplazamientos d;
    if (std::string e = MezclaEstilos(estilos, estilosN, d); !e.empty()) return error + e;
    bool formulas = false;
    AdaptaHoja(hojaN, cadenasN, d, false, formulas);

    // The new part, its relationship and its content type.
    const size_t barra = parteLibro.rfind('/');
    const std::string carpeta = (barra == std::string::npos ? std::string() : parteLibro.substr(0, barra + 1)) + "worksheets";
    const std::string parte = NombreParteLibre(original, carpeta);
    auto raizRel = relaciones.document_element();
    const std::string id = IdLibre(raizRel);
    auto rel = raizRel.append_child("Relationship");
    rel.append_attribute("Id").set_value(id.c_str());
    rel.append_attribute("Type").set_value(std::string(kTipoHoja).c_str());
    rel.append_attribute("Target").set_value(("/" + parte).c_str());
    auto tipo = tipos.document_element().append_child("Override");
    tipo.append_attribute("PartName").set_value(("/" + parte).c_str());
    tipo.append_attribute("ContentType").set_value(
        "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml");

    // The workbook: the sheet last, its print titles, and it becomes the active sheet.
    unsigned idHoja = 0;
    std::string atributoId = "r:id";
    for (auto s : existentes) {
        idHoja = std::max(idHoja, s.attribute("sheetId").as_uint());
        if (auto a = Atributo(s, "id")) atributoId = a.name();
    }
    // A copy of the last sheet's element keeps the namespace declarations its writer put on it.
    auto s = hojas.append_copy(existentes.back());
    for (auto a = s.first_attribute(); a;) {
        auto siguiente = a.next_attribute();
        if (!std::string_view(a.name()).starts_with("xmlns")) s.remove_attribute(a);
        a = siguiente;
    }
    s.append_attribute("name").set_value(Cp1252AUtf8(nombre).c_str());
    s.append_attribute("sheetId").set_value(idHoja + 1);
    s.append_attribute(atributoId.c_str()).set_value(id.c_str());
    const size_t indice = existentes.size();
    auto nombresN = Hijo(libroN.document_element(), "definedNames");
    auto nombresL = Hijo(raizLibro, "definedNames");
    for (auto n : nombresN.children()) {
        if (!n.attribute("localSheetId")) continue;
        if (!nombresL) {
            pugi::xml_node tras = hojas;
            for (const char* previo : {"functionGroups", "externalReferences"})
                if (auto x = Hijo(raizLibro, previo)) tras = x;
            nombresL = raizLibro.insert_child_after("definedNames", tras);
        }
        nombresL.append_copy(n).attribute("localSheetId").set_value(indice);
    }
    auto vista = Hijo(Hijo(raizLibro, "bookViews"), "workbookView");
    const size_t activaAntes = vista ? vista.attribute("activeTab").as_uint(0) : 0;
    if (vista) {
        if (!vista.attribute("activeTab")) vista.append_attribute("activeTab");
        vista.attribute("activeTab").set_value(indice - (quita ? 1 : 0));
        if (quita && vista.attribute("firstSheet").as_uint() > 0)
            vista.attribute("firstSheet").set_value(vista.attribute("firstSheet").as_uint() - 1);
    }
    if (formulas) {
        auto calculo = Hijo(raizLibro, "calcPr");
        if (!calculo) calculo = raizLibro.insert_child_after("calcPr", nombresL ? nombresL : hojas);
        if (!calculo.attribute("fullCalcOnLoad")) calculo.append_attribute("fullCalcOnLoad");
        calculo.attribute("fullCalcOnLoad").set_value("1");
    }

    // The placeholder sheet goes, with its part, its relationship and its names.
    std::string parteQuitada;
    if (quita) {
        const std::string idQuitada = Atributo(existentes[0], "id").value();
        if (auto it = rels.find(idQuitada); it != rels.end()) parteQuitada = it->second.destino;
        hojas.remove_child(existentes[0]);
        for (auto r : raizRel.children())
            if (idQuitada == r.attribute("Id").value()) {
                raizRel.remove_child(r);
                break;
            }
        for (auto t : tipos.document_element().children())
            if ("/" + parteQuitada == t.attribute("PartName").value()) {
                tipos.document_element().remove_child(t);
                break;
            }
        if (nombresL) {
            std::vector<pugi::xml_node> fuera;
            for (auto n : nombresL.children()) {
                auto l = n.attribute("localSheetId");
                if (!l) continue;
                if (l.as_uint() == 0) fuera.push_back(n);
                else l.set_value(l.as_uint() - 1);
            }
            for (auto n : fuera) nombresL.remove_child(n);
            if (!nombresL.first_child()) raizLibro.remove_child(nombresL);
        }
    }

    // The sheet that was active no longer shows as selected (else the
    // spreadsheet opens the two grouped). Its part is written again, which
    // costs its whole compression: only its head is read to learn whether it
    // shows so, and a part larger than the others may be is not written again.
    std::string parteActiva, xmlActiva;
    if (activaAntes < existentes.size() && !(quita && activaAntes == 0))
        if (auto it = rels.find(Atributo(existentes[activaAntes], "id").value()); it != rels.end())
            parteActiva = it->second.destino;
    if (!parteActiva.empty()) {
        std::string cabeza;
        original.LeePorPiezas(parteActiva, [&](std::string_view t) {
            cabeza += t;
            return cabeza.find("<sheetData") == std::string::npos && cabeza.size() < (size_t{1} << 20);
        });
        if (SinSeleccion(cabeza).size() == cabeza.size()) {
            parteActiva.clear();
        } else if (!original.Lee(parteActiva, xmlActiva)) {
            if (original.ParteExcedida() == parteActiva)
                return error + "su hoja activa \"" + nombres[activaAntes] + "\" ocupa al descomprimirla más de " +
                       std::to_string(original.LimiteDePartes() >> 20) +
                       " MB y habría que volver a escribirla entera para que deje de mostrarse seleccionada junto a la "
                       "nueva: active otra hoja del libro en la planilla, grábelo y vuelva a intentarlo";
            return error + (original.Motivo().empty() ? "falta o está dañada la hoja " + parteActiva : original.Motivo());
        }
    }

    // Everything is written into a copy beside the workbook, which then takes its place.
    fs::path aparte;
    try {
        const fs::path carpetaLibro = ruta.has_parent_path() ? ruta.parent_path() : fs::path(".");
        aparte = ArchivoTemporalUnico(carpetaLibro, "." + ruta.filename().string() + ".", ".tmp");
        fs::copy_file(ruta, aparte, fs::copy_options::overwrite_existing);
    } catch (const std::exception& e) {
        return error + Utf8ACp1252(e.what());
    }
    Borra borraAparte{aparte};
    Paquete salida;
    if (std::string e = salida.Abre(aparte, true); !e.empty()) return error + e;
    bool ok = salida.Pon(parte, Serializa(hojaN)) && salida.Pon(parteLibro, Serializa(libro)) &&
              salida.Pon(ParteRelaciones(parteLibro), Serializa(relaciones)) &&
              salida.Pon("[Content_Types].xml", Serializa(tipos)) && salida.Pon(parteEstilos, Serializa(estilos));
    if (ok && !parteActiva.empty()) ok = salida.Pon(parteActiva, SinSeleccion(std::move(xmlActiva)));
    if (ok && !parteQuitada.empty()) {
        salida.Borra(parteQuitada);
        salida.Borra(ParteRelaciones(parteQuitada));
    }
    if (!ok) return error + "no se pudo escribir el libro";
    if (std::string e = salida.Cierra(); !e.empty()) return error + e;
    original.Descarta();
    if (std::string e = ReemplazaArchivo(aparte, ruta); !e.empty()) return error + e;
    borraAparte.p.clear();
    if (nombreDado) *nombreDado = nombre;
    return "";
}

} // namespace

std::string AnexaHojaALibro(const fs::path& ruta, const Hoja& hoja, std::string_view quitaPrimera,
                            std::string* nombreDado) {
    const std::string error = "No se pudo agregar la hoja al libro " + TextoExactoDeRuta(ruta) + ": ";
    // Whatever the workbook holds, the append ends in a message naming it, the file as it was.
    return UsaLibro(error + "no hubo memoria suficiente para lo que pide",
                    [&] { return Anexa(ruta, hoja, quitaPrimera, nombreDado, error); });
}

} // namespace orva
