#include "platform/rutas.h"

#include <algorithm>
#include <system_error>

#include "platform/texto.h"

namespace orva {

std::string TextoDeRuta(const fs::path& ruta) { return Utf8ACp1252(ruta.native()); }

fs::path RutaDeTexto(std::string_view texto) { return fs::path(Cp1252AUtf8(texto)); }

bool CoincidePatron(std::string_view nombre, std::string_view patron) {
    // Iterative match with one back-tracking point for the last '*'.
    size_t n = 0, p = 0, estrella = std::string_view::npos, marca = 0;
    while (n < nombre.size()) {
        if (p < patron.size() &&
            (patron[p] == '?' || MayusculaCp1252(patron[p]) == MayusculaCp1252(nombre[n]))) {
            ++n;
            ++p;
        } else if (p < patron.size() && patron[p] == '*') {
            estrella = p++;
            marca = n;
        } else if (estrella != std::string_view::npos) {
            p = estrella + 1;
            n = ++marca;
        } else {
            return false;
        }
    }
    while (p < patron.size() && patron[p] == '*') ++p;
    return p == patron.size();
}

std::vector<fs::path> ListaCarpeta(const fs::path& carpeta, std::string_view patron, TipoEntrada tipo) {
    std::vector<std::pair<std::string, fs::path>> hallados;
    std::error_code ec;
    fs::directory_iterator it(carpeta, ec);
    if (ec) return {};
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const fs::path& p = it->path();
        std::string nombre = TextoDeRuta(p.filename());
        if (nombre.empty() || nombre[0] == '.') continue;
        std::error_code e2;
        bool esCarpeta = it->is_directory(e2);
        bool esArchivo = !esCarpeta && it->is_regular_file(e2);
        if (tipo == TipoEntrada::Carpetas ? !esCarpeta : !esArchivo) continue;
        if (!patron.empty() && patron != "*" && !CoincidePatron(nombre, patron)) continue;
        hallados.emplace_back(Mayusculas(nombre), p);
    }
    std::sort(hallados.begin(), hallados.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return a.second.filename().native() < b.second.filename().native();
    });
    std::vector<fs::path> r;
    r.reserve(hallados.size());
    for (auto& h : hallados) r.push_back(std::move(h.second));
    return r;
}

bool EsNombreArchivoValido(std::string_view nombre) {
    if (nombre.empty() || nombre == "." || nombre == "..") return false;
    for (char c : nombre) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127) return false;
        switch (c) {
        case '/': case '\\': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
            return false;
        default: break;
        }
    }
    return true;
}

} // namespace orva
