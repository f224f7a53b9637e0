// Generator lists, list constants and brace blocks, through the preprocessor and
// through ExpandeListaGeneradora on its own.
#include <gtest/gtest.h>

#include "comun/prueba.h"
#include "syntax/preprocesador.h"
#include "syntax/sintaxis_prueba.h"

using namespace orva;

namespace {

using prueba::CRLF;
using prueba::Texto;
using prueba::V;

// Runs of blanks read as one, to compare statements whose blanks come from joins.
std::string Compacta(const std::string& t) {
    std::string r;
    for (char ch : t)
        if (ch != ' ' || (!r.empty() && r.back() != ' ')) r += ch;
    while (!r.empty() && r.back() == ' ') r.pop_back();
    return r;
}

class ListasGeneradoras : public prueba::ConSesion {
protected:
    // The statements of the text, marks and empty elements left out.
    V Comandos(const std::string& texto) {
        std::vector<std::string> c;
        int16_t m1, m2;
        GeneraComandos(s, texto, 0, 0, c, m1, m2);
        V r;
        for (const auto& x : c)
            if (!x.empty() && x != "\x01" && x != "\x02") r.push_back(Compacta(x));
        return r;
    }
    V Elementos(const std::string& lista) {
        V e;
        ExpandeListaGeneradora(s, lista, e);
        EXPECT_EQ(e.at(0), "");
        return V(e.begin() + 1, e.end());
    }
};

TEST_F(ListasGeneradoras, ElementosDeUnaLista) {
    struct Caso {
        const char* lista;
        V elementos;
    } casos[] = {
        {"1/3", {"1", "2", "3"}},
        {"3/1", {"3", "2", "1"}},
        {"1/10/3", {"1", "4", "7", "10"}},
        {"0/1/0.25", {"0", "0.25", "0.5", "0.75", "1"}},
        {"1/10/4", {"1", "5", "9"}},
        {"5/1/1", {"5"}},
        {"5/1/0", {"5"}},
        {"-1/-3", {"-1", "-2", "-3"}},
        {"0.1/0.35/0.1", {"0.1", "0.2", "0.3"}},  // 0.1 + 2 x 0.1 is not 0.3 in binary
        {"0.000001/0.000002/0.000001", {"0.000001", "0.000002"}},
        {"1000000/1000001", {"1000000", "1000001"}},
        {"01 02", {"01", "02"}},
        {"01/02", {"1", "2"}},
        {" a   b ", {"a", "b"}},
        {"(a b) c", {"a b", "c"}},
        {"((1 2) 3)", {"(1 2) 3"}},
        {"x(1 2)", {"x(1 2)"}},
        {"(a)(b)", {"a", "b"}},
        {"P1 2/3 (x  y)", {"P1", "2", "3", "x  y"}},
    };
    for (const auto& k : casos) {
        EXPECT_EQ(Elementos(k.lista), k.elementos) << k.lista;
        EXPECT_EQ(s.MensajeError, "") << k.lista;
    }
    EXPECT_EQ(Elementos("1/100000").size(), 100000u);
}

TEST_F(ListasGeneradoras, ErroresDeUnaLista) {
    struct Caso {
        const char* lista;
        std::string mensaje;
    } casos[] = {
        {"", "Error en lista generadora: \nLista vacía"},
        {"  ", "Error en lista generadora:   \nLista vacía"},
        {"a)", "Error en lista generadora: \na)\nParéntesis cerrados y no abiertos"},
        {"(a", "Error en lista generadora: \n(a\nParéntesis abiertos y no cerrados"},
        {"1/2/3/4", "Error en lista generadora 1/2/3/4\nLa serie 1/2/3/4 tiene demasiadas barras"},
        {"x 1//3", "Error en lista generadora x 1//3\nLa serie 1//3 tiene elementos en blanco"},
        {"a/3", "Error en lista generadora a/3\nLa serie a/3 tiene elementos no numéricos"},
        {"1/2/0", "Error en lista generadora 1/2/0\nLa serie 1/2/0 tiene más de 100000 elementos"},
        {"1/100001", "Error en lista generadora 1/100001\nLa serie 1/100001 tiene más de 100000 elementos"},
    };
    for (const auto& k : casos) {
        Elementos(k.lista);
        EXPECT_EQ(s.MensajeError, k.mensaje) << k.lista;
    }
    // The elements found before the failure stay.
    EXPECT_EQ(Elementos("a 1/2/3/4"), (V{"a"}));
}

TEST_F(ListasGeneradoras, ListasEnParaleloEnUnaInstruccion) {
    EXPECT_EQ(Comandos("T, X 'a b c', Y 'd e f'"), (V{"T, X a, Y d", "T, X b, Y e", "T, X c, Y f"}));
    EXPECT_EQ(Comandos("T, X 'a b', Y 'c'"), V{});
    EXPECT_EQ(s.MensajeError, "T, X 'a b', Y 'c'\n2\nc\nListas generadoras de distinta dimensión");
    EXPECT_EQ(Comandos("T, Don't"), V{});
    EXPECT_EQ(s.MensajeError, "T, Don't\nLista generadora no cerrada");
    EXPECT_EQ(Comandos("T, Don\\'t"), (V{"T, Don@a39 t"}));
    EXPECT_EQ(Comandos("T ''"), V{});
    EXPECT_EQ(s.MensajeError, "Error en lista generadora: \nLista vacía");
}

TEST_F(ListasGeneradoras, ConstantesDeLista) {
    EXPECT_EQ(Comandos(Texto({"&L = 1 2 3", "T, X '&L'"})), (V{"T, X 1", "T, X 2", "T, X 3"}));
    EXPECT_EQ(Comandos(Texto({"&L = 1 2 3", "'&L' '&L'"})), (V{"1 1", "2 2", "3 3"}));
    // The nearest definition before the reference, the name compared without case.
    EXPECT_EQ(Comandos(Texto({"&L = a b", "X '&l'", "&L = c", "Y '&L'"})), (V{"X a", "X b", "Y c"}));
    // A value that names another constant is read in its turn.
    EXPECT_EQ(Comandos(Texto({"&M = x y", "&L = &M", "T '&L'"})), (V{"T x", "T y"}));
    // A definition on the very first line of the Inicio syntax serves the selected box.
    {
        const std::string inicio = "&L = 1 2";
        std::vector<std::string> c;
        int16_t m1, m2;
        GeneraComandos(s, inicio + CRLF + "T '&L'", static_cast<long>(inicio.size()) + 2, 6, c, m1, m2);
        EXPECT_EQ(s.MensajeError, "");
        EXPECT_EQ(V(c.begin() + m1 + 1, c.begin() + m2), (V{"T 1", "T 2"}));
    }
    // A blank inside the apostrophes makes it a plain list holding a variable reference.
    EXPECT_EQ(Comandos(Texto({"&A = x", "T ' &A'"})), (V{"T x"}));

    struct Caso {
        V lineas;
        std::string mensaje;
    } casos[] = {
        {{"&L = 1 2 3", "T '&L '"}, "&L  Constante de lista no definida"},
        {{"T '&lista'"}, "&lista Constante de lista no definida"},
        {{"&L =", "T '&L'"}, "&L Constante de lista no definida"},
        {{"&L = ", "T '&L'"}, "Error en lista generadora: \nLista vacía"},
        {{"T '&L"}, "T '&L : Lista generadora no cerrada"},
        {{"&L = 'a b'", "T '&L'"}, "Las constante de listas generadoras no pueden contener listas generadoras"},
        {{"&L = 1 2 _", "T '&L'"},
         "Las constantes de listas generadoras no pueden contener caracteres de continuación '_'"},
        {{"&L = &M", "&M = &L", "T '&L'"}, "&L Constante de lista definida a través de sí misma"},
        {{"&L = &L", "T '&L'"}, "&L Constante de lista definida a través de sí misma"},
    };
    for (const auto& k : casos) {
        Comandos(Texto(k.lineas));
        EXPECT_EQ(s.MensajeError, k.mensaje) << Texto(k.lineas);
    }
}

TEST_F(ListasGeneradoras, BloquesDeLlaves) {
    EXPECT_EQ(Comandos("{T, X 'a b'; T, Y 'c d'}"), (V{"T, X a", "T, Y c", "T, X b", "T, Y d"}));
    EXPECT_EQ(Comandos(Texto({"{", "T, X 'a b'", "T, Y 'c d'", "}"})), (V{"T, X a", "T, Y c", "T, X b", "T, Y d"}));
    // Inside one statement a block repeats a piece of it.
    EXPECT_EQ(Comandos("T, X {P'1/3'} ! total"), (V{"T, X P1 P2 P3 ! total"}));
    // The inner block is written out first; the outer one then holds the list 'a b' only.
    EXPECT_EQ(Comandos("{ 'a b' { x 'c d' } }"), (V{"a x c x d b x c x d"}));

    struct Caso {
        std::string texto;
        std::string mensaje;
    } casos[] = {
        {"a } b", "Bloque llave no abierto"},
        {"{a}", "Bloque de llaves sin listas generadoras:\n{a}"},
        {"{T 'a b' 'c'}", "T 'a b' 'c'\n2\nc\nListas generadoras de distinta dimensión"},
        {"{T 'a b}", "T 'a b\nLista generadora no cerrada"},
        {Texto({"{T 'a b'", "X"}), "Bloque llave no cerrado:\n{T 'a b'"},
        // Three levels of a thousand copies would need gigabytes.
        {"{ '1/1000' { '1/1000' { '1/1000' abcdefgh } } }",
         "LAS LISTAS, BLOQUES Y VARIABLES DE LA SINTAXIS SE EXPANDEN A UN TEXTO DEMASIADO GRANDE"},
        // Two levels of a thousand copies of a short piece: a million copies, refused
        // before they are written out rather than processed for a minute.
        {"{ '1/1000' { '1/1000' DsC R { '1/0' abcdefgh } } }",
         "LAS LISTAS, BLOQUES Y VARIABLES DE LA SINTAXIS SE EXPANDEN A UN TEXTO DEMASIADO GRANDE"},
    };
    for (const auto& k : casos) {
        Comandos(k.texto);
        EXPECT_EQ(s.MensajeError, k.mensaje) << k.texto;
    }
}

// A list, a list constant or a brace block written in the password of a BASE
// statement fails with its reason, and the message never quotes the password.
TEST_F(ListasGeneradoras, UnaListaEnUnaClaveNoSeMuestra) {
    struct Caso {
        const char* clave;
        std::string mensaje;
    } casos[] = {
        {"{'SECRETO/x' y}", "Error en lista generadora ****\nLa serie **** tiene elementos no numéricos"},
        {"'SECRETO/x'", "Error en lista generadora ****\nLa serie **** tiene elementos no numéricos"},
        {"{'SECRETO(a' y}", "Error en lista generadora: \n****\nParéntesis abiertos y no cerrados"},
        {"{'a b' y 'SECRETO'}", "****\n2\n****\nListas generadoras de distinta dimensión"},
        {"'a b' y 'SECRETO'", "BASE STG,user juan,pass ****,org ACME\n2\n****\nListas generadoras de distinta dimensión"},
        {"{SECRETO}", "Bloque de llaves sin listas generadoras:\n{****}"},
        {"{'SECRETO'", "Bloque llave no cerrado:\n{****"},
        {"'&SECRETO'", "**** Constante de lista no definida"},
        // A "&" in a password reads as a variable (its box is shown at once).
        {"Ab&SECRETO", "Variable **** no resuelta"},
    };
    for (const Caso& c : casos) {
        const std::string base = std::string("BASE STG,user juan,pass ") + c.clave + ",org ACME";
        ui.mensajes.clear();
        Comandos(Texto({base, "T 1"}));
        EXPECT_EQ(s.MensajeError, c.mensaje) << base;
        for (const auto& m : ui.mensajes) EXPECT_EQ(m.texto.find("SECRETO"), std::string::npos) << m.texto;
    }
    // Outside a password the same faults are quoted as ever.
    Comandos("BASE STG,user {'juan/x' y},pass s");
    EXPECT_EQ(s.MensajeError, "Error en lista generadora juan/x\nLa serie juan/x tiene elementos no numéricos");
}

// A message that quotes part of a statement masks the password in that part
// although the comma that opens its clause lies outside it, and a brace around
// the word "pass" (which the block turns into a blank) still makes it a password.
// Every message keeps its reason.
TEST_F(ListasGeneradoras, UnaClaveEnUnaParteCitadaNoSeMuestra) {
    struct Caso {
        std::string texto, mensaje;
    } casos[] = {
        {"BASE STG,user a,{pass SECRETO}", "Bloque de llaves sin listas generadoras:\n{pass ****}"},
        {"BASE STG,user a,{pass SECRETO 'x y' 'z'}",
         "pass ****\n2\n****\nListas generadoras de distinta dimensión"},
        {"BASE STG,{pass SECRETO 'x y'", "Bloque llave no cerrado:\n{pass ****"},
        {"BASE STG,user a,pass{'SECRETO/x'}", "Error en lista generadora ****\nLa serie **** tiene elementos no numéricos"},
        {"BASE STG,{pass 'S1 S2'},org 'a", "BASE STG, pass ****,org 'a\nLista generadora no cerrada"},
        {"T '&x,pass SECRETO'", "&x,pass **** Constante de lista no definida"},
        {"&P = x,pass &SECRETO\r\nT &P", "Variable **** no resuelta"},
        {"CB x,pass SECRETO", "BLOQUE x,pass **** NO CERRADO"},
        {"&X = a,pass SECRETO > 1", "&X = a,pass ****\nNo se puede poner un '>' en una variable &\n"
                                    "Es posible que esté usando la sintaxis obsoleta del filtro R en un EDO"},
    };
    for (const Caso& c : casos) {
        ui.mensajes.clear();
        Comandos(c.texto);
        EXPECT_EQ(s.MensajeError, c.mensaje) << c.texto;
        for (const auto& m : ui.mensajes) EXPECT_EQ(m.texto.find("SECRETO"), std::string::npos) << m.texto;
    }
}

// A password is the whole value of its clause, to the next comma or end of the
// statement: after a tab as after a blank, and with a " : " in it. An unclosed
// brace is told as such, quoting the user's line, whether lists follow it or not;
// a block's text is quoted as the user wrote it, without the marks of the
// selection and the lines that frame them. Each case runs as F1 runs the box
// (selection: the line `linea`, or the whole box).
TEST_F(ListasGeneradoras, LosMensajesCitanElTextoDelUsuarioSinSuClave) {
    struct Caso {
        std::string texto, linea, mensaje;
    } casos[] = {
        {"BASE STG,pass\t{SECRETO}", "", "Bloque de llaves sin listas generadoras:\n{****}"},
        {"BASE STG,user a,pass\t&SECRETO", "", "Variable **** no resuelta"},
        {"BASE STG,\tPASS\t'SECRETO/x'", "", "Error en lista generadora ****\nLa serie **** tiene elementos no numéricos"},
        {"{ '1/3' T,X 1, pass SECRETO : y'1/2' }", "",
         " '1/3' T,X 1, pass ****\n3\n****\nListas generadoras de distinta dimensión"},
        {"BASE STG,pass a : SECRETO 'x", "", "BASE STG,pass ****\nLista generadora no cerrada"},
        {"T, {pass a b : SECRETO", "", "Bloque llave no cerrado:\n{pass ****"},
        {"T, {pass 'a b' : SECRETO", "", "Bloque llave no cerrado:\n{pass ****"},
        {"T, {X 5" + CRLF + "T 1", "", "Bloque llave no cerrado:\n{X 5"},
        {"T 1" + CRLF + "{T 'a b' 'c'" + CRLF + "X" + CRLF + "}", "X" + CRLF,
         "T 'a b' 'c';  X;  \n2\nc\nListas generadoras de distinta dimensión"},
        {"{X" + CRLF + "T 1" + CRLF + "}", "T 1" + CRLF, "Bloque de llaves sin listas generadoras:\n{X;  T 1;  }"},
        {"{X" + CRLF + "T 1" + CRLF + "}", "", "Bloque de llaves sin listas generadoras:\n{X;  T 1;  }"},
    };
    for (const Caso& c : casos) {
        ui.mensajes.clear();
        std::vector<std::string> comandos;
        int16_t m1, m2;
        const std::string texto = CRLF + c.texto;
        const size_t linea = c.linea.empty() ? 2 : texto.find(c.linea);
        GeneraComandos(s, texto, static_cast<long>(linea), static_cast<long>(c.linea.empty() ? c.texto.size() : c.linea.size()),
                       comandos, m1, m2);
        EXPECT_EQ(s.MensajeError, c.mensaje) << c.texto;
        for (const auto& m : ui.mensajes) EXPECT_EQ(m.texto.find("SECRETO"), std::string::npos) << m.texto;
    }
}

TEST_F(ListasGeneradoras, SeleccionDentroDeUnBloqueDeLlaves) {
    std::vector<std::string> c;
    int16_t m1, m2;
    const std::string t = Texto({"{T 'a b'", "X", "}"});
    GeneraComandos(s, t, 10, 3, c, m1, m2);  // the line "X" and its line break
    EXPECT_EQ(s.MensajeError, "LA SELECCIÓN 'CORTA' A UN BLOQUE");
    // A block of one element copies its lines once: the marks survive.
    GeneraComandos(s, Texto({"{T 'a'", "X", "}"}), 8, 3, c, m1, m2);
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(V(c.begin() + m1 + 1, c.begin() + m2), (V{"X"}));
}

} // namespace
