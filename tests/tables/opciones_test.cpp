/*
 * Checks how option clauses such as ",AVH 2" are found in four session texts and turned into
 * values. ValorOpcion gives the raw text of one clause, while LeeOpcionesTabla, reached through
 * Lee, gives the whole set with defaults for what is absent. The texts stay in the session between
 * reads, so the four are rewritten together and an empty string wipes what an earlier case left.
 */
#include <gtest/gtest.h>

#include "comun/prueba.h"
#include "tables/opciones.h"

using namespace orva;

namespace {

struct Textos {
    const char* g;
    const char* x;
    const char* y;
    const char* p;
};

class Opciones : public prueba::ConSesion {
protected:
    OpcionesTabla Lee(const Textos& t) {
        s.Tablas.OpcionesGenerales = t.g;
        s.Constructor.EjeX.Peje = t.x;
        s.Constructor.EjeY.Peje = t.y;
        s.Tablas.PropiedadesTabla = t.p;
        return LeeOpcionesTabla(s);
    }
};

} // namespace

TEST_F(Opciones, ElUltimoTextoQueTieneLaClaveGanaEntero) {
    struct Caso {
        Textos t;
        const char* clave;
        // A bit mask of the texts to search. The PM row leaves out the X axis, so ",PM 0" there is
        // passed over and the general ",PM 1" answers.
        unsigned en;
        // Value texts keep a trailing blank, and a key matches in upper or lower case.
        const char* valor;
    } casos[] = {
        {{",Avh 3", "", "", ",avh 2"}, "Avh", EnTodos, "2 "},            // digits are not merged
        {{",AVH 1", "C 1,AVH 3", ",AVH 4", ""}, "avh", EnTodos, "4 "},   // Y beats X
        {{",AVH 1", ",AVH 3", "", ""}, "AVH", EnTodos, "3 "},            // X beats G
        {{",AVH 5,AVH 2", "", "", ""}, "AVH", EnTodos, "5 "},            // first clause within a text
        {{"", ",MD 2", ",MD 3", ""}, "MD", EnTodos, "3 "},
        {{",PM 1", ",PM 0", "", ""}, "PM", EnGenerales | EnEjeY | EnPropiedades, "1 "},
        {{",ORIENTACION 1", ",ORIENTACION 2", "", ",ORIENTACION 3"}, "ORIENTACION", EnGenerales, "1 "},
        {{"", "", "", ""}, "AVH", EnTodos, ""},
    };
    for (const Caso& c : casos) {
        s.Tablas.OpcionesGenerales = c.t.g;
        s.Constructor.EjeX.Peje = c.t.x;
        s.Constructor.EjeY.Peje = c.t.y;
        s.Tablas.PropiedadesTabla = c.t.p;
        EXPECT_EQ(ValorOpcion(s, c.clave, c.en), c.valor) << c.t.g << "|" << c.t.x << "|" << c.t.y << "|" << c.t.p;
    }
}

TEST_F(Opciones, CadaClaveSeBuscaSoloEnSusTextos) {
    // Keys read from G, Y and P only: written on the X axis line they do nothing.
    OpcionesTabla o = Lee({"", "X,PM 0,NOTAS 0,O 1,OX 3,IM 5,I0 1", "", ""});
    // The X line gives values unlike the defaults, such as PM 0 against 1, so a wrong read would
    // show.
    EXPECT_EQ(o.Pm, 1);
    EXPECT_EQ(o.Notas, 1);
    EXPECT_EQ(o.O, 0);
    EXPECT_TRUE(o.Ox.empty());
    EXPECT_EQ(o.Im, 0);
    EXPECT_FALSE(o.I0);
    // The same on the Y axis line take effect.
    o = Lee({"", "", "Y,PM 0,NOTAS 0,O 1,OX 5 4,IM 5,I0 1", ""});
    EXPECT_EQ(o.Pm, 0);
    EXPECT_EQ(o.Notas, 0);
    EXPECT_EQ(o.O, 1);
    EXPECT_EQ(o.Ox, (std::vector<double>{5, 4}));
    EXPECT_EQ(o.Im, 5);
    EXPECT_TRUE(o.I0);
    // LIMCAB skips the Y axis; TestC is read from the Y axis alone.
    o = Lee({"", ",TestC 3 5", ",LIMCAB 30", ""});
    EXPECT_EQ(o.LimCab, -1);
    EXPECT_EQ(o.TestC, "");
    o = Lee({"", ",LIMCAB 30", ",TestC 3 5", ",TESTC 1 2"});
    EXPECT_EQ(o.LimCab, 30);
    // The properties text would normally win over the Y axis, but TestC ignores it.
    EXPECT_EQ(o.TestC, "3 5 ");
}

