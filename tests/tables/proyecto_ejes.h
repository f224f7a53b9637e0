// The axis fixture project (tests/fixtures/ejes): its structure text compiled
// and its five cases opened, plus a stand-in generator that opens the axis the
// way every generator does, so that the front end can be driven end to end.
#pragma once

#include <string>
#include <vector>

#include "comun/prueba.h"
#include "platform/texto.h"
#include "project/compilador_estructura.h"
#include "syntax/condiciones.h"
#include "tables/eje.h"
#include "tables/eje_base.h"
#include "tables/reinicio.h"

namespace orva::prueba {

// Base (R), title (T), then "Uno" and "Dos" for codes 1 and 2 of the listed column.
inline void GeneradorPrueba(Sesion& s, std::string& xl, DatosEje& eje) {
    const std::string columna = Recorta(Medio(xl, 2));
    ElementoBase(s, eje, eje.Peje, columna);
    ElementoTitulo(s, eje, eje.Peje);
    AgregaElemento(s, eje, "Uno", columna + "=1");
    AgregaElemento(s, eje, "Dos", columna + "=2");
    CompilaFiltros(s, "\n" + eje.Feje[1] + "\n+\n" + eje.Feje[3] + "\n" + eje.Feje[4]);
    RecorreUniverso(s, eje, [&](int64_t p) {
        for (int k = 3; k <= 4; ++k)
            if (EvaluaFiltro(s, k)) eje.Meje[static_cast<size_t>(k)][static_cast<size_t>(p - 1)] = '1';
        return true;
    });
}

inline constexpr TipoEje TiposPrueba[] = {{'N', "prueba", GeneradorPrueba}, {'\0', "lista de elementos", nullptr}};

class ConEjes : public ConSesion {
protected:
    void SetUp() override { Abre(5); }

    // Compiles the fixture's structure and opens its first `casos` cases.
    void Abre(int casos) {
        s.Proyecto.NumColumnas = 10;
        s.Proyecto.CarpetaProyecto = Fixtures() / "ejes";
        s.Proyecto.CodigoProyecto = "EJES";
        CargaEstructura(s);
        ASSERT_EQ(s.MensajeError, "");
        ASSERT_EQ(s.Proyecto.Datos.AbreLectura(Fixtures() / "ejes" / "EJESD.QDX"), "");
        s.Proyecto.NumCasos = static_cast<float>(casos);
    }

    // Compiles an axis with the stand-in generator for type N.
    DatosEje Compila(const std::string& comando) {
        DatosEje eje;
        GeneraEje(s, comando, eje, TiposPrueba);
        return eje;
    }

    // The masks of elements 1..n.
    static std::vector<std::string> Mascaras(const DatosEje& eje) {
        return std::vector<std::string>(eje.Meje.begin() + 1, eje.Meje.end());
    }
    static std::vector<std::string> Etiquetas(const DatosEje& eje) {
        return std::vector<std::string>(eje.Neje.begin() + 1, eje.Neje.end());
    }
    // Values 1..L of numeric row 1.
    static std::vector<float> Fila(const DatosEje& eje) {
        std::vector<float> r;
        for (int32_t p = 1; p <= eje.Weje.Ancho; ++p) r.push_back(eje.Weje(1, p));
        return r;
    }
};

// The same project with the tables in mode Tablas, as F1 in the Tablas box finds them.
class ConEjesEnTablas : public ConEjes {
protected:
    void SetUp() override {
        ConEjes::SetUp();
        s.Ventana.ProcesoActual = 1;
        ReiniciaCasos(s);
        ASSERT_EQ(s.MensajeError, "");
    }
};

} // namespace orva::prueba
