// FIJ and BIN: codes laid out one column per code, with and without sources and V values.
#include <gtest/gtest.h>

#include "tabla_comandos.h"

namespace orva::prueba {
namespace {

class ComandosPosicion : public ConTablaComandos {
protected:
    // Columns 1-3 hold the mentions 3, empty, 1.
    void Proyecto() override { Crea(30, {"3 1"}, {}); }
};

TEST_F(ComandosPosicion, FijAndBin) {
    CorreTabla({
        {"31/35,FIJ 1/3", "1 - 3 - -", "", ""},
        {"31/35,BIN 1/3", "1 - 1 - -", "", ""},
        {"36/37,VAL 13 11\r\n31/33,FIJ 36/37,V 11 12 13", "11 - 13", "", ""},
        {"36/37,VAL 13 11\r\n31/33,BIN 36/37,V 11 12 13", "1 - 1", "", ""},
        {"31/33,VAL 2 1 -\r\n31/33,FIJ", "1 2 -", "", ""},
        {"31/35,VAL 9\r\n36,VAL 7\r\n31/35,FIJ 36", "- - - - -", "", ""},
        {"31/35,FIJ 1 1", "- - 3 - -", "", ""},
        // In place over data columns.
        {"1/3,FIJ", "", "1 3", ""},
        {"4/6,BIN 1/3", "", "3 11 1", ""},
    });
}

TEST_F(ComandosPosicion, VValuesMustMatchTheDestinations) {
    CorreTabla({
        {"31/33,VAL 1\r\n31/33,FIJ 1/3,V 1 2", "1 1 1", "", "31/33,FIJ 1/3,V 1 2  : NO COINCIDEN CANTIDADES DE COLUMNAS DE DESTINO Y CANTIDADES DE VALORES"},
    });
}

// The command goes on after a refused write; the last refusal stops the run after it.
TEST_F(ComandosPosicion, ARefusedWriteStopsTheRunAfterTheInstruction) {
    Proyecto();
    s.Ventana.ProcesoActual = 6;
    Corre("DEC R\r\n1/3,FIJ,V 1 2 3\r\n31,VAL 5");
    EXPECT_EQ(s.MensajeError, "");
    s.Ventana.ProcesoActual = 1;
    s.Proyecto.EdicionDesactualizada = -1;
    Corre("DEC R\r\n31,VAL 5\r\n1/3,FIJ,V 1 2 3\r\n31,VAL 6");
    EXPECT_EQ(s.MensajeError, "1/3,FIJ,V 1 2 3 \nSólo se puede grabar en modo edición o de limpieza\n"
                              "Se intenta grabar en columna 3");
    EXPECT_EQ(Temporal(1, 1), 5.f);
}

} // namespace
} // namespace orva::prueba
