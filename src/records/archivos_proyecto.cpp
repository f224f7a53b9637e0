#include "records/archivos_proyecto.h"

#include "platform/rutas.h"
#include "platform/texto.h"

namespace orva {

namespace {

constexpr std::string_view kDiario = "CAMBIO.QDX";

bool TerminaEn(std::string_view texto, std::string_view fin) {
    return texto.size() >= fin.size() && IgualesSinMayusculas(texto.substr(texto.size() - fin.size()), fin);
}

// What follows the code in the name of one of the project's own files.
bool EsSufijoDelProyecto(std::string_view sufijo) {
    // N, E and L: the structure as the DOS programs read it, which Exportar a
    // Orva DOS writes beside the header and the data.
    for (std::string_view fijo : {std::string_view("T.QDX"), std::string_view("D.QDX"), std::string_view("R.QDX"),
                                  std::string_view("S.QDX"), std::string_view("R_ANTERIOR.QDX"), std::string_view("N.QDX"),
                                  std::string_view("E.QDX"), std::string_view("L.QDX"), kDiario,
                                  std::string_view("EDICION.QDX"), std::string_view(".INGRESO")})
        if (IgualesSinMayusculas(sufijo, fijo)) return true;
    for (int caja = 1; caja <= 9; ++caja)
        if (sufijo.size() > 1 && sufijo[0] == '.' && IgualesSinMayusculas(sufijo.substr(1), kExtensionesCajas[caja]))
            return true;
    // Variable lists (the tables box takes any of them), additional variables, export specifications.
    if (TerminaEn(sufijo, ".TAB")) return true;
    if (sufijo.size() >= 5 && sufijo[0] == '_' && TerminaEn(sufijo, ".VAR")) return true;
    return TerminaEn(sufijo, "SPS.EXP");
}

// The rest of `nombre` after the code, when it starts with it.
bool TrasElCodigo(std::string_view nombre, std::string_view codigo, std::string_view& resto) {
    if (codigo.empty() || nombre.size() <= codigo.size() || !IgualesSinMayusculas(nombre.substr(0, codigo.size()), codigo))
        return false;
    resto = nombre.substr(codigo.size());
    return true;
}

} // namespace

bool EsArchivoDelProyecto(std::string_view nombre, std::string_view codigo) {
    std::string_view resto;
    return TrasElCodigo(nombre, codigo, resto) && EsSufijoDelProyecto(resto);
}

bool EsCopiaOcultaDelProyecto(std::string_view nombre, std::string_view codigo) {
    const std::string_view de = NombreDeCopiaOculta(nombre);
    return !de.empty() && EsArchivoDelProyecto(de, codigo);
}

bool EsDiarioDelProyecto(std::string_view nombre, std::string_view codigo) {
    std::string_view resto;
    return TrasElCodigo(nombre, codigo, resto) && IgualesSinMayusculas(resto, kDiario);
}

std::vector<fs::path> ArchivosDelProyecto(const fs::path& carpeta, const std::string& codigo) {
    std::vector<fs::path> archivos;
    for (const fs::path& a : ListaCarpeta(carpeta))
        if (EsArchivoDelProyecto(TextoDeRuta(a.filename()), codigo)) archivos.push_back(a);
    return archivos;
}

void BorraTemporalesProyecto(const fs::path& carpeta, const std::string& codigo) {
    std::error_code ec;
    std::vector<fs::path> restos;
    for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec))
        if (!it->is_symlink(ec) && it->is_regular_file(ec) &&
            EsCopiaOcultaDelProyecto(TextoDeRuta(it->path().filename()), codigo))
            restos.push_back(it->path());
    // A file somebody holds is a claim of a change still under way, never a rest.
    for (const fs::path& r : restos) BorraCopiaSiNadieLaTiene(r);
}

} // namespace orva
