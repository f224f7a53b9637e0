// MXM and MAX: the positions and the stored value of the greatest recoded,
// weighted and scaled source, and the refusals.
#include <gtest/gtest.h>

#include "tabla_comandos.h"

namespace orva::prueba {
namespace {

class ComandosMaximo : public ConTablaComandos {
protected:
    // Columns 1-4 hold 4, 7, 2, 7.
    void Proyecto() override { Crea(30, {"4727"}, {{"N", 10, 3, ""}}); }
};

TEST_F(ComandosMaximo, MxmAndMax) {
    CorreTabla({
        {"31/32,MXM 1/4", "2 4", "", ""},
        {"31,MAX 1/4", "7", "", ""},
        {"31/32,MXM 1/3,W 2 1 5", "3 -", "", ""},
        {"31,MAX 1/3,W 2 1 5", "2", "", ""},
        {"31/35,MXM 1 3", "1 - - - -", "", ""},
        {"31/33,MXM 3", "1 - -", "", ""},
        {"31,MAX 3", "2", "", ""},
        {"31/32,MXM 1/4,E 7 1", "1 -", "", ""},
        {"31/32,MXM 1/4,EF -1", "3 -", "", ""},
        {"36/37,VAL 4 -\r\n31/32,MXM 36/37,E - 9", "2 -", "", ""},
        // MAX writes the stored value, not the recoded one.
        {"36/37,VAL 4 -\r\n31,MAX 36/37,E - 9", "-", "", ""},
        {"N,MAX 1/4,D 1", "", "4727     7.0", ""},
    });
}

TEST_F(ComandosMaximo, Refusals) {
    CorreTabla({
        {"31,MXM 1/4", "-", "", "Cuestionario 1\n2 máximos (7)\nNo alcanzan las columnas de destino (1)"},
        {"31,MXM 1/4,W 1 1 1 1,POR 0.5", "-", "", "Cuestionario 1\n2 máximos (3.5)\nNo alcanzan las columnas de destino (1)"},
        {"36/38,VAL 4 - 2\r\n31,MAX 36/38", "-", "", "En el cuestionario 1 la variable 2 está vacía\n31,MAX 36/38 "},
        {"36/38,VAL 4 - 2\r\n31,MXM 36/38", "-", "", "En el cuestionario 1 la variable 2 está vacía\n31,MXM 36/38 "},
        {"31,MAX", "-", "", "TIENE QUE HABER AL MENOS 1 COLUMNA DE ORIGEN EN\n31,MAX "},
        {"31,MXM 1/3,W 1 2", "-", "", "HAY MENOS VALORES W (2) QUE COLUMNAS DE ORIGEN (3) EN\n31,MXM 1/3,W 1 2 "},
    });
}

} // namespace
} // namespace orva::prueba
