// The whole table path over a project written for it (tests/fixtures/tablas),
// opened as the user opens it: table lines go through the real loaders and the
// axis compiler, are counted and turned into the table text. Every expected cell
// is worked out by hand from the twelve cases below, not by the code.
//
//  case  sex age | brand A    | brand B    | brand C    | weight (column 9 and
//                | knows rates| knows rates| knows rates| the record's bytes)
//    1    1   1  |  1     1   |  1     2   |  2     -   |  1
//    2    1   2  |  1     2   |  2     -   |  1     1   |  2
//    3    1   3  |  2     -   |  1     1   |  1     3   |  1
//    4    1   1  |  1     3   |  1     1   |  2     -   |  3
//    5    1   2  |  2     -   |  2     -   |  1     2   |  1
//    6    2   1  |  1     1   |  1     3   |  1     1   |  2
//    7    2   2  |  1     1   |  2     -   |  2     -   |  1
//    8    2   3  |  2     -   |  1     2   |  1     1   |  1
//    9    2   1  |  1     2   |  1     1   |  1     2   |  2
//   10    2   2  |  2     -   |  2     -   |  2     -   |  3
//   11    2   3  |  1     3   |  1     3   |  1     3   |  -  (weighs 0)
//   12    2   1  |  1     1   |  2     -   |  1     1   |  1
//
// Sex 1 Hombre, 2 Mujer; age 1 Joven, 2 Adulto, 3 Mayor; knows 1 Sí, 2 No;
// rates 1 Buena, 2 Regular, 3 Mala; "-" is a blank field.
#include <gtest/gtest.h>

#include <vector>

#include "builder/lineas_tabla.h"
#include "comun/prueba.h"
#include "platform/texto.h"
#include "project/carpetas.h"
#include "project/proyecto.h"
#include "tables/conteo.h"
#include "tables/reinicio.h"
#include "tables/tabla_texto.h"

namespace orva::prueba {
namespace {

using Filas = std::vector<std::vector<std::string>>;

// The three brands as rotations, with their labels and the rotation title.
const std::string Marcas = "ROTAR Marca A (3 4) Marca B (5 6) Marca C (7 8) Marcas";

class Tablas : public ConSesion {
protected:
    void SetUp() override {
        ASSERT_TRUE(AbreCopiaFixture(s, carpeta.Ruta(), "tablas", "TABLA")) << s.MensajeError;
        ASSERT_EQ(s.Proyecto.NumCasos, 12);
        s.Tablas.OpcionesGenerales = ",AVH 12,DECP 1";
        ui.mensajes.clear();
    }

    // A table line through its loader, the count and the text.
    void Tabla(const std::string& linea) {
        CargaTabla(s, linea);
        ProcesaTabla(s);
        ConstruyeTabla(s);
    }
    // Selects `largo` characters from `marca` in the Tablas box and runs F1.
    void Ejecuta(const std::string& tablas, const std::string& marca, long largo) {
        s.Ventana.ProcesoActual = 1;
        CajaSintaxis& caja = s.Ventana.Cajas[1];
        caja.Text = Reemplaza(tablas, "\n", "\r\n");
        caja.SelStart = static_cast<long>(caja.Text.find(marca));
        caja.SelLength = largo;
        ui.mensajes.clear();
        Text1_DblClick(s);
        ConstruyeTabla(s);
    }
    const std::string& T(int32_t r, int32_t c) { return s.Tablas.Cuadro.CeldasCuadro(1, r, c); }
    const std::string& M(int32_t r, int32_t c) { return s.Tablas.Cuadro.CeldasCuadro(0, r, c); }
    double C(int k, int x, int y) { return s.Tablas.Cuadro.Casilleros(k, x, y); }

