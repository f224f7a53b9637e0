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

// A file that goes when the append ends, unless it is kept (`p` cleared).
struct BorraAlSalir {
    fs::path p;
    ~BorraAlSalir() {
        std::error_code ec;
        if (!p.empty()) fs::remove(p, ec);
    }
};

// The user's workbook as the append reads and changes it.
struct LibroDestino {
    explicit LibroDestino(const fs::path& r) : ruta(r), presupuesto(r) {}
    const fs::path& ruta;
    // What the user's workbook makes us inflate, parse and keep meets one budget.
    PresupuestoLibro presupuesto;
    Paquete paquete;
    std::string parteLibro, parteEstilos;
    pugi::xml_document libro, relaciones, tipos, estilos;
    std::map<std::string, Relacion> rels;
    pugi::xml_node raiz, hojas, nombresDefinidos;
    // The sheets there now, and their names.
    std::vector<pugi::xml_node> existentes;
    std::vector<std::string> nombres;
    // Parts written again or taken out besides those above.
    std::string parteActiva, xmlActiva, parteQuitada;
};

// The new sheet written alone as a package of its own and read back, and where
// it goes in the user's workbook.
struct HojaNueva {
    std::string nombre, parte, id;
    pugi::xml_document libro, hoja, estilos, cadenas;
    bool formulas = false;
};

// "" when the file at `ruta` starts as a zip package, else why it cannot take a sheet.
std::string CompruebaFirmaXlsx(const fs::path& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    if (!f) return "no existe";
    char firma[2] = {};
    f.read(firma, 2);
    if (f.gcount() != 2 || firma[0] != 'P' || firma[1] != 'K')
        return "no está en el formato .xlsx (un libro .xls se puede guardar como .xlsx desde la planilla)";
    return "";
}

// Opens the user's workbook and reads the parts the append rewrites and its
// sheets; "" or why it cannot take a sheet.
std::string AbreDestino(LibroDestino& l) {
    if (std::string e = CompruebaFirmaXlsx(l.ruta); !e.empty()) return e;
    Paquete& p = l.paquete;
    if (std::string e = p.Abre(l.ruta, false, &l.presupuesto); !e.empty()) return e;
    // The parts changed are held whole, four at once (and the sheet that stops
    // showing as selected): each within a quarter of what a reader holds.
    p.LimitaPartes(kXmlRetenido / 4);
    l.parteLibro = ParteLibro(p);
    if (l.parteLibro.ends_with(".bin")) return "los libros binarios (.xlsb) no se pueden modificar";
    if (!p.LeeXml(l.parteLibro, l.libro) || !p.LeeXml(ParteRelaciones(l.parteLibro), l.relaciones) ||
        !p.LeeXml("[Content_Types].xml", l.tipos))
        return p.Motivo().empty() ? "no es un libro .xlsx válido" : p.Motivo();
    l.raiz = l.libro.document_element();
    if (std::string_view(l.raiz.attribute("xmlns").value()).find("purl.oclc.org") != std::string_view::npos)
        return "el formato estricto de Open XML no se puede modificar";
    l.rels = LeeRelaciones(p, l.parteLibro);
    for (const auto& [id, r] : l.rels)
        if (r.tipo.ends_with("/styles")) l.parteEstilos = r.destino;
    if (l.parteEstilos.empty() || !p.LeeXml(l.parteEstilos, l.estilos))
        return p.Motivo().empty() ? "no tiene estilos" : p.Motivo();
    l.hojas = Hijo(l.raiz, "sheets");
    for (auto s : l.hojas.children())
        if (NombreLocal(s) == "sheet") {
            l.existentes.push_back(s);
            l.nombres.push_back(TextoXml(s.attribute("name").value()));
        }
    if (l.existentes.empty()) return "no tiene hojas";
    return "";
}

