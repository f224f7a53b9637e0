// VAL, COL (with POR, MAS and REC), SUM and MED over real statements: values,
// recoding, weights, scaling, the V table, decimals and every refusal.
#include <gtest/gtest.h>

#include "tabla_comandos.h"

namespace orva::prueba {
namespace {

class ComandosValor : public ConTablaComandos {
protected:
    // Columns 1-3 hold the codes 2, empty, 4; N (4-5) holds 12.
    void Proyecto() override { Crea(30, {"2 412"}, {{"N", 4, 2, ""}}); }
};

TEST_F(ComandosValor, ValAndCol) {
    CorreTabla({
        {"31/33,VAL 5", "5 5 5 -", "", ""},
        {"31/32,VAL 1 2", "1 2 -", "", ""},
        {"31/32,VAL 1 2,W 3 4", "3 8", "", ""},
        {"31,COL N", "12", "", ""},
        {"31,COL 2,E - 0", "0", "", ""},
        {"36/37,VAL - 1\r\n31/32,COL 36/37,E 1 2 * 9", "9 2", "", ""},
        {"31/32,COL 3 2,EF 2 1", "9 -", "", ""},
        {"31,COL 1,V 10 20 30", "20", "", ""},
        {"36,VAL 2.5\r\n31,COL 36,V 10 20 30", "20", "", ""},
        {"31,COL 1 = 10 20 30", "20", "", ""},
        {"31,COL 1 = 7 8,V 10 20 30", "20", "", ""},
        {"31,VAL 3,POR 2,MAS 3", "9", "", ""},
        {"31,VAL 3\r\n31,POR 2,MAS 3", "6", "", ""},
        {"31,VAL 3\r\n31,POR 2", "6", "", ""},
        {"31,VAL 3\r\n31,MAS 5", "8", "", ""},
        {"31,VAL 3\r\n31,REC 3 7", "7", "", ""},
        // Data columns: codes in one column, numbers in the field of two.
        {"1/3,VAL 3", "", "333", ""},
        {"N,SUM 1 3", "", "2 406", ""},
    });
}

TEST_F(ComandosValor, ValAndColRefusals) {
    CorreTabla({
        {"31/32,VAL 1 2 3", "", "",
         "DISTINTA CANTIDAD DE COLUMNAS DE ORIGEN [3 ] Y DE DESTINO [2 ] Y MAS DE UNA DE ORIGEN \n31/32,VAL 1 2 3 "},
        {"31,COL 3,V 10 20 30", "-", "", "Valor fuera de rango de la matriz"},
        {"31,VAL -1,V 10 20 30", "-", "", "Valor fuera de rango de la matriz"},
        // Position 0 of the table is no value of it.
        {"31,VAL 0.3,V 10 20 30", "-", "", "Valor fuera de rango de la matriz"},
        {"31/33,VAL 1 2 3,W 2", "- - -", "",
         "HAY MENOS VALORES W (1) QUE COLUMNAS DE ORIGEN (3) EN\n31/33,VAL 1 2 3,W 2 "},
        // A refused write ends the run with its own text alone, before the next destination.
        {"1 31,VAL 7,D 1", "-", "2 4", "NO PUEDEN GRABARSE DECIMALES EN UNA COLUMNA SIMPLE"},
        // More places than the field holds: the text is refused, whatever its length.
        {"N,VAL 0.5,D 600", "", "2 412", "0.5" + std::string(599, '0') + " NO CABE EN LA COLUMNA 4"},
    });
}

TEST_F(ComandosValor, SumAndMed) {
    CorreTabla({
        {"36/38,VAL 2 3 5\r\n31,SUM 36/38", "10", "", ""},
        {"36/38,VAL 2 3 5\r\n31,SUM 36/38,W 1 1 2", "15", "", ""},
        {"36/38,VAL 2 3 5\r\n31,SUM 36/38,EF 2 1", "21", "", ""},
        {"36/38,VAL 2 - 4\r\n31,MED 36/38", "3", "", ""},
        {"36/38,VAL 2 - 4\r\n31,MED 36/38,W 1 1 3", "3.5", "", ""},
        {"31,MED 36/38", "-", "", ""},
        {"36/37,VAL 2 4\r\n31,MED 36/37,W 0 0", "-", "", ""},
        {"36/37,VAL 4 2\r\n31,MED 36/37,W 1 -1", "1", "", ""},
        {"36/38,VAL 2 - 5\r\n31,SUM 36/38,E - 1", "8", "", ""},
        {"36/37,VAL 1 1\r\n31,SUM 36/37,V 10 20 30", "20", "", ""},
    });
}

TEST_F(ComandosValor, SumAndMedRefusals) {
    CorreTabla({
        {"36/38,VAL 2 - 5\r\n31,SUM 36/38", "-", "",
         "En el cuestionario 1 la variable 2 está vacía y no se puede calcular SUM\n31,SUM 36/38 "},
        {"31/32,SUM 36/38", "", "", "31/32,SUM 36/38  : SÓLO SE ADMITE UNA COLUMNA DE DESTINO"},
        {"31/32,MED 36/38", "", "", "31/32,MED 36/38  : SÓLO SE ADMITE UNA COLUMNA DE DESTINO"},
        {"36/37,VAL 1 1.5\r\n31,SUM 36/37,V 1 2", "-", "", "2.5: Valor fuera de rango de la matriz"},
        {"36/38,VAL 1 2 3\r\n31,MED 36/38,W 1 2", "-", "",
         "HAY MENOS VALORES W (2) QUE COLUMNAS DE ORIGEN (3) EN\n31,MED 36/38,W 1 2 "},
    });
}

TEST_F(ComandosValor, DataColumnsAreNotWrittenOutsideEdicionAndLimpieza) {
    Proyecto();
    s.Ventana.ProcesoActual = 1;
    Corre("DEC R\r\n31,VAL 4\r\n1,COL 31");
    EXPECT_EQ(s.MensajeError, "Sólo se puede grabar en modo edición o de limpieza\nSe intenta grabar en columna 1");
    EXPECT_EQ(Caso(1).substr(0, 1), "2");
}

} // namespace
} // namespace orva::prueba