    // Rows `desde` to the last, columns 0 (row markers) to the last shown column.
    Filas Texto(int32_t desde = 1) {
        const CuadroCalculado& q = s.Tablas.Cuadro;
        Filas r;
        for (int32_t f = desde; f < q.FilasCuadro; ++f) {
            r.emplace_back();
            for (int32_t c = 0; c < q.ColumnasCuadro; ++c) r.back().push_back(T(f, c));
        }
        return r;
    }
};

TEST_F(Tablas, EdadPorSexoSinPonderarYPonderada) {
    Tabla("T,XN 1,YN 2");
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(s.Tablas.ColumnaPonderacion, 0);
    // The title and the group of all categories (blank label) are no columns.
    EXPECT_EQ(s.Tablas.Cuadro.ColumnasCuadro, 5);
    EXPECT_EQ(Texto(), (Filas{
        {"", "", "", "Sexo", "Sexo"},
        {"", "", "TOTAL", "Hombre", "Mujer"},
        {"S", "TOTAL", "12\n100.0", "5\n100.0", "7\n100.0"},
        {"T", "Edad", "Edad", "", ""},
        {"", "Joven", "5\n41.7", "2\n40.0", "3\n42.9"},
        {"", "Adulto", "4\n33.3", "2\n40.0", "2\n28.6"},
        {"", "Mayor", "3\n25.0", "1\n20.0", "2\n28.6"},
    }));
    EXPECT_EQ(M(3, 2), "*T1");
    EXPECT_EQ(M(4, 2), "");   // a title row has no cells
    EXPECT_EQ(M(7, 4), "*T1");
    EXPECT_EQ(M(0, 0), "N 2,");

    // Weighted by column 9: case 11 has no weight and weighs nothing, but still
    // counts in the unweighted base shown in parentheses.
    Tabla("T,XN 1,YN 2,PONDERA 9");
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(s.Tablas.ColumnaPonderacion, 9);
    EXPECT_EQ(Texto(), (Filas{
        {"", "", "", "Sexo", "Sexo"},
        {"", "", "TOTAL", "Hombre", "Mujer"},
        {"S", "TOTAL", "(12)\n18\n100.0", "(5)\n8\n100.0", "(7)\n10\n100.0"},
        {"T", "Edad", "Edad", "", ""},
        {"", "Joven", "9\n50.0", "4\n50.0", "5\n50.0"},
        {"", "Adulto", "7\n38.9", "3\n37.5", "4\n40.0"},
        {"", "Mayor", "2\n11.1", "1\n12.5", "1\n10.0"},
    }));
    EXPECT_EQ(C(1, 5, 6), 2);   // Mayor, Mujer: cases 8 and 11
    EXPECT_EQ(C(2, 5, 6), 1);
}

TEST_F(Tablas, LineasDeLaCeldaSegunAvhYDecp) {
    // The weighted table: per cell its weighted count, column base, row total
    // (Joven 9, Adulto 7, Mayor 2) and the table total 18.
    struct Caso {
        const char* opciones;
        const char* base;    // base row, total column (12 cases weighing 18)
        const char* jh;      // Joven, Hombre: 4 of 8, row 9
        const char* ah;      // Adulto, Hombre: 3 of 8, row 7
        const char* mm;      // Mayor, Mujer: 1 of 10, row 2
    } casos[] = {
        {",AVH 1,DECP 0", "(12)\n18", "4", "3", "1"},
        {",AVH 2,DECP 1", "(12)\n18\n100.0", "50.0", "37.5", "10.0"},
        {",AVH 29,DECP 1", "(12)\n18", "50.0", "37.5", "10.0"},
        {",AVH 12,DECP 2", "(12)\n18\n100.00", "4\n50.00", "3\n37.50", "1\n10.00"},
        {",AVH 3,DECP 1", "(12)\n100.0", "44.4", "42.9", "50.0"},
        {",AVH 4,DECP 1", "(12)\n100.0", "22.2", "16.7", "5.6"},
        {",AVH 5,DECP 1", "(12)\n100.0", "100.0", "96.4", "90.0"},
        // The pattern "0." keeps its point when it has no decimals.
        {",AVH 531,DECP 0", "(12)\n18\n100.\n100.", "4\n44.\n100.", "3\n43.\n96.", "1\n50.\n90."},
        {",AVH 2,DECP 2.5", "(12)\n18\n100.00", "50.00", "37.50", "10.00"},
        {",AVH 2,DECP abc", "(12)\n18\n100.", "50.", "38.", "10."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.opciones);
        s.Tablas.OpcionesGenerales = std::string(c.opciones) + ",PONDERA 9";
        Tabla("T,XN 1,YN 2");
        ASSERT_EQ(s.MensajeError, "");
        EXPECT_EQ(T(3, 2), c.base);
        EXPECT_EQ(T(5, 3), c.jh);
        EXPECT_EQ(T(6, 3), c.ah);
        EXPECT_EQ(T(7, 4), c.mm);
    }
}

TEST_F(Tablas, PrecedenciaDeLasOpciones) {
    // Unweighted Joven, Mujer: 3 of a column of 7 (42.9 %), of a row of 5
    // (60.0 %), of a table of 12 (25.0 %). Rows by count: Joven 5, Adulto 4, Mayor 3.
    // Each case: general options, clauses of the X line and of the Y line, the
    // properties panel, and the cell that shows the winner.
    struct Caso {
        const char* g;
        const char* x;
        const char* y;
        const char* p;
        int32_t fila, columna;
        const char* esperado;
    } casos[] = {
        {",AVH 3", "", "", "", 5, 4, "60.0"},
        {",AVH 3", ",AVH 2", "", "", 5, 4, "42.9"},
        {",AVH 3", ",AVH 2", ",AVH 4", "", 5, 4, "25.0"},
        {",AVH 3", ",AVH 2", ",AVH 4", ",avh 1", 5, 4, "3"},
        {",AVH 3", "", "", ",Avh 2", 5, 4, "42.9"},              // digits are not merged across texts
        {",AVH 2,DECP 2", "", ",DecP", "", 5, 4, "43."},         // a key without value is present: 0
        {",AVH 2", ",DECP 2", "", "", 5, 4, "42.86"},
        {",AVH 2", ",DECP 2", "", ",DECP 1.5", 5, 4, "42.86"},  // halves to even
        // O is not read from the X line.
        {",O 2", "", "", "", 5, 1, "Mayor"},
        {"", ",O 2", "", "", 5, 1, "Joven"},
        {"", "", ",O 2", "", 5, 1, "Mayor"},
        {"", "", ",O 2", ",O 0", 5, 1, "Joven"},
        {",O 2", ",O 0", "", "", 5, 1, "Mayor"},
        // Neither are IM and I0: Adulto holds 33 % of the total, and without a
        // visible net only the base and the title remain.
        {"", ",IM 40", "", "", 6, 1, "Adulto"},
        {"", "", ",IM 40", "", 6, 1, "Promedio de menciones no resaltadas"},
        {"", ",I0 1", "", "", 5, 1, "Joven"},
        {"", "", ",I0 1", "", 5, 1, ""},
        // LIMCAB is read from the X line but not from the Y line: Hombre has 5 cases.
        {"", ",LIMCAB 6", "", "", 2, 3, "Mujer"},
        {"", "", ",LIMCAB 6", "", 2, 3, "Hombre"},
        {",LIMCAB 6", "", "", ",LIMCAB 5", 2, 3, "Hombre"},
        // The weighting switch, in the base cell.
        {",PONDERA 9", "", "", "", 3, 2, "(12)\n18"},
        {",PONDERA 9", ",PONDERA 0", "", "", 3, 2, "12"},
        {"", ",PONDERA 0", ",PONDERA PESO", "", 3, 2, "(12)\n18"},
        {"", "", ",PONDERA 9", ",PONDERA 0", 3, 2, "12"},
        {"", "", "", ",PONDERA @W", 3, 2, "(12)\n18"},          // the record's own weight
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.g) + " | " + c.x + " | " + c.y + " | " + c.p);
        // In front: within one text the first clause counts.
        s.Tablas.OpcionesGenerales = std::string(c.g) + ",AVH 1,DECP 1";
        s.Tablas.PropiedadesTabla = c.p;
        Tabla(std::string("T,XN 1") + c.x + ",YN 2" + c.y);
        ASSERT_EQ(s.MensajeError, "");
        EXPECT_EQ(T(c.fila, c.columna), c.esperado);
    }
}