// `hoja`, named `n.nombre`, written alone as a package of its own (a temporary
// file) and its parts read back into `n`; "" or why it failed.
std::string PreparaHojaNueva(const Hoja& hoja, HojaNueva& n) {
    fs::path temporal;
    try {
        temporal = ArchivoTemporalUnico(CarpetaTemporal(), "hoja", ".xlsx");
    } catch (const std::exception& e) {
        return TextoExcepcion(e);
    }
    BorraAlSalir borraTemporal{temporal};
    {
        Libro uno;
        uno.InsertaHoja(hoja);
        uno.CambiaNombre(0, n.nombre);
        if (std::string e = GrabaLibro(uno, temporal); !e.empty()) return e;
    }
    Paquete nuevo;
    if (std::string e = nuevo.Abre(temporal); !e.empty()) return e;
    const std::string libroNuevo = ParteLibro(nuevo);
    std::string parteHoja;
    for (const auto& [id, r] : LeeRelaciones(nuevo, libroNuevo)) {
        if (r.tipo == kTipoHoja) parteHoja = r.destino;
        if (r.tipo.ends_with("/styles")) nuevo.LeeXml(r.destino, n.estilos);
        if (r.tipo.ends_with("/sharedStrings")) nuevo.LeeXml(r.destino, n.cadenas);
    }
    if (!nuevo.LeeXml(libroNuevo, n.libro) || !nuevo.LeeXml(parteHoja, n.hoja)) return "la hoja no se pudo preparar";
    if (nuevo.Existe(ParteRelaciones(parteHoja)))
        return "la hoja tiene vínculos a otros archivos, que no se pueden agregar a un libro existente";
    return "";
}

// The new part in the folder of the workbook's sheets, its relationship and its
// content type (`n.parte`, `n.id`).
void AgregaParte(LibroDestino& l, HojaNueva& n) {
    const size_t barra = l.parteLibro.rfind('/');
    const std::string carpeta =
        (barra == std::string::npos ? std::string() : l.parteLibro.substr(0, barra + 1)) + "worksheets";
    n.parte = NombreParteLibre(l.paquete, carpeta);
    auto raizRel = l.relaciones.document_element();
    n.id = IdLibre(raizRel);
    auto rel = raizRel.append_child("Relationship");
    rel.append_attribute("Id").set_value(n.id.c_str());
    rel.append_attribute("Type").set_value(std::string(kTipoHoja).c_str());
    rel.append_attribute("Target").set_value(("/" + n.parte).c_str());
    auto tipo = l.tipos.document_element().append_child("Override");
    tipo.append_attribute("PartName").set_value(("/" + n.parte).c_str());
    tipo.append_attribute("ContentType").set_value(
        "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml");
}

// The workbook's element of the new sheet, after the last one.
void AgregaElementoHoja(LibroDestino& l, const HojaNueva& n) {
    unsigned idHoja = 0;
    std::string atributoId = "r:id";
    for (auto s : l.existentes) {
        idHoja = std::max(idHoja, s.attribute("sheetId").as_uint());
        if (auto a = Atributo(s, "id")) atributoId = a.name();
    }
    // A copy of the last sheet's element keeps the namespace declarations its writer put on it.
    auto s = l.hojas.append_copy(l.existentes.back());
    for (auto a = s.first_attribute(); a;) {
        auto siguiente = a.next_attribute();
        if (!std::string_view(a.name()).starts_with("xmlns")) s.remove_attribute(a);
        a = siguiente;
    }
    s.append_attribute("name").set_value(Cp1252AUtf8(n.nombre).c_str());
    s.append_attribute("sheetId").set_value(idHoja + 1);
    s.append_attribute(atributoId.c_str()).set_value(n.id.c_str());
}

// The new sheet's names of its own (its print titles), given its index in the
// workbook; the workbook's definedNames is made when it has none.
void AgregaNombresDeHoja(LibroDestino& l, const HojaNueva& n) {
    const size_t indice = l.existentes.size();
    l.nombresDefinidos = Hijo(l.raiz, "definedNames");
    for (auto nombre : Hijo(n.libro.document_element(), "definedNames").children()) {
        if (!nombre.attribute("localSheetId")) continue;
        if (!l.nombresDefinidos) {
            pugi::xml_node tras = l.hojas;
            for (const char* previo : {"functionGroups", "externalReferences"})
                if (auto x = Hijo(l.raiz, previo)) tras = x;
            l.nombresDefinidos = l.raiz.insert_child_after("definedNames", tras);
        }
        l.nombresDefinidos.append_copy(nombre).attribute("localSheetId").set_value(indice);
    }
}

// The new sheet becomes the active one; returns the index of the one active before.
size_t ActivaHojaNueva(LibroDestino& l, bool quita) {
    auto vista = Hijo(Hijo(l.raiz, "bookViews"), "workbookView");
    const size_t activaAntes = vista ? vista.attribute("activeTab").as_uint(0) : 0;
    if (vista) {
        if (!vista.attribute("activeTab")) vista.append_attribute("activeTab");
        vista.attribute("activeTab").set_value(l.existentes.size() - (quita ? 1 : 0));
        if (quita && vista.attribute("firstSheet").as_uint() > 0)
            vista.attribute("firstSheet").set_value(vista.attribute("firstSheet").as_uint() - 1);
    }
    return activaAntes;
}

