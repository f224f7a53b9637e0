// File system services: the user's temporary folder, files of fixed layout read
// and written at byte positions, whole-file reads, the write-aside-and-rename save,
// unique temporary names, advisory locks, and lookups that ignore case.
#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <system_error>
#include <vector>

namespace orva {

class Interaccion;

namespace fs = std::filesystem;

// The folder that stands for the Windows temporary folder: $TMPDIR when set,
// else ~/.cache/orva-temp; created (mode 0700) when missing.
fs::path CarpetaTemporal();

// A new empty file with a unique name in `carpeta` ("<prefijo>XXXXXX<sufijo>").
// Throws std::system_error on failure.
fs::path ArchivoTemporalUnico(const fs::path& carpeta, std::string_view prefijo,
                              std::string_view sufijo = "");

// Whole file as bytes; false when it cannot be read (errno then says why; a
// file that is not plain is refused without waiting, see AbreArchivoComun).
bool LeeArchivo(const fs::path& ruta, std::string& contenido);

// The errno of an open refused because the file is not a plain one (a folder, a
// named pipe, a socket, a device): its text names what the file is.
inline constexpr int kErrorNoEsArchivoComun = 0x4F52;

// What `ruta` is when it is not a plain file ("es una carpeta, no un archivo
// común", "es una tubería con nombre (FIFO), no un archivo común" ...), looked at
// without opening it (a link is followed); "" when it is a plain file, is
// missing or cannot be looked at.
std::string NoEsArchivoComun(const fs::path& ruta);
// The same, made sure by opening the file without waiting (a pipe or a device
// never holds the caller) and looking at what was opened: "" or what it is.
std::string RevisaArchivoComun(const fs::path& ruta);
// Opens `ruta` as open(2) does with `opciones` (and `modo` for O_CREAT), without
// waiting on a pipe or a device, and keeps it only when it is a plain file: the
// descriptor, or -1 with errno set (kErrorNoEsArchivoComun for a file that is
// not plain). The descriptor is left blocking, as a plain file's always is.
int AbreArchivoComun(const fs::path& ruta, int opciones, mode_t modo = 0);

// An advisory lock (flock) held while the object lives: proves that the
// owner of a folder is alive.
class Candado {
public:
    Candado() = default;
    ~Candado();
    Candado(const Candado&) = delete;
    Candado& operator=(const Candado&) = delete;
    Candado(Candado&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    Candado& operator=(Candado&& o) noexcept;
    // Creates the file when missing and takes an exclusive lock without waiting.
    bool Toma(const fs::path& ruta);
    // Takes an exclusive lock on a file that must exist (opened read-only, so a
    // write-protected file can be locked too), without waiting. Ocupado: someone
    // else holds it; SinCandado: the file cannot be opened or its file system
    // does not lock (then nothing is held).
    enum class Resultado { Tomado, Ocupado, SinCandado };
    Resultado TomaExistente(const fs::path& ruta);
    // True when the lock is held on that very file (not a copy of the name).
    bool Sobre(const fs::path& ruta) const;
    // True when, besides this lock, a record lock (fcntl, as other programs take
    // them) is held on any part of the file, by any process; also when that
    // cannot be found out.
    bool ConBloqueoDeRegistros() const;
    void Suelta();
    bool Tomado() const { return fd_ >= 0; }
    // True when somebody holds the lock on that file (the file exists and cannot be locked).
    static bool EstaTomado(const fs::path& ruta);
    // Makes a new empty file of a unique name in `carpeta` ("<prefijo>XXXXXX<sufijo>")
    // and holds its lock from the moment it exists: a removal that takes the lock
    // first (BorraCopiasOcultas) never removes it under its maker. Its path;
    // throws std::system_error on failure.
    fs::path TomaNuevo(const fs::path& carpeta, std::string_view prefijo, std::string_view sufijo = "");

private:
    int fd_ = -1;
};

// Replaces (or creates) a file with `contenido`: written beside it under a
// temporary name, flushed, and renamed over it, so a failure never leaves half a
// file. Returns "" or the text of the failure. `reemplazado`, when given, tells
// whether the new content took the file's place (a failure then came from the
// flush of the folder afterwards: the file holds the new content).
std::string GrabaArchivoSeguro(const fs::path& ruta, std::string_view contenido, bool* reemplazado = nullptr);

// The outcome of a save of `ruta` that the user is told about, from the
// failure's text of the save and whether the new content took the file's place:
// the failure (the file as it was), or "" when the content is in place, also
// when only the flush of the folder afterwards failed: then `ui` shows that the
// file was saved although the disk did not confirm it (without `ui`, that
// failure is returned as any other).
std::string FallaDeGrabacion(Interaccion* ui, const fs::path& ruta, const std::string& falla, bool reemplazado);
// GrabaArchivoSeguro with its outcome told as FallaDeGrabacion tells it, after
// what saves of the file cut short left beside it goes (BorraCopiasOcultas).
std::string GrabaArchivoAvisando(Interaccion* ui, const fs::path& ruta, std::string_view contenido);

// A new empty file with the hidden name of a file written beside `ruta`
// (".<name>.~orvawin.XXXXXX": the mark tells the program's own from any other
// file). Throws std::system_error on failure.
fs::path NombreAparte(const fs::path& ruta);
// The same name followed by `sufijo`, its lock held by `candado` while the
// file is written (the writers of workbooks use ".tmp").
fs::path CopiaOcultaTomada(const fs::path& ruta, std::string_view sufijo, Candado& candado);
// The name of the file whose hidden copy `oculto` is ("." + the name +
// ".~orvawin." + six letters or digits); "" when it is none. Names as the file
// system holds them.
std::string_view NombreDeCopiaOculta(std::string_view oculto);
// True when `oculto` is the hidden name that writing `nombre` aside gives.
bool EsCopiaOcultaDe(std::string_view oculto, std::string_view nombre);
// True when `oculto` is the hidden name that writing `nombre` aside gave before
// the mark (".<name>.XXXXXX"): a journal written then names such copies. Never
// a reason to remove a file, which may as well be a user's or another program's.
bool EsCopiaOcultaSinMarcaDe(std::string_view oculto, std::string_view nombre);
// Removes a hidden copy that nobody holds: neither the lock of a write of ours
// still under way, nor another program's record lock (fcntl). Its lock is held
// while it goes. True when it went.
bool BorraCopiaSiNadieLaTiene(const fs::path& ruta);
// Removes from the folder of `ruta` what a write aside of it that was cut short
// (a kill, a power cut) left: its hidden copies, with or without ".tmp", and
// the temporary file that the zip library makes beside such a copy, each only
// when nobody holds it (BorraCopiaSiNadieLaTiene). Plain files only; nothing
// else is touched.
void BorraCopiasOcultas(const fs::path& ruta);

// A file that replaces another, written beside it under a temporary name and
// renamed over it by Confirma once whole; until then (or when it is dropped
// without Confirma) the old file stays as it was and the temporary one goes.
// Each call returns "" or the text of the failure.
class ArchivoAparte {
public:
    ArchivoAparte() = default;
    ~ArchivoAparte() { Descarta(); }
    ArchivoAparte(const ArchivoAparte&) = delete;
    ArchivoAparte& operator=(const ArchivoAparte&) = delete;

