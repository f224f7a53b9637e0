/*
 * Builds the texts that the project dialogs show from the files of a folder. For projects, a
 * header file name gives the code, the structure file gives the title, and the title is then
 * padded into columns. For variable lists, the item comes from the file name alone. The search and
 * the written list work on items already built.
 */
#include "project/lista_proyectos.h"

#include <algorithm>

#include "platform/rutas.h"
#include "platform/texto.h"
#include "project/carpetas.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

constexpr size_t kAnchoTitulo = 110;

// The size test also keeps the subtraction from wrapping on a name shorter than the ending.
bool TerminaEn(const std::string& nombre, std::string_view fin) {
    return nombre.size() >= fin.size() && IgualesSinMayusculas(nombre.substr(nombre.size() - fin.size()), fin);
}

} // namespace

std::string TituloEstructura(const std::string& texto) {
    const size_t inicio = texto.find("-0 ");
    if (inicio == std::string::npos) return "SIN NOMBRE";
    // The search starts past the three characters of the marker, so line ends before it do not
    // count: "1-0 Hogares" followed by CR LF gives "Hogares".
    const size_t fin = texto.find("\r\n", inicio + 3);
    if (fin == std::string::npos) return "SIN NOMBRE";
    return Recorta(std::string_view(texto).substr(inicio + 3, fin - inicio - 3));
}

std::string AlineaTitulo(const std::string& titulo) {
    // The first of the longest runs of blanks.
    size_t mejor = 0, donde = 0;
    for (size_t i = 0; i < titulo.size();) {
        if (titulo[i] != ' ') {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < titulo.size() && titulo[j] == ' ') ++j;
        // The strict comparison keeps the first of several runs of equal length.
        if (j - i > mejor) {
            mejor = j - i;
            donde = i;
        }
        i = j;
    }
    // The second test keeps the unsigned count below at one blank or more.
    if (mejor < 2 || titulo.size() >= kAnchoTitulo + mejor) return titulo;
    // A title of 30 characters with a run of 5 gets 5 + 110 - 30 = 85 blanks, so 25 + 85 = 110 in
    // all. One of 112 with the same run gets 3, so the run can also shrink.
    const size_t blancos = mejor + kAnchoTitulo - titulo.size();
    return titulo.substr(0, donde) + std::string(blancos, ' ') + titulo.substr(donde + mejor);
}

ListaCarpetaProyectos ListaProyectos(const fs::path& carpeta, const std::string& codigoLocal) {
    ListaCarpetaProyectos l;
    // -1 means that no item matched the local code, since 0 is a valid index.
    int recordado = -1;
    for (const fs::path& archivo : ListaCarpeta(carpeta)) {
        const std::string nombre = TextoDeRuta(archivo.filename());
        if (!TerminaEn(nombre, "T.QDX")) continue;
        // The ending just matched is five characters long, so the name has at least five to take.
        const std::string codigo = nombre.substr(0, 5);
        std::error_code ec;
        if (!fs::is_regular_file(BuscaSinMayusculas(carpeta, codigo + "D.QDX"), ec) ||
            !fs::is_regular_file(BuscaSinMayusculas(carpeta, codigo + "R.QDX"), ec))
            continue;
        std::string estructura;
        LeeArchivo(BuscaSinMayusculas(carpeta, codigo + "R.QDX"), estructura);
        l.Items.push_back(codigo + " " + AlineaTitulo(TituloEstructura(estructura)));
        if (codigo == codigoLocal) recordado = static_cast<int>(l.Items.size()) - 1;
    }
    if (!l.Items.empty()) l.Seleccion = recordado >= 0 ? recordado : static_cast<int>(l.Items.size()) - 1;
    return l;
}

// A blank word is refused first, because an empty text would be found in every item. The word is
// searched untrimmed, so its outer blanks must match too. A negative start counts as 0, and a
// start past the end gives -1.
int BuscaEnLista(const std::vector<std::string>& items, const std::string& palabra, int desde) {
    if (Recorta(palabra).empty()) return -1;
    const std::string buscada = Mayusculas(palabra);
    for (size_t i = static_cast<size_t>(std::max(desde, 0)); i < items.size(); ++i)
        if (Mayusculas(items[i]).find(buscada) != std::string::npos) return static_cast<int>(i);
    return -1;
}

void EscribeListaProyectos(Sesion& s, const std::vector<std::string>& items) {
    std::string texto;
    for (const std::string& i : items) texto += i + "\r\n";
    const fs::path archivo = CarpetaDeTrabajo(s) / "Lista de proyectos.txt";
    // On failure the text is left in MensajeError for the caller and no editor is opened; a
    // success does not clear an earlier message.
    if (std::string falla = GrabaArchivoAvisando(s.UI, archivo, texto); !falla.empty()) {
        s.MensajeError = falla;
        return;
    }
    // The hook may be unset, in which case the file is still written.
    if (s.Hooks.AbreEnEditorExterno) s.Hooks.AbreEnEditorExterno(s, TextoExactoDeRuta(archivo));
}

namespace {

// The item of a list file from what follows the code in its name; it touches only
// blanks, "_" and the last four characters (".TAB"), so it serves the Windows-1252
// text and the file system's UTF-8 bytes alike.
std::string ItemDeLista(std::string_view tras) {
    // "_Edad_y_sexo.TAB" loses its ending, its underscores become blanks and the outer ones are
    // trimmed, giving " Edad y sexo"; a bare ".TAB" leaves nothing and gives " Principal".
    std::string resto = Recorta(tras);
    resto = resto.size() >= 4 ? resto.substr(0, resto.size() - 4) : std::string();
    resto = Recorta(Reemplaza(resto, "_", " "));
    return " " + (resto.empty() ? std::string("Principal") : resto);
}

} // namespace

std::vector<ListaVariablesArchivo> ListasVariables(const fs::path& carpeta, const std::string& codigo) {
    std::vector<ListaVariablesArchivo> listas;
    for (const fs::path& archivo : ListaCarpeta(carpeta)) {
        const fs::path nombreArchivo = archivo.filename();
        const std::string nombre = TextoDeRuta(nombreArchivo);
        if (nombre.size() < codigo.size() || !IgualesSinMayusculas(nombre.substr(0, codigo.size()), codigo) ||
            !TerminaEn(nombre, ".TAB"))
            continue;
        // The code as this file writes it, in the file system's bytes.
        const size_t inicio = Cp1252AUtf8(nombre.substr(0, codigo.size())).size();
        // The two items are cut at different offsets: a five-letter code with one "ñ" takes 5
        // bytes in Windows-1252 but 6 in UTF-8.
        listas.push_back({ItemDeLista(std::string_view(nombre).substr(codigo.size())), archivo,
                          fs::path(ItemDeLista(std::string_view(nombreArchivo.native()).substr(inicio)))});
    }
    return listas;
}

} // namespace orva
