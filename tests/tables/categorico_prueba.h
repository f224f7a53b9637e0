// A small survey for the categorical-axis tests: the structure text of the
// fixture compiled by the structure compiler, and eight cases written here
// field by field, so that every mask the tests expect can be read off the table.
#pragma once

#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "comun/prueba.h"
#include "project/compilador_estructura.h"
#include "tables/eje.h"

namespace orva::prueba {

class ConCategorias : public ConSesion {
protected:
    static constexpr int Columnas = 50;

    // Per case: column -> field text (blank elsewhere).
    // Columns: 1 sex, 2 and 3 opinions (9 = "NS/NC="), 5..7 brands, 8 approval,
    // 10 and 15 free texts of 5, 20 age (2), 30..34 prices, 40..44 units.
    const std::vector<std::map<int, std::string>> Casos = {
        {{1, "1"}, {2, "1"}, {3, "2"}, {5, "13"}, {8, "1"}, {10, "PEPSI"}, {15, "COCA "}, {20, "18"}, {30, "312"}, {40, "12345"}},
        {{1, "2"}, {2, "2"}, {5, "2"}, {8, "2"}, {10, "COCA "}, {20, "25"}, {30, "332"}, {40, "23456"}},
        {{1, "1"}, {3, "9"}, {5, "33"}, {8, "1"}, {10, "AGUA "}, {15, "pepsi"}, {20, "30"}, {30, "2"}, {40, "11111"}},
        {{1, "2"}, {2, "5"}, {3, "5"}, {15, "FANTA"}, {20, "45"}, {30, "1"}, {40, "22222"}},
        {{1, "1"}, {2, "3"}, {3, "1"}, {5, "612"}, {8, "2"}, {10, "PEPSI"}, {15, " PEPS"}, {20, "64"}, {30, "22"}, {40, "33333"}},
        {{1, "2"}, {2, "9"}, {3, "3"}, {5, "4"}, {8, "1"}, {10, "pepsi"}, {15, "COCA "}, {20, "65"}, {30, "123"}, {40, "44444"}},
        {{1, "1"}, {2, "4"}, {3, "4"}, {5, "52"}, {8, "2"}, {10, " PEPS"}, {15, "PEPSI"}, {20, "10"}, {40, "55555"}},
        {{1, "2"}, {2, "2"}, {3, "1"}, {5, "1 1"}, {8, "1"}, {10, "COCA "}, {15, "COCA "}, {20, "99"}, {30, "331"}, {40, "6 666"}},
    };

    void SetUp() override {
        std::string datos;
        for (const auto& campos : Casos) {
            std::string r(4 + Columnas, ' ');
            for (const auto& [c, texto] : campos) r.replace(static_cast<size_t>(c) + 3, texto.size(), texto);
            datos += r;
        }
        std::string h(188, '\0');
        const float casos = static_cast<float>(Casos.size()), columnas = Columnas;
        std::memcpy(&h[129], &casos, 4);
        std::memcpy(&h[133], &columnas, 4);
        EscribeArchivo(carpeta.Ruta() / "PRUEBT.QDX", h);
        EscribeArchivo(carpeta.Ruta() / "PRUEBD.QDX", datos);
        EscribeArchivo(carpeta.Ruta() / "PRUEBR.QDX", LeeTodo(Fixtures() / "categorico" / "estructura.qdx"));
        ASSERT_EQ(s.Proyecto.Cabecera.Abre(carpeta.Ruta() / "PRUEBT.QDX", true), "");
        ASSERT_EQ(s.Proyecto.Datos.Abre(carpeta.Ruta() / "PRUEBD.QDX", true), "");
        s.Proyecto.NumCasos = casos;
        s.Proyecto.NumColumnas = columnas;
        s.Proyecto.CarpetaProyecto = carpeta.Ruta();
        s.Proyecto.CodigoProyecto = "PRUEB";
        CargaEstructura(s);
        ASSERT_EQ(s.MensajeError, "");
    }

    // Compiles an axis command into EjeX.
    DatosEje& Eje(const std::string& comando) {
        GeneraEje(s, comando, s.Constructor.EjeX);
        return s.Constructor.EjeX;
    }

    // True when the automatic coding is off, as every axis must leave it.
    bool CodificacionApagada() const {
        for (int16_t m : s.Tablas.ColumnasAutomaticas)
            if (m != 0) return false;
        return s.Tablas.AnchoAutomatico == 0 && s.Tablas.TextosAutomaticos.empty();
    }
};

// The element list from element 1 on: label, kind and mask of each.
struct Elemento {
    std::string Etiqueta, Tipo, Mascara;
    bool operator==(const Elemento&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const Elemento& e) {
    return o << "{\"" << e.Etiqueta << "\", \"" << e.Tipo << "\", \"" << e.Mascara << "\"}";
}
inline std::vector<Elemento> Elementos(const DatosEje& e) {
    std::vector<Elemento> r;
    for (size_t k = 1; k < e.Neje.size(); ++k) r.push_back({e.Neje[k], e.Feje[k], e.Meje[k]});
    return r;
}

} // namespace orva::prueba
