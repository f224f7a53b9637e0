#include "records/cambio_proyecto.h"

#include <cerrno>
#include <charconv>
#include <functional>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/archivos.h"
#include "platform/fallas.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

constexpr const char* kPrimeraLinea = "ORVAwin: cambio de proyecto";
constexpr const char* kUltimaLinea = "fin";
constexpr const char* kEnlaceSimbolico = "es un enlace simbólico a otro archivo";

fs::path Carpeta(const fs::path& prefijo) {
    return prefijo.has_parent_path() ? prefijo.parent_path() : fs::path(".");
}

fs::path ArchivoDelProyecto(const fs::path& prefijo, const std::string& sufijo) {
    return BuscaSinMayusculas(Carpeta(prefijo), TextoDeRuta(prefijo.filename()) + sufijo);
}

std::string Hexadecimal(const std::string& bytes) {
    static const char* cifras = "0123456789ABCDEF";
    std::string h;
    for (unsigned char c : bytes) {
        h += cifras[c >> 4];
        h += cifras[c & 15];
    }
    return h;
}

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
    for (const auto& [posicion, bytes] : c.Cabecera)
        t += "cabecera\t" + std::to_string(posicion) + "\t" + Hexadecimal(bytes) + "\n";
    t += std::string(kUltimaLinea) + "\n";
    return t;
}