// A sheet of formulas is calculated when the workbook opens.
void PideCalculo(LibroDestino& l) {
    auto calculo = Hijo(l.raiz, "calcPr");
    if (!calculo) calculo = l.raiz.insert_child_after("calcPr", l.nombresDefinidos ? l.nombresDefinidos : l.hojas);
    if (!calculo.attribute("fullCalcOnLoad")) calculo.append_attribute("fullCalcOnLoad");
    calculo.attribute("fullCalcOnLoad").set_value("1");
}

// The placeholder sheet (the first) goes, with its part, its relationship and its names.
void QuitaPrimeraHoja(LibroDestino& l) {
    const std::string idQuitada = Atributo(l.existentes[0], "id").value();
    if (auto it = l.rels.find(idQuitada); it != l.rels.end()) l.parteQuitada = it->second.destino;
    l.hojas.remove_child(l.existentes[0]);
    auto raizRel = l.relaciones.document_element();
    for (auto r : raizRel.children())
        if (idQuitada == r.attribute("Id").value()) {
            raizRel.remove_child(r);
            break;
        }
    for (auto t : l.tipos.document_element().children())
        if ("/" + l.parteQuitada == t.attribute("PartName").value()) {
            l.tipos.document_element().remove_child(t);
            break;
        }
    if (!l.nombresDefinidos) return;
    std::vector<pugi::xml_node> fuera;
    for (auto n : l.nombresDefinidos.children()) {
        auto s = n.attribute("localSheetId");
        if (!s) continue;
        if (s.as_uint() == 0) fuera.push_back(n);
        else s.set_value(s.as_uint() - 1);
    }
    for (auto n : fuera) l.nombresDefinidos.remove_child(n);
    if (!l.nombresDefinidos.first_child()) l.raiz.remove_child(l.nombresDefinidos);
}

// The sheet that was active no longer shows as selected (else the spreadsheet
// opens the two grouped). Its part is written again, which costs its whole
// compression: only its head is read to learn whether it shows so, and a part
// larger than the others may be is not written again. Leaves it in
// `l.parteActiva` and `l.xmlActiva` when it must be; "" or why it cannot.
std::string LeeActivaSinSeleccion(LibroDestino& l, size_t activaAntes, bool quita) {
    if (activaAntes < l.existentes.size() && !(quita && activaAntes == 0))
        if (auto it = l.rels.find(Atributo(l.existentes[activaAntes], "id").value()); it != l.rels.end())
            l.parteActiva = it->second.destino;
    if (l.parteActiva.empty()) return "";
    const Paquete& p = l.paquete;
    std::string cabeza;
    p.LeePorPiezas(l.parteActiva, [&](std::string_view t) {
        cabeza += t;
        return cabeza.find("<sheetData") == std::string::npos && cabeza.size() < (size_t{1} << 20);
    });
    if (SinSeleccion(cabeza).size() == cabeza.size()) {
        l.parteActiva.clear();
    } else if (!p.Lee(l.parteActiva, l.xmlActiva)) {
        if (p.ParteExcedida() == l.parteActiva)
            return "su hoja activa \"" + l.nombres[activaAntes] + "\" ocupa al descomprimirla más de " +
                   std::to_string(p.LimiteDePartes() >> 20) +
                   " MB y habría que volver a escribirla entera para que deje de mostrarse seleccionada junto a la "
                   "nueva: active otra hoja del libro en la planilla, grábelo y vuelva a intentarlo";
        return p.Motivo().empty() ? "falta o está dañada la hoja " + l.parteActiva : p.Motivo();
    }
    return "";
}

