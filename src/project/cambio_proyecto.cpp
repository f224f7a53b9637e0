/*
 * Applies a set of file changes to a project so that an interruption leaves either the old files
 * or a change that can still be finished. New contents go to side files first (AgregaTextoAparte);
 * then a journal naming the renames, removals and header fields is written, and from there on the
 * change is decided. CompletaCambio carries it out and removes the journal last.
 * CompletaCambioInterrumpido looks for a journal left behind and runs the same steps again, so
 * each step must accept having been done already.
 */
#include "project/cambio_proyecto.h"

#include <cerrno>
#include <charconv>
#include <stdexcept>
#include <unistd.h>

#include "platform/fallas.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

// LeeDiario demands both lines, so a journal cut short is refused as a whole.
constexpr const char* kPrimeraLinea = "ORVAwin: cambio de proyecto";
constexpr const char* kUltimaLinea = "fin";

fs::path Carpeta(const fs::path& prefijo) {
    return prefijo.has_parent_path() ? prefijo.parent_path() : fs::path(".");
}

fs::path ArchivoDelProyecto(const fs::path& prefijo, const std::string& sufijo) {
    return BuscaSinMayusculas(Carpeta(prefijo), TextoDeRuta(prefijo.filename()) + sufijo);
}

// Header bytes can be tabs or line feeds, which would break the journal's fields. `unsigned char`
// keeps bytes of 128 and more from giving a negative index.
std::string Hexadecimal(const std::string& bytes) {
    static const char* cifras = "0123456789ABCDEF";
    std::string h;
    for (unsigned char c : bytes) {
        h += cifras[c >> 4];
        h += cifras[c & 15];
    }
    return h;
}

// Takes only the upper-case digits that Hexadecimal writes: "4A" gives 4 * 16 + 10 = 74.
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

// Only file names are written, without folders, so the files of a change must lie in the journal's
// folder, where LeeDiario places them.
std::string TextoDiario(const CambioProyecto& c) {
    std::string t = std::string(kPrimeraLinea) + "\n";
    // A line of its own whatever the user named (a sheet, a file).
    std::string descripcion = c.Descripcion;
    // A tab is replaced too: it would give the line a third field, and LeeDiario would refuse it.
    // The cast keeps accented letters, negative where char is signed, from counting as controls.
    for (char& ch : descripcion)
        if (static_cast<unsigned char>(ch) < 32) ch = ' ';
    t += "descripcion\t" + descripcion + "\n";
    for (const auto& [aparte, destino] : c.Renombres)
        t += "renombra\t" + aparte.filename().native() + "\t" + destino.filename().native() + "\n";
    for (const fs::path& b : c.Borrados) t += "borra\t" + b.filename().native() + "\n";
    for (const auto& [posicion, bytes] : c.Cabecera)
        t += "cabecera\t" + std::to_string(posicion) + "\t" + Hexadecimal(bytes) + "\n";
    t += std::string(kUltimaLinea) + "\n";
    return t;
}

// The journal back into a change whose paths lie in `carpeta`; false when it is not whole.
bool LeeDiario(const std::string& texto, const fs::path& carpeta, CambioProyecto& c) {
    std::vector<std::string> lineas = Divide(texto, "\n");
    // The journal ends in a line feed, so Divide gives an empty last part after "fin"; the
    // shortest text accepted has three parts.
    if (lineas.size() < 3 || lineas.front() != kPrimeraLinea || !lineas.back().empty() ||
        lineas[lineas.size() - 2] != kUltimaLinea)
        return false;
    for (size_t i = 1; i + 2 < lineas.size(); ++i) {
        std::vector<std::string> campos = Divide(lineas[i], "\t");
        if (campos.size() == 2 && campos[0] == "descripcion") {
            c.Descripcion = campos[1];
        } else if (campos.size() == 3 && campos[0] == "renombra" && EsNombreArchivoValido(campos[1]) &&
                   EsNombreArchivoValido(campos[2])) {
            c.Renombres.emplace_back(carpeta / campos[1], carpeta / campos[2]);
        } else if (campos.size() == 2 && campos[0] == "borra" && EsNombreArchivoValido(campos[1])) {
            c.Borrados.push_back(carpeta / campos[1]);
        } else if (campos.size() == 3 && campos[0] == "cabecera") {
            std::string bytes;
            int posicion = 0;
            const char* fin = campos[1].data() + campos[1].size();
            auto [resto, error] = std::from_chars(campos[1].data(), fin, posicion);
            // from_chars stops without error at the first character that is no digit, so `resto`
            // must reach the end: "12x" is refused.
            if (error != std::errc() || resto != fin || posicion < 1 || posicion > 1000 ||
                !DeHexadecimal(campos[2], bytes))
                return false;
            c.Cabecera.emplace_back(posicion, bytes);
        } else {
            // One line not understood refuses the whole journal, before a file is touched.
            return false;
        }
    }
    return true;
}

