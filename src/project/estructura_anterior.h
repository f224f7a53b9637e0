// A structure text that does not load: the project's file keeps it (the user
// mends it in the structure editor), the text it replaced stays beside it as
// <code>R_ANTERIOR.QDX, leaving asks first, and the next open offers the
// previous text instead of opening without a structure.
#pragma once

#include <string>

namespace orva {

struct Sesion;

// The structure of the project being opened: compiled as usual (a failure shows
// the compiler's message); when the text does not load and the previous text
// <code>R_ANTERIOR.QDX would, the user is offered it. Yes puts it back in place
// (the text that did not load goes to <code>R_ANTERIOR.QDX, so nothing is lost)
// and loads it. True when a structure loaded.
bool CargaEstructuraAlAbrir(Sesion& s);

// Before the structure file is replaced: its text `texto` is kept as
// <code>R_ANTERIOR.QDX when it is one that loaded, so that file holds the last
// text that compiled, never one that did not. "" or the failure of the write
// (a write the disk did not confirm is told through the interaction and counts as made).
std::string GuardaEstructuraAnterior(Sesion& s, const std::string& texto);

// Before leaving the structure editor or the project (the program, or another
// project in its place): when the structure file
// holds a text that did not load, asks whether to leave all the same (No by
// default). True when the user may leave.
bool AceptaSalirConEstructuraNoCargada(Sesion& s);

} // namespace orva
