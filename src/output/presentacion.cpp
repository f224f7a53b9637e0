// The presentation generator's script and its hand-off.
#include "output/presentacion.h"

#include "libro/libro.h"
#include "libro/libro_archivos.h"
#include "platform/numeros.h"
#include "platform/programas.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "project/parametros.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

// A line without a blank comes back whole, because find gives npos and substr then takes
// everything.
std::string Antes(const std::string& linea) { return linea.substr(0, linea.find(' ')); }

} // namespace

std::string Sintaxis(const Sesion& s, const Hoja& hoja, const std::vector<std::string>& lineasX,
                     const std::vector<std::string>& lineasY, const std::string& modelo) {
    if (lineasX.empty()) return "";
    std::string listaX, tituloX;
    for (const std::string& l : lineasX) {
        const int c = static_cast<int>(Val(Antes(l)));
        // The column goes in as the number Val read, while the rows further down are copied as
        // text, so a list line must begin with its number.
        listaX += (listaX.empty() ? "" : ",") + std::to_string(c);
        // The group title of the column: the first one found leftwards down to column 4.
        for (int k = c; k >= 4; --k) {
            const std::string t = hoja.Texto(1, k);
            if (Recorta(t).empty()) continue;
            // Columns under one group share its title, so a title the text already holds is not
            // added again: columns 5 and 6 under a title in column 5 give it once.
            if (tituloX.find(t) == std::string::npos) tituloX += (tituloX.empty() ? "" : " - ") + t;
            break;
        }
    }
    if (lineasY.empty()) return "";
    std::string listaY;
    for (const std::string& l : lineasY) listaY += (listaY.empty() ? "" : ",") + Antes(l);
    // The length test comes first because size() - 3 would wrap around on a shorter name and
    // substr would throw. Case does not matter, but "x.pptx" is refused, as its last three letters
    // are PTX.
    const std::string m = Recorta(modelo);
    if (m.size() < 3 || Mayusculas(m.substr(m.size() - 3)) != "PPT") return "";

    const std::string fin = "\r\n";
    std::string g = " $NEW   " + fin;
    if (!s.Salida.HistorialPPT.empty()) g += " $OPRES " + s.Salida.HistorialPPT + " $APPEND " + fin;
    g += " $ISLIDE " + modelo + fin;
    g += " $X " + listaX + "  " + fin;
    g += " $Y " + listaY + "  " + fin;
    g += " $TEXTX 2   " + fin;
    g += " $TEXTY 2 " + fin;
    // The line stays open here because the group titles may follow; they are added from two
    // selected columns upwards.
    g += " $TITGRAFICO " + hoja.Texto(4, 2);
    if (lineasX.size() >= 2 && !Recorta(tituloX).empty()) g += " X " + tituloX;
    g += fin;
    g += " &proyecto " + s.Proyecto.TituloEstudio + fin;
    std::string base = Recorta(hoja.Texto(3, 2));
    if (Mayusculas(base) == "TOTAL") base = "Base total";
    g += " &base " + base + fin;
    return g;
}

void Graficar(Sesion& s, Libro& libro, const std::filesystem::path& archivo, const std::string& guion) {
    if (guion.empty()) {
        s.UI->Mensaje("Faltan datos para el gráfico");
        return;
    }
    libro.HojaN(0).PonTexto(1, 1, Reemplaza(guion, "\r\n", " "));
    // An empty text from GrabaLibro means success. On failure the generator must not start, since
    // the saved file is all it is given.
    if (const std::string e = GrabaLibro(libro, archivo); !e.empty()) {
        s.UI->Mensaje("No se pudo grabar el libro del gráfico\n" + e, Botones::Aceptar, Icono::Critico);
        return;
    }
    std::string generador;
    LeeParametro(s, "Orvawin_GeneradorPresentaciones", generador);
    // Without a configured generator the run ends silently, with the workbook already saved.
    if (generador.empty()) return;
    const ResultadoPrograma r = EjecutaPrograma({RutaDeTexto(generador).native(), {archivo.native()}, {}, {}}, false);
    if (!r.error.empty()) s.UI->Mensaje("No se encontró Generador de Presentaciones");
}

std::string TituloPresentacion(const Sesion& s) {
    const std::string& h = s.Salida.HistorialPPT;
    if (h.empty()) return s.Proyecto.TituloEstudio;
    // The extension goes first, then the folders, then everything from the first underscore:
    // "C:/x/estudio_v2.ppt" becomes "estudio_v2" and then "estudio".
    std::string t = h;
    if (const size_t p = t.rfind('.'); p != std::string::npos) t.erase(p);
    if (const size_t p = t.find_last_of("/\\"); p != std::string::npos) t.erase(0, p + 1);
    return t.substr(0, t.find('_'));
}

} // namespace orva