TEST_F(Opciones, LecturaDeValores) {
    struct Caso {
        const char* p;
        int16_t decp;
    } casos[] = {{",DecP 1.5", 2}, {",DecP 2.5", 2}, {",DecP abc", 0}, {",DecP,", 0}, {",DecP", 0},
                 {",DECP 3", 3}, {",DecP -1", -1}, {",DecP 99999", 32767}};
    // The general text holds DECP 1, so a result of 0 proves that the unreadable or empty clause
    // still won. Halves round to even (2.5 gives 2) and 99999 stops at the int16_t limit.
    for (const Caso& c : casos) EXPECT_EQ(Lee({",DECP 1", "", "", c.p}).DecP, c.decp) << c.p;

    // A clause without a value is present: CERO reads empty, I0 reads on.
    OpcionesTabla o = Lee({",CERO 0", "", ",CERO,I0", ""});
    EXPECT_EQ(o.Cero, "");
    EXPECT_TRUE(o.I0);
    EXPECT_FALSE(Lee({"", "", ",I0 0", ""}).I0);
    // Cero comes back trimmed, unlike Avh, which keeps its trailing blank.
    EXPECT_EQ(Lee({"", "", ",CERO  0 ", ""}).Cero, "0");
    EXPECT_EQ(Lee({"", "", ",IM 2.5", ""}).Im, 2.5f);
}

TEST_F(Opciones, ValoresSinTextoYConLosPredeterminados) {
    OpcionesTabla o = Lee({"", "", "", ""});
    EXPECT_EQ(o.Avh, "");
    EXPECT_EQ(o.DecP, 0);
    EXPECT_EQ(o.DecM, 0);
    EXPECT_EQ(o.Pm, 1);
    EXPECT_EQ(o.Notas, 1);
    EXPECT_EQ(o.O, 0);
    EXPECT_EQ(o.LimCab, -1);
    EXPECT_EQ(o.Im, 0);
    EXPECT_EQ(o.BaseTest, "");

    o = Lee({OpcionesGeneralesIniciales.c_str(), "", "", ""});
    EXPECT_EQ(o.Avh, "2 ");
    EXPECT_EQ(o.Bmd, "2 ");
    EXPECT_EQ(o.Im, -1);
    EXPECT_EQ(o.DecP, 1);
    EXPECT_EQ(o.DecM, 1);
    EXPECT_EQ(o.Sp, 0);
    EXPECT_EQ(o.Test, "0 ");
    EXPECT_EQ(o.BaseTest, "30 ");
    // The session still holds the initial options written by Lee.
    EXPECT_EQ(ValorOpcion(s, "PONDERA", EnTodos), "0 ");
}

TEST(OpcionesDigitos, UnConjuntoDeDigitosNoTieneOrden) {
    // Order, blanks and letters make no difference to the answer.
    for (const char* t : {"21", "12", "2 1", "x1y2"}) {
        EXPECT_TRUE(TieneDigito(t, '1')) << t;
        EXPECT_TRUE(TieneDigito(t, '2')) << t;
        EXPECT_FALSE(TieneDigito(t, '3')) << t;
    }
}
