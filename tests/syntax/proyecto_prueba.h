// The project of the syntax tests: the state built by comun/proyecto_memoria.h and
// a data file of records opened as the project's data.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "comun/prueba.h"
#include "comun/proyecto_memoria.h"
#include "sesion/sesion.h"

namespace orva::prueba {

// Writes the records as the data file in `carpeta` and opens it as the project's data.
inline void AbreDatos(Sesion& s, const std::filesystem::path& carpeta, const std::vector<std::string>& registros) {
    std::string datos;
    for (const auto& r : registros) datos += r;
    auto ruta = carpeta / "PRUEBD.QDX";
    EscribeArchivo(ruta, datos);
    ASSERT_EQ(s.Proyecto.Datos.Abre(ruta, true), "");
    s.Proyecto.NumCasos = static_cast<float>(registros.size());
}

} // namespace orva::prueba
