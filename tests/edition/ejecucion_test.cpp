// The execution loop: nested filter blocks, instruction conditions, the marks
// of computed cases, the write-back and the stops that leave the file as it was.
#include <gtest/gtest.h>

#include "platform/texto.h"
#include "records/valores.h"
#include "proyecto_edicion.h"
#include "edition/edicion.h"

namespace orva::prueba {
namespace {

class Ejecucion : public ConProyectoEdicion {};

const float kVacio = static_cast<float>(ValorVacio);

TEST_F(Ejecucion, NestedFilterBlocks) {
    // Columns: A at 1, B at 2.
    Crea(10, {"21", "12", "11"}, {{"A", 1, 1, ""}, {"B", 2, 1, ""}});
    Corre("DEC T1\r\nDEC T2\r\nDEC T3\r\nDEC T4\r\nDEC T5\r\n"
          "F A=1\r\nT1,AGR,V 1\r\nF B=1\r\nT2,AGR,V 1\r\nA=1 > T5,AGR,V 1\r\nF\r\nT3,AGR,V 1\r\nF\r\n"
          "T4,AGR,V 1");
    ASSERT_EQ(s.MensajeError, "");
    // Case 1 (A false): only T4. Case 2 (A true, B false): T1, T3, T4. Case 3: all.
    const float esperado[4][6] = {{}, {0, kVacio, kVacio, kVacio, 1, kVacio},
                                  {0, 1, kVacio, 1, 1, kVacio}, {0, 1, 1, 1, 1, 1}};
    for (int c = 1; c <= 3; ++c)
        for (int t = 1; t <= 5; ++t) EXPECT_EQ(Temporal(t, c), esperado[c][t]) << c << " " << t;
    EXPECT_EQ(ui.paneles[3], "Preparado");
    EXPECT_EQ(ui.paneles[4], "0");
}

TEST_F(Ejecucion, OneBareFTooManyStopsAtTheFirstCase) {
    Crea(10, {"1", "1"}, {});
    Corre("5,AGR,V 7\r\nF");
    EXPECT_EQ(s.MensajeError, "FILTROS MAL ANIDADOS");
    EXPECT_EQ(Caso(1), "1         ");
    EXPECT_FALSE(s.Sintaxis.Temp.CasoCalculado[1]);
}

TEST_F(Ejecucion, AStopLeavesTheFailingCaseAsItWasAndTheRunResumes) {
    // Case 2 holds more codes than column 1 can take.
    Crea(10, {"  5", " 23", "  6"}, {});
    Corre("1,AGR 2/3");
    EXPECT_EQ(s.MensajeError.rfind("Caso 2\n", 0), 0u);
    EXPECT_EQ(Caso(1), "5 5       ");
    EXPECT_EQ(Caso(2), " 23       ");
    EXPECT_EQ(Caso(3), "  6       ");
    EXPECT_TRUE(s.Sintaxis.Temp.CasoCalculado[1]);
    EXPECT_FALSE(s.Sintaxis.Temp.CasoCalculado[2]);

    // The same program again goes on at the first case not computed.
    s.Proyecto.Datos.Escribe(4 + 14 + 1, " ", 1);   // empties column 2 of case 2
    Corre("1,AGR 2/3");
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(Caso(1), "5 5       ");
    EXPECT_EQ(Caso(2), "3 3       ");
    EXPECT_EQ(Caso(3), "6 6       ");
}

TEST_F(Ejecucion, AnErrorLeftByAWriteIsQuotedWithItsInstruction) {
    Crea(10, {"1", "1"}, {});
    s.Ventana.ProcesoActual = 1;
    s.MensajeError.clear();
    EjecutaEdicion(s, "5,AGR,V 7");
    const std::string esperado = "\nSólo se puede grabar en modo edición o de limpieza\nSe intenta grabar en columna 5";
    ASSERT_GE(s.MensajeError.size(), esperado.size());
    EXPECT_EQ(s.MensajeError.substr(s.MensajeError.size() - esperado.size()), esperado);
    EXPECT_EQ(Recorta(s.MensajeError.substr(0, s.MensajeError.size() - esperado.size())), "5,AGR,V 7");
    EXPECT_EQ(Caso(1), "1         ");
}

TEST_F(Ejecucion, ErrorsLeftByThePreparationStopBeforeAnyInstruction) {
    struct Fila { std::string edicion, mensaje; };
    const Fila filas[] = {
        {"1,AGR 2/10/-1", "Error en paso de lista"},   // the list parser's
        {"F ZZZ=1\r\n1,AGR 2", "ZZZ no es una variable"},   // the condition compiler's
    };
    for (const auto& f : filas) {
        SCOPED_TRACE(f.edicion);
        Crea(10, {" 5"}, {});
        Corre(f.edicion);
        EXPECT_EQ(s.MensajeError.rfind("\n" + f.mensaje, 0), 0u) << s.MensajeError;
        EXPECT_EQ(Caso(1), " 5        ");
        EXPECT_FALSE(s.Sintaxis.Temp.CasoCalculado[1]);
        // The same text again is prepared again and fails again: a failed preparation is never cached.
        Corre(f.edicion);
        EXPECT_EQ(s.MensajeError.rfind("\n" + f.mensaje, 0), 0u) << s.MensajeError;
        EXPECT_FALSE(s.Sintaxis.Temp.CasoCalculado[1]);
    }
}

TEST_F(Ejecucion, ProgressTextsAndMarks) {
    std::vector<std::string> casos(100, "1");
    Crea(5, casos, {});
    Corre("2,AGR 1");
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(s.Datos.Label3, "Ejecuta edición 100%");
    EXPECT_EQ(ui.paneles[3], "Preparado");
    for (int c = 1; c <= 100; ++c) EXPECT_EQ(Caso(c), "11   ");
}

TEST_F(Ejecucion, NoCasesEndsPrepared) {
    Crea(5, {}, {});
    Corre("2,AGR 1");
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(ui.paneles[3], "Preparado");
    EXPECT_EQ(ui.paneles[4], "0");
}

} // namespace
} // namespace orva::prueba