TEST_F(Tablas, DesdeLaSintaxisDeTablas) {
    // Option statements become the general options, the filter block goes onto
    // each axis line, the X line's own AVH wins over the statement.
    const std::string sintaxis = "AVH 12\nDECP 2\nPONDERA 9\nF Mujeres (1=2)\nY 2\nX 1,AVH 2\nF\n";
    Ejecuta(sintaxis, "Y 2", 3);
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(Texto(3), (Filas{
        {"S", "Mujeres", "(7)\n10\n100.00"},
        {"T", "Edad", "Edad"},
        {"", "Joven", "5\n50.00"},
        {"", "Adulto", "4\n40.00"},
        {"", "Mayor", "1\n10.00"},
    }));
    Ejecuta(sintaxis, "X 1", 3);
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(Texto(), (Filas{
        {"", "", "", "Sexo", "Sexo"},
        {"", "", "TOTAL", "Hombre", "Mujer"},
        {"S", "Mujeres", "(7)\n10\n100.00", "(0)\n0\n0.00", "(7)\n10\n100.00"},
        {"T", "Edad", "Edad", "", ""},
        {"", "Joven", "50.00", "", "50.00"},
        {"", "Adulto", "40.00", "", "40.00"},
        {"", "Mayor", "10.00", "", "10.00"},
    }));
    // The properties panel wins over both.
    s.Tablas.PropiedadesTabla = ",AVH 1,PONDERA 0";
    ProcesaTabla(s);
    ConstruyeTabla(s);
    EXPECT_EQ(T(3, 4), "7");
    EXPECT_EQ(T(5, 4), "3");
}