// Steps 3 to 5: the renames and removals, the header fields, the journal's
// removal. `cabecera` is the open header (written through it so that its read
// window stays true); only a change with header fields needs it.
void CompletaCambio(const CambioProyecto& c, ArchivoBinario* cabecera, const fs::path& diario) {
    const fs::path carpeta = Carpeta(diario);
    for (const auto& [aparte, destino] : c.Renombres) {
        std::error_code ec;
        // A hidden file that is gone was renamed before the interruption.
        if (fs::exists(aparte, ec)) {
            if (std::string e = ReemplazaArchivo(aparte, destino); !e.empty()) throw std::runtime_error(e);
        }
        PasoOperacion("renombrado " + destino.filename().native());
    }
    for (const fs::path& b : c.Borrados) {
        // A file already gone counts as removed, as when the steps run a second time.
        if (::unlink(b.c_str()) != 0 && errno != ENOENT)
            throw std::system_error(errno, CategoriaSistema(), "No se pudo borrar " + TextoDeRuta(b));
        PasoOperacion("borrado " + b.filename().native());
    }
    if (!c.Borrados.empty()) SincronizaCarpeta(carpeta);
    if (!c.Cabecera.empty()) {
        if (!cabecera) throw std::runtime_error("El cambio no tiene cabecera que grabar");
        for (const auto& [posicion, bytes] : c.Cabecera)
            cabecera->Escribe(static_cast<uint64_t>(posicion - 1), bytes.data(), bytes.size());
        // The header has to be on disk before the journal goes: without the journal its fields
        // could not be written again after an interruption.
        cabecera->Sincroniza();
        PasoOperacion("cabecera grabada");
    }
    if (::unlink(diario.c_str()) != 0 && errno != ENOENT)
        throw std::system_error(errno, CategoriaSistema(), "No se pudo borrar " + TextoDeRuta(diario));
    SincronizaCarpeta(carpeta);
    PasoOperacion("diario borrado");
}

// Steps 1 and 2: until the journal is on disk the old files stand.
void GrabaDiario(const fs::path& diario, const CambioProyecto& cambio) {
    // Without a journal nothing is decided, so the side files are dropped and the error is a plain
    // runtime_error, not CambioPendiente.
    if (std::string e = GrabaArchivoSeguro(diario, TextoDiario(cambio)); !e.empty()) {
        DescartaApartes(cambio);
        throw std::runtime_error(e);
    }
}

} // namespace

// The error_code form of remove does not throw, so a side file that cannot be removed does not
// hide the error being reported.
void DescartaApartes(const CambioProyecto& c) {
    for (const auto& r : c.Renombres) {
        std::error_code ec;
        fs::remove(r.first, ec);
    }
}

// Each step runs only while `e` is empty, and the rename is added after Cierra, so a failed write
// leaves `cambio` as it was.
void AgregaTextoAparte(CambioProyecto& cambio, const fs::path& destino, std::string_view texto) {
    ArchivoAparte aparte;
    std::string e = aparte.Abre(destino);
    if (e.empty()) e = aparte.Escribe(texto);
    if (e.empty()) e = aparte.Cierra();
    if (!e.empty()) throw std::runtime_error(e);
    cambio.Renombres.emplace_back(aparte.Entrega(), destino);
    PasoOperacion("texto escrito aparte");
}

