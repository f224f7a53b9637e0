// The preprocessor on real syntax texts: statements, selection marks, comments,
// escapes, continuation and the comma pass.
#include <gtest/gtest.h>

#include "comun/prueba.h"
#include "syntax/preprocesador.h"
#include "syntax/sintaxis_prueba.h"

using namespace orva;

namespace {

const std::string M1 = "\x01";
const std::string M2 = "\x02";
using prueba::CRLF;

class Preprocesador : public prueba::ConSesion {
protected:
    std::vector<std::string> c;
    int16_t m1 = -5, m2 = -5;

    // Runs the preprocessor; with largo -1 the whole text is passed as the selection.
    std::vector<std::string> Genera(const std::string& texto, long inicio = 0, long largo = 0) {
        GeneraComandos(s, texto, inicio, largo, c, m1, m2);
        return c;
    }
    // The statements between the marks.
    std::vector<std::string> Seleccion() const {
        return std::vector<std::string>(c.begin() + m1 + 1, c.begin() + m2);
    }
    // Every non-empty statement, marks left out.
    std::vector<std::string> Comandos() const {
        std::vector<std::string> r;
        for (const auto& x : c)
            if (!x.empty() && x != M1 && x != M2) r.push_back(x);
        return r;
    }
};

using V = std::vector<std::string>;

TEST_F(Preprocesador, TextoVacioDaSoloLasMarcas) {
    for (const std::string& t : V{"", "¡solo un comentario", "  ¡uno" + CRLF + "¡dos"}) {
        Genera(t);
        EXPECT_EQ(s.MensajeError, "");
        EXPECT_EQ(c, (V{"", "", M1, M2, ""})) << t;
        EXPECT_EQ(m1, 2);
        EXPECT_EQ(m2, 3);
    }
    EXPECT_EQ(ui.paneles[3], "Preparado");
    EXPECT_EQ(ui.paneles[4], "");
}

TEST_F(Preprocesador, SinSeleccionTodoQuedaEntreLasMarcas) {
    Genera("T, X 5" + CRLF + "T, Y 7;T, Z 1" + CRLF);
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(c, (V{"", "", M1, "T, X 5", "T, Y 7", "T, Z 1", M2, ""}));
}

// Inicio syntax, CR LF, process box: the box's lines are selected as a process front does.
TEST_F(Preprocesador, SeleccionAlPrincipioAlMedioYAlFinal) {
    const std::string inicio = "&N = 5";
    const std::string caja = "A1" + CRLF + "B2" + CRLF + "C3";
    const std::string t = inicio + CRLF + caja;
    const long base = static_cast<long>(inicio.size()) + 2;
    struct Caso {
        long inicio, largo;
        V seleccion;
    } casos[] = {
        {base, static_cast<long>(caja.size()), {"A1", "B2", "C3"}},  // the whole box
        {base, 2, {"A1"}},                                             // the first line
        {base + 4, 2, {"B2"}},                                         // the middle line
        {base + 4, 4, {"B2"}},                                         // B2 and its line break
        {base + 3, 3, {"B2"}},                                         // starts on the LF
        {base + 2, 4, {"B2"}},                                         // starts on the CR
        {base + 1, 8, {"A1", "B2"}},                                   // ends on the first char of C3
        {base + 8, 2, {"C3"}},                                         // the last line
        {base + 9, 1, {"C3"}},                                         // its last character
    };
    for (const auto& k : casos) {
        Genera(t, k.inicio, k.largo);
        ASSERT_EQ(s.MensajeError, "") << k.inicio << "," << k.largo;
        EXPECT_EQ(Seleccion(), k.seleccion) << k.inicio << "," << k.largo;
        EXPECT_EQ(Comandos(), (V{"A1", "B2", "C3"}));
    }
}

TEST_F(Preprocesador, SeleccionFueraDeLineasFalla) {
    const std::string t = "ab" + CRLF + "cd";
    for (auto [inicio, largo] : {std::pair{4L, 1L}, {2L, 1L}, {2L, 2L}}) {
        Genera(t, inicio, largo);
        EXPECT_EQ(s.MensajeError, kProblemaGeneracionComandos) << inicio << "," << largo;
    }
}

TEST_F(Preprocesador, ComentariosYEscapes) {
    EXPECT_EQ(Genera("abc ¡comment" + CRLF + "def"), (V{"", "", M1, "abc", "def", M2, ""}));
    Genera("abc ¡x\ndef");
    EXPECT_EQ(Comandos(), (V{"abc"}));
    // An escaped ";" is coded and does not split; escapes are coded in ascending order.
    Genera("T, a\\;b" + CRLF + "\\\\A" + CRLF + "\\\\a");
    EXPECT_EQ(Comandos(), (V{"T, a@a59 b", "\\@a65", "@a92 a"}));
    // A backslash at the end of a line codes the CR; the LF still ends the line.
    Genera("x\\" + CRLF + "y");
    EXPECT_EQ(Comandos(), (V{"x@a13", "y"}));
    std::string t = "a\\b";
    EXPECT_EQ(CodificaEscapes(t), "a@a98 ");
    EXPECT_EQ(t, "a@a98 ");
    t = "fin\\";
    EXPECT_EQ(CodificaEscapes(t), "fin\\");
}

TEST_F(Preprocesador, Continuacion) {
    Genera("A _" + CRLF + "B" + CRLF + "C" + CRLF + CRLF + "D");
    EXPECT_EQ(Comandos(), (V{"A     B   C", "D"}));
    Genera("A _" + CRLF + "B" + CRLF + "C;" + CRLF + "D");
    EXPECT_EQ(Comandos(), (V{"A     B   C", "D"}));
    // Left open on the last selected line, it is closed before the end mark.
    Genera("X" + CRLF + "A _" + CRLF + "B", 3, 3);
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(Seleccion(), (V{"A"}));
    EXPECT_EQ(Comandos(), (V{"X", "A", "B"}));
}

TEST_F(Preprocesador, ComasSegunElProceso) {
    s.Ventana.ProcesoActual = 1;
    Genera("T, X 5");
    EXPECT_EQ(Comandos(), (V{"T,X 5"}));
    Genera("a\\, b");
    EXPECT_EQ(Comandos(), (V{"a@a44  b"}));
    s.Ventana.ProcesoActual = 0;
    Genera("T, X 5");
    EXPECT_EQ(Comandos(), (V{"T, X 5"}));
}

// A text given up by its caller (an edition run's, with room to spare) is
// marked, cleared of comments and cut into statements where it stands: the
// outcome is the one a copy gives, wherever the selection lies.
TEST_F(Preprocesador, UnTextoCedidoDaLoQueDaUnaCopia) {
    const std::string t = "&N = 5" + CRLF + "A1 ¡uno" + CRLF + "B2\nC3;D4 _" + CRLF + "E5\r" + CRLF + "¡" + CRLF + "F6";
    for (long inicio = 0; inicio <= static_cast<long>(t.size()); ++inicio)
        for (long largo : {0L, 1L, 3L, 9L, static_cast<long>(t.size()) - inicio}) {
            Genera(t, inicio, largo);
            const std::string error = s.MensajeError;
            for (size_t sobra : {size_t{0}, size_t{12}, size_t{64}}) {
                std::string cedido;
                cedido.reserve(t.size() + sobra);
                cedido += t;
                ComandosPreparados p;
                PreparaComandos(s, std::move(cedido), inicio, largo, p);
                ASSERT_EQ(s.MensajeError, error) << inicio << "," << largo << "," << sobra;
                if (!error.empty()) continue;
                std::vector<std::string> escritos;
                p.Escribe(escritos);
                EXPECT_EQ(escritos, c) << inicio << "," << largo << "," << sobra;
                EXPECT_EQ(p.primeraMarca, m1) << inicio << "," << largo;
                EXPECT_EQ(p.ultimaMarca, m2) << inicio << "," << largo;
            }
        }
}

TEST_F(Preprocesador, CaracteresReservadosSeRechazan) {
    Genera("T, X \x01");
    EXPECT_EQ(s.MensajeError, "LA SINTAXIS CONTIENE UN CARÁCTER DE CONTROL RESERVADO (CÓDIGO 1)");
}

} // namespace
