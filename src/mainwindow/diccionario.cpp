#include "mainwindow/diccionario.h"

#include "libro/hoja_celdas.h"
#include "libro/libro.h"
#include "libro/libro_filas.h"
#include "libro/presupuesto_libro.h"
#include "mainwindow/procesos.h"
#include "platform/interaccion.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "sesion/sesion.h"
#include "tables/navegacion.h"

#include <new>
#include <stdexcept>

namespace orva {

namespace {

constexpr const char* kSinDiccionario = "No ha abierto ningún diccionario";

// The folder where the chooser opens: the project's, unless it is the remote
// data-entry folder or this window's own; then beside the last local project.
fs::path CarpetaInicialDiccionario(const Sesion& s) {
    const auto& p = s.Proyecto;
    fs::path carpeta = p.CarpetaProyecto;
    if (carpeta == p.Carpetas.CarpetaIngreso || carpeta == p.Carpetas.CarpetaAuxiliar) {
        std::error_code ec;
        if (!p.CarpetaLocal.empty() && fs::is_directory(p.CarpetaLocal, ec))
            carpeta = p.CarpetaLocal.parent_path();
    }
    return carpeta;
}

void RehaceNavegacion(Sesion& s) {
    if (s.Ventana.ProcesoActual == ProcesoNavegacion) GeneraMenuNavegacion(s);
}

} // namespace

namespace {

// One row taken into the dictionary: "" when it reads, else its refusal (a
// third non-empty column, or a translation without a phrase: a line of each
// of its cells and the message). Each phrase kept is charged to the
// workbook's budget: past it, its message.
std::string LeeFilaDiccionario(const FilaLeida& f, DiccionarioLeido& d, PresupuestoLibro& presupuesto,
                               const std::string& hoja) {
    // Cells come as the sheet holds them: no quoting of a text export to undo.
    std::string n1, n2, n3;
    std::string_view frase, traduccion;
    // A blank cell (line breaks and TABs too) holds no phrase, as it holds no case elsewhere.
    auto recortada = [](std::string_view t) { return CeldaEnBlanco(t) ? std::string_view() : RecortaVista(t); };
    for (const CeldaLeida& c : f.celdas) {
        if (c.columna == 1) frase = recortada(c.Mostrado(n1));
        else if (c.columna == 2) traduccion = recortada(c.Mostrado(n2));
        else if (const std::string_view otra = recortada(c.Mostrado(n3)); !otra.empty())
            return CitaCelda(frase) + "\n" + CitaCelda(traduccion) + "\n" + CitaCelda(otra) + "\n" +
                   "El diccionario tiene que tener a lo sumo dos columnas";
    }
    if (frase.empty() && !traduccion.empty())
        return CitaCelda(frase) + "\n" + CitaCelda(traduccion) + "\n" + "No puede haber una frase nula con traducción";
    if (frase.empty()) return "";
    // The dictionary is kept whole: each phrase kept is a copy of the sheet's text.
    if (!presupuesto.Guarda(frase.size() + traduccion.size() + 2 * sizeof(std::string), hoja)) return presupuesto.Mensaje();
    if (traduccion.empty()) {
        d.sinTraduccion.emplace_back(frase);
    } else {
        d.frases.emplace_back(frase);
        d.traducciones.emplace_back(traduccion);
    }
    return "";
}

// The workbook read a row at a time and its sheet taken as a dictionary,
// within one budget: "" or why not. A bad row stops the reading before the
// rows after it are read.
std::string LeeDiccionario(const fs::path& ruta, DiccionarioLeido& d) {
    PresupuestoLibro presupuesto(ruta);
    LibroPorFilas libro(&presupuesto);
    if (std::string e = libro.Abre(ruta); !e.empty()) return e;
    if (libro.Hojas().size() != 1) return "El diccionario tiene que tener sólo una hoja";
    const std::string hoja = "la hoja " + libro.Hojas()[0];
    std::string error;
    std::string e = libro.Recorre(0, [&](const FilaLeida& f) {
        error = LeeFilaDiccionario(f, d, presupuesto, hoja);
        return error.empty();
    });
    if (e.empty()) e = error;
    if (!e.empty()) return e;
    if (d.frases.size() == 1) {
        d.frases.emplace_back();
        d.traducciones.emplace_back();
    }
    return "";
}

} // namespace

bool CargaDiccionario(Sesion& s, const fs::path& ruta) {
    // Read into a dictionary of its own and put in place only once every row
    // has read, so that a bad row never leaves half a dictionary in use.
    DiccionarioLeido d;
    if (std::string e = LeeDiccionario(ruta, d); !e.empty()) {
        s.UI->Mensaje(e);
        return false;
    }
    auto& v = s.Ventana;
    v.Diccionario[0] = std::move(d.frases);
    v.Diccionario[1] = std::move(d.traducciones);
    v.FrasesSinTraduccion = std::move(d.sinTraduccion);
    v.FrasesFaltantes.assign(1, "");
    return true;
}

bool HayDiccionario(const Sesion& s) {
    return std::min(s.Ventana.Diccionario[0].size(), s.Ventana.Diccionario[1].size()) > 1;
}

void MnuDiccionarioAbrir(Sesion& s) {
    fs::path inicial = CarpetaInicialDiccionario(s);
    fs::path elegido;
    for (;;) {
        if (!s.UI->EligeArchivoAbrir("Abrir Diccionario", "*.xls;*.xlsx |*.xls;*.xlsx", inicial, elegido)) return;
        std::error_code ec;
        if (fs::exists(elegido, ec)) break;
        s.UI->Mensaje("No existe " + TextoExactoDeRuta(elegido));
        inicial = elegido.parent_path();
    }
    if (CargaDiccionario(s, elegido)) RehaceNavegacion(s);
}

void MnuDiccionarioCerrar(Sesion& s) {
    if (!HayDiccionario(s)) {
        s.UI->Mensaje(kSinDiccionario);
        return;
    }
    s.Ventana.Diccionario[0].assign(1, "");
    s.Ventana.Diccionario[1].assign(1, "");
    RehaceNavegacion(s);
}

bool TextoFrasesFaltantes(Sesion& s, std::string& texto) {
    texto.clear();
    if (!HayDiccionario(s)) {
        s.UI->Mensaje(kSinDiccionario);
        return false;
    }
    const auto& f = s.Ventana.FrasesFaltantes;
    for (size_t i = 0; i < f.size(); ++i) texto += (i ? "\r\n" : "") + f[i];
    return true;
}

bool TextoDiccionario(Sesion& s, std::string& texto) {
    texto.clear();
    if (!HayDiccionario(s)) {
        s.UI->Mensaje(kSinDiccionario);
        return false;
    }
    const std::string raya(35, '-');
    auto linea = [&texto](const std::string& l) { texto += l + "\r\n"; };
    linea("");
    linea(raya);
    linea("Frases SÍ traducidas");
    linea(raya);
    linea("");
    const auto& v = s.Ventana;
    const size_t n = std::min(v.Diccionario[0].size(), v.Diccionario[1].size());
    for (size_t j = 1; j < n; ++j) linea(v.Diccionario[0][j] + " > " + v.Diccionario[1][j]);
    linea("");
    linea(raya);
    linea("Frases NO traducidas");
    linea(raya);
    linea("");
    for (size_t i = 1; i < v.FrasesSinTraduccion.size(); ++i) linea(v.FrasesSinTraduccion[i]);
    return true;
}

} // namespace orva