fs::path ArchivoDiario(const fs::path& prefijo) { return ArchivoDelProyecto(prefijo, "CAMBIO.QDX"); }

fs::path PrefijoProyectoAbierto(const Sesion& s) {
    // <code>D.QDX: the code as the files are named.
    const fs::path& datos = s.Proyecto.Datos.Ruta();
    std::string nombre = datos.filename().native();
    // Cuts the five characters of "D.QDX": 12345D.QDX gives 12345. For a shorter name the unsigned
    // subtraction would wrap, so it gives an empty one.
    nombre.resize(nombre.size() >= 5 ? nombre.size() - 5 : 0);
    return Carpeta(datos) / nombre;
}

void ConfirmaCambioProyecto(Sesion& s, const CambioProyecto& cambio) {
    EstadoProyecto& p = s.Proyecto;
    const fs::path diario = ArchivoDiario(PrefijoProyectoAbierto(s));
    GrabaDiario(diario, cambio);
    const fs::path datos = p.Datos.Ruta();
    try {
        PasoOperacion("diario grabado");
        // Closed before the renames, one of which may replace this file: a descriptor left open
        // would go on reading the old one. The header stays open, as its fields are written
        // through it.
        p.Datos.Cierra();
        CompletaCambio(cambio, &p.Cabecera, diario);
        if (std::string e = p.Datos.Abre(datos, true); !e.empty()) throw std::runtime_error(e);
    } catch (const std::exception& e) {
        // Decided but not finished: nothing may read the files until the open completes it.
        p.Datos.Cierra();
        p.Cabecera.Cierra();
        p.NumCasos = 0;
        throw CambioPendiente(TextoExcepcion(e) + "\nEl cambio (" + cambio.Descripcion +
                              ") se completará al abrir el proyecto de nuevo");
    }
}

// No header is passed on, so this is for changes without header fields; with them CompletaCambio
// throws once the journal is written.
void ConfirmaCambioArchivos(const fs::path& prefijo, const CambioProyecto& cambio) {
    const fs::path diario = ArchivoDiario(prefijo);
    GrabaDiario(diario, cambio);
    try {
        PasoOperacion("diario grabado");
        CompletaCambio(cambio, nullptr, diario);
    } catch (const std::exception& e) {
        throw CambioPendiente(TextoExcepcion(e) + "\nEl cambio (" + cambio.Descripcion +
                              ") se completará al abrir el proyecto " + TextoDeRuta(prefijo.filename()));
    }
}

// An empty return covers both no journal and a finished change; `completado` is filled only after
// the last step. After an error in the steps before its removal the journal stays, and the next
// call tries again.
std::string CompletaCambioInterrumpido(const fs::path& prefijo, std::string& completado) {
    completado.clear();
    const fs::path diario = ArchivoDiario(prefijo);
    std::error_code ec;
    if (!fs::exists(diario, ec)) return "";
    std::string texto;
    CambioProyecto cambio;
    if (!LeeArchivo(diario, texto) || !LeeDiario(texto, Carpeta(diario), cambio))
        return "El registro del cambio " + TextoDeRuta(diario) + " está dañado";
    try {
        ArchivoBinario cabecera;
        // Opened only when there are fields to write; otherwise CompletaCambio does not touch the
        // header.
        if (!cambio.Cabecera.empty()) {
            if (std::string e = cabecera.Abre(ArchivoDelProyecto(prefijo, "T.QDX"), true); !e.empty())
                throw std::runtime_error(e);
        }
        CompletaCambio(cambio, &cabecera, diario);
    } catch (const std::exception& e) {
        return TextoExcepcion(e);
    }
    completado = cambio.Descripcion;
    return "";
}

} // namespace orva
