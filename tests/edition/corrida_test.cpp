// The edition run: the refusal of a partial run, the cache of the prepared
// program, comments, and the cutting of edition blocks.
#include <gtest/gtest.h>

#include "proyecto_edicion.h"
#include "edition/edicion.h"
#include "syntax/preprocesador.h"

namespace orva::prueba {
namespace {

class Corrida : public ConProyectoEdicion {
protected:
    void SetUp() override { Crea(6, {"  3", "  4"}, {{"A", 1, 1, ""}}); }
    // Changes column 3 of case c on the file behind the edition's back.
    void CambiaFuente(int c, char valor) {
        s.Proyecto.Datos.Escribe(static_cast<uint64_t>(c - 1) * 10 + 4 + 2, &valor, 1);
    }
};

TEST_F(Corrida, PartialRunOfTheEdicionBoxIsRefused) {
    s.Ventana.Cajas[4].Text = "1,AGR 3";
    s.Ventana.Cajas[4].SelLength = 7;   // even the whole text
    EjecutaEdicion(s, "");
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.mensajes[0].texto, "La sintaxis de edición no se puede ejecutar en forma parcial");
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(Caso(1), "  3   ");

    // From another mode the same box runs in full.
    s.Ventana.ProcesoActual = 6;
    EjecutaEdicion(s, "");
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(Caso(1), "3 3   ");
}

TEST_F(Corrida, ASecondRunReadsNoCaseAndTheInicioSyntaxIsPartOfTheKey) {
    Corre("1/2,AGR 3");
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(Caso(1), "3 3   ");
    EXPECT_EQ(Caso(2), "4 4   ");

    // Unchanged text and data: nothing is read, so a source changed on the file is not seen.
    CambiaFuente(1, '5');
    Corre("1/2,AGR 3");
    EXPECT_EQ(Caso(1), "3 5   ");

    // A changed Inicio syntax prepares again and computes every case again.
    Corre("1/2,AGR 3", "DEC Z");
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(Caso(1), "355   ");   // 3 stays, 5 is added
    EXPECT_EQ(s.Sintaxis.Temp.NumTemporarias, 1);

    // Stale data force a preparation too.
    CambiaFuente(2, '6');
    s.Proyecto.EdicionDesactualizada = -1;
    Corre("1/2,AGR 3", "DEC Z");
    EXPECT_EQ(Caso(2), "466   ");
    EXPECT_EQ(Caso(1), "355   ");
}

TEST_F(Corrida, CommentsAndAnEmptyBox) {
    Corre("! una nota\r\n1,AGR 3 ! otra");
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(Caso(1), "3 3   ");

    // An empty box runs no instruction, even when the Inicio holds one, and marks every case.
    Corre("", "DEC W\r\n2,AGR 3");
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(s.Sintaxis.Edicion.NumInstrucciones, 0);
    EXPECT_EQ(s.Sintaxis.Temp.NumTemporarias, 1);
    EXPECT_EQ(Caso(1), "3 3   ");
    EXPECT_TRUE(s.Sintaxis.Temp.CasoCalculado[2]);
}

TEST_F(Corrida, PreprocessorErrorsAreShown) {
    Corre("FB");
    EXPECT_EQ(s.MensajeError, "FIN DE BLOQUE SIN COMIENZO");
    ASSERT_FALSE(ui.mensajes.empty());
    EXPECT_EQ(ui.mensajes.back().texto, "FIN DE BLOQUE SIN COMIENZO");
}

TEST_F(Corrida, AnEdoBlockLeftOpenRunsToTheEnd) {
    // As a process front does: the Inicio and its own box through the
    // preprocessor, the blocks cut out, the edition run on them.
    struct Textos {
        const char *inicio, *caja;
    } casos[] = {{"", "T 1\r\nEDO\r\n1,AGR 3"}, {"EDO\r\n1,AGR 3", "2,AGR 3\r\nFINEDO\r\nT 1"}};
    for (const Textos& c : casos) {
        SetUp();
        const std::string inicio = c.inicio, caja = c.caja;
        std::vector<std::string> lista;
        int16_t primera = 0, ultima = 0;
        GeneraComandos(s, inicio + "\r\n" + caja, static_cast<long>(inicio.size()) + 2,
                       static_cast<long>(caja.size()), lista, primera, ultima);
        ASSERT_EQ(s.MensajeError, "");
        std::string edicion;
        ExtraeBloquesEdo(lista, edicion);
        EjecutaEdicion(s, edicion);
        EXPECT_EQ(s.MensajeError, "") << c.caja;
        EXPECT_EQ(Caso(1).substr(0, 1), "3") << c.caja;
        EXPECT_EQ(lista[static_cast<size_t>(primera)], "\x01");
        EXPECT_EQ(lista[static_cast<size_t>(ultima)], "\x02");
    }
}

TEST(ExtraeBloquesEdo, CutsEveryBlockOutOfTheList) {
    struct Caso {
        std::vector<std::string> entrada, salidaLista;
        std::string texto;
    };
    const Caso casos[] = {
        {{"", "", "T 1", " edo ", "5,AGR 1", "FINED", "T 2"},
         {"", "", "T 1", "   ", " ", " ", "T 2"},
         "!\r\n5,AGR 1\r\n"},
        {{"", "EDO", "a", "FINEDO", "b", "Edo", "c"},
         {"", " ", " ", " ", "b", " ", " "},
         "!\r\na\r\nc\r\n"},
        {{"", "\x01" "EDO", "a", "EDO", "b", "FINEDO" "\x02"},
         {"", "\x01 ", " ", " ", " ", " \x02"},
         "!\r\na\r\nb\r\n"},
        {{"", "FINEDO", "x"}, {"", "FINEDO", "x"}, ""},
        // A block left open runs to the end without the selection's end mark; one
        // opened in the Inicio and closed in the box without its start mark. The
        // marks stay where the caller looks for them.
        {{"", "", "\x01", "T 1", "EDO", "5,AGR 1", "", "\x02", ""},
         {"", "", "\x01", "T 1", " ", " ", " ", "\x02", " "},
         "!\r\n5,AGR 1\r\n\r\n\r\n"},
        {{"", "", "EDO", "5,AGR 1", "\x01", "6,AGR 2", "FINEDO", "T 1", "\x02"},
         {"", "", " ", " ", "\x01", " ", " ", "T 1", "\x02"},
         "!\r\n5,AGR 1\r\n6,AGR 2\r\n"},
    };
    for (const auto& c : casos) {
        std::vector<std::string> lista = c.entrada;
        std::string salida = "previo";
        EXPECT_EQ(ExtraeBloquesEdo(lista, salida), c.texto);
        EXPECT_EQ(salida, c.texto);
        EXPECT_EQ(lista, c.salidaLista);
    }
}

} // namespace
} // namespace orva::prueba
