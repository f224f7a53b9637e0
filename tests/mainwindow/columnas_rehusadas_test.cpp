// A column list item that names no column, typed in the box of each process and
// run with F1 (Sintaxis > Ejecutar) over the fixture project TABLA (9 columns,
// SEXO at 1, EDAD at 2): every refusal names the item as the user wrote it (the
// word, the mark, the range written with blanks, the range or series), in one
// box, with its true cause; a series whose step no 4-byte real holds gives its
// first value, which is a column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comun/prueba.h"
#include "mainwindow/procesos.h"
#include "platform/texto.h"
#include "sesion/procesos.h"

namespace orva::prueba {
namespace {

class ColumnasRehusadas : public ConSesion {
protected:
    void SetUp() override { ASSERT_TRUE(AbreCopiaFixture(s, carpeta.Ruta(), "tablas", "TABLA")) << s.MensajeError; }

    // The boxes shown by F1 on `texto` (lines joined by "\n") in the box of `modo`.
    std::vector<std::string> F1(int16_t modo, const std::string& texto) {
        s.Ventana.ProcesoActual = modo;
        s.Ventana.Cajas[static_cast<size_t>(ProcesoTexto(s))] = {Reemplaza(texto, "\n", "\r\n"), 0, 0};
        ui.mensajes.clear();
        MnuSintaxisEjecutar(s);
        std::vector<std::string> r;
        for (const MensajeMostrado& m : ui.mensajes) r.push_back(m.texto);
        return r;
    }
};

TEST_F(ColumnasRehusadas, CadaProcesoNombraLaColumnaComoSeEscribio) {
    const std::string fuera = ": Columna fuera de rango";
    const struct {
        int16_t modo;
        std::string texto;
        std::vector<std::string> cajas;
    } casos[] = {
        // The axes of every type: a misspelt name, a word, the marks, a range
        // written with blanks, a range and a series past the project.
        {ProcesoTablas, "YN SEXOO", {"SEXOO" + fuera}},
        {ProcesoTablas, "XN 5T", {"5T" + fuera}},
        {ProcesoTablas, "YN 1 -", {"-" + fuera}},
        {ProcesoTablas, "YS *", {"*" + fuera}},
        {ProcesoTablas, "YN ?", {"?" + fuera}},
        {ProcesoTablas, "YN .", {"." + fuera}},
        {ProcesoTablas, "YS 3 - 5", {"3 - 5" + fuera}},
        {ProcesoTablas, "YN 5/12", {"5/12" + fuera}},
        {ProcesoTablas, "YN 9E1", {"9E1" + fuera}},
        {ProcesoTablas, "YD 1 EDADD", {"EDADD" + fuera}},
        {ProcesoTablas, "YM Total(SEXOO),E 1 1", {"SEXOO" + fuera}},
        {ProcesoTablas, "YP 3/99/3(1)", {"3/99/3" + fuera}},
        {ProcesoTablas, "YS 3 5,NIV 1 10 2 20,VOL 4 ?", {"?" + fuera}},
        // The label of "@F" over a column past the project, or below 1.
        {ProcesoTablas, "X @F (81=1)", {"81" + fuera}},
        {ProcesoTablas, "X @F (-3=1)", {"-3" + fuera}},
        // A step no 4-byte real holds: the series is its first value.
        {ProcesoTablas, "YN 1/10/1e300", {}},
        {ProcesoTablas, "YD 5/1/-1e300", {}},
        {ProcesoTablas, "YN 1,N 1/10/1e300", {}},
        {ProcesoTablas, "YN 1,W SEXOO", {"SEXOO  COLUMNA NO VALIDA"}},
        {ProcesoTablas, "YN 1,ROTAR A (3 4) B (5 SEXOO)", {" SEXOO columa fuera de rango en 5 SEXOO"}},
        {ProcesoTablas, "YN 1,ROTAR A (3 4) B (5 1e300)", {" 1e300 columa fuera de rango en 5 1e300"}},
        {ProcesoTablas, "T,XN 1,YN 2,PONDERA SEXOO", {"SEXOO : Columna no válida en comando 'PONDERA'"}},
        // Cleaning: the first column of a rule by its cause, and every other.
        {ProcesoLimpieza, "Y SEXOO,M 1 2", {"Y SEXOO,M 1 2 \nCOLUMNA NO PERMITIDA"}},
        {ProcesoLimpieza, "Y -1E400,M 1 2", {"Y -1E400,M 1 2 \nCOLUMNA NO PERMITIDA"}},
        {ProcesoLimpieza, "Y 99999999999,M 1 2", {"Y 99999999999,M 1 2 \n99999999999: COLUMNA FUERA DE RANGO"}},
        {ProcesoLimpieza, "Y 1E400,M 1 2", {"Y 1E400,M 1 2 \n1E400: COLUMNA FUERA DE RANGO"}},
        {ProcesoLimpieza, "Y 9E1,M 1 2", {"Y 9E1,M 1 2 \n9E1: COLUMNA FUERA DE RANGO"}},
        {ProcesoLimpieza, "Y 1 SEXOO,M 1 2", {"Y 1 SEXOO,M 1 2 \nSEXOO: COLUMNA FUERA DE RANGO"}},
        {ProcesoLimpieza, "Y 1,T 2 *", {"Y 1,T 2 * \n*: COLUMNA FUERA DE RANGO"}},
        {ProcesoLimpieza, "Y 1/10/1e300,M 1 2", {}},
        // Weighting: the W factor of a series, and of a mark.
        {ProcesoPonderacion, "Y (SEXO=1)(SEXO=2),E 50 50,W 1/10/1e300", {}},
        {ProcesoPonderacion, "Y (SEXO=1)(SEXO=2),E 50 50,W .",
         {"Y (SEXO=1)(SEXO=2),E 50 50,W .\nEl factor W no es una columna permitida"}},
        // Exports.
        {ProcesoExportacion, "SALIDA SPS\nYS SEXOO", {"YS SEXOO\nSEXOO Columna fuera de rango"}},
        {ProcesoExportacion, "SALIDA SPS\nYS 1 -", {"YS 1 -\n- Columna fuera de rango"}},
        {ProcesoExportacion, "SALIDA SPS\nYS 3 - 5", {"YS 3 - 5\n3 - 5 Columna fuera de rango"}},
        {ProcesoExportacion, "SALIDA SPS\nYS 5/12", {"YS 5/12\n5/12 Columna fuera de rango"}},
        // Edition: a source is refused before any case is read or written.
        {ProcesoEdicion, "1,COL SEXOO", {"SEXOO COLUMNA FUERA DE RANGO EN: \n1,COL SEXOO "}},
        {ProcesoEdicion, "1,COL 20", {"20 COLUMNA FUERA DE RANGO EN: \n1,COL 20 "}},
        {ProcesoEdicion, "1,SUM 2 -", {"- COLUMNA FUERA DE RANGO EN: \n1,SUM 2 - "}},
        // The sequencer.
        {ProcesoSecuenciador, "1/10/1e300 5/1/-1e300", {}},
    };
    for (const auto& c : casos) EXPECT_EQ(F1(c.modo, c.texto), c.cajas) << c.texto;
}

} // namespace
} // namespace orva::prueba
