// The preprocessor: turns a syntax text (Inicio and a process box, a structure
// text...) into the statement list that every parser of the program reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sesion/sesion.h"

namespace orva {

// Message for any failure the preprocessor does not classify.
inline constexpr const char* kProblemaGeneracionComandos =
    "PROBLEMA NO CLASIFICADO EN GENERACION DE COMANDOS: CONSULTE CON SOPORTE ORVA";
// A text that writes more statements up to the end of its selection than the
// list can index.
inline constexpr const char* kDemasiadasInstrucciones =
    "La sintaxis escribe más de 32764 instrucciones hasta el final de la selección y no puede tener más";

// Turns `texto` (CR LF line ends) into statements. `inicio` and `largo` are the
// 0-based selection in `texto` (largo 0 or less: the whole text). The result: elements 0
// and 1 empty, then the statements; those from the selected lines lie strictly
// between the statements "\x01" and "\x02", whose indices go to primeraMarca and
// ultimaMarca (0 when a mark did not survive). MensajeError is "" on success,
// else the first failure, and then the list must not be used.
// `conservaParametrosP`: the tables syntax keeps its "&P." statements (variable
// parameters) for the navigation list, although they read as "&" definitions.
void GeneraComandos(Sesion& s, const std::string& texto, long inicio, long largo,
                    std::vector<std::string>& comandos, int16_t& primeraMarca,
                    int16_t& ultimaMarca, bool conservaParametrosP = false);

// Codes every backslash followed by a character of code 1..255 as "@a<code> ",
// codes in ascending order. Changes the text in place and returns it.
std::string& CodificaEscapes(std::string& texto);

// Expands the text of one generator list (what stands between two apostrophes)
// into its elements, from element 1 (element 0 unused). Clears MensajeError and
// sets it on failure, leaving the elements found so far.
void ExpandeListaGeneradora(Sesion& s, const std::string& lista, std::vector<std::string>& elementos);

} // namespace orva
