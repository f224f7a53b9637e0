// Named blocks and "&" variables through the preprocessor.
#include <gtest/gtest.h>

#include "comun/prueba.h"
#include "syntax/preprocesador.h"
#include "syntax/sintaxis_prueba.h"

using namespace orva;

namespace {

using prueba::CRLF;
using prueba::Texto;
using prueba::V;

class BloquesYVariables : public prueba::ConSesion {
protected:
    std::vector<std::string> c;
    int16_t m1 = 0, m2 = 0;

    V Comandos(const V& lineas, long inicio = 0, long largo = 0) {
        GeneraComandos(s, Texto(lineas), inicio, largo, c, m1, m2);
        V r;
        for (const auto& x : c)
            if (!x.empty() && x != "\x01" && x != "\x02") r.push_back(x);
        return r;
    }
};

TEST_F(BloquesYVariables, Variables) {
    struct Caso {
        V lineas, comandos;
    } casos[] = {
        {{"&N = 5", "T, X &N"}, {"T, X 5"}},
        {{"&A = 1", "&B = &A 2", "T, X &B"}, {"T, X 1 2"}},
        {{"&A = 1", "T, X &A", "&A = 2", "T, X &A"}, {"T, X 1", "T, X 2"}},
        // The same definition again changes nothing; one met before the last does.
        {{"&A = 1", "&A = 1", "T &A", "&A = 2", "&A = 1", "T &A", "&A=2", "&A = 2", "T &A"}, {"T 1", "T 1", "T 2"}},
        {{"&a = 1", "T &A"}, {"T 1"}},
        {{"&A = x", "&B = y", "&A&B"}, {"xB"}},
        {{"&A = x", "&B = y", "&A&&B"}, {"xy"}},
        {{"T, X 5 ! F &A"}, {"T, X 5 ! F &A"}},
        {{"&A = 1", "&B = &A &A", "T &B &B"}, {"T 1 1 1 1"}},
        {{"&P = P1 P2", "&F = &P.5"}, {}},
        // The value of a definition inside an edition block, the Inicio style.
        {{"&COLS = P1 P2 P3", "EDO", "X = SUM(&COLS)", "FINEDO"}, {"EDO", "X = SUM(P1 P2 P3)", "FINEDO"}},
        // The latest definition before each statement, however the name was reached:
        // a redefinition reaches every value worked out through that name.
        {{"&A = 1", "&B = &A", "&C = &B &B", "T &C", "&A = 3", "T &C", "&B = 2", "T &C"},
         {"T 1 1", "T 3 3", "T 2 2"}},
        {{"&A = 1", "&B = x &A", "T &B", "T &B", "&A = 2", "T &B &B"}, {"T x 1", "T x 1", "T x 2 x 2"}},
        {{"&AB = 1", "&A = 2", "T &AB &A"}, {"T 1 2"}},
        // Definitions written out by a brace block or a named block, and one that a
        // reference puts in place, count where they then stand.
        {{"&A = 1", "{&A = 'x y'; T &A}", "T &A"}, {"T x", "T y", "T y"}},
        {{"CB B", "&A = 2", "T &A", "FB", "&A = 1", "T &A", "PB B", "T &A"}, {"T 1", "T 2", "T 2"}},
        {{"&Q = &R = 5", "&Q", "T &R"}, {"T 5"}},
    };
    for (const auto& k : casos) {
        EXPECT_EQ(Comandos(k.lineas), k.comandos) << Texto(k.lineas);
        EXPECT_EQ(s.MensajeError, "") << Texto(k.lineas);
    }
    EXPECT_TRUE(ui.mensajes.empty());
}

TEST_F(BloquesYVariables, VariablesQueFallan) {
    struct Caso {
        V lineas;
        std::string mensaje;
    } casos[] = {
        {{"T, X &z"}, "Variable &Z no resuelta"},
        {{"&A =", "T &A"}, "Variable &A no resuelta"},
        {{"T &A", "&A = 1"}, "Variable &A no resuelta"},
        {{"&A = 1", "&A =", "T &A"}, "Variable &A no resuelta"},
        {{"&X = 5 > 3"}, "&X = 5 > 3\nNo se puede poner un '>' en una variable &\n"
                         "Es posible que esté usando la sintaxis obsoleta del filtro R en un EDO"},
        {{"&X = &X + 1", "T &X"}, "Variable &X definida a través de sí misma"},
        {{"&A = &B", "&B = a &A", "T &A"}, "Variable &A definida a través de sí misma"},
    };
    for (const auto& k : casos) {
        ui.mensajes.clear();
        Comandos(k.lineas);
        EXPECT_EQ(s.MensajeError, k.mensaje) << Texto(k.lineas);
    }
    // Only the unresolved variable shows its own message box.
    Comandos({"T, X &z"});
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.UltimoMensaje(), "Variable &Z no resuelta");
    // The panels end with the refusal, not with the step it came at.
    EXPECT_EQ(ui.paneles[3], "Variable &Z no resuelta");
    EXPECT_EQ(ui.paneles[4], "");
}