TEST_F(Tablas, FilaNumericaPonderada) {
    // Ages valued 20, 40 and 70: weighted means Joven 9 x 20, Adulto 7 x 40,
    // Mayor 2 x 70 over 18 (Hombre 4, 3, 1 over 8; Mujer 5, 4, 1 over 10).
    s.Tablas.OpcionesGenerales = ",AVH 1,BMD 12345,DECM 2";
    Tabla("T,XN 1,YN 2,E 1 20 2 40 3 70,PONDERA 9");
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(Texto(5), (Filas{
        {"", "[ 20 ] Joven", "9", "4", "5"},
        {"", "[ 40 ] Adulto", "7", "3", "4"},
        {"", "[ 70 ] Mayor", "2", "1", "1"},
        {"", "Base\nMedia\nDesvio\nMínimo\nMáximo", "18\n33.33\n15.99\n20.00\n70.00",
         "8\n33.75\n16.54\n20.00\n70.00", "10\n33.00\n15.52\n20.00\n70.00"},
    }));
    EXPECT_EQ(M(8, 3), "*T3");
}

TEST_F(Tablas, MarcasRotadas) {
    // Each case counts once per brand. Ratings: Buena A 1 6 7 12, B 3 4 9, C 2 6 8 12;
    // Regular A 2 9, B 1 8, C 5 9; Mala A 4 11, B 6 11, C 3 11.
    Tabla("T,XN 1," + Marcas + ",YN 4," + Marcas);
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(s.Tablas.Universo.LargoUniverso, 36);
    // The categories add up to less than the base: the rows of averages follow.
    EXPECT_EQ(Texto(), (Filas{
        {"", "", "", "Sexo", "Sexo"},
        {"", "", "TOTAL", "Hombre", "Mujer"},
        {"S", "TOTAL", "36\n100.0", "15\n100.0", "21\n100.0"},
        {"T", "Opinión marca A", "Opinión marca A", "", ""},
        {"", "Buena", "11\n30.6", "4\n26.7", "7\n33.3"},
        {"", "Regular", "6\n16.7", "3\n20.0", "3\n14.3"},
        {"", "Mala", "6\n16.7", "2\n13.3", "4\n19.0"},
        {"M", "Promedio de menciones no resaltadas", ".64", ".6", ".67"},
        {"M", "Promedio de porcentajes no resaltados", "21.3", "20.", "22.22"},
    }));

    // Weighted, the weight of a case counts in each of its rotations.
    Tabla("T,XN 1," + Marcas + ",YN 4," + Marcas + ",PONDERA 9");
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(Texto(3), (Filas{
        {"S", "TOTAL", "(36)\n54\n100.0", "(15)\n24\n100.0", "(21)\n30\n100.0"},
        {"T", "Opinión marca A", "Opinión marca A", "", ""},
        {"", "Buena", "17\n31.5", "7\n29.2", "10\n33.3"},
        {"", "Regular", "9\n16.7", "4\n16.7", "5\n16.7"},
        {"", "Mala", "6\n11.1", "4\n16.7", "2\n6.7"},
        {"M", "Promedio de menciones no resaltadas", ".59", ".63", ".57"},
        {"M", "Promedio de porcentajes no resaltados", "19.75", "20.83", "18.89"},
    }));

    // An empty X axis takes the universe of the rotated Y axis.
    Tabla("T,XN,YN 4," + Marcas);
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(s.Constructor.EjeX.Meje[1], std::string(36, '1'));
    EXPECT_EQ(T(3, 2), "36\n100.0");
    EXPECT_EQ(T(5, 2), "11\n30.6");
}

