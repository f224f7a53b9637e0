// One run of PROYECTO > ORVAred and its update of the network cache, which
// every window of the user shares: what the run fetched for a project goes into
// the cache as one change of that project there, decided under the project's
// claim against what its copy holds then, so that a window never removes or
// overwrites a copy that another window made after this run looked at it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "network/orvared.h"

namespace orva {

// True when `ruta` is a plain file (a link to one included).
bool EstaEnDisco(const fs::path& ruta);
// True when `nombre` ends in `fin`, case included.
bool TerminaEnExacto(const std::string& nombre, std::string_view fin);

// Fetches the published file `publicada` (its ".TXT" included) into `destino`.
// The download layer replaces `destino` only with a whole body answered 200:
// a failed or cancelled fetch leaves it as it was.
bool TraePublicado(Sesion& s, const std::string& publicada, const fs::path& destino, const std::string& mensaje = "");

// One run of the network command: the catalogue's entries, the download
// folder, the cache and what the run learnt of each project (keyed by its code
// in upper case).
struct CorridaRed {
    std::vector<EntradaCatalogo> entradas;
    fs::path descargas;
    fs::path cache;
    // The first fetch of a project that failed, or why its update failed.
    std::map<std::string, std::string> fallas;
    // The cached header of a project as the run found it before fetching the
    // fresh one (none: no header): what the run's decisions compare with.
    std::map<std::string, std::optional<std::string>> vistas;
    // The projects not picked whose data the catalogue lists (their code as it
    // writes it): their cached data go when their stamp says they are stale.
    std::map<std::string, std::string> ajenos;
    // The picked project and the names of its other files fetched in this run.
    std::string elegido;
    std::vector<std::string> otros;

    // A file of the project fetched in this run: it waits in the download
    // folder until it goes into the cache together with the project's header.
    fs::path Aparte(const std::string& codigo, const char* fin) const;
    fs::path Fresca(const std::string& codigo) const { return Aparte(codigo, "T.QDX"); }
    fs::path EnCache(const std::string& codigo, const char* fin) const;
    // The structure the list reads: the one fetched in this run, else the cached one.
    fs::path Estructura(const std::string& codigo) const;
    // Notes the cached header of `codigo` as it is now, once, before its fresh one is fetched.
    void Mira(const std::string& codigo);
    // True when the fresh stamp at `posicion` asks for the cached file `fin` again.
    bool Desactualizado(const std::string& codigo, int32_t posicion, const char* fin) const;
    void Falla(Sesion& s, const EntradaCatalogo& e);
    // A project one of whose files did not arrive fetches nothing more in this
    // run, so that no newer file joins what the cache keeps of it.
    bool Fallo(const std::string& codigo) const;
    bool TraeDelProyecto(Sesion& s, const EntradaCatalogo& e, const fs::path& destino, const std::string& mensaje = "");
};

// The cache's copy of the project `codigo`, taken as an open takes a project:
// under the code's claim in the cache, which every window of the user shares
// (`reserva` then holds it), a change that an interruption left decided is
// completed and what one left before its journal goes. "" or why the copy
// cannot be taken.
std::string TomaDeCache(const fs::path& cache, const std::string& codigo, Reserva& reserva);

// The files of the picked project that do not end in ".QDX", fetched aside into
// the download folder (their names into `r.otros`); they go into the cache in
// place of the old ones with the project's update, when all arrived. They are
// the project's extras: one the server does not have (404) is left out and its
// catalogue path returned, so that the project opens without it.
std::vector<std::string> TraeOtrosArchivos(Sesion& s, CorridaRed& r);

// Each project's update of the cache: those with a fresh header, except those
// whose files did not all arrive (their old header keeps the old stamps, so the
// next run fetches the same files again); then the stale data of the others.
// A failure goes into `r.fallas`.
void GuardaEnCache(CorridaRed& r);

} // namespace orva
