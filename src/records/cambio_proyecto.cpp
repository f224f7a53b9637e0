#include "records/cambio_proyecto.h"

#include <cerrno>
#include <functional>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/archivos.h"
#include "platform/fallas.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "records/diario_cambio.h"
#include "records/escrituras_aparte.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

constexpr const char* kEnlaceSimbolico = "es un enlace simbólico a otro archivo";

fs::path Carpeta(const fs::path& prefijo) {
    return prefijo.has_parent_path() ? prefijo.parent_path() : fs::path(".");
}

fs::path ArchivoDelProyecto(const fs::path& prefijo, const std::string& sufijo) {
    return BuscaSinMayusculas(Carpeta(prefijo), TextoDeRuta(prefijo.filename()) + sufijo);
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

// Why the entry `ruta` (itself, never what it points to) is not a file a
// change may use: as MotivoEntrada; "" when it is sound or missing. For the
// hidden copy a journal renames into place (`unNombre`: a link of any kind
// would make the project's file one more name of another file, or of none;
// missing, it was renamed already), and for what a rename replaces (a link
// would be replaced while the file it leads to kept what the change replaces).
std::string MotivoDeLaEntrada(const fs::path& ruta, bool unNombre) {
    struct stat st;
    if (::lstat(ruta.c_str(), &st) != 0) {
        if (errno == ENOENT) return "";
        return std::string("no se puede leer: ") + CategoriaSistema().message(errno);
    }
    return MotivoEntrada(st, unNombre);
}

std::string NoEsCopiaPropia(const fs::path& aparte) { return MotivoDeLaEntrada(aparte, true); }
std::string NoSePuedeReemplazar(const fs::path& destino) { return MotivoDeLaEntrada(destino, false); }

// Why the file that a change writes in place (the header, the data file) may
// not be written: no plain file, or a symbolic link that does not lead to the
// very file the change found there when it was made (`identidades`; a project
// kept through a link). "" when it may. With `identidad` (when the change is
// made) a link to a plain file is taken, and what it leads to goes there.
std::string NoSePuedeEscribir(const fs::path& ruta, const std::vector<IdentidadArchivo>& identidades,
                              IdentidadArchivo* identidad = nullptr) {
    struct stat st;
    if (::lstat(ruta.c_str(), &st) != 0) return std::string("no se puede leer: ") + CategoriaSistema().message(errno);
    if (!S_ISLNK(st.st_mode)) return MotivoEntrada(st, false);
    struct stat real;
    if (::stat(ruta.c_str(), &real) != 0 || !S_ISREG(real.st_mode)) return kEnlaceSimbolico;
    const std::string nombre = ruta.filename().native();
    if (identidad) {
        *identidad = {nombre, static_cast<uint64_t>(real.st_dev), static_cast<uint64_t>(real.st_ino)};
        return "";
    }
    for (const IdentidadArchivo& i : identidades)
        if (i.nombre == nombre && i.dispositivo == static_cast<uint64_t>(real.st_dev) &&
            i.nodo == static_cast<uint64_t>(real.st_ino))
            return "";
    return kEnlaceSimbolico;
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

// Whether a rename of the change still to be made puts a file of its own where
// `ruta` is (then that file is the one written afterwards, not what is there now).
bool PuestoPorElCambio(const CambioProyecto& c, const fs::path& ruta) {
    for (const auto& [aparte, destino] : c.Renombres)
        if (IgualesSinMayusculas(TextoDeRuta(destino.filename()), TextoDeRuta(ruta.filename())) && ExisteSinDuda(aparte))
            return true;
    return false;
}

// The files a change writes in place once its renames are made: those of its
// lists of writes and, with header fields, the header `cabecera`.
std::vector<fs::path> EscritosEnSitio(const CambioProyecto& c, const fs::path& cabecera) {
    std::vector<fs::path> r;
    for (const auto& e : c.Escrituras) r.push_back(e.second);
    if (!c.Cabecera.empty()) r.push_back(cabecera);
    return r;
}

// Before the journal, as the open that completes an interrupted change will look
// at them: what the renames replace and what is written in place may be, and a
// link written through is recorded with the file it leads to. Throws why not.
void RevisaAntesDelDiario(CambioProyecto& c, const fs::path& cabecera) {
    auto rehusa = [](const fs::path& ruta, const std::string& porque) {
        throw std::runtime_error(TextoExactoDeRuta(ruta) + " " + porque);
    };
    for (const auto& r : c.Renombres)
        if (std::string porque = NoSePuedeReemplazar(r.second); !porque.empty()) rehusa(r.second, porque);
    for (const fs::path& ruta : EscritosEnSitio(c, cabecera)) {
        if (PuestoPorElCambio(c, ruta)) continue;
        IdentidadArchivo i;
        if (std::string porque = NoSePuedeEscribir(ruta, {}, &i); !porque.empty()) rehusa(ruta, porque);
        if (!i.nombre.empty()) c.Identidades.push_back(i);
    }
}

// Steps 3 to 5 and the journal's removal (its folder not yet flushed).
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
    for (const auto& [aparte, destino] : c.Escrituras) {
        // A list that is gone was written before the interruption.
        if (ExisteSinDuda(aparte)) {
            ArchivoBinario archivo;
            if (std::string e = archivo.Abre(destino, true); !e.empty()) throw std::runtime_error(e);
            AplicaEscrituras(aparte, archivo);
            archivo.Cierra();
            if (std::string e = BorraArchivo(aparte, destino); !e.empty()) throw std::runtime_error(e);
        }
        PasoOperacion("escrito " + destino.filename().native());
    }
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
void GrabaDiario(const fs::path& diario, CambioProyecto& cambio, const fs::path& cabecera) {
    try {
        RevisaAntesDelDiario(cambio, cabecera);
    } catch (const std::exception&) {
        DescartaApartes(cambio);
        throw;
    }
    bool enSuLugar = false;
    if (std::string e = GrabaArchivoSeguro(diario, TextoDiario(cambio), &enSuLugar); !e.empty() && !enSuLugar) {
        DescartaApartes(cambio);
        throw std::runtime_error(e);
    }
}

// At the open, before anything is applied: the hidden files the journal names
// are files of their own, what its renames still to be made replace may be
// replaced, what it writes in place (after the renames) may be written, and its
// lists of writes are whole. "" or the refusal: one that starts with
// `registro` (the journal refused, with `noAplicado`), else what keeps it from completing.
std::string RevisaDiarioAlAbrir(const CambioProyecto& cambio, const fs::path& cabecera, const std::string& registro,
                                const std::string& noAplicado) {
    auto rehusado = [&](const char* que, const fs::path& ruta, const std::string& porque) {
        return registro + " " + que + " " + TextoExactoDeRuta(ruta.filename()) + ", que " + porque + noAplicado;
    };
    for (const auto* lista : {&cambio.Renombres, &cambio.Escrituras})
        for (const auto& r : *lista)
            if (std::string porque = NoEsCopiaPropia(r.first); !porque.empty())
                return rehusado("nombra el archivo", r.first, porque);
    try {
        for (const auto& [aparte, destino] : cambio.Renombres)
            if (ExisteSinDuda(aparte))
                if (std::string porque = NoSePuedeReemplazar(destino); !porque.empty())
                    return rehusado("reemplaza el archivo", destino, porque);
        for (const fs::path& ruta : EscritosEnSitio(cambio, cabecera)) {
            if (PuestoPorElCambio(cambio, ruta)) continue;
            if (std::string porque = NoSePuedeEscribir(ruta, cambio.Identidades); !porque.empty())
                return rehusado(ruta == cabecera ? "graba la cabecera" : "escribe en el archivo", ruta, porque);
        }
        for (const auto& [aparte, destino] : cambio.Escrituras) {
            if (!ExisteSinDuda(aparte)) continue;
            std::error_code ec;
            const uint64_t tamano = fs::file_size(destino, ec);
            if (ec) return "No se pudo leer " + TextoExactoDeRuta(destino) + ": " + CategoriaSistema().message(ec.value());
            if (std::string falla = RevisaEscrituras(aparte, tamano); !falla.empty())
                return "Las escrituras que el cambio hace en " + TextoExactoDeRuta(destino) + " (" +
                       TextoExactoDeRuta(aparte.filename()) + ") " + falla;
        }
    } catch (const std::exception& e) {
        return TextoExcepcion(e);
    }
    return "";
}

} // namespace

void DescartaApartes(const CambioProyecto& c) {
    for (const auto* lista : {&c.Renombres, &c.Escrituras})
        for (const auto& r : *lista) {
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

fs::path ArchivoReserva(const fs::path& prefijo) {
    return Carpeta(prefijo) / RutaDeTexto("." + Mayusculas(TextoDeRuta(prefijo.filename())) + "CAMBIO.QDX.TOMADO");
}

std::string ReservaCodigo(Reserva& reserva, const fs::path& prefijo) {
    const fs::path archivo = ArchivoReserva(prefijo);
    const std::string codigo = Mayusculas(TextoDeRuta(prefijo.filename()));
    switch (reserva.Toma(archivo)) {
    case Reserva::Resultado::Tomada:
        // Nobody else writes this code's hidden copies while the claim is held,
        // but the window that has the project open.
        if (!HayCambioPendiente(prefijo) && !Candado::EstaTomado(ArchivoDelProyecto(prefijo, "T.QDX")))
            BorraTemporalesProyecto(Carpeta(prefijo), TextoDeRuta(prefijo.filename()));
        return "";
    case Reserva::Resultado::Ocupada:
        return "Otra ventana de ORVAwin está guardando o abriendo el proyecto " + codigo + " en " +
               TextoExactoDeRuta(Carpeta(prefijo)) + ": vuelva a intentarlo cuando termine";
    case Reserva::Resultado::Falla:
        break;
    }
    const int error = errno;
    // Something of the user's in the claim's place (a folder, a pipe, a link):
    // it is named, for it refuses every write of this code until it goes.
    struct stat st;
    if (::lstat(archivo.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        const std::string que_es = S_ISLNK(st.st_mode) ? kEnlaceSimbolico : NoEsArchivoComun(archivo);
        return TextoExactoDeRuta(archivo) + " " + (que_es.empty() ? "no es un archivo común" : que_es) +
               ": en su lugar ORVAwin reserva el código " + codigo +
               " mientras lo graba; quítelo de la carpeta y vuelva a intentarlo";
    }
    return "No se pudo grabar en la carpeta " + TextoExactoDeRuta(Carpeta(prefijo)) + ": " +
           CategoriaSistema().message(error);
}

bool HayCambioPendiente(const fs::path& prefijo) {
    try {
        return ExisteSinDuda(ArchivoDiario(prefijo));
    } catch (const std::exception&) {
        return true;
    }
}

fs::path PrefijoProyectoAbierto(const Sesion& s) {
    // <code>D.QDX: the code as the files are named.
    const fs::path& datos = s.Proyecto.Datos.Ruta();
    std::string nombre = datos.filename().native();
    nombre.resize(nombre.size() >= 5 ? nombre.size() - 5 : 0);
    return Carpeta(datos) / nombre;
}

void ConfirmaCambioProyecto(Sesion& s, const CambioProyecto& propuesto) {
    EstadoProyecto& p = s.Proyecto;
    const fs::path prefijo = PrefijoProyectoAbierto(s);
    const fs::path diario = ArchivoDiario(prefijo);
    CambioProyecto cambio = propuesto;
    GrabaDiario(diario, cambio, p.Cabecera.Ruta());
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

std::string ConfirmaCambioArchivos(const fs::path& prefijo, const CambioProyecto& propuesto, Candado* candadoCabecera) {
    const fs::path diario = ArchivoDiario(prefijo);
    CambioProyecto cambio = propuesto;
    GrabaDiario(diario, cambio, ArchivoDelProyecto(prefijo, "T.QDX"));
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
    const fs::path rutaCabecera = ArchivoDelProyecto(prefijo, "T.QDX");
    if (std::string porque = RevisaDiarioAlAbrir(cambio, rutaCabecera, registro, noAplicado); !porque.empty()) {
        return porque.starts_with(registro) ? porque : sinTerminar + porque + restaure;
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
