// The generators of the numeric (D), metric (M), element-list (L and every
// letter without its own generator) and column-list (P) axes, and what they share.
#pragma once

#include <string>
#include <vector>

#include "sesion/sesion.h"
#include "syntax/listas.h"

namespace orva {

void GeneraEjeD(Sesion& s, std::string& xl, DatosEje& eje);
void GeneraEjeM(Sesion& s, std::string& xl, DatosEje& eje);
void GeneraEjeL(Sesion& s, std::string& xl, DatosEje& eje);
void GeneraEjeP(Sesion& s, std::string& xl, DatosEje& eje);

// The item list of `xl` after its type word (the text after its first blank);
// a list written right against the type letter is taken after the letter.
std::string ListaDelEje(const std::string& xl);

// Recode pairs (from, to) of an E clause; "*" as a from value gives the value of
// every value no pair names.
struct Recodificacion {
    std::vector<float> Desde, Hasta;
    bool HayResto = false;
    float Resto = 0;

    float Aplica(float v) const;
};

// Reads the pairs of the E clause `valor` ("" = no pairs). An odd number of
// values shows the clause and " Debe tener un número par de valores" and
// returns false.
bool LeeRecodificacion(Sesion& s, const std::string& valor, Recodificacion& r);

// v scaled by FactorEF and DesplazamientoEF, unless it is empty.
float Escala(const Sesion& s, float v);

// Whether a column of an axis list is a variable: a data column, a temporary
// or a special variable (ColumnaDeLista); false, shown and in MensajeError as
// the labels say it ("<n>: Columna fuera de rango"), the value told as the user
// wrote it (`escrito`, from the list parser; "" when not known): a misspelt
// name, a mark, a range, a number past the project or past every column, which
// a conversion would turn into some other column.
bool ColumnaPosible(Sesion& s, double columna, const std::string& escrito);

// Characters `desde` to `hasta` (1-based) of a label as the user sees it, a
// literal "@" with its mark: a cut from before the first character reads from
// the first, one past the label's end stops there (40 nines are past every size).
std::string CorteMostrado(const std::string& etiqueta, double desde, double hasta);

// The title of a column (text 0 of its labels, without code labels); "" with
// MensajeError set when it cannot be read.
std::string TituloColumna(Sesion& s, double columna);
// The same as an axis takes it, its "@" of outside text literal (EtiquetasEje),
// for a column of its list written as `escrito` (see ColumnaPosible).
std::string TituloEje(Sesion& s, double columna, const std::string& escrito);

// The conditions of the elements one per line (line k is element k), title
// elements written as "+": they are never evaluated.
std::string CondicionesContables(const DatosEje& eje);

// Every element 1..n one level deep, in the level opened by element 1.
void UnNivelBajoLaBase(DatosEje& eje);

} // namespace orva
