/*
 * Searches the structure files of a folder for a phrase in their study title. The command keeps
 * asking until it has an existing folder and a phrase, storing both in the session, where they
 * become the default of the next question. The search then filters the folder by file name,
 * extracts each title and collects the matching lines for the viewer.
 */
#include "mainwindow/busqueda_titulos.h"

#include <cmath>
#include <vector>

#include "platform/paneles.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

// The title of a structure text: after its first "-0 ", up to the next CR LF.
bool ExtraeTituloEstructura(const std::string& texto, std::string& titulo) {
    const size_t inicio = texto.find("-0 ");
    if (inicio == std::string::npos) return false;
    // The 3 is the length of "-0 ". From "-0 Autos" followed by CR LF the title is "Autos"; a
    // title with no line end after it is not accepted.
    const size_t fin = texto.find("\r\n", inicio + 3);
    if (fin == std::string::npos) return false;
    titulo = texto.substr(inicio + 3, fin - inicio - 3);
    return true;
}

// Case and surrounding blanks are ignored, so "ab1234r.qdx" qualifies.
bool EsArchivoEstructura(const std::string& nombre) {
    const std::string n = Mayusculas(Recorta(nombre));
    return n.ends_with("R.QDX") || n.ends_with("S.QDX");
}

} // namespace

std::string BuscaTitulos(Sesion& s, const fs::path& carpeta, const std::string& frase) {
    s.UI->PanelEstado(3, "Buscando");
    s.UI->PanelEstado(4, "0");
    const std::vector<fs::path> archivos = ListaCarpeta(carpeta);
    const size_t t = archivos.size();
    std::string r;
    AvanceEnPanel avance(*s.UI);
    // Counting from 1 makes the last file show 100: three files give 33, 67 and 100. Files that
    // are skipped count too, and an empty folder never reaches the division.
    for (size_t f = 1; f <= t; ++f) {
        avance.Muestra(std::to_string(std::lround(static_cast<double>(f) * 100 / static_cast<double>(t))));
        const std::string nombre = TextoDeRuta(archivos[f - 1].filename());
        if (!EsArchivoEstructura(nombre)) continue;
        std::string texto, titulo;
        // A file that cannot be read (locked, no permission) is passed over.
        if (!LeeArchivo(archivos[f - 1], texto) || !ExtraeTituloEstructura(texto, titulo)) continue;
        if (Mayusculas(titulo).find(frase) != std::string::npos) r += nombre.substr(0, 6) + " " + titulo + "\r\n";
    }
    return r;
}

void MnuBuscarTitulo(Sesion& s) {
    EstadoVentana& v = s.Ventana;
    // The project's folder is only the first suggestion; later calls offer the folder last
    // entered.
    if (v.CarpetaBuscaTitulo.empty()) v.CarpetaBuscaTitulo = TextoDeRuta(s.Proyecto.CarpetaProyecto);
    const std::string pregunta = std::string("Ingrese CARPETA = FRASE\n") +
                                 "Por ejemplo, si quiere buscar la frase ESTUDIO AUTOS en las encuestas de PLENKA, "
                                 "ingrese:\n\\orva\\qj = estudio autos";
    while (true) {
        std::string respuesta;
        s.UI->PideTexto(pregunta, "Buscar frase en títulos", v.CarpetaBuscaTitulo + " = " + v.FraseBuscaTitulo,
                        respuesta);
        if (respuesta.empty()) return;
        // "\orva\qj = estudio autos" gives the folder "\orva\qj" and the phrase "ESTUDIO AUTOS".
        // Without an equals sign the whole answer is taken as the folder and the phrase is empty,
        // so the question returns with that folder kept.
        const size_t igual = respuesta.find('=');
        v.CarpetaBuscaTitulo = Recorta(respuesta.substr(0, igual));
        v.FraseBuscaTitulo = igual == std::string::npos ? "" : Mayusculas(Recorta(respuesta.substr(igual + 1)));
        std::error_code ec;
        const bool existe = fs::is_directory(RutaDeTexto(v.CarpetaBuscaTitulo), ec);
        // Both faults are reported in the same round, so the user can correct them together.
        if (!existe) s.UI->Mensaje("No existe la carpeta " + v.CarpetaBuscaTitulo);
        if (v.FraseBuscaTitulo.empty()) s.UI->Mensaje("No se especificó una frase");
        if (existe && !v.FraseBuscaTitulo.empty()) break;
    }
    s.UI->MuestraTexto("Proyectos encontrados",
                       BuscaTitulos(s, RutaDeTexto(v.CarpetaBuscaTitulo), v.FraseBuscaTitulo));
}

} // namespace orva