    std::string Abre(const fs::path& ruta);
    std::string Escribe(std::string_view datos);
    // Flushes and closes the temporary file (with the mode a plain create of the
    // file gives: that of the file it replaces, else 0666 less the umask),
    // without renaming it.
    std::string Cierra();
    // Cierra, then renames over the file and flushes the folder.
    std::string Confirma();
    // True once Confirma renamed the new file over the old one (even when the
    // flush of the folder that follows failed).
    bool Reemplazado() const { return reemplazado_; }
    // After Cierra: hands the temporary file over to the caller, who renames it
    // together with others (this object no longer removes it nor holds it).
    fs::path Entrega();
    // Drops what was written; the file keeps its old content.
    void Descarta();
    const fs::path& Temporal() const { return temporal_; }

private:
    int fd_ = -1;
    fs::path ruta_;
    fs::path temporal_;
    // Held on the temporary file until it takes the file's place or goes.
    Candado candado_;
    bool reemplazado_ = false;
};

// Moves a file written beside `destino` over it (same folder), flushing it
// first and the folder after; it takes the mode a plain create of `destino`
// gives. Returns "" or the text of the failure (the file written beside stays).
// `reemplazado`, when given, tells whether it took the place (a failure then
// came from the flush of the folder: `destino` holds the new content).
std::string ReemplazaArchivo(const fs::path& origen, const fs::path& destino, bool* reemplazado = nullptr);
// ReemplazaArchivo for a file that only this save made: when it cannot take the
// place, it is removed, so that no hidden file stays beside `destino`.
std::string ColocaArchivo(const fs::path& origen, const fs::path& destino, bool* reemplazado = nullptr);

// Copies the bytes of `origen` over those of `destino`, a file already made (a
// name written aside). Every write goes through the file layer, so that a full
// disk or the file-size limit fails it with the system's own cause. Returns 0,
// or the errno of the failure (`destino` may then hold part of the bytes);
// `alLeer`, when given, tells whether reading `origen` was what failed.
int CopiaContenido(const fs::path& origen, const fs::path& destino, bool* alLeer = nullptr);

// Moves a file to `destino`, replacing it, also into another file system
// (there it is written aside and renamed, then the original goes), with the
// mode a plain create of `destino` gives. Returns "" or the text of the
// failure; on failure `destino` is as it was.
std::string MueveArchivo(const fs::path& origen, const fs::path& destino);

// Removes a file: "" when it is gone (also when it was not there), else the
// text of the failure, which names `nombrado` when given (the file the user
// knows, for a hidden one of a change).
std::string BorraArchivo(const fs::path& ruta, const fs::path& nombrado = {});

// Flushes a folder, so that the renames and removals made in it reach the disk.
// Throws std::system_error on failure.
void SincronizaCarpeta(const fs::path& carpeta);

// The category of the file layer's errors: the system's error texts in Spanish.
const std::error_category& CategoriaSistema();
// The text of a failure for a message: library texts (memory, the system's
// English error texts) become Spanish ones.
std::string TextoExcepcion(const std::exception& e);

// Makes a write past the process's file-size limit fail like any other write
// (EFBIG) instead of ending the program. Called once at start-up.
void IgnoraLimiteTamano();

// Looks up `nombre` in `carpeta` without regard to case; returns the real path
// when found, else carpeta / nombre.
fs::path BuscaSinMayusculas(const fs::path& carpeta, std::string_view nombre);

// A file of fixed layout addressed by byte positions, with a read window so that
// walking the records does not cost a system call each. Writes go to the file at
// once and to the window, so the next read sees them.
class ArchivoBinario {
public:
    ArchivoBinario() = default;
    ~ArchivoBinario();
    ArchivoBinario(const ArchivoBinario&) = delete;
    ArchivoBinario& operator=(const ArchivoBinario&) = delete;
    ArchivoBinario(ArchivoBinario&& o) noexcept;
    ArchivoBinario& operator=(ArchivoBinario&& o) noexcept;

