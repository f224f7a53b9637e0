// A small project for the edition tests: records written by hand as the text of
// their columns (weights blank), a structure of named fields, and the session
// pointed at them in the Edición mode.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "comun/prueba.h"

namespace orva::prueba {

struct Campo {
    std::string nombre;
    int columna;
    int ancho;
    std::string titulo;
};

class ConProyectoEdicion : public ConSesion {
protected:
    // Writes the data file (one text of NumColumnas characters per case), the header,
    // and sets up the structure and the state the edition run reads.
    void Crea(int columnas, const std::vector<std::string>& casos, const std::vector<Campo>& campos);
    // Runs an edition text from the Edición box (mode Edición, nothing selected).
    void Corre(const std::string& edicion, const std::string& inicio = "");
    // The columns of case c as now stored in the data file.
    std::string Caso(int c);
    // The value of temporary t for case c.
    float Temporal(int t, int c);
    // The bytes of the header file.
    std::string Cabecera();

    fs::path datos_, cabecera_;
    int columnas_ = 0;
};

} // namespace orva::prueba