// The journal back into a change whose paths lie in `carpeta`, for the project
// `codigo`: true when it is whole and names only that project's files and their
// hidden copies. `ajeno` receives the first name that is neither.
bool LeeDiario(const std::string& texto, const fs::path& carpeta, const std::string& codigo, CambioProyecto& c,
                      std::string& ajeno) {
    ajeno.clear();
    std::vector<std::string> lineas = Divide(texto, "\n");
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
    for (size_t i = 1; i + 2 < lineas.size(); ++i) {
        std::vector<std::string> campos = Divide(lineas[i], "\t");
        if (campos.size() == 2 && campos[0] == "descripcion") {
            c.Descripcion = campos[1];
        } else if (campos.size() == 3 && campos[0] == "renombra") {
            if (!delProyecto(campos[2])) return false;
            if (!EsCopiaOcultaDe(campos[1], campos[2])) {
                ajeno = campos[1];
                return false;
            }
            c.Renombres.emplace_back(carpeta / campos[1], carpeta / campos[2]);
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

// Why a file of the project seen through its entry (`st`, never what a link
// points to) is not one the change may use: a symbolic link (the change would
// reach another file, or none), no plain file, or, when `unNombre`, a file the
// disk gives other names besides this one (a hard link). "" when it is sound.
std::string MotivoEntrada(const struct stat& st, bool unNombre) {
    if (S_ISLNK(st.st_mode)) return kEnlaceSimbolico;
    if (!S_ISREG(st.st_mode)) return "no es un archivo común";
    if (unNombre && st.st_nlink > 1) return "es un enlace duro: el disco le da otros nombres además de ése";
    return "";
}

// Why the hidden copy `aparte` that a journal renames into place is not a file
// that its change wrote: a link of any kind (the rename would make the
// project's file one more name of another file, or of none), or no plain file.
// "" when it is one, or when it is gone (renamed already). The entry itself is
// looked at, never what it points to.
std::string NoEsCopiaPropia(const fs::path& aparte) {
    struct stat st;
    if (::lstat(aparte.c_str(), &st) != 0) {
        if (errno == ENOENT) return "";
        return std::string("no se puede leer: ") + CategoriaSistema().message(errno);
    }
    return MotivoEntrada(st, true);
}

// The journal read through its own entry, as the files it names are looked at:
// one that is a link, or a file with other names, may be anyone's text (a file
// outside the project naming this project's files), and is refused. "" with
// `texto` filled; else why not, with `ilegible` telling a journal that could not
// be read at all from one refused for what it is.
std::string LeeDiarioPropio(const fs::path& diario, std::string& texto, bool& ilegible) {
    ilegible = false;
    // Not blocked by a pipe in its place: its type is refused below.
    const int fd = ::open(diario.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ELOOP) return kEnlaceSimbolico;
        // A socket cannot be opened at all: it is told for what it is.
        struct stat st;
        if (::lstat(diario.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return MotivoEntrada(st, true);
        ilegible = true;
        return "no se puede leer";
    }
    struct stat st;
    std::string motivo;
    if (::fstat(fd, &st) != 0) {
        ilegible = true;
        motivo = "no se puede leer";
    } else {
        motivo = MotivoEntrada(st, true);
    }
    char bloque[65536];
    texto.clear();
    while (motivo.empty()) {
        const ssize_t n = ::read(fd, bloque, sizeof bloque);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ilegible = true;
            motivo = "no se puede leer";
        }
        if (n <= 0) break;
        texto.append(bloque, static_cast<size_t>(n));
    }
    ::close(fd);
    return motivo;
}

bool EsCabecera(const fs::path& destino, const fs::path& prefijo) {
    return IgualesSinMayusculas(TextoDeRuta(destino.filename()), TextoDeRuta(prefijo.filename()) + "T.QDX");
}

// Whether `ruta` exists; a file that cannot be looked at (other than missing) is
// a failure, never taken as gone.
bool ExisteSinDuda(const fs::path& ruta) {
    std::error_code ec;
    // The entry itself: a link that leads nowhere is there all the same.
    const fs::file_status estado = fs::symlink_status(ruta, ec);
    if (estado.type() == fs::file_type::not_found) return false;
    const bool existe = fs::exists(estado);
    if (ec)
        throw std::runtime_error("No se pudo leer " + TextoExactoDeRuta(ruta) + ": " +
                                 CategoriaSistema().message(ec.value()));
    return existe;
}

// Steps 3 and 4 and the journal's removal (its folder not yet flushed).
// `cabecera` gives the header, once the renames are made: the open header
// (written through it so that its read window stays true), or the one then in
// place; only a change with header fields asks for it. A rename that puts a
// new header in place takes `candadoCabecera` (when given) on the new header
// first, so that the lock that keeps other windows out holds across the rename.
// Throws on failure: the journal then stays, and with it the hidden files.
void CompletaCambio(const CambioProyecto& c, const std::function<ArchivoBinario*()>& cabecera,
                    const fs::path& diario, const fs::path& prefijo, Candado* candadoCabecera) {
    const fs::path carpeta = Carpeta(diario);
    for (const auto& [aparte, destino] : c.Renombres) {
        // A hidden file that is gone was renamed before the interruption.
        if (ExisteSinDuda(aparte)) {
            if (candadoCabecera && EsCabecera(destino, prefijo)) candadoCabecera->TomaExistente(aparte);
            if (std::string e = ReemplazaArchivo(aparte, destino); !e.empty()) throw std::runtime_error(e);
        }
        PasoOperacion("renombrado " + destino.filename().native());
    }
    for (const fs::path& b : c.Borrados) {
        if (std::string e = BorraArchivo(b); !e.empty()) throw std::runtime_error(e);
        PasoOperacion("borrado " + b.filename().native());
    }
    if (!c.Borrados.empty()) SincronizaCarpeta(carpeta);
    if (!c.Cabecera.empty()) {
        ArchivoBinario* h = cabecera ? cabecera() : nullptr;
        if (!h) throw std::runtime_error("El cambio no tiene cabecera que grabar");
        for (const auto& [posicion, bytes] : c.Cabecera)
            h->Escribe(static_cast<uint64_t>(posicion - 1), bytes.data(), bytes.size());
        h->Sincroniza();
        PasoOperacion("cabecera grabada");
    }
    if (std::string e = BorraArchivo(diario); !e.empty()) throw std::runtime_error(e);
}

// The journal's removal flushed: "" or the failure. The change is complete
// either way; only the disk did not confirm it.
std::string CierraCambio(const fs::path& diario) {
    std::string falla;
    try {
        SincronizaCarpeta(Carpeta(diario));
    } catch (const std::exception& e) {
        falla = TextoExcepcion(e);
    }
    PasoOperacion("diario borrado");
    return falla;
}

std::string CompletadoSinConfirmar(const std::string& falla, const CambioProyecto& cambio) {
    return falla + "\nEl cambio (" + cambio.Descripcion + ") se completó, aunque el disco no confirmó que quedara grabado";
}

// Steps 1 and 2: until the journal is in place the old files stand, and a
// failure removes the hidden files. Once the journal's rename is made the change
// is decided, even when the flush of its folder fails: the hidden files are kept
// and the change goes on (the flushes of the next steps carry the journal to the
// disk with them).
void GrabaDiario(const fs::path& diario, const CambioProyecto& cambio) {
    bool enSuLugar = false;
    if (std::string e = GrabaArchivoSeguro(diario, TextoDiario(cambio), &enSuLugar); !e.empty() && !enSuLugar) {
        DescartaApartes(cambio);
        throw std::runtime_error(e);
    }
}

} // namespace

void DescartaApartes(const CambioProyecto& c) {
    for (const auto& r : c.Renombres) {
        std::error_code ec;
        fs::remove(r.first, ec);
    }
}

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
    nombre.resize(nombre.size() >= 5 ? nombre.size() - 5 : 0);
    return Carpeta(datos) / nombre;
}

void ConfirmaCambioProyecto(Sesion& s, const CambioProyecto& cambio) {
    EstadoProyecto& p = s.Proyecto;
    const fs::path prefijo = PrefijoProyectoAbierto(s);
    const fs::path diario = ArchivoDiario(prefijo);
    GrabaDiario(diario, cambio);
    const fs::path datos = p.Datos.Ruta();
    // Decided: nothing may read the files until they are whole again.
    auto cierra = [&p] {
        p.Datos.Cierra();
        p.Cabecera.Cierra();
        p.NumCasos = 0;
    };
    try {
        PasoOperacion("diario grabado");
        p.Datos.Cierra();
        CompletaCambio(cambio, [&p] { return &p.Cabecera; }, diario, prefijo, nullptr);
    } catch (const std::exception& e) {
        cierra();
        throw CambioPendiente(TextoExcepcion(e) + "\nEl cambio (" + cambio.Descripcion +
                              ") se completará al abrir el proyecto de nuevo");
    }
    const std::string sinConfirmar = CierraCambio(diario);
    if (std::string e = p.Datos.Abre(datos, true); !e.empty()) {
        cierra();
        throw CambioPendiente(e + "\nEl cambio (" + cambio.Descripcion + ") se completó: abra el proyecto de nuevo");
    }
    if (!sinConfirmar.empty())
        s.UI->Mensaje(CompletadoSinConfirmar(sinConfirmar, cambio), Botones::Aceptar, Icono::Exclamacion);
}

std::string ConfirmaCambioArchivos(const fs::path& prefijo, const CambioProyecto& cambio, Candado* candadoCabecera) {
    const fs::path diario = ArchivoDiario(prefijo);
    GrabaDiario(diario, cambio);
    try {
        PasoOperacion("diario grabado");
        CompletaCambio(cambio, {}, diario, prefijo, candadoCabecera);
    } catch (const std::exception& e) {
        throw CambioPendiente(TextoExcepcion(e) + "\nEl cambio (" + cambio.Descripcion +
                              ") se completará al abrir el proyecto " + TextoExactoDeRuta(prefijo.filename()));
    }
    const std::string sinConfirmar = CierraCambio(diario);
    return sinConfirmar.empty() ? "" : CompletadoSinConfirmar(sinConfirmar, cambio);
}

std::string CompletaCambioInterrumpido(const fs::path& prefijo, std::string& completado, Candado* candadoCabecera) {
    completado.clear();
    const fs::path diario = ArchivoDiario(prefijo);
    const std::string sinTerminar = " quedó sin terminar un cambio que no se pudo completar:\n";
    const std::string restaure = "\nRestaure una copia del proyecto";
    try {
        if (!ExisteSinDuda(diario)) return "";
    } catch (const std::exception& e) {
        return sinTerminar + TextoExcepcion(e) + restaure;
    }
    // Refused whole, before anything is changed; the journal stays for the user to look at.
    const std::string noAplicado = ".\nNo se aplicó y no se cambió ningún archivo: revise ese registro y bórrelo si no "
                                   "corresponde a un cambio de este proyecto";
    const std::string registro = " su registro de cambio " + TextoExactoDeRuta(diario);
    std::string texto, ajeno;
    bool ilegible = false;
    if (std::string porque = LeeDiarioPropio(diario, texto, ilegible); !porque.empty()) {
        if (ilegible) return sinTerminar + "El registro del cambio " + TextoExactoDeRuta(diario) + " " + porque + restaure;
        return registro + " " + porque + noAplicado;
    }
    CambioProyecto cambio;
    const bool entero = LeeDiario(texto, Carpeta(diario), TextoDeRuta(prefijo.filename()), cambio, ajeno);
    auto rehusado = [&](const std::string& nombre, const std::string& porque) {
        return registro + " nombra el archivo " + TextoVisible(nombre) + ", que " + porque + noAplicado;
    };
    if (!ajeno.empty()) return rehusado(TextoDeRuta(fs::path(ajeno)), "no es de este proyecto");
    if (!entero) return sinTerminar + "El registro del cambio " + TextoExactoDeRuta(diario) + " está dañado" + restaure;
    bool cabeceraNueva = false;
    for (const auto& r : cambio.Renombres) {
        if (std::string porque = NoEsCopiaPropia(r.first); !porque.empty())
            return rehusado(TextoExactoDeRuta(r.first.filename()), porque);
        cabeceraNueva = cabeceraNueva || EsCabecera(r.second, prefijo);
    }
    // The header its fields are written to is the project's own file, never one a link leads to.
    const fs::path rutaCabecera = ArchivoDelProyecto(prefijo, "T.QDX");
    if (!cambio.Cabecera.empty() && !cabeceraNueva) {
        struct stat st;
        if (::lstat(rutaCabecera.c_str(), &st) == 0) {
            if (std::string porque = MotivoEntrada(st, false); !porque.empty())
                return registro + " graba la cabecera " + TextoExactoDeRuta(rutaCabecera.filename()) + ", que " + porque +
                       noAplicado;
        }
    }
    try {
        ArchivoBinario cabecera;
        CompletaCambio(cambio, [&]() -> ArchivoBinario* {
            if (std::string e = cabecera.Abre(rutaCabecera, true); !e.empty()) throw std::runtime_error(e);
            return &cabecera;
        }, diario, prefijo, candadoCabecera);
    } catch (const std::exception& e) {
        return sinTerminar + TextoExcepcion(e) + restaure;
    }
    // Complete: a folder that does not confirm it changes nothing of what the open finds.
    CierraCambio(diario);
    completado = cambio.Descripcion;
    return "";
}

} // namespace orva