// Everything is written into a copy beside the workbook, which then takes its
// place; "" or why it failed, after `error` (the text of a failed replacement
// already names the workbook). Whatever fails, the copy goes. `puesta` tells
// whether the copy took the workbook's place.
std::string EscribeLibroAnexado(LibroDestino& l, const HojaNueva& n, const std::string& error, bool& puesta) {
    BorraAlSalir borraAparte;
    // Held while the copy is written: another append's clearing leaves it alone.
    Candado candadoCopia;
    try {
        borraAparte.p = CopiaOcultaTomada(l.ruta, ".tmp", candadoCopia);
    } catch (const std::exception& e) {
        return error + TextoExcepcion(e);
    }
    const fs::path& aparte = borraAparte.p;
    // The system's cause of a failed copy (a full disk, the file-size limit), as a failed write of the package gives it.
    bool alLeer = false;
    if (const int causa = CopiaContenido(l.ruta, aparte, &alLeer); causa != 0)
        return error + (alLeer ? "el archivo no se puede leer: " : "el archivo no se pudo escribir: ") +
               CategoriaSistema().message(causa);
    Paquete salida;
    if (std::string e = salida.Abre(aparte, true); !e.empty()) return error + e;
    bool ok = salida.Pon(n.parte, Serializa(n.hoja)) && salida.Pon(l.parteLibro, Serializa(l.libro)) &&
              salida.Pon(ParteRelaciones(l.parteLibro), Serializa(l.relaciones)) &&
              salida.Pon("[Content_Types].xml", Serializa(l.tipos)) && salida.Pon(l.parteEstilos, Serializa(l.estilos));
    if (ok && !l.parteActiva.empty()) ok = salida.Pon(l.parteActiva, SinSeleccion(std::move(l.xmlActiva)));
    if (ok && !l.parteQuitada.empty()) {
        salida.Borra(l.parteQuitada);
        salida.Borra(ParteRelaciones(l.parteQuitada));
    }
    if (!ok) return error + "no se pudo escribir el libro";
    if (std::string e = salida.Cierra(); !e.empty()) return error + e;
    l.paquete.Descarta();
    const std::string e = ReemplazaArchivo(aparte, l.ruta, &puesta);
    if (puesta) borraAparte.p.clear();
    return e;
}

// One append at a time to a workbook: its lock, taken on the file that is the
// workbook now (an append that ends meanwhile puts another in its place). Under
// it, what appends cut short left beside the workbook goes. "" or why not.
std::string TomaLibroDestino(const fs::path& ruta, Candado& candado) {
    for (int intento = 0; intento < 8; ++intento) {
        switch (candado.TomaExistente(ruta)) {
        case Candado::Resultado::Ocupado:
            return "otra ventana de ORVAwin le está agregando una hoja en este momento: vuelva a intentarlo cuando "
                   "termine";
        case Candado::Resultado::SinCandado:
            // Missing (the open tells it), or on a disk that does not lock: nothing is cleared.
            return "";
        case Candado::Resultado::Tomado:
            if (!candado.Sobre(ruta)) continue;
            BorraCopiasOcultas(ruta);
            return "";
        }
    }
    candado.Suelta();
    return "";
}

std::string Anexa(const fs::path& ruta, const Hoja& hoja, std::string_view quitaPrimera, std::string* nombreDado,
                  const std::string& error, bool& puesta) {
    Candado candado;
    if (std::string e = TomaLibroDestino(ruta, candado); !e.empty()) return error + e;
    LibroDestino l(ruta);
    if (std::string e = AbreDestino(l); !e.empty()) return error + e;
    const bool quita = !quitaPrimera.empty() && IgualesSinMayusculas(l.nombres[0], quitaPrimera);
    HojaNueva n;
    n.nombre = NombreHojaValido(hoja.Nombre(), l.nombres);
    if (std::string e = PreparaHojaNueva(hoja, n); !e.empty()) return error + e;
    Desplazamientos d;
    if (std::string e = MezclaEstilos(l.estilos, n.estilos, d); !e.empty()) return error + e;
    AdaptaHoja(n.hoja, n.cadenas, d, false, n.formulas);

    // The new part, then the workbook: the sheet last, its print titles, and it
    // becomes the active sheet.
    AgregaParte(l, n);
    AgregaElementoHoja(l, n);
    AgregaNombresDeHoja(l, n);
    const size_t activaAntes = ActivaHojaNueva(l, quita);
    if (n.formulas) PideCalculo(l);
    if (quita) QuitaPrimeraHoja(l);
    if (std::string e = LeeActivaSinSeleccion(l, activaAntes, quita); !e.empty()) return error + e;
    const std::string e = EscribeLibroAnexado(l, n, error, puesta);
    if (puesta && nombreDado) *nombreDado = n.nombre;
    return e;
}

} // namespace

std::string AnexaHojaALibro(const fs::path& ruta, const Hoja& hoja, std::string_view quitaPrimera,
                            std::string* nombreDado, bool* agregada) {
    const std::string error = "No se pudo agregar la hoja al libro " + TextoExactoDeRuta(ruta) + ": ";
    bool puesta = false;
    // Whatever the workbook holds, the append ends in a message naming it, the file as it was.
    std::string e = UsaLibro(error + "no hubo memoria suficiente para lo que pide",
                             [&] { return Anexa(ruta, hoja, quitaPrimera, nombreDado, error, puesta); });
    if (agregada) *agregada = puesta;
    return e;
}

} // namespace orva
