/*
 * Runs small weighted tables to check which column PONDERA selects and how its weights reach the
 * cells. SetUp prepares a project, six records and two axes made from masks; the tests then change
 * option texts, call ProcesaTabla and read the column, the weights and the cells. A message left
 * in the session blocks later counting, so the refusal test clears it between attempts.
 */
#include <gtest/gtest.h>

#include "comun/prueba.h"
#include "tables/ejes_prueba.h"
#include "syntax/proyecto_prueba.h"
#include "tables/conteo.h"

using namespace orva;

namespace {

// Six cases of three columns; column 1 (PESO) holds the weight, blank in case 4.
class Ponderacion : public prueba::ConSesion {
protected:
    void SetUp() override {
        prueba::Estructura(s, 3);
        prueba::DefineVariable(s, 1, "PESO", 1);
        std::vector<std::string> registros;
        for (const char* peso : {"2", "1", "3", " ", "1", "2"}) registros.push_back(prueba::Registro(s, {{1, peso}}));
        prueba::AbreDatos(s, carpeta.Ruta(), registros);
        s.Tablas.OpcionesGenerales = OpcionesGeneralesIniciales;
        // A mask has one character per case: X element 3, "001111", takes cases 3 to 6.
        Eje(s.Constructor.EjeX, {"111111", "110000", "001111"});
        Eje(s.Constructor.EjeY, {"111111", "101010"});
    }
    static void Eje(DatosEje& e, const std::vector<std::string>& mascaras) { prueba::EjeDeMascaras(e, mascaras); }
    // In layer 1 the cells count cases; in layer 2 they add up weights.
    double C(int k, int x, int y) { return s.Tablas.Cuadro.Casilleros(k, x, y); }
};

} // namespace

TEST_F(Ponderacion, LaVariableDePONDERADaElPesoDeCadaCaso) {
    s.Constructor.EjeY.Peje = "C 2,PONDERA PESO";
    ProcesaTabla(s);
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(s.Tablas.ColumnaPonderacion, 1);
    // A blank weight field weighs nothing (not -10000001).
    EXPECT_EQ(s.Tablas.Universo.Pesos, (PesosCasos{1, 2, 1, 3, 0, 1, 2}));
    // Six cases weigh 2 + 1 + 3 + 0 + 1 + 2 = 9 in all.
    EXPECT_EQ(C(1, 1, 1), 6);
    EXPECT_EQ(C(2, 1, 1), 9);
    EXPECT_EQ(C(2, 3, 2), 3 + 1);   // cases 3 and 5
    EXPECT_EQ(C(1, 3, 1), 4);
    EXPECT_EQ(C(2, 3, 1), 6);       // case 4 counts with weight 0
}

TEST_F(Ponderacion, PrecedenciaDePONDERA) {
    struct Caso {
        const char* g;
        const char* x;
        const char* y;
        const char* p;
        // Zero means no weighting; a column number and a variable name both lead to column 1.
        int16_t columna;
    } casos[] = {
        {",PONDERA 1", "", "", "", 1},
        {",PONDERA 1", ",PONDERA 0", "", "", 0},
        {"", ",PONDERA 0", ",PONDERA PESO", "", 1},
        {"", "", ",PONDERA PESO", ",PONDERA 0", 0},
        {"", "", "", "", 0},
    };
    for (const Caso& c : casos) {
        s.Tablas.OpcionesGenerales = c.g;
        s.Constructor.EjeX.Peje = c.x;
        s.Constructor.EjeY.Peje = c.y;
        s.Tablas.PropiedadesTabla = c.p;
        ProcesaTabla(s);
        EXPECT_EQ(s.MensajeError, "");
        EXPECT_EQ(s.Tablas.ColumnaPonderacion, c.columna) << c.g << "|" << c.x << "|" << c.y << "|" << c.p;
        EXPECT_EQ(C(2, 1, 1), c.columna ? 9 : 6);
    }
}

TEST_F(Ponderacion, ColumnaNoValida) {
    ProcesaTabla(s);
    ASSERT_EQ(C(1, 1, 1), 6);
    s.Tablas.PropiedadesTabla = ",PONDERA 99";
    // This axis has two elements where the counted table had three, so nX shows whether the
    // refused run replaced the table.
    Eje(s.Constructor.EjeX, {"111111", "100000"});
    ProcesaTabla(s);
    EXPECT_NE(s.MensajeError, "");
    // -1 marks a refused column, apart from 0 for an unweighted table.
    EXPECT_EQ(s.Tablas.ColumnaPonderacion, -1);
    EXPECT_EQ(ui.UltimoMensaje(), "99 : Columna no válida en comando 'PONDERA'");
    EXPECT_EQ(s.Tablas.Cuadro.Casilleros.nX, 3);   // the previous table stays

    // Whatever names no column (a number past the project or past every column,
    // a misspelt name, a mark) is refused in one box, as written.
    for (const std::string n : {"40000", "99999999999", "1e300", "1E400", "PESOO", "-", "*", "- 2"}) {
        ui.mensajes.clear();
        s.MensajeError.clear();
        s.Tablas.PropiedadesTabla = ",PONDERA " + n;
        ProcesaTabla(s);
        EXPECT_EQ(s.Tablas.ColumnaPonderacion, -1) << n;
        // Stop here on any other count, since the next check indexes the first message.
        ASSERT_EQ(ui.mensajes.size(), 1u) << n;
        EXPECT_EQ(ui.mensajes[0].texto, n + " : Columna no válida en comando 'PONDERA'");
        EXPECT_EQ(s.MensajeError, ui.mensajes[0].texto);
    }

    // While an error stands nothing is counted.
    ASSERT_NE(s.MensajeError, "");
    s.Tablas.PropiedadesTabla.clear();
    // The options are valid again, but the last message of the loop still stands, so nX does not
    // drop to 2.
    ProcesaTabla(s);
    EXPECT_EQ(s.Tablas.Cuadro.Casilleros.nX, 3);
}
