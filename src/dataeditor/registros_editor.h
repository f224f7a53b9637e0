// The data editor's commands on whole cases: deleting a range of cases and
// inserting a copy of the current one. Both rewrite the data file aside and
// commit it with the case count, so a failure never loses nor doubles a case.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orva {

struct Sesion;

// Cuestionario > Eliminar: the cases from the current one to a typed record number.
void MnuCuestionarioEliminar(Sesion& s);
// Cuestionario > Insertar: a copy of the current case after it.
void MnuCuestionarioInsertar(Sesion& s);

// Datos > Tarjetas: asks for the questionnaire and card fields ("C1/C2 T1/T2")
// and hands them to the card import.
void MnuDatosImportarFormatoTextoTarjetas(Sesion& s);
// The four fields of an answer of that question; "" or the message that refuses it.
std::string LeeCamposTarjetas(const std::string& respuesta, std::vector<double>& campos);

// Puts the cases into `orden` (stored record numbers, one per new position) and
// tells a failure in a message ending with `sinCambio`. True when it was done.
bool AplicaOrdenCasos(Sesion& s, const std::vector<int32_t>& orden, const std::string& descripcion,
                      const std::string& sinCambio);

} // namespace orva
