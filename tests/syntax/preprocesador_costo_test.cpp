// What the preprocessor works through for a short text: its look-ups and what
// its expansions write out, counted (TrabajoPreproceso) rather than timed, and
// the statement limit of the selection, met as soon as it is passed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "comun/memoria_prueba.h"
#include "comun/prueba.h"
#include "syntax/preprocesador.h"
#include "syntax/preprocesador_cuenta.h"
#include "syntax/sintaxis_prueba.h"

using namespace orva;

namespace {

using prueba::CRLF;

class CostoDelPreprocesador : public prueba::ConSesion {
protected:
    std::vector<std::string> c;
    int16_t m1 = 0, m2 = 0;

    // As the tables front runs F1: an empty Inicio syntax, CR LF and the box; the
    // selection is the box, or the line `linea` of it.
    void F1(const std::string& caja, const std::string& linea = "") {
        s.Ventana.ProcesoActual = 1;
        const std::string texto = CRLF + caja;
        const long inicio = linea.empty() ? 2 : static_cast<long>(texto.find(linea));
        GeneraComandos(s, texto, inicio, static_cast<long>(linea.empty() ? caja.size() : linea.size()), c, m1, m2);
    }
    // F1 with the caret at the start of line `n` (from 1) of the Tablas box,
    // handed over as the tables navigation hands it: an empty Inicio syntax, CR
    // LF and the box, the five characters from the caret as the selection, the
    // "&P." parameters kept. What the run held at once at most (operator new's
    // count, tests/comun/memoria_prueba.h) goes to `pico`.
    void F1EnLinea(const std::string& caja, int n, size_t& pico) {
        s.Ventana.ProcesoActual = 1;
        size_t caret = 0;
        for (int i = 1; i < n; ++i) caret = caja.find(CRLF, caret) + 2;
        const long largo = std::min(5L, static_cast<long>(caja.size() - caret));
        c.clear();
        c.shrink_to_fit();
        const size_t antes = prueba::Vivo();
        prueba::ReiniciaPicoVivo();
        GeneraComandos(s, CRLF + caja, static_cast<long>(caret) + 2, largo, c, m1, m2, true);
        pico = prueba::PicoVivo() - antes;
    }
};

// A chain of n definitions, each naming the one before.
std::string Cadena(int n) {
    std::string t = "&A1 = 1" + CRLF;
    for (int i = 2; i <= n; ++i) t += "&A" + std::to_string(i) + " = &A" + std::to_string(i - 1) + CRLF;
    return t;
}

// Each of the 32000 statements that one list writes out names variables defined
// above it, and each of 2000 statements names a list constant defined before
// 2000 others: every definition is found without reading back through the
// statements before its reference, so the work is about what is written out.
TEST_F(CostoDelPreprocesador, LasDefinicionesSeHallanSinVolverAtras) {
    std::string constantes = "&L = a b" + CRLF;
    for (int i = 0; i < 2000; ++i) constantes += "X " + std::to_string(i) + CRLF;
    for (int i = 0; i < 2000; ++i) constantes += "T '&L'" + CRLF;
    const struct {
        const char* que;
        std::string caja, linea;
        size_t instrucciones;
        std::string primera, ultima;
    } casos[] = {
        {"una variable", "&X = 1" + CRLF + "T,X &X '1/32000'", "", 32000, "T,X 1 1", "T,X 1 32000"},
        {"tres variables", "&X = 1" + CRLF + "&Y = 2" + CRLF + "&Z = 3" + CRLF + "T,X &X &Y &Z '1/32000'", "", 32000,
         "T,X 1 2 3 1", "T,X 1 2 3 32000"},
        {"cuarenta definiciones en cadena", Cadena(40) + "T,X &A40 '1/32000'", "", 32000, "T,X 1 1", "T,X 1 32000"},
        {"F1 en la ultima linea", Cadena(40) + "T,X &A40 '1/32000'" + CRLF + "T,XN &A40,YN 2", "T,XN &A40,YN 2", 1,
         "T,XN 1,YN 2", "T,XN 1,YN 2"},
        {"constantes de lista", constantes, "", 6000, "X 0", "T b"},
    };
    for (const auto& k : casos) {
        F1(k.caja, k.linea);
        ASSERT_EQ(s.MensajeError, "") << k.que;
        ASSERT_EQ(static_cast<size_t>(m2 - m1 - 1), k.instrucciones) << k.que;
        EXPECT_EQ(c[m1 + 1], k.primera) << k.que;
        EXPECT_EQ(c[m2 - 1], k.ultima) << k.que;
        // 32000 statements with their list elements are some 3 MB written out.
        EXPECT_LT(s.Sintaxis.TrabajoPreproceso, 4u << 20) << k.que;
    }
}

// A reference to the last of a chain of 130 definitions, each naming the one
// before, in each of 2000 statements: the chain is worked out once, and each
// reference costs what it writes, however many names it goes through (a
// reference through more than 64 of them was scanned name by name again in
// every statement).
TEST_F(CostoDelPreprocesador, UnaCadenaLargaCuestaLoQueEscribe) {
    std::vector<std::string> nombres;
    for (char a = 'A'; a <= 'Z'; ++a) nombres.push_back(std::string(1, a));
    for (char a = 'A'; a <= 'D'; ++a)
        for (char b = 'A'; b <= 'Z'; ++b) nombres.push_back(std::string{a, b});
    std::string t = "&" + nombres[0] + "=1" + CRLF;
    for (size_t i = 1; i < nombres.size(); ++i) t += "&" + nombres[i] + "=&" + nombres[i - 1] + CRLF;
    F1(t + "{T &" + nombres.back() + " '1/2000';}");
    ASSERT_EQ(s.MensajeError, "");
    ASSERT_EQ(m2 - m1 - 1, 2000);
    EXPECT_EQ(c[m1 + 1], "T 1 1");
    // The brace block writes some 160 KB; the references a byte each and their names.
    EXPECT_LT(s.Sintaxis.TrabajoPreproceso, 256u << 10);
}

// The end mark's index is a 16-bit integer: after the empty elements 0 and 1 and
// the start mark, at most 32764 statements fit before it. A text whose lists
// pass that is refused as soon as they do, before the statements after it are
// even expanded (the unclosed list in the last line is never reached). Where a
// later pass could still remove or join statements, all of them are written out
// and the text is judged as ever.
TEST_F(CostoDelPreprocesador, ElLimiteDeInstruccionesSeAplicaAlPasarlo) {
    const struct {
        const char* que;
        std::string caja, linea, mensaje;
    } casos[] = {
        {"32764 instrucciones", "T '1/32764'", "", ""},
        {"32765 instrucciones", "T '1/32765'", "", kDemasiadasInstrucciones},
        // Two lists that pass the limit together: the refusal says why.
        {"dos lineas de 16383", "T '1/16383'" + CRLF + "T '1/16383'", "", kDemasiadasInstrucciones},
        {"un error mas adelante", "T,X 1 '1/40000'" + CRLF + "T 'a", "", kDemasiadasInstrucciones},
        {"definiciones, que se vacian", "&V'1/40000' = 1" + CRLF + "T 1", "", ""},
        {"una sola instruccion continuada", "T,X '1/40000' _" + CRLF + "T 1", "", ""},
        // A list that does write "CB X" before the end mark: the mark goes with
        // that block, and the list is built whole, as ever.
        {"la marca en un bloque que escribe una lista", "T '1/40000'" + CRLF + "'CB' X" + CRLF + "FB",
         "T '1/40000'" + CRLF + "'CB' X", ""},
        // The end mark comes after "CB X", in a block that is never called.
        {"la marca en un bloque sin llamar", "T '1/40000'" + CRLF + "CB X" + CRLF + "FB",
         "T '1/40000'" + CRLF + "CB X", ""},
    };
    for (const auto& k : casos) {
        F1(k.caja, k.linea);
        EXPECT_EQ(s.MensajeError, k.mensaje) << k.que;
    }
    // All 40000 statements stand after the start mark, and no end mark.
    EXPECT_EQ(m1, 2);
    EXPECT_EQ(m2, 0);
    ASSERT_GT(c.size(), 40002u);
    EXPECT_EQ(c[40002], "T 40000");

    // Lines written one by one are all prepared, and the refused list tells how
    // many statements they make (the imports say so of a structure too wide).
    std::string lineas;
    for (int i = 0; i < 32765; ++i) lineas += "T" + CRLF;
    F1(lineas);
    EXPECT_EQ(s.MensajeError, kDemasiadasInstrucciones);
    EXPECT_GT(c.size(), 32767u);
}

// A chain of n named blocks, each calling the one before twice, the first
// holding one statement; `llamadas` calls of the last.
std::string Llamadas(int n, int llamadas) {
    std::string t = "CB B0" + CRLF + "T, X 1" + CRLF + "FB" + CRLF;
    for (int i = 1; i <= n; ++i) {
        const std::string a = std::to_string(i - 1);
        t += "CB B" + std::to_string(i) + CRLF + "PB B" + a + CRLF + "PB B" + a + CRLF + "FB" + CRLF;
    }
    for (int i = 0; i < llamadas; ++i) t += "PB B" + std::to_string(n) + CRLF;
    return t;
}

// A hundred empty named blocks, one after another.
std::string CienBloques() {
    std::string t;
    for (int i = 0; i < 100; ++i) t += "CB B" + std::to_string(i) + CRLF + "FB" + CRLF;
    return t;
}

// Every statement counts against the limit whatever wrote it, a brace block or
// a named block as well as a list, after an empty named block too: the text is refused as soon as
// the count passes the limit, with no more than the limit built (the 30-byte
// text of two nested blocks would build 320,005 statements, the named block
// with its list 100,004). Up to the limit, the same forms are prepared whole;
// where a later pass removes what a block wrote, nothing is refused early.
TEST_F(CostoDelPreprocesador, ElLimiteCuentaLoQueEscribaCadaInstruccion) {
    const struct {
        const char* que;
        std::string caja;
        bool rechazado;
        size_t instrucciones;   // between the marks, when prepared
    } casos[] = {
        {"bloques anidados", "{ '1/400' { '1/400' X; T } }", true, 0},
        {"bloques hermanos", "{ '1/20000' X; }" + CRLF + "{ '1/20000' Y; }", true, 0},
        // A "B" in the block: it might write a named block, and its copies are
        // counted as the lists pass them on.
        {"bloque que se cuenta despues", "{ '1/40000' BASE; }", true, 0},
        {"lista tras un bloque con nombre vacio", "CB B" + CRLF + "FB" + CRLF + "T,X 1 '1/99999'", true, 0},
        {"bloque tras un bloque con nombre", "CB B" + CRLF + "X" + CRLF + "FB" + CRLF + "{ '1/40000' T; }", true, 0},
        {"bloques al limite", "{ '1/4' { '1/8191' X; } }", false, 32764},
        {"bloques pasado el limite", "{ '1/5' { '1/6553' X; } }", true, 0},
        {"lista al limite tras un bloque con nombre", "CB B" + CRLF + "FB" + CRLF + "T '1/32764'", false, 32764},
        {"bloque dentro de un bloque con nombre", "CB X" + CRLF + "{ '1/40000' T; }" + CRLF + "FB", false, 0},
        // Passed over up to the end that closes the definition, then counted.
        {"y otro despues", "CB X" + CRLF + "{ '1/40000' T; }" + CRLF + "FB" + CRLF + "{ '1/40000' T; }", true, 0},
        {"definiciones escritas por un bloque", "{ &V'1/40000' = 1; }" + CRLF + "T 1", false, 1},
        {"llamadas de bloques con nombre", Llamadas(16, 1), true, 0},
        {"llamadas bajo el limite", Llamadas(13, 3), false, 3 * 8192},
        {"lista en un bloque llamado dos veces", "CB B" + CRLF + "T '1/20000'" + CRLF + "FB" + CRLF + "PB B" + CRLF + "PB B",
         true, 0},
        // A later line that might have written a named block (it holds a "B")
        // writes none: the million statements of the blocks are not built.
        {"bloques y una linea que podria abrir un bloque", "{{'1/1000'X;}'1/1000'}" + CRLF + "'B'", true, 0},
        {"y cien bloques con nombre vacios", "{{'1/1000'X;}'1/1000'}" + CRLF + CienBloques() + "'B'", true, 0},
        // Lists whose copies end with "_" go on into the next ones: one statement.
        {"copias que continuan", "T '1/40000'_" + CRLF + "X", false, 1},
    };
    for (const auto& k : casos) {
        F1(k.caja);
        if (k.rechazado) {
            EXPECT_EQ(s.MensajeError, kDemasiadasInstrucciones) << k.que;
            EXPECT_EQ(c.size(), 1u) << k.que;   // refused before the list was built
            EXPECT_LE(s.Sintaxis.InstruccionesPreproceso, 32765u) << k.que;
            EXPECT_GT(s.Sintaxis.InstruccionesPreproceso, 30000u) << k.que;   // it did count them
        } else {
            EXPECT_EQ(s.MensajeError, "") << k.que;
            EXPECT_EQ(static_cast<size_t>(m2 - m1 - 1), k.instrucciones) << k.que;
        }
    }
}

// Texts whose count cannot tell where the end mark stands, or that write a
// million statements where the count does not look (inside a definition, after
// the end mark), with F1 on the line where the caret is: they are refused, or
// prepared, as the later passes tell, and the million statements that the
// brace blocks wrote go through those passes set aside, built only where the
// final list holds them (each of these held 140 MB at once, and took a second
// or more, building them in every pass).
TEST_F(CostoDelPreprocesador, LoQueEscribenLasLlavesPasaApartado) {
    const std::string bloques = "{{'1/1000'X;}'1/1000'}";
    std::string definiciones;
    for (int i = 0; i < 50; ++i) definiciones += "CB a;FB;";
    const struct {
        const char* que;
        std::string caja;
        int linea;
        std::string mensaje;
        size_t elementos;   // of the list, when prepared
        int16_t primera, ultima;
    } casos[] = {
        {"FB sin CB", bloques + CRLF + "FB", 2, "FIN DE BLOQUE SIN COMIENZO", 0, 0, 0},
        {"CB abierto tras los bloques", bloques + CRLF + "CB A", 2, "BLOQUE A NO CERRADO", 0, 0, 0},
        {"CB abierto antes de los bloques", "CB A" + CRLF + bloques, 2, "BLOQUE A NO CERRADO", 0, 0, 0},
        {"PB de ningun bloque", "CB A" + CRLF + bloques + CRLF + "FB" + CRLF + "PB B", 4, "", 6, 2, 4},
        {"'B' antes de FB", bloques + CRLF + "'B'" + CRLF + "FB", 3, "FIN DE BLOQUE SIN COMIENZO", 0, 0, 0},
        // The blocks write an FB before any CB: the named-block pass is sure to
        // refuse the list, which is not built past it (it held 150 MB at once).
        {"FB en las llaves antes de su CB", "{{'1/700'X;FB;}'1/700'}" + CRLF + "CB A", 2,
         "FIN DE BLOQUE SIN COMIENZO", 0, 0, 0},
        {"FB en las llaves, la marca antes", "T,X 1" + CRLF + "{{'1/700'X;FB;}'1/700'}" + CRLF + "CB A", 1,
         "FIN DE BLOQUE SIN COMIENZO", 0, 0, 0},
        // The caret on the first line: the blocks write their million statements after the end mark.
        {"424 bytes", definiciones + CRLF + bloques, 1, "", 1001005, 2, 3},
    };
    for (const auto& k : casos) {
        size_t pico = 0;
        F1EnLinea(k.caja, k.linea, pico);
        EXPECT_EQ(s.MensajeError, k.mensaje) << k.que;
        if (!k.mensaje.empty()) {
            EXPECT_LT(pico, 16u << 20) << k.que;
            continue;
        }
        ASSERT_EQ(c.size(), k.elementos) << k.que;
        EXPECT_EQ(m1, k.primera) << k.que;
        EXPECT_EQ(m2, k.ultima) << k.que;
        // The list itself (a string each) and 16 MB.
        EXPECT_LT(pico, c.size() * sizeof(std::string) + (16u << 20)) << k.que;
    }
    // After the end mark, each copy of the outer block: "1X" to "1000X", then its own element.
    EXPECT_EQ(c[4], "1X");
    EXPECT_EQ(c[1004], "1");
    EXPECT_EQ(c[c.size() - 2], "1000");
}

// A refusal of the named-block pass made sure in the lists pass does not come
// before a failure of the lists pass further on, nor before the statements
// counted past the limit; and an FB that a CB before it may close is no
// refusal.
TEST_F(CostoDelPreprocesador, UnFinSinComienzoSeguroEsperaALasListas) {
    const std::string bloques = "{{'1/700'X;FB;}'1/700'}";
    const struct {
        const char* que;
        std::string caja;
        int linea;
        std::string mensaje;
    } casos[] = {
        {"una lista sin cerrar despues", bloques + CRLF + "T 'a", 1, "T 'a\nLista generadora no cerrada"},
        {"una lista demasiado grande despues", bloques + CRLF + "X '1/99999'", 1,
         "LAS LISTAS, BLOQUES Y VARIABLES DE LA SINTAXIS SE EXPANDEN A UN TEXTO DEMASIADO GRANDE"},
        {"mas instrucciones que la lista antes de la marca", "{ '1/40000' X; }" + CRLF + "{{'1/100'X;FB;}'1/100'}", 1,
         kDemasiadasInstrucciones},
        {"un CB antes, que cierra el primero", "CB A" + CRLF + "{{'1/3'X;FB;}'1/3'}" + CRLF + "T,X 1", 3,
         "FIN DE BLOQUE SIN COMIENZO"},
        {"un FB escrito una vez tras su CB", "CB A" + CRLF + "{'1/1' X;FB;}" + CRLF + "PB A", 3, ""},
    };
    for (const auto& k : casos) {
        size_t pico = 0;
        F1EnLinea(k.caja, k.linea, pico);
        EXPECT_EQ(s.MensajeError, k.mensaje) << k.que;
    }
}

} // namespace

