// Weights that are not numbers: a NaN or an infinity in a record's weight bytes
// weighs nothing, and the status bar tells how many cases that was.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "builder/lineas_tabla.h"
#include "comun/prueba.h"
#include "project/carpetas.h"
#include "project/proyecto.h"
#include "tables/conteo.h"
#include "tables/muestra_tabla.h"
#include "tables/reinicio.h"
#include "tables/tabla_texto.h"

namespace orva::prueba {
namespace {

// The project TABLA (12 cases weighing 18 in their weight bytes, 9 columns),
// with the weight bytes of some cases replaced.
class PesosNoValidos : public ConSesion {
protected:
    fs::path proyecto;

    void SetUp() override {
        ASSERT_TRUE(IniciaCarpetasSesion(s)) << s.MensajeError;
        proyecto = carpeta.Ruta() / "proyectos" / "TABLA";
        fs::create_directories(proyecto);
        fs::copy(Fixtures() / "tablas", proyecto, fs::copy_options::recursive);
    }
    void PonPeso(int caso, float peso) {
        std::string datos = LeeTodo(proyecto / "TABLAD.QDX");
        const auto b = std::bit_cast<uint32_t>(peso);
        for (int i = 0; i < 4; ++i) datos[static_cast<size_t>((caso - 1) * 13 + i)] = static_cast<char>(b >> (8 * i));
        EscribeArchivo(proyecto / "TABLAD.QDX", datos);
    }
    void Abre() {
        s.Hooks.ReiniciaCasos = ReiniciaCasos;
        s.Proyecto.CarpetaProyecto = proyecto;
        s.Proyecto.CodigoProyecto = "TABLA";
        AbreProyecto(s, 0);
        ASSERT_EQ(s.MensajeError, "");
        s.Tablas.OpcionesGenerales = ",AVH 1";
    }
    void Tabla(const std::string& linea) {
        CargaTabla(s, linea);
        ProcesaTabla(s);
        MuestraTabla(s);
    }
    double C(int k, int x, int y) { return s.Tablas.Cuadro.Casilleros(k, x, y); }
};

TEST_F(PesosNoValidos, CuentanComoCeroYSeAvisan) {
    // Case 3 weighs 1 and case 4 weighs 3 (both men): 18 - 4 = 14 remain.
    PonPeso(3, std::numeric_limits<float>::quiet_NaN());
    PonPeso(4, std::numeric_limits<float>::infinity());
    Abre();
    Tabla("T,XN 1,YN 2,PONDERA @W");
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(C(1, 1, 1), 12);
    EXPECT_EQ(C(2, 1, 1), 14);
    EXPECT_EQ(C(2, 4, 1), 8 - 4);   // Hombre (after the title and the group of all categories)
    EXPECT_EQ(s.Tablas.Universo.Pesos[3], 0.0f);
    EXPECT_EQ(s.Tablas.Universo.PesosNoValidos, 2);
    EXPECT_EQ(ui.paneles[4], "2 casos con peso no válido cuentan como 0");
    for (const std::string& t : s.Tablas.Cuadro.CeldasCuadro.Textos) EXPECT_EQ(t.find("NaN"), std::string::npos) << t;

    // The next table without such weights says nothing.
    Tabla("T,XN 1,YN 2");
    EXPECT_EQ(s.Tablas.Universo.PesosNoValidos, 0);
    EXPECT_EQ(ui.paneles[4], "");

    PonPeso(4, 3.0f);
    Abre();
    Tabla("T,XN 1,YN 2,PONDERA @W");
    EXPECT_EQ(C(2, 1, 1), 17);
    EXPECT_EQ(ui.paneles[4], "1 caso con peso no válido cuenta como 0");
}

} // namespace
} // namespace orva::prueba
