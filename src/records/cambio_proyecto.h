// Changes that replace several files of a project together (the data file and
// the structure text) and rewrite header fields, made so that an interruption
// at any point leaves the old project or the new one, never a mix:
//
//   1. every new file is written beside its target under a hidden name and
//      flushed; so are the writes in place of a file (records/escrituras_aparte.h);
//   2. a journal <code>CAMBIO.QDX naming the renames, the writes in place and
//      the header fields is written aside, flushed and renamed into place, and
//      the folder flushed: from the rename on the change is decided, and the
//      hidden files it names are never removed but by the change itself;
//   3. the renames run in the journal's order, the folder flushed after each;
//   4. the writes in place are made and their file flushed, then their hidden
//      file removed;
//   5. the header fields are written in place and the header flushed (the header
//      is never replaced: the project's lock is held on it);
//   6. the journal is removed and the folder flushed.
//
// An open that finds a journal carries out steps 3 to 6 again (a rename or a
// list of writes whose hidden file is gone was done), so a change interrupted
// after step 2 always completes; one interrupted before it leaves the old files
// and hidden files that the open removes. A journal names only files of its own
// project (records/archivos_proyecto.h) and their hidden copies, and those
// copies are files of their own, never links; the journal itself is a file of
// its own too. What it renames onto is a plain file or nothing, and what it
// writes in place (the header, the data file) a plain file, or a symbolic link
// that leads to the very file the change found there when it was made (a
// project kept through a link): the open refuses any other journal, keeps it
// and changes nothing, and a change that would need one is refused before it
// begins.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/archivos.h"
#include "records/archivos_proyecto.h"

namespace orva {

struct Sesion;

// The file that a name which is a symbolic link led to when a change was made.
struct IdentidadArchivo {
    std::string nombre;
    uint64_t dispositivo = 0, nodo = 0;
};

struct CambioProyecto {
    std::string Descripcion;                                // what the user did, for messages
    std::vector<std::pair<fs::path, fs::path>> Renombres;   // hidden file written aside → its target
    std::vector<fs::path> Borrados;                         // files removed after the renames
    std::vector<std::pair<fs::path, fs::path>> Escrituras;  // hidden list of writes in place → their file
    std::vector<std::pair<int32_t, std::string>> Cabecera;  // bytes for a 1-based header position
    std::vector<IdentidadArchivo> Identidades;              // set by the commit
};

// Writes `texto` beside `destino` under a hidden name, flushed, and adds its
// rename to the change. Throws with the text of the failure.
void AgregaTextoAparte(CambioProyecto& cambio, const fs::path& destino, std::string_view texto);

// Removes the hidden files of a change that is given up before its journal.
void DescartaApartes(const CambioProyecto& cambio);

// The journal of the project whose files start with `prefijo` (folder / code).
fs::path ArchivoDiario(const fs::path& prefijo);

// The prefix (folder / code, as the files are named) of the open project's files,
// taken from its data file.
fs::path PrefijoProyectoAbierto(const Sesion& s);

// Thrown when a change failed after it can no longer be taken back whole (it
// was decided, and completes at the next open; or its undo failed): its text
// says what the project holds and what to do.
struct CambioPendiente : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Carries out a change on the open project (its data file is closed for the
// renames and opened again). Throws on failure: before the journal is in place
// nothing changed and the hidden files are removed (any std::exception); after
// it, CambioPendiente: the project's files are closed (NumCasos 0 in memory) and
// its text says that the change completes when the project is opened again.
// When only the last flush of the folder failed the change is complete: the
// project stays open on the new files and a message says so.
void ConfirmaCambioProyecto(Sesion& s, const CambioProyecto& cambio);

// The same for the files of a project that is not open here (`prefijo`: folder /
// code, as its files are named), such as a copy replacing another project; no
// header fields. Throws likewise; CambioPendiente's text says that the change
// completes when that project is opened. Returns "" or, when only the last
// flush of the folder failed, the message that says the change is complete.
// `candadoCabecera`, when given, is taken on a new header before its rename, so
// that no other window can open the project between the rename and the open.
std::string ConfirmaCambioArchivos(const fs::path& prefijo, const CambioProyecto& cambio,
                                   Candado* candadoCabecera = nullptr);

// The claim of the project `prefijo` (folder / code) in its folder, taken by
// whoever changes that project's files there without holding it open: a save
// of a copy, from before its first byte until the copy is open; an open, while
// it completes a change or removes what an interruption left. One file for the
// code whatever its letters' case, hidden as a journal written aside is.
fs::path ArchivoReserva(const fs::path& prefijo);

// Takes that claim for a command that writes the files of a code it has not
// opened (a save of a copy, an export to another format under a new code):
// "" once held, or why the command cannot go on: another window holds it,
// something that is no plain file stands in its place (named), or the folder
// refuses it. Once held, the hidden copies of the code's files that a killed
// save or export left go, unless a change of the code is pending (its journal
// names its own) or a window holds the code open (it writes its own aside).
std::string ReservaCodigo(Reserva& reserva, const fs::path& prefijo);

// True when the project `prefijo` (folder / code) has a change decided and not
// completed (its journal is there), or when that cannot be looked at.
bool HayCambioPendiente(const fs::path& prefijo);

// At open, before the header is read: completes a change that an interruption
// left decided but unfinished. Returns "" when there was none or it completed
// (`completado` then holds its description, else stays empty), or why the
// project cannot be opened, as it follows "El proyecto <code> no se puede abrir
// porque" (the journal then stays, and nothing was changed when it is not one of
// this project's). A new header put in place takes `candadoCabecera` (when given).
std::string CompletaCambioInterrumpido(const fs::path& prefijo, std::string& completado,
                                       Candado* candadoCabecera = nullptr);

} // namespace orva