// The list of statements holds each text once and finds a brace block's copies
// of a text without looking it up: every element stands for the text pushed,
// at the index of its first copy, while the texts held once last; past them, a
// text is held anew each time it comes, foreseen or not.
TEST(ListaDeSentencias, CadaCopiaEsElTextoQueSeHaceUnaVez) {
    struct Caso {
        const char* nombre;
        std::vector<std::string> textos;
        size_t distintosAntes;   // distinct texts pushed first, to fill the texts held once
    };
    std::vector<std::string> periodo{"CB A", "X", "FB", "PB A"}, quebrado;
    for (int i = 0; i < 300; ++i) {
        quebrado.insert(quebrado.end(), periodo.begin(), periodo.end());
        quebrado.push_back(std::to_string(i % 7));
        if (i % 50 == 0) quebrado.insert(quebrado.end(), {"FB", "X", "CB A"});
    }
    const std::vector<Caso> casos{
        {"un periodo que se quiebra", quebrado, 0},
        {"pasados los que se guardan una vez", quebrado, preproceso::ListaSentencias::kInternadasMaximas},
        {"el mismo texto seguido", std::vector<std::string>(50, "X 1"), 0},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        preproceso::ListaSentencias lista;
        for (size_t i = 0; i < caso.distintosAntes; ++i) lista.push_back(std::string("d") + std::to_string(i));
        std::unordered_map<std::string, uint32_t> primero;
        const bool llena = caso.distintosAntes >= preproceso::ListaSentencias::kInternadasMaximas;
        for (size_t k = 0; k < caso.textos.size(); ++k) {
            const std::string& t = caso.textos[k];
            if (k % 2) lista.push_back(std::string_view(t));
            else lista.push_back(t);
            const uint32_t i = lista.orden.back();
            ASSERT_EQ(lista.textos[i], t) << k;
            if (llena) {
                // Held anew: the newest text.
                EXPECT_EQ(i + 1, lista.textos.size()) << k;
                continue;
            }
            const auto [p, nuevo] = primero.try_emplace(t, i);
            EXPECT_EQ(i, p->second) << k;
        }
    }
}
