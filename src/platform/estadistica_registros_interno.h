// What the walk of a .sav dictionary and the naming of the variables the
// reading library refuses share: numbers in the file's byte order, and the
// names and records the walk finds for the naming.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/estadistica_registros.h"

namespace orva {

// A whole number of 4 or 8 bytes (the bits of a number) in the file's byte
// order (`directo`: little-endian), written or read at `i`.
std::string Entero4(uint32_t v, bool directo);
uint32_t LeeEntero4(std::string_view b, size_t i, bool directo);
std::string Entero8(uint64_t v, bool directo);
uint64_t LeeEntero8(std::string_view b, size_t i, bool directo);

// The extension records that name variables: long names (13), very long strings
// (14), value labels (21) and missing values (22) of long strings.
constexpr int32_t kNombresLargos = 13, kTextosMuyLargos = 14, kEtiquetasLargas = 21, kPerdidosLargos = 22;

// The short name of a variable record, where it stands in the file.
struct CortoSav {
    uint64_t posicion;
    std::string nombre;   // without the blanks that pad it
};

// An extension record that names variables, read whole.
struct NombradoSav {
    int32_t subtipo;
    uint64_t registro;   // position of the record (its type)
    uint64_t fin;        // position after its data
    std::string datos;
};

// Each short and long name the library refuses read under a stand-in: the
// replacements of the names and of the records that name them go into
// `r.reemplazos`, with the names as the file writes them.
void NombraSuplentes(const std::vector<CortoSav>& cortos, std::vector<NombradoSav> nombrados, bool directo,
                     RegistrosSav& r);

} // namespace orva
