// A small project for the syntax tests, built in the session state: an empty
// structure of a given width, variables defined on it, and temporaries.
#pragma once

#include <string>
#include <vector>

#include "sesion/sesion.h"

namespace orva::prueba {

// The empty structure for `columnas` columns (every column its own mother, one wide).
inline void EstructuraVacia(Sesion& s, int columnas) {
    s.Proyecto.NumColumnas = static_cast<float>(columnas);
    auto& e = s.Proyecto.Estructura;
    size_t n = static_cast<size_t>(columnas) + 1;
    e = EstructuraColumnas{};
    e.TituloColumna.assign(n, "");
    e.RangoColumna.assign(n, "");
    e.CodigosColumna.assign(n, "");
    e.EtiquetasCodigos.assign(n, "");
    e.ListaMenciones.assign(n, "");
    e.PpdColumna.assign(n, "");
    e.NombreColumna.assign(n, "");
    e.LongitudColumna.assign(n, 1);
    e.GrupoMultiple.assign(n, 0);
    e.InicioPregunta.assign(n, 0);
    e.ColumnaMadre.resize(n);
    for (size_t c = 0; c < n; ++c) e.ColumnaMadre[c] = static_cast<int16_t>(c);
}

// A variable at column c, `ancho` columns wide; a multiple when `menciones` is given.
inline void DefineVariable(Sesion& s, int c, const std::string& nombre, int ancho,
                           const std::string& menciones = "") {
    auto& e = s.Proyecto.Estructura;
    auto i = static_cast<size_t>(c);
    e.ColumnasConNombre.push_back(static_cast<int16_t>(c));
    e.NombreColumna[i] = nombre;
    e.LongitudColumna[i] = static_cast<int16_t>(ancho);
    e.ListaMenciones[i] = menciones;
    e.InicioPregunta[i] = 1;
}

// Temporaries declared by name and count, in order.
inline void DeclaraTemporarias(Sesion& s, const std::vector<std::pair<std::string, int>>& nombres) {
    Temporarias t;
    for (const auto& [nombre, cuenta] : nombres) {
        t.NombresTemporarias.push_back(nombre);
        t.InicioTemporaria.push_back(static_cast<int16_t>(t.NumTemporarias + 1));
        for (int i = 0; i < cuenta; ++i) {
            ++t.NumTemporarias;
            t.TitulosTemporarias.push_back(i == 0 ? nombre : "titulo (0)");
            t.ValoresTemporarias.emplace_back();
        }
    }
    t.NombresTemporarias.push_back("");
    t.InicioTemporaria.push_back(static_cast<int16_t>(t.NumTemporarias + 1));
    s.Sintaxis.Temp = std::move(t);
}

} // namespace orva::prueba
