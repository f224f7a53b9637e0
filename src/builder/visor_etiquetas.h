// The labels viewer's text: the list of named variables (by name or by column
// number), the description of one column, and the search of the list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sesion/sesion.h"

namespace orva {

// One line per named variable, in structure order: its prefix, two blanks and its title.
std::vector<std::string> LineasVariables(Sesion& s, bool nombres);

// The list position (from 0) of the variable that starts at `columna`; -1 when none does.
int32_t PosicionVariable(const Sesion& s, int32_t columna);

// The description of `columna`: a named variable (CR LF lines), a temporary
// (LF lines) or nothing (any other column). False when the labels of a
// temporary cannot be had: the caller keeps the description it shows.
bool DescripcionColumna(Sesion& s, int32_t columna, std::string& texto);

// The first line from `desde` on whose upper-cased text holds the upper-cased
// `buscado`; -1 when none does (the search does not wrap).
int32_t BuscaLinea(const std::vector<std::string>& lineas, const std::string& buscado, int32_t desde);

} // namespace orva
