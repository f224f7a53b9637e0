/*
 * Turns a project change into journal text and back. The text holds one tab-separated line per
 * entry between a fixed first line and a fixed last one, and a text lacking either is refused, so
 * a journal cut short is not taken for a whole one. Names are written without their folder;
 * LeeDiario joins them to the folder it is given, after checking them against the project. Writer
 * and reader must agree on the keyword and field count of each line, since one unknown line
 * refuses the whole journal.
 */
#include "records/diario_cambio.h"

#include <charconv>

#include "platform/rutas.h"
#include "platform/texto.h"
#include "records/archivos_proyecto.h"

namespace orva {

namespace {

constexpr const char* kPrimeraLinea = "ORVAwin: cambio de proyecto";
constexpr const char* kUltimaLinea = "fin";

// High half first, in capitals: the byte 0x4F becomes "4F". Header bytes may be tabs or line ends,
// which would break the line format if written raw.
std::string Hexadecimal(const std::string& bytes) {
    static const char* cifras = "0123456789ABCDEF";
    std::string h;
    for (unsigned char c : bytes) {
        h += cifras[c >> 4];
        h += cifras[c & 15];
    }
    return h;
}

// Takes only what Hexadecimal writes: an odd length or a lower-case digit gives false, and `bytes`
// may then hold the pairs read so far. An empty text gives no bytes and true.
bool DeHexadecimal(const std::string& h, std::string& bytes) {
    auto valor = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (h.size() % 2 != 0) return false;
    bytes.clear();
    for (size_t i = 0; i < h.size(); i += 2) {
        int a = valor(h[i]), b = valor(h[i + 1]);
        if (a < 0 || b < 0) return false;
        bytes += static_cast<char>(a * 16 + b);
    }
    return true;
}

// The whole text must be digits: from_chars stops at the first other character, so `resto` has to
// reach the end, and a value over 64 bits comes back as an error.
bool LeeEnteroSinSigno(const std::string& texto, uint64_t& valor) {
    const char* fin = texto.data() + texto.size();
    auto [resto, error] = std::from_chars(texto.data(), fin, valor);
    return error == std::errc() && resto == fin && !texto.empty();
}

} // namespace

std::string TextoDiario(const CambioProyecto& c) {
    std::string t = std::string(kPrimeraLinea) + "\n";
    // A line of its own whatever the user named (a sheet, a file).
    std::string descripcion = c.Descripcion;
    for (char& ch : descripcion)
        if (static_cast<unsigned char>(ch) < 32) ch = ' ';
    t += "descripcion\t" + descripcion + "\n";
    for (const auto& [aparte, destino] : c.Renombres)
        t += "renombra\t" + aparte.filename().native() + "\t" + destino.filename().native() + "\n";
    for (const fs::path& b : c.Borrados) t += "borra\t" + b.filename().native() + "\n";
    for (const auto& [aparte, destino] : c.Escrituras)
        t += "escribe\t" + aparte.filename().native() + "\t" + destino.filename().native() + "\n";
    for (const IdentidadArchivo& i : c.Identidades)
        t += "identidad\t" + i.nombre + "\t" + std::to_string(i.dispositivo) + "\t" + std::to_string(i.nodo) + "\n";
    for (const auto& [posicion, bytes] : c.Cabecera)
        t += "cabecera\t" + std::to_string(posicion) + "\t" + Hexadecimal(bytes) + "\n";
    t += std::string(kUltimaLinea) + "\n";
    return t;
}

bool LeeDiario(const std::string& texto, const fs::path& carpeta, const std::string& codigo, CambioProyecto& c,
               std::string& ajeno) {
    // `ajeno` is set only where a name is refused. `c` fills up as lines are read, so after a
    // false result it may hold part of a change.
    ajeno.clear();
    std::vector<std::string> lineas = Divide(texto, "\n");
    // A whole text ends in a line break, so its last piece is empty and the closing line is the
    // one before it.
    if (lineas.size() < 3 || lineas.front() != kPrimeraLinea || !lineas.back().empty() ||
        lineas[lineas.size() - 2] != kUltimaLinea)
        return false;
    // A project folder may come from anywhere: its journal touches nothing but
    // its own files (a path elsewhere is not one of them).
    auto delProyecto = [&](const std::string& nombre) {
        if (EsNombreArchivoValido(nombre) && EsArchivoDelProyecto(TextoDeRuta(fs::path(nombre)), codigo)) return true;
        ajeno = nombre;
        return false;
    };
    // Skips the first line and the final two pieces: with one entry there are four pieces and only
    // i = 1 is read.
    for (size_t i = 1; i + 2 < lineas.size(); ++i) {
        std::vector<std::string> campos = Divide(lineas[i], "\t");
        if (campos.size() == 2 && campos[0] == "descripcion") {
            c.Descripcion = campos[1];
        } else if (campos.size() == 3 && (campos[0] == "renombra" || campos[0] == "escribe")) {
            if (!delProyecto(campos[2])) return false;
            // A journal an earlier version wrote names its copies without the mark.
            if (!EsCopiaOcultaDe(campos[1], campos[2]) && !EsCopiaOcultaSinMarcaDe(campos[1], campos[2])) {
                ajeno = campos[1];
                return false;
            }
            (campos[0] == "renombra" ? c.Renombres : c.Escrituras).emplace_back(carpeta / campos[1], carpeta / campos[2]);
        } else if (campos.size() == 4 && campos[0] == "identidad") {
            if (!delProyecto(campos[1])) return false;
            IdentidadArchivo i{campos[1]};
            if (!LeeEnteroSinSigno(campos[2], i.dispositivo) || !LeeEnteroSinSigno(campos[3], i.nodo)) return false;
            c.Identidades.push_back(i);
        } else if (campos.size() == 2 && campos[0] == "borra") {
            if (!delProyecto(campos[1])) return false;
            c.Borrados.push_back(carpeta / campos[1]);
        } else if (campos.size() == 3 && campos[0] == "cabecera") {
            std::string bytes;
            int posicion = 0;
            const char* fin = campos[1].data() + campos[1].size();
            auto [resto, error] = std::from_chars(campos[1].data(), fin, posicion);
            if (error != std::errc() || resto != fin || posicion < 1 || posicion > 1000 ||
                !DeHexadecimal(campos[2], bytes))
                return false;
            c.Cabecera.emplace_back(posicion, bytes);
        } else {
            return false;
        }
    }
    return true;
}

} // namespace orva
