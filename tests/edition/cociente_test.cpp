// COC, PRO and YPL: operands recoded, results scaled, interpolation between
// points, and the refusals with their statement.
#include <gtest/gtest.h>

#include "tabla_comandos.h"

namespace orva::prueba {
namespace {

// Runs short programs on a project whose single case holds 63, so column 1 gives 6, column 2 gives
// 3 and column 3 is empty. Each table row pairs a program with the values, case text or error
// expected after it. Columns from 31 up lie beyond the 30 that Proyecto asks for; they serve as
// destinations and, once VAL fills them, as extra operands.
class ComandosCociente : public ConTablaComandos {
protected:
    void Proyecto() override { Crea(30, {"63"}, {}); }
};

TEST_F(ComandosCociente, CocAndPro) {
    // E recodes the operands before the arithmetic: E - 2 turns the empty column 3 into 2, so 6 *
    // 2 = 12. EF 2 1 acts on the quotient instead: 2 * 2 + 1 = 5. A zero divisor, or an empty
    // operand left unrecoded, gives an empty result.
    CorreTabla({
        {"31,COC 1 2", "2", "", ""},
        {"31,PRO 1 2", "18", "", ""},
        {"31,COC 1 2,POR 100", "200", "", ""},
        {"31,PRO 1 2,POR 100", "1800", "", ""},
        {"31,COC 1 2,EF 2 1", "5", "", ""},
        {"36,VAL 0\r\n31,COC 1 36", "-", "", ""},
        {"31,COC 1 3", "-", "", ""},
        {"31,PRO 1 3", "-", "", ""},
        {"31,PRO 1 3,E - 2", "12", "", ""},
        {"31,PRO 1 2,E 6 1", "3", "", ""},
        {"3,PRO 1 2,D 0", "", "63F", ""},   // 18 is the code F of a single column
    });
}

TEST_F(ComandosCociente, CocAndProRefusals) {
    CorreTabla({
        {"31,COC 1 2 3", "", "", "TIENE QUE HABER 2 COLUMNAS DE ORIGEN EN\n31,COC 1 2 3 "},
        {"31,PRO 1", "", "", "TIENE QUE HABER 2 COLUMNAS DE ORIGEN EN\n31,PRO 1 "},
        {"31/32,COC 1 2", "", "", "TIENE QUE HABER 1 COLUMNA DE DESTINO EN\n31/32,COC 1 2 "},
        {"31,COC 1 @N", "", "", "-9998 COLUMNA FUERA DE RANGO EN: \n31,COC 1 @N "},
    });
}

TEST_F(ComandosCociente, Ypl) {
    const std::string puntos = "36/38,VAL 10 20 30\r\n39/41,VAL 1 5 6\r\n";
    // 15 lies halfway between 10 and 20, so the result is 1 + 0.5 * (5 - 1) = 3. With abscissas 10
    // 30 20 the first pair already encloses 25, giving 1 + 0.75 * 4 = 4, and the later descent is
    // not refused.
    CorreTabla({
        {puntos + "31,YPL 39/41,XPL 36/38,V 15", "3", "", ""},
        {puntos + "31,YPL 39/41,XPL 36/38,V 20", "5", "", ""},
        {puntos + "31,YPL 39/41,XPL 36/38,V 30", "6", "", ""},
        {puntos + "31,YPL 39/41 = 10,XPL 36/38", "1", "", ""},
        {puntos + "36/38,VAL 10 30 20\r\n31,YPL 39/41,XPL 36/38,V 25", "4", "", ""},
        // Scaling and recoding do not apply.
        {puntos + "31,YPL 39/41,XPL 36/38,V 15,POR 10,E 3 9", "3", "", ""},
    });
}

TEST_F(ComandosCociente, YplRefusals) {
    const std::string puntos = "36/38,VAL 10 20 30\r\n39/41,VAL 1 5 6\r\n";
    const std::string fuera = "VALORES XPL NO CRECIENTES O X FUERA DE INTERVALO\n";
    // A falling pair does not enclose x, so 30 20 10 is refused even though 20 is one of its
    // points.
    CorreTabla({
        {puntos + "31,YPL 39/41,XPL 36/38,V 5", "-", "", "10 20 30 " + fuera + "31,YPL 39/41,XPL 36/38,V 5 "},
        {puntos + "31,YPL 39/41,XPL 36/38,V 35", "-", "", "10 20 30 " + fuera + "31,YPL 39/41,XPL 36/38,V 35 "},
        {puntos + "36/38,VAL 30 20 10\r\n31,YPL 39/41,XPL 36/38,V 20", "-", "",
         "30 20 10 " + fuera + "31,YPL 39/41,XPL 36/38,V 20 "},
        // Equal abscissas around x leave nothing to interpolate on.
        {puntos + "36/38,VAL 10 10 30\r\n31,YPL 39/41,XPL 36/38,V 10", "-", "",
         "10 10 30 VALORES XPL IGUALES: NO SE PUEDE INTERPOLAR\n31,YPL 39/41,XPL 36/38,V 10 "},
        {"31/32,YPL 39/41,XPL 36/38,V 15", "", "", "TIENE QUE HABER SOLO UNA COLUMNA DE DESTINO\n31/32,YPL 39/41,XPL 36/38,V 15 "},
        {"31,YPL 39,XPL 36,V 15", "", "", "TIENE QUE HABER AL MENOS 2 COLUMNAS YTP\n31,YPL 39,XPL 36,V 15 "},
        {"31,YPL 39/41,XPL 36/37,V 15", "", "", "DISTINTA CANTIDAD DE COLUMNAS YTP y XTP\n31,YPL 39/41,XPL 36/37,V 15 "},
        {"31,YPL 39/41,XPL 36/38,V 15 16", "", "", "TIENE QUE HABER 1 VALOR X\n31,YPL 39/41,XPL 36/38,V 15 16 "},
        {"31,YPL 39/41,XPL 36/38", "", "", "TIENE QUE HABER 1 VALOR X\n31,YPL 39/41,XPL 36/38 "},
    });
}

} // namespace
} // namespace orva::prueba