    // Opens for reading and writing (created when missing unless soloExistente);
    // returns "" or the text of the failure (errno then holds its error).
    std::string Abre(const fs::path& ruta, bool soloExistente = false);
    // Opens read-only.
    std::string AbreLectura(const fs::path& ruta);
    void Cierra();
    bool Abierto() const { return fd_ >= 0; }
    const fs::path& Ruta() const { return ruta_; }

    // Reads `largo` bytes at 0-based `offset` into `destino`; returns the bytes read
    // (fewer at the end of the file; the rest of destino is left untouched).
    size_t Lee(uint64_t offset, char* destino, size_t largo);
    // The `largo` bytes at 0-based `offset` in place in the read window, loaded
    // when it does not hold them; valid until the next call on the file. Null
    // when the file ends before them or they are more than the window holds.
    const char* Ventana(uint64_t offset, size_t largo);
    // How many bytes the read window holds at most.
    static size_t CapacidadVentana();
    // Reads straight from the file, neither through the window nor past writes
    // still gathered (call Vuelca first): safe from other threads while this
    // one uses the file for anything but writing or closing. Returns the bytes
    // read (fewer at the end of the file); throws std::system_error on failure.
    size_t LeeDirecto(uint64_t offset, char* destino, size_t largo) const;
    // Writes what is gathered (see AcumulaEscrituras); throws on failure.
    void Vuelca();
    // Writes at 0-based `offset`; throws std::system_error on failure (its text in Spanish).
    void Escribe(uint64_t offset, const char* datos, size_t largo);
    uint64_t Tamano();
    void Trunca(uint64_t largo);
    // Writes what is gathered and flushes the file to the disk; throws on failure.
    void Sincroniza();

    // While on, writes that follow one another are gathered and reach the file
    // together (for a loop that rewrites records in order): at the end of the
    // gathering, when a write does not follow the last one, at a read outside the
    // window and at any call that looks at the file. Turning it off writes what
    // is gathered; throws std::system_error when that fails.
    void AcumulaEscrituras(bool acumula);

private:
    // Fills the read window from `offset` on (less at the end of the file).
    void CargaVentana(uint64_t offset);

    int fd_ = -1;
    fs::path ruta_;
    // Not zero-filled, and no larger than the file asks for: a header of a few
    // hundred bytes does not cost a whole window each time it is opened.
    std::unique_ptr<char[]> ventana_;
    size_t ventanaCapacidad_ = 0;
    uint64_t ventanaInicio_ = 0;
    size_t ventanaLargo_ = 0;
    bool acumula_ = false;
    std::vector<char> pendiente_;
    uint64_t pendienteInicio_ = 0;
};

// A claim that only lasts while it is held: a lock file that is made (or found
// with nobody holding it) and locked without waiting, and that is removed
// before its lock goes, so that whoever opened the old file never takes it for
// the claim. Whoever takes the same path while it is held finds it taken.
class Reserva {
public:
    Reserva() = default;
    ~Reserva();
    Reserva(const Reserva&) = delete;
    Reserva& operator=(const Reserva&) = delete;
    Reserva(Reserva&& o) noexcept : fd_(o.fd_), ruta_(std::move(o.ruta_)) { o.fd_ = -1; }
    Reserva& operator=(Reserva&& o) noexcept;
    // Ocupada: somebody else holds it; Falla: the file cannot be made or
    // locked (errno says why), and nothing is held.
    enum class Resultado { Tomada, Ocupada, Falla };
    Resultado Toma(const fs::path& ruta);
    // True when it is held on that very file.
    bool Sobre(const fs::path& ruta) const;
    bool Tomada() const { return fd_ >= 0; }
    // Removes the file and lets the lock go (a removal that fails leaves a file
    // that the next one to take the claim takes over).
    void Suelta();

private:
    int fd_ = -1;
    fs::path ruta_;
};

} // namespace orva