TEST_F(BloquesYVariables, BloquesConNombre) {
    struct Caso {
        V lineas, comandos;
    } casos[] = {
        {{"CB B1", "T, 1", "FB", "PB B1", "PB B1"}, {"T, 1", "T, 1"}},
        {{"CB B2", "T, X &C", "FB", "PB B2(&C = 4)"}, {"T, X 4"}},
        {{"cb b2", "T, X &C &D", "fb fin", "PB B2(&C = 4)(&D = 5) resto", "PB b2(&C = 6)(&D = 7)"},
         {"T, X 4 5", "T, X 6 7"}},
        {{"PB B3"}, {"PB B3"}},
        // A block that calls itself leaves that call as a plain statement.
        {{"CB R", "X", "PB R", "FB", "PB R"}, {"X", "PB R"}},
        // Nested definitions: the inner one is taken first.
        {{"CB OUT", "A", "CB IN", "B", "FB", "PB IN", "FB", "PB OUT"}, {"A", "B"}},
    };
    for (const auto& k : casos) {
        EXPECT_EQ(Comandos(k.lineas), k.comandos) << Texto(k.lineas);
        EXPECT_EQ(s.MensajeError, "") << Texto(k.lineas);
    }
    EXPECT_EQ(Comandos({"FB"}), V{});
    EXPECT_EQ(s.MensajeError, "FIN DE BLOQUE SIN COMIENZO");
    Comandos({"X", "CB B4", "T"});
    EXPECT_EQ(s.MensajeError, "BLOQUE B4 NO CERRADO");
}

TEST_F(BloquesYVariables, CienDefinicionesComoMaximo) {
    V lineas;
    for (int i = 1; i <= 100; ++i) {
        lineas.push_back("CB N" + std::to_string(i));
        lineas.push_back("T " + std::to_string(i));
        lineas.push_back("FB");
    }
    lineas.push_back("PB N100");
    EXPECT_EQ(Comandos(lineas), (V{"T 100"}));
    EXPECT_EQ(s.MensajeError, "");
    lineas.insert(lineas.begin(), {"CB N0", "T 0", "FB"});
    Comandos(lineas);
    EXPECT_EQ(s.MensajeError, "DEMASIADOS BLOQUES");
}

TEST_F(BloquesYVariables, BloquesQueSeDuplicanSinFin) {
    // Each block calls the one before twice: 2^40 statements.
    V lineas{"CB B0", "T, X 1", "FB"};
    for (int i = 1; i <= 40; ++i) {
        lineas.insert(lineas.end(), {"CB B" + std::to_string(i), "PB B" + std::to_string(i - 1),
                                     "PB B" + std::to_string(i - 1), "FB"});
    }
    lineas.push_back("PB B40");
    Comandos(lineas);
    EXPECT_EQ(s.MensajeError,
              "LAS LISTAS, BLOQUES Y VARIABLES DE LA SINTAXIS SE EXPANDEN A UN TEXTO DEMASIADO GRANDE");

    // The arguments of a call count too: 2^19 copies of a call of an empty block
    // defined last, each with eight arguments, make 4 million statements.
    const std::string llamada = "PB Z(x)(x)(x)(x)(x)(x)(x)(x)";
    lineas = {"CB D1", llamada, llamada, "FB"};
    for (int i = 2; i <= 18; ++i)
        lineas.insert(lineas.end(), {"CB D" + std::to_string(i), "PB D" + std::to_string(i - 1),
                                     "PB D" + std::to_string(i - 1), "FB"});
    lineas.insert(lineas.end(), {"PB D18", "CB Z", "FB"});
    Comandos(lineas);
    EXPECT_EQ(s.MensajeError,
              "LAS LISTAS, BLOQUES Y VARIABLES DE LA SINTAXIS SE EXPANDEN A UN TEXTO DEMASIADO GRANDE");
}

