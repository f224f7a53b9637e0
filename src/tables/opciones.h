// The table options: clause texts looked up in four option texts (general
// options, X axis text, Y axis text, properties panel), the later text of that
// order winning when it holds the key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orva {

struct Sesion;

// Which option texts a key is looked up in.
enum TextosOpcion : unsigned {
    EnGenerales = 1,     // OpcionesGenerales
    EnEjeX = 2,          // Peje of EjeX
    EnEjeY = 4,          // Peje of EjeY
    EnPropiedades = 8,   // PropiedadesTabla
    EnTodos = 15,
};

// The raw value of a key: every text named in `textos` is consulted in the
// order general options, X axis, Y axis, properties panel, and each one that
// holds the key replaces the value found so far. "" when none holds it.
std::string ValorOpcion(const Sesion& s, std::string_view clave, unsigned textos);

// Readings of a raw value.
double NumeroOpcion(std::string_view valor);              // the number it begins with, 0 when none
int16_t EnteroOpcion(std::string_view valor);             // that number rounded half to even, 16-bit
int32_t EnteroLargoOpcion(std::string_view valor);        // the same, 32-bit
bool TieneDigito(std::string_view conjunto, char digito); // a digit set holds the digit

// The options that the table text reads, in the order it reads them.
struct OpcionesTabla {
    std::string Avh;               // digit set; "" = count cells get no lines
    int16_t DecP = 0;
    int16_t DecM = 0;
    std::string Bmd;               // digit set
    int16_t Sp = 0;
    int16_t Idioma = 0;
    std::string Cero;              // trimmed; only "0" means something
    int16_t Pm = 1;
    int16_t Notas = 1;
    int16_t O = 0;
    int32_t LimCab = -1;
    std::vector<double> Ox;        // Y element numbers put last when ordering
    float Im = 0;
    bool I0 = false;
    std::string Test;              // raw
    std::string BaseTest;          // raw; "" keeps the previous minimum base
    std::string TestC;             // raw, from the Y axis only
};

// Reads every option of the table text from the four texts.
OpcionesTabla LeeOpcionesTabla(const Sesion& s);

} // namespace orva
