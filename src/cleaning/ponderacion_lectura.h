// The reading of the weighting syntax: the population statements, the filters and
// the group statements, checked and turned into the groupings that the raking
// adjusts. Nothing is written to the project here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cleaning/rastrillo.h"

namespace orva {

struct Sesion;

struct LecturaPonderacion {
    // The statements of the run (EDO blocks already cut out) and the selection marks.
    std::vector<std::string> Comandos;
    int16_t Primera = 0;
    int16_t Ultima = 0;

    // What the syntax sets.
    float Poblacion = 0;
    std::string ComandoPoblacion;           // the POBLACION statement that set it ("" for none)
    std::vector<float> FactorPoblacion;     // per case from 0; empty when every factor is 1
    GruposPonderacion Grupos;
    std::vector<std::string> ComandoGrupo;  // the statement of each grouping, for the messages
};

// The population pass, the count and the reading pass over the statements up to
// the end of the selection. False when the run must stop: the message has been shown.
bool LeeSintaxisPonderacion(Sesion& s, LecturaPonderacion& l);

// Yields to the window system; true when the run must stop: Esc was pressed now
// (DetenerPonderacion becomes -1) or before.
bool PonderacionDetenida(Sesion& s);

// The refusals of a target, and of a population, that make weights a 4-byte real
// cannot hold (0, or no number): the statement that sets it and why.
std::string MensajeMetaPequena(const std::string& comando, int32_t celda);
std::string MensajePoblacionInvalida(const std::string& comando);

// The message of a run that stops before any weight is stored.
inline constexpr const char* kProcesoDetenido = "Proceso detenido, no se graban pesos";

} // namespace orva