TEST_F(BloquesYVariables, VariablesQueSeDuplicanSinFin) {
    // Each value names the one before twice: 2^31 characters, refused once past the
    // limit. A first reference ended by "&" (dropped, which joins the value with the
    // text after it) doubles the same way.
    for (const char* union_ : {" ", "&,"}) {
        V lineas{"&A0 = x x"};
        for (int i = 1; i <= 30; ++i)
            lineas.push_back("&A" + std::to_string(i) + " = &A" + std::to_string(i - 1) + union_ + "&A" +
                             std::to_string(i - 1));
        lineas.push_back("T &A30");
        Comandos(lineas);
        EXPECT_EQ(s.MensajeError,
                  "LAS LISTAS, BLOQUES Y VARIABLES DE LA SINTAXIS SE EXPANDEN A UN TEXTO DEMASIADO GRANDE")
            << union_;
    }
    // Under the limit the doubled text is whole: 2^16 copies of "x".
    V lineas{"&A0 = x"};
    for (int i = 1; i <= 16; ++i)
        lineas.push_back("&A" + std::to_string(i) + " = &A" + std::to_string(i - 1) + ",&A" + std::to_string(i - 1));
    lineas.push_back("T &A16 ! &A1");
    const V r = Comandos(lineas);
    ASSERT_EQ(s.MensajeError, "");
    ASSERT_EQ(r.size(), 1u);
    std::string esperado = "x";
    for (int i = 1; i <= 16; ++i) esperado = esperado + "," + esperado;
    EXPECT_EQ(r[0], "T " + esperado + " ! &A1");
    // A lower bound of the session's (the fuzzers') refuses the same text.
    s.Sintaxis.LimiteExpansion = 64u << 10;
    Comandos(lineas);
    EXPECT_EQ(s.MensajeError,
              "LAS LISTAS, BLOQUES Y VARIABLES DE LA SINTAXIS SE EXPANDEN A UN TEXTO DEMASIADO GRANDE");
}

// Expansions that each stay within their own bounds add up: what a text writes
// out in all is bounded as well (by its length), so that a short text is never
// tens of megabytes of work. Each of these writes out some 40 MB from a few
// hundred bytes, in several pieces of at most 8 MB.
TEST_F(BloquesYVariables, LasExpansionesHermanasSeSuman) {
    const std::string llaves = "{ '1/900' { '1/900' X 1 } }";   // 810000 copies of "X 1", 5.7 MB
    std::string distintas;
    for (int i = 0; i < 6; ++i) distintas += "{ '1/90" + std::to_string(i) + "' { '1/900' X 1 } } ";
    V variables{"&A0 = x"};   // 2^22 times "x ": 8 MB
    for (int i = 1; i <= 22; ++i)
        variables.push_back("&A" + std::to_string(i) + " = &A" + std::to_string(i - 1) + " &A" + std::to_string(i - 1));
    V bloques{"CB B0", "T, X 1", "FB"};   // 2^16 statements: 2.5 MB
    for (int i = 1; i <= 16; ++i)
        bloques.insert(bloques.end(), {"CB B" + std::to_string(i), "PB B" + std::to_string(i - 1),
                                       "PB B" + std::to_string(i - 1), "FB"});
    for (int i = 0; i < 16; ++i) {
        variables.push_back("T &A22");
        bloques.push_back("PB B16");
    }
    const struct {
        const char* que;
        V lineas;
    } casos[] = {
        {"seis bloques de llaves iguales", {llaves + " " + llaves + " " + llaves + " " + llaves + " " + llaves + " " + llaves}},
        {"seis bloques de llaves distintos", {distintas}},
        {"una variable de 8 MB en 16 instrucciones", variables},
        {"un bloque con nombre de 2.5 MB llamado 16 veces", bloques},
    };
    for (const auto& k : casos) {
        Comandos(k.lineas);
        EXPECT_EQ(s.MensajeError,
                  "LAS LISTAS, BLOQUES Y VARIABLES DE LA SINTAXIS SE EXPANDEN A UN TEXTO DEMASIADO GRANDE")
            << k.que;
    }
    // Alone, a block of those is written out whole.
    const V r = Comandos({llaves});
    ASSERT_EQ(s.MensajeError, "");
    ASSERT_EQ(r.size(), 1u);
    size_t copias = 0;
    for (size_t p = r[0].find("X 1"); p != std::string::npos; p = r[0].find("X 1", p + 3)) ++copias;
    EXPECT_EQ(copias, 900u * 900u);
}

TEST_F(BloquesYVariables, SeleccionDentroDeUnBloque) {
    const V lineas{"CB B1", "T, 1", "FB", "PB B1"};
    // "T, 1" and its line break, inside a body called once: the marks come along.
    EXPECT_EQ(Comandos(lineas, 7, 6), (V{"T, 1"}));
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(V(c.begin() + m1 + 1, c.begin() + m2), (V{"T, 1"}));
    // Called twice, the marks are copied twice.
    V dos = lineas;
    dos.push_back("PB B1");
    Comandos(dos, 7, 6);
    EXPECT_EQ(s.MensajeError, "LA SELECCIÓN 'CORTA' A UN BLOQUE");
    // Never called, the marks vanish with the body.
    Comandos({"CB B1", "T, 1", "FB"}, 7, 6);
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(m1, 0);
    EXPECT_EQ(m2, 0);
}


