// The project some fuzzers run over: header and data files written in the run's
// folder and opened, the empty structure of its width, the session pointed at it.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "comun/proyecto_memoria.h"
#include "driver.h"

namespace orva::fuzz {

// `casos` are the columns of each case (cut or padded to the width; weights blank).
inline void AbreProyecto(Sesion& s, int columnas, const std::vector<std::string>& casos) {
    std::string cabecera(188, '\0'), datos;
    const float cuentas[3] = {static_cast<float>(casos.size()), static_cast<float>(columnas), 0};
    std::memcpy(&cabecera[129], cuentas, sizeof cuentas);
    const int32_t identificador = 1;
    std::memcpy(&cabecera[141], &identificador, 4);
    cabecera.replace(145, 15, "versión 6.12.48");
    for (std::string caso : casos) {
        caso.resize(static_cast<size_t>(columnas), ' ');
        datos += "    " + caso;
    }
    EstadoProyecto& p = s.Proyecto;
    p.CarpetaProyecto = CarpetaFuzz();
    p.CodigoProyecto = "PRUEB";
    const auto t = p.CarpetaProyecto / "PRUEBT.QDX", d = p.CarpetaProyecto / "PRUEBD.QDX";
    EscribeArchivo(t, cabecera);
    EscribeArchivo(d, datos);
    if (!p.Cabecera.Abre(t, true).empty() || !p.Datos.Abre(d, true).empty()) Falla("no se abre el proyecto");
    p.NumCasos = static_cast<float>(casos.size());
    p.LongitudExtra = 0;
    p.ColumnaIdentificador = 1;
    p.VersionProyecto = "6.12.48";
    prueba::Estructura(s, columnas);
}

} // namespace orva::fuzz
