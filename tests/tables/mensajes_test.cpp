/*
 * Checks that the table statistics' labels are filled in a session by language number, starting
 * from one fixture session whose labels are still empty.
 */
#include <gtest/gtest.h>

#include "comun/prueba.h"
#include "tables/mensajes.h"

using namespace orva;

using Mensajes_ = prueba::ConSesion;

TEST_F(Mensajes_, SoloUnoEsIngles) {
    EXPECT_EQ(s.Tablas.TextosEstadisticos[5], "");   // empty before the first build
    Mensajes(s, 1);
    // A reference, not a copy: the checks in the loop below read what each later call writes.
    const auto& t = s.Tablas.TextosEstadisticos;
    EXPECT_EQ(t[0], "Mentions average");
    EXPECT_EQ(t[5], "Base of calculation");
    EXPECT_EQ(t[8], "Minimun value");
    EXPECT_EQ(t[12], "Test vs. 0");
    EXPECT_EQ(t[16], "to");
    // The English labels are still in place here, so a number that changed nothing would fail at
    // t[0].
    for (int16_t idioma : {0, 2, -1}) {
        Mensajes(s, idioma);
        EXPECT_EQ(t[0], "Promedio de menciones no resaltadas");
        EXPECT_EQ(t[8], "M\xEDnimo");   // Windows-1252 bytes
        EXPECT_EQ(t[9], "Máximo");
        EXPECT_EQ(t[11], "Base Minima");
        EXPECT_EQ(t[12], "Test vs. 0");
        EXPECT_EQ(t[15], "Mas que");
        EXPECT_EQ(t[16], "a");
    }
}