// What the named-block passes give, where the statements around the blocks
// tell it before they are built (a start without a name last before an end,
// one that nothing closes, names with a parenthesis, calls whose arguments open
// blocks), and where thousands of starts without a name stand before or
// after a definition: each as the passes give it.
TEST_F(BloquesYVariables, LoQueDaranLosBloquesSeSabeAntes) {
    const std::string sinNombre = "{CB;'1/40000';}";
    struct Caso {
        V lineas;
        std::string mensaje;
        V comandos;
    } casos[] = {
        {{"CB A", "X", "CB", "FB"}, "FIN DE BLOQUE SIN COMIENZO", {}},
        {{"CB A", "X", "CB"}, "", {"CB A", "X", "CB"}},
        {{"CB (x)", "T 1", "FB", "PB (x)"}, "", {"PB (x)"}},
        {{"CB A", "FB", "PB A(CB B)", "X", "FB"}, "", {}},
        {{"CB A", "X", "CB B", "FB"}, "BLOQUE A NO CERRADO", {}},
        {{"CB B", "X", "FB", "CB", "CB A"}, "BLOQUE A NO CERRADO", {}},
        {{"CB A", "X", "FB", "PB Z", "PB A"}, "", {"PB Z", "X"}},
    };
    for (const auto& k : casos) {
        const V r = Comandos(k.lineas);
        EXPECT_EQ(s.MensajeError, k.mensaje) << k.lineas[0];
        if (k.mensaje.empty()) {
            EXPECT_EQ(r, k.comandos) << k.lineas[0];
        }
    }
    // A continuation left open at the end is a statement too: the last start,
    // whichever line is selected (the marks around it among the statements).
    // Before, the start it joins was not read: "BLOQUE A 5 NO CERRADO".
    // (The "_" selected alone is a statement cut by the marks, as ever.)
    const std::string noCerrado = "BLOQUE A NO CERRADO", cortada = kProblemaGeneracionComandos;
    const struct {
        V lineas, mensajes;   // the message with each line selected
    } continuaciones[] = {
        {{"CB A 5", "_", "CB A"}, {noCerrado, cortada, noCerrado}},
        {{"PB Z", "{CB A '1/5';;}", "{'1/1'X p1;;;PB A;'B';X_;;_}", "CB A"}, V(4, noCerrado)},
    };
    for (const auto& k : continuaciones)
        for (size_t desde = 0, i = 0; i < k.lineas.size(); desde += k.lineas[i++].size() + 2) {
            Comandos(k.lineas, static_cast<long>(desde), static_cast<long>(k.lineas[i].size()));
            EXPECT_EQ(s.MensajeError, k.mensajes[i]) << k.lineas[0] << ", linea " << i + 1;
        }
    Comandos({"CB A 5", "X_", "CB A"}, 0, 6);
    EXPECT_EQ(s.MensajeError, "BLOQUE A 5 NO CERRADO");
    // Forty thousand starts without a name (and their numbers), F1 on another
    // line: after an open block they leave it open to no end; before a
    // definition they stay as statements.
    const V r = Comandos({"CB A", "X", sinNombre}, 0, 4);
    EXPECT_EQ(s.MensajeError, "");
    ASSERT_EQ(r.size(), 80002u);
    EXPECT_EQ(r[80001], "40000");
    // Starts without a name that nothing closes, and calls of no block, are
    // statements that stay: past the limit, the text is refused as it is
    // without them. The first start was counted as a definition, and the text
    // was built whole, then refused for its variable.
    for (const char* t : {"{X 1;X &A;'1/40000'}", "{CB;X &A;'1/40000'}", "{CB;PB Z;X &A;'1/40000'}"}) {
        Comandos({"CB A", "FB", t});
        EXPECT_EQ(s.MensajeError, kDemasiadasInstrucciones) << t;
    }
    const V lineas{"{CB;'1/16000';}", "CB A", "X", "FB", "PB A"};
    const V q = Comandos(lineas, static_cast<long>(Texto(lineas).find("PB A")), 4);
    EXPECT_EQ(s.MensajeError, "");
    ASSERT_EQ(q.size(), 32001u);
    EXPECT_EQ(q[0], "CB");
    EXPECT_EQ(q[32000], "X");
}

} // namespace
