#include "mainwindow/diccionario.h"

#include "libro/hoja_celdas.h"
#include "libro/libro.h"
#include "libro/libro_archivos.h"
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

// The refusal of one row ("" when it reads): a third non-empty column, or a
// translation without a phrase; its cells and the message. The cells are
// looked at where the sheet keeps them: a row is checked without a copy.
std::string VerificaFilaDiccionario(const Hoja& hoja, int f) {
    // Cells come as the sheet holds them: no quoting of a text export to undo.
    std::string n1, n2, n3;
    const std::string_view frase = RecortaVista(hoja.VistaTexto(f, 1, n1));
    const std::string_view traduccion = RecortaVista(hoja.VistaTexto(f, 2, n2));
    // Only the cells the row keeps: a value far to the right must not cost every cell before it.
    for (int c = hoja.SiguienteColumna(f, 2); c > 0; c = hoja.SiguienteColumna(f, c)) {
        const std::string_view otra = RecortaVista(hoja.VistaTexto(f, c, n3));
        if (!otra.empty())
            return std::string(frase) + "\n" + std::string(traduccion) + "\n" + std::string(otra) + "\n" +
                   "El diccionario tiene que tener a lo sumo dos columnas";
    }
    if (frase.empty() && !traduccion.empty())
        return std::string(frase) + "\n" + std::string(traduccion) + "\n" + "No puede haber una frase nula con traducción";
    return "";
}

} // namespace

std::string LeeHojaDiccionario(const Hoja& hoja, DiccionarioLeido& d, PresupuestoLibro* presupuesto) {
    d = DiccionarioLeido{};
    const int filas = hoja.UltimaFila();
    std::string n1, n2;
    for (int f = 1; f <= filas; ++f) {
        if (std::string e = VerificaFilaDiccionario(hoja, f); !e.empty()) return e;
        const std::string_view frase = RecortaVista(hoja.VistaTexto(f, 1, n1));
        const std::string_view traduccion = RecortaVista(hoja.VistaTexto(f, 2, n2));
        if (frase.empty()) continue;
        // Each phrase kept is a copy of the sheet's text: the workbook's budget pays for it.
        if (presupuesto && !presupuesto->Guarda(frase.size() + traduccion.size() + 2 * sizeof(std::string),
                                                "la hoja " + hoja.Nombre()))
            return presupuesto->Mensaje();
        if (traduccion.empty()) {
            d.sinTraduccion.emplace_back(frase);
        } else {
            d.frases.emplace_back(frase);
            d.traducciones.emplace_back(traduccion);
        }
    }
    if (d.frases.size() == 1) {
        d.frases.emplace_back();
        d.traducciones.emplace_back();
    }
    return "";
}

namespace {

// The workbook read and its sheet taken as a dictionary, within one budget: "" or why not.
std::string LeeDiccionario(const fs::path& ruta, DiccionarioLeido& d) {
    PresupuestoLibro presupuesto(ruta);
    Libro libro;
    // The cells of the first sheet alone (any other makes the workbook no
    // dictionary), each row checked as it is read: a bad row stops the reading
    // before the rows after it are kept.
    LecturaLibro lectura(0);
    lectura.fila = VerificaFilaDiccionario;
    lectura.presupuesto = &presupuesto;
    return UsaLibro(SinMemoriaLibro(TextoExactoDeRuta(ruta)), [&]() -> std::string {
        if (std::string e = AbreLibro(ruta, libro, lectura); !e.empty()) return e;
        if (libro.NumHojas() != 1) return "El diccionario tiene que tener sólo una hoja";
        return LeeHojaDiccionario(libro.HojaN(0), d, &presupuesto);
    });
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
