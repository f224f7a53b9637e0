// The history commands. The workbook is only named here (and created when new);
// the table output opens it, appends and saves it each time.
#include "output/historial.h"

#include "libro/libro_archivos.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "sesion/sesion.h"

namespace orva {

namespace fs = std::filesystem;

namespace {

// Where the chooser starts: the history's own file, else the local project folder, else the home folder.
fs::path Inicio(const Sesion& s, const std::string& historial) {
    std::error_code ec;
    if (!historial.empty() && fs::is_regular_file(RutaDeTexto(historial), ec)) return RutaDeTexto(historial);
    if (!s.Proyecto.CarpetaLocal.empty() && fs::is_directory(s.Proyecto.CarpetaLocal, ec)) return s.Proyecto.CarpetaLocal;
    const char* home = std::getenv("HOME");
    return home ? fs::path(home) : fs::path("/");
}

void Cerrar(Sesion& s, std::string& historial) {
    if (historial.empty()) {
        s.UI->Mensaje("No hay historial abierto");
        return;
    }
    s.UI->Mensaje("Se cerró el historial " + historial);
    historial.clear();
}

} // namespace

void MnuTablaHistorialExcelAbrir_Click(Sesion& s) {
    fs::path ruta;
    for (;;) {
        if (!s.UI->EligeArchivoAbrirONuevo("Establecer Planilla Historial", "Excel (*.xlsx)|*.xlsx",
                                           Inicio(s, s.Salida.HistorialExcel), ruta))
            return;
        std::error_code ec;
        if (fs::exists(ruta, ec)) break;
        // The workbooks this program writes are .xlsx: a name without that ending gets it.
        if (!IgualesSinMayusculas(ruta.extension().native(), ".xlsx")) ruta += ".xlsx";
        if (fs::exists(ruta, ec)) break;
        if (!s.UI->Pregunta("No existe " + TextoExactoDeRuta(ruta) + "\nDesea crearlo ?")) continue;
        // A workbook cannot be saved without sheets: a placeholder stands until the first table arrives.
        Libro nuevo;
        nuevo.AgregaHoja("@@@@@");
        if (const std::string e = GrabaLibro(nuevo, ruta); !e.empty()) {
            s.UI->Mensaje("No se pudo crear el historial " + TextoExactoDeRuta(ruta) + "\n" + e, Botones::Aceptar,
                          Icono::Critico);
            return;
        }
        break;
    }
    if (s.UI->Pregunta("La nueva planilla historial es \n" + TextoExactoDeRuta(ruta)))
        s.Salida.HistorialExcel = TextoDeRuta(ruta);
}

void MnuTablaHistorialExcelCerrar_Click(Sesion& s) { Cerrar(s, s.Salida.HistorialExcel); }

void MnuTablaHistorialPPTAbrir_Click(Sesion& s) {
    fs::path ruta;
    if (!s.UI->EligeArchivoAbrirONuevo("Establecer Planilla Historial", "PPT (*.ppt)|*.ppt",
                                       Inicio(s, s.Salida.HistorialPPT), ruta))
        return;
    if (s.UI->Pregunta("El nuevo historial Power Point es \n" + TextoExactoDeRuta(ruta))) s.Salida.HistorialPPT = TextoDeRuta(ruta);
}

void MnuTablaHistorialPPTCerrar_Click(Sesion& s) { Cerrar(s, s.Salida.HistorialPPT); }

} // namespace orva