TEST_F(Tablas, MarcaPorOpinionConFiltroPorRotacion) {
    // The rotation variable as banner; the filter is read in each brand's own
    // columns, so only the brands a case knows count: A 8, B 7, C 8 cases.
    const std::string f = ",F Conocen (3=1)";
    s.Tablas.OpcionesGenerales = ",AVH 2,DECP 1";
    Tabla("T,XN @R," + Marcas + f + ",YN 4," + Marcas + f);
    ASSERT_EQ(s.MensajeError, "");
    // Every known brand is rated: no rows of averages.
    EXPECT_EQ(Texto(), (Filas{
        {"", "", "", " Marcas", " Marcas", " Marcas"},
        {"", "", "TOTAL", "Marca A", "Marca B", "Marca C"},
        {"S", "Conocen", "23\n100.0", "8\n100.0", "7\n100.0", "8\n100.0"},
        {"T", "Opinión marca A", "Opinión marca A", "", "", ""},
        {"", "Buena", "47.8", "50.0", "42.9", "50.0"},
        {"", "Regular", "26.1", "25.0", "28.6", "25.0"},
        {"", "Mala", "26.1", "25.0", "28.6", "25.0"},
    }));

    // The same filter without rotation is worked out again, in one rotation:
    // the cases that know brand A (1 2 4 6 7 9 11 12): Joven 5, Adulto 2, Mayor 1.
    Tabla("T,XN 1" + f + ",YN 2" + f);
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(Texto(3), (Filas{
        {"S", "Conocen", "8\n100.0", "3\n100.0", "5\n100.0"},
        {"T", "Edad", "Edad", "", ""},
        {"", "Joven", "62.5", "66.7", "60.0"},
        {"", "Adulto", "25.0", "33.3", "20.0"},
        {"", "Mayor", "12.5", "", "20.0"},
    }));

    // Floating keeps one position per case: a case is in a rating when any brand has it.
    s.Tablas.OpcionesGenerales = ",AVH 1";
    Tabla("T,XN 1,YN 4,FLOTAR (3 4)(5 6)(7 8)");
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(s.Tablas.Universo.LargoUniverso, 12);
    EXPECT_EQ(Texto(3), (Filas{
        {"S", "TOTAL", "12", "5", "7"},
        {"T", "Opinión marca A", "Opinión marca A", "", ""},
        {"", "Buena", "9", "4", "5"},
        {"", "Regular", "5", "3", "2"},
        {"", "Mala", "4", "2", "2"},
        // Without column percentages only the mentions row.
        {"M", "Promedio de menciones no resaltadas", "1.5", "1.8", "1.29"},
    }));
}

TEST_F(Tablas, FiltrosDeEjeYDeTabla) {
    // The F clause of both lines, as the tables syntax writes it inside a filter block.
    s.Tablas.OpcionesGenerales = ",AVH 12,DECP 1";
    Tabla("T,XN 1,F Jóvenes (2=1),YN 5,F Jóvenes (2=1)");
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(Texto(), (Filas{
        {"", "", "", "Sexo", "Sexo"},
        {"", "", "TOTAL", "Hombre", "Mujer"},
        {"S", "Jóvenes", "5\n100.0", "2\n100.0", "3\n100.0"},
        {"T", "Conoce marca B", "Conoce marca B", "", ""},
        {"", "Sí", "4\n80.0", "2\n100.0", "2\n66.7"},
        {"", "No", "1\n20.0", "", "1\n33.3"},
    }));
    EXPECT_EQ(M(6, 3), "");   // no case: blank and unmarked
    s.Tablas.PropiedadesTabla = ",CERO 0";
    Tabla("T,XN 1,F Jóvenes (2=1),YN 5,F Jóvenes (2=1)");
    EXPECT_EQ(T(6, 3), "0\n0.0");
    EXPECT_EQ(M(6, 3), "*T1");

    // The table filters: slot 0 titles the base, the others the corner; a
    // column left without cases keeps its base cell.
    auto& filtros = s.Tablas.Filtros;
    filtros.TitulosFiltro = {"Mujeres", "Conocen A"};
    filtros.MascarasFiltro = {"000001111111", "110101101011"};
    Tabla("T,XN 1,YN 2");
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(Texto(), (Filas{
        {"", "Conocen A", "", "Sexo", "Sexo"},
        {"", "", "TOTAL", "Hombre", "Mujer"},
        {"S", "Mujeres\nTOTAL", "5\n100.0", "0\n0.0", "5\n100.0"},
        {"T", "Edad", "Edad", "", ""},
        {"", "Joven", "3\n60.0", "", "3\n60.0"},
        {"", "Adulto", "1\n20.0", "", "1\n20.0"},
        {"", "Mayor", "1\n20.0", "", "1\n20.0"},
    }));   // CERO 0 writes no cell of a column without cases
    s.Tablas.PropiedadesTabla.clear();

    // A slot without title filters nothing.
    filtros.TitulosFiltro = {"", "Mujeres"};
    filtros.MascarasFiltro = {"111110000000", "000001111111"};
    Tabla("T,XN 1,YN 2");
    EXPECT_EQ(T(3, 2), "7\n100.0");

    // A mask of three blocks on axes without rotation: each case counts once per
    // block that lets it through; men pass blocks 1 and 2, women block 2 only.
    filtros.TitulosFiltro = {"Bloques"};
    filtros.MascarasFiltro = {"111110000000" + std::string(12, '1') + std::string(12, '0')};
    s.Tablas.OpcionesGenerales = ",AVH 1";
    Tabla("T,XN 1,YN 2");
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(s.Tablas.Universo.LargoUniverso, 36);
    EXPECT_EQ(Texto(3), (Filas{
        {"S", "Bloques\nTOTAL", "17", "10", "7"},
        {"T", "Edad", "Edad", "", ""},
        {"", "Joven", "7", "4", "3"},
        {"", "Adulto", "6", "4", "2"},
        {"", "Mayor", "4", "2", "2"},
    }));
}

