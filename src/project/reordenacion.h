// Cases dropped, repeated or put into a new order, or every case's weight
// replaced: the data file is rewritten beside itself with whole records
// (weight, columns and extra zone) and committed together with the header's
// case count, so that an interruption leaves the old data and count or the new
// ones, never a case lost or doubled, never a record put past the count and
// never some weights old and some new. What the file holds past the records its
// header counts follows the new cases as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sesion/sesion.h"

namespace orva {

// The data file becomes the records `orden` names (stored record numbers
// 1..NumCasos, one per new position, in the new order), and NumCasos the size
// of `orden`. `descripcion` says what the user did (for a change that an
// interruption leaves to the next open). Throws on failure: nothing changed, or
// CambioPendiente (project/cambio_proyecto.h) once the change was decided.
void ReordenaCasos(Sesion& s, const std::vector<int32_t>& orden, const std::string& descripcion);

// The weight bytes of every case become `pesos` (one per case, from case 1, as
// many as NumCasos), every other byte of the data file as it was, records past
// the header's count included. Throws like ReordenaCasos.
void ReemplazaPesos(Sesion& s, const std::vector<float>& pesos, const std::string& descripcion);

// The data file replaced by `casos` records that `registro` appends to the block
// one by one (k from 1, each record whole), then the bytes past the records
// the header counted, as they were; committed with NumCasos = `casos` in the
// same way: the old cases and count or the new ones. Throws as ReordenaCasos does.
void ReemplazaCasos(Sesion& s, int32_t casos, const std::function<void(int32_t k, std::string& bloque)>& registro,
                    const std::string& descripcion);

} // namespace orva
