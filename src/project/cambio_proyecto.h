// Changes that replace several files of a project together (the data file and
// the structure text) and rewrite header fields, made so that an interruption
// at any point leaves the old project or the new one, never a mix:
//
//   1. every new file is written beside its target under a hidden name and flushed;
//   2. a journal <code>CAMBIO.QDX naming the renames and the header fields is
//      written aside, flushed and renamed into place, and the folder flushed:
//      from here on the change is decided;
//   3. the renames run in the journal's order, the folder flushed after each;
//   4. the header fields are written in place and the header flushed (the header
//      is never replaced: the project's lock is held on it);
//   5. the journal is removed and the folder flushed.
//
// An open that finds a journal carries out steps 3 to 5 again (a rename whose
// hidden file is gone was done), so a change interrupted after step 2 always
// completes; one interrupted before it leaves the old files and hidden files
// that the open removes.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/archivos.h"

namespace orva {

struct Sesion;

struct CambioProyecto {
    std::string Descripcion;                                // what the user did, for messages
    std::vector<std::pair<fs::path, fs::path>> Renombres;   // hidden file written aside → its target
    std::vector<fs::path> Borrados;                         // files removed after the renames
    std::vector<std::pair<int32_t, std::string>> Cabecera;  // bytes for a 1-based header position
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

// Thrown when a change failed after it was decided: it completes at the next open.
struct CambioPendiente : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Carries out a change on the open project (its data file is closed for the
// renames and opened again). Throws on failure: before the journal is on disk
// nothing changed and the hidden files are removed (any std::exception); after
// it, CambioPendiente: the project's files are closed (NumCasos 0 in memory) and
// its text says that the change completes when the project is opened again.
void ConfirmaCambioProyecto(Sesion& s, const CambioProyecto& cambio);

// The same for the files of a project that is not open here (`prefijo`: folder /
// code, as its files are named), such as a copy replacing another project; no
// header fields. Throws likewise; CambioPendiente's text says that the change
// completes when that project is opened.
void ConfirmaCambioArchivos(const fs::path& prefijo, const CambioProyecto& cambio);

// At open, before the header is read: completes a change that an interruption
// left decided but unfinished. Returns "" when there was none or it completed
// (`completado` then holds its description, else stays empty), or the reason
// why it cannot be completed (the journal then stays).
std::string CompletaCambioInterrumpido(const fs::path& prefijo, std::string& completado);

} // namespace orva