TEST_F(Tablas, UniversosIncompatibles) {
    const std::string dos = "ROTAR (3 4)(5 6)", tres = "ROTAR (3 4)(5 6)(7 8)";
    struct Caso {
        std::string linea;
        std::vector<std::string> titulos, mascaras;
        const char* error;
        bool caja;   // shown in a message box as well
    } casos[] = {
        {"T,XN 3," + dos + ",YN 4," + tres, {""}, {""}, "Universos incompatibles 0", false},
        {"T,XN 1,YN 4," + tres, {""}, {""}, "Universos incompatibles 0", false},
        {"T,XN 3," + dos + ",YN 4," + dos, {"Tres"}, {std::string(36, '1')}, "Universos incompatibles 1", false},
        // A slot without title still stretches the universe.
        {"T,XN 3," + dos + ",YN 4," + dos, {""}, {std::string(36, '1')}, "Universos incompatibles 1", false},
        {"T,XN 1,YN 2", {"Tres", "Veinte"}, {std::string(36, '1'), std::string(20, '1')}, "Universos incompatibles 3", true},
        {"T,XN 3," + tres + ",YN 4," + tres, {"", "Dos"}, {"", std::string(24, '1')}, "Universos incompatibles 3", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linea);
        s.Tablas.Filtros = PilaFiltros{};
        s.MensajeError.clear();
        Tabla("T,XN 1,YN 2");
        ASSERT_EQ(s.MensajeError, "");
        const Filas antes = Texto();
        ui.mensajes.clear();
        s.Tablas.Filtros.TitulosFiltro = c.titulos;
        s.Tablas.Filtros.MascarasFiltro = c.mascaras;
        Tabla(c.linea);
        EXPECT_EQ(s.MensajeError, c.error);
        EXPECT_EQ(ui.UltimoMensaje(), c.caja ? c.error : "");
        // Nothing counted, nothing built: the previous table stays.
        EXPECT_EQ(s.Tablas.Cuadro.Casilleros.nX, 5);
        EXPECT_EQ(s.Tablas.Cuadro.Casilleros.nY, 6);
        EXPECT_EQ(C(1, 4, 5), 2);   // Hombre, Adulto
        EXPECT_EQ(Texto(), antes);
    }

    // From the Tablas box, an axis line that changes the universe: the user is
    // told, the other axis becomes the total and the table is counted again.
    s.Tablas.Filtros = PilaFiltros{};
    s.MensajeError.clear();
    Tabla("T,XN 1,YN 2");
    s.Ventana.ProcesoActual = 1;
    CajaSintaxis& caja = s.Ventana.Cajas[1];
    caja.Text = "YN 2\r\nXN 1," + tres + "\r\n";
    caja.SelStart = static_cast<long>(caja.Text.find("XN"));
    caja.SelLength = 0;
    ui.mensajes.clear();
    Text1_DblClick(s);
    EXPECT_EQ(ui.UltimoMensaje(), "Cambia el universo");
    EXPECT_EQ(s.MensajeError, "");
    ConstruyeTabla(s);
    EXPECT_EQ(s.Constructor.EjeY.Neje, (std::vector<TextoCompartido>{"", "TOTAL"}));
    EXPECT_EQ(Texto(3)[0], (std::vector<std::string>{"S", "TOTAL", "36\n100.0", "15\n100.0", "21\n100.0"}));
}

} // namespace
} // namespace orva::prueba
