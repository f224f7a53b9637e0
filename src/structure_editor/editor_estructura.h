// The structure editor's work: loading the structure text and finding the
// variable the opener asked for, Generar (save, compile, rebuild the entry
// sequence), Precompilar, and the table reset on leaving. The window holds the
// text; these routines take and give it with CR LF line ends.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace orva {

struct Sesion;

// <CarpetaProyecto>/<CodigoProyecto>R.QDX (found without regard to case).
std::filesystem::path ArchivoEstructuraEditor(Sesion& s);

// MeBuscar for an opener's column: "<column>\x01<title>", or "" when the column
// is not within 1..NumColumnas.
std::string BuscaDeColumna(Sesion& s, int32_t columna);

// The structure text with every TAB as a blank, also kept as MeTextoViejo.
// False (with a message) when the file cannot be read.
bool CargaTextoEstructura(Sesion& s, std::string& texto);

// Where the caret goes on opening: the definition of MeBuscar's variable (its
// "-<col> " title line, "-&<col>", or its title; a match at position 0 counts
// as none), 0 when none is found; with MeBuscar empty, MeSelStart when it lies
// within the text, else 0.
long PosicionInicial(Sesion& s, const std::string& texto);

// Generar: saves the text over the structure file (the previous text, when it
// differs, is kept beside it as <code>R_ANTERIOR.QDX so that a text that does
// not compile can be taken back), compiles it and rebuilds the entry sequence
// (natural order when the last type fails). True when the new structure is
// loaded. False when the text could not be saved (the message is shown and
// nothing else happens) or did not compile (the compiler's message is shown and
// the structure in memory, its title and the sequence stay as they were).
bool GeneraEstructura(Sesion& s, const std::string& texto);

// Precompilar: the statements of the text (every "!" read as "¡") as the
// preprocessor gives them, one per line. False with MensajeError on failure.
bool PrecompilaEstructura(Sesion& s, const std::string& texto, std::string& vista);

// On leaving: the table state is reset when the structure changed.
void SaleDeEstructura(Sesion& s);

// The search text of Buscar from `desde` (ignoring case): its position or -1.
long BuscaEnEstructura(const std::string& texto, const std::string& buscado, long desde);

} // namespace orva
