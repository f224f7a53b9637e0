// A project whose structure text is written by the test and compiled.
#pragma once

#include <initializer_list>
#include <string>

#include "project/compilador_estructura.h"
#include "proyecto_prueba.h"

namespace orva::prueba {

// A list text as the structure arrays keep it: each element after the character of code 1.
inline std::string Lista(std::initializer_list<const char*> elementos) {
    std::string r;
    for (const char* e : elementos) r += std::string("\x01") + e;
    return r;
}

class ConEstructura : public ConProyecto {
protected:
    // Compiles `texto` as the structure text of a project of `columnas` columns.
    void Carga(const std::string& texto, int columnas = 40) {
        if (!s.Proyecto.Cabecera.Abierto()) Abre(columnas, 0, "");
        s.Proyecto.NumColumnas = static_cast<float>(columnas);
        s.Proyecto.CarpetaProyecto = carpeta.Ruta();
        s.Proyecto.CodigoProyecto = "PRUEB";
        EscribeArchivo(carpeta.Ruta() / "PRUEBR.QDX", texto);
        CargaEstructura(s);
    }
    void CargaFixture(const std::string& nombre) { Carga(LeeTodo(Fixtures() / "estructura" / nombre)); }

    const EstructuraColumnas& e() const { return s.Proyecto.Estructura; }

    // True when the arrays hold the empty structure of `columnas` columns.
    ::testing::AssertionResult EsVacia(int columnas = 40) const {
        const EstructuraColumnas& x = s.Proyecto.Estructura;
        if (x.ColumnasConNombre != std::vector<int16_t>{0}) return ::testing::AssertionFailure() << "named columns";
        if (x.ColumnaMadre.size() != static_cast<size_t>(columnas) + 1) return ::testing::AssertionFailure() << "size";
        for (int c = 1; c <= columnas; ++c) {
            if (x.ColumnaMadre[c] != c || x.LongitudColumna[c] != 1 || x.GrupoMultiple[c] != 0 ||
                x.InicioPregunta[c] != 0)
                return ::testing::AssertionFailure() << "column " << c;
            for (const auto* t : {&x.TituloColumna, &x.RangoColumna, &x.CodigosColumna, &x.EtiquetasCodigos,
                                  &x.ListaMenciones, &x.PpdColumna, &x.NombreColumna})
                if (!(*t)[c].empty()) return ::testing::AssertionFailure() << "text at column " << c;
        }
        if (!s.Proyecto.TituloEstudio.empty()) return ::testing::AssertionFailure() << "study title";
        return ::testing::AssertionSuccess();
    }
};

} // namespace orva::prueba
