// A small project built in the session state, shared by the tests and the fuzzers
// (no GoogleTest here): an empty structure of a given width, variables defined on
// it, temporaries, and records of that width.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "records/estructura.h"
#include "sesion/sesion.h"

namespace orva::prueba {

// The empty structure for `columnas` columns (every column its own mother, one wide).
inline void Estructura(Sesion& s, int columnas) {
    s.Proyecto.NumColumnas = static_cast<float>(columnas);
    EstructuraVacia(s);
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

// A record of the current width: blank weight bytes, then the given fields
// (column -> text), blanks elsewhere.
inline std::string Registro(const Sesion& s, const std::map<int, std::string>& campos) {
    std::string r(4 + static_cast<size_t>(s.Proyecto.NumColumnas), ' ');
    for (const auto& [c, texto] : campos) r.replace(static_cast<size_t>(c) + 3, texto.size(), texto);
    return r;
}

// The project of the list tests and fuzzer: 100 columns, NSE (3 wide), P1, P10, the
// multiple P5 (21 to 24), and the temporaries TOT and MARCAS (3).
inline void ProyectoListas(Sesion& s) {
    Estructura(s, 100);
    DefineVariable(s, 5, "NSE", 3);
    DefineVariable(s, 17, "P1", 1);
    DefineVariable(s, 12, "P10", 1);
    DefineVariable(s, 20, "P5", 1, "21/24");
    DeclaraTemporarias(s, {{"TOT", 1}, {"MARCAS", 3}});
}

} // namespace orva::prueba
