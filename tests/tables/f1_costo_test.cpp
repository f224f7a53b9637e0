// F1 in the Tablas box over short texts whose brace blocks write hundreds of
// thousands of statements of every kind, run as the box runs it (the caret on
// a line, five characters selected, or the whole box): each gives what it
// gave, and what it holds at once (operator new's count) and what the cut of
// the edition blocks works through are bounded by counting, never by time.
#include "builder/lineas_tabla.h"

#include <fstream>
#include <functional>

#include "comun/memoria_prueba.h"
#include "platform/texto.h"
#include "tables/navegacion.h"
#include "proyecto_ejes.h"
#include "syntax/preprocesador.h"

namespace orva::prueba {
namespace costo_f1 {

class CostoDeF1 : public ConEjesEnTablas {
protected:
    // F1 with the caret at the start of line `linea` (from 1) of the box, or
    // with the whole box selected (linea 0). What the run held at once at most goes to `pico`.
    void F1(const std::string& caja, int linea, size_t& pico) {
        Orden(caja, linea, pico, [this] { Text1_DblClick(s); });
    }
    // The same with another order of the box (Variables > Eje X ...).
    void Orden(const std::string& caja, int linea, size_t& pico, const std::function<void()>& orden) {
        CajaSintaxis& c = s.Ventana.Cajas[1];
        c.Text = Reemplaza(caja, "\n", "\r\n");
        size_t caret = 0;
        for (int i = 1; i < linea; ++i) caret = c.Text.find("\r\n", caret) + 2;
        c.SelStart = linea > 0 ? static_cast<long>(caret) : 0;
        c.SelLength = linea > 0 ? 0 : static_cast<long>(c.Text.size());
        ui.mensajes.clear();
        const size_t antes = Vivo();
        ReiniciaPicoVivo();
        orden();
        pico = PicoVivo() - antes;
    }
    std::vector<std::string> Mensajes() const {
        std::vector<std::string> r;
        for (const MensajeMostrado& m : ui.mensajes) r.push_back(m.texto);
        return r;
    }
};

// The read calls the process has made (the system's count of them).
size_t LlamadasDeLectura() {
    std::ifstream io("/proc/self/io");
    std::string clave;
    size_t n = 0;
    while (io >> clave >> n)
        if (clave == "syscr:") return n;
    return 0;
}

const std::string kDemasiadoGrande =
    "LAS LISTAS, BLOQUES Y VARIABLES DE LA SINTAXIS SE EXPANDEN A UN TEXTO DEMASIADO GRANDE";
const std::string kEnEdo = std::string("Problema en EDO: \r") + kDemasiadasInstrucciones;

// An EDO block that reaches into a run of statements that brace blocks wrote,
// when the copies also write empty statements, calls or "&" variables: the run
// was opened out where the block reached it, one piece at a time, each time
// moving every element after it (the work grew with the square of the run).
// The run is now cut once, into the part the block takes and the part it
// leaves. And an EDO block left open before a million statements: the edition
// run prepared the million-line text whole (200 MB at once).
TEST_F(CostoDeF1, LosBloquesEdoQueEntranEnLasLlaves) {
    const struct {
        const char* que;
        std::string caja;
        int linea;
        size_t trabajo, bytes;   // bounds of TrabajoCorteEdo and of the peak
    } casos[] = {
        {"EDO en cada copia", "X 1\n{X;;EDO;'1/20000';}", 1, 64, 16u << 20},
        {"EDO antes, instrucciones vacias", "EDO\n{X;;'1/40000';}", 1, 64, 16u << 20},
        {"EDO antes, llamadas", "X 1\nEDO\n{PB a;X;'1/40000';}", 1, 64, 16u << 20},
        {"dos niveles", "X 1\n{{X;;EDO;'1/300';}'1/400';}", 1, 64, 24u << 20},
        // The edition text and the run's text let go once the run holds its
        // marked copy (33 MB at once while both were kept); then the run's text,
        // its marked text and its text without comments were each a copy of the
        // one before, and so was the text whose separators take their blanks
        // (20 MB at once).
        {"un millon tras un EDO abierto", "EDO\nT,X 1\n{{'1/1000'X;}'1/1000'}", 2, 64, 19u << 20},
        {"una instruccion de edicion", "EDO\nP1=1\n{{'1/994'X;}'1/994'}", 1, 64, 19u << 20},
    };
    for (const auto& k : casos) {
        size_t pico = 0;
        F1(k.caja, k.linea, pico);
        EXPECT_EQ(Mensajes(), (std::vector<std::string>{kDemasiadasInstrucciones, kEnEdo})) << k.que;
        EXPECT_LT(s.Sintaxis.TrabajoCorteEdo, k.trabajo) << k.que;
        EXPECT_LT(pico, k.bytes) << k.que;
    }
    // The block closed in each copy: the statements between its marks go to the
    // edition run, those after it stay for the tables.
    size_t pico = 0;
    F1("T,X 1,Y 2\n{{X;;EDO;FINEDO;'1/300';}'1/300';}", 1, pico);
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
    EXPECT_EQ(s.Tablas.Navegacion[s.Tablas.FilaNavegacionActual].Comando, "T,X 1,Y 2");
    EXPECT_LT(s.Sintaxis.TrabajoCorteEdo, 4 * 90000u);
    // Its 180,000 runs were added to a list that moved them into twice their
    // room as it grew (23 MB at once).
    EXPECT_LT(pico, 17u << 20);
}

// An EDO block that reaches into a run before hundreds of thousands of
// statements that an "&" variable keeps from being set aside: every element
// from the run on was moved into a list of its own, held with the list it
// came from (32 MB at once); the run is cut where the list stands, and the
// peak is what forming the list takes.
TEST_F(CostoDeF1, ElCorteDeLosBloquesEdoDejaLaListaDondeEsta) {
    size_t pico = 0;
    F1("T,X 1,Y 2\nEDO\n{X;;'1/10'}\nFINEDO\n{'1/50'X 1;{Y 3;&A = 1;XN 2 '1/2932';;}}", 1, pico);
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
    EXPECT_EQ(ComandoDeFila(s.Tablas.Navegacion[s.Tablas.FilaNavegacionActual]), "T,X 1,Y 2");
    EXPECT_LT(pico, 29u << 20);
}

// An EDO block left open before hundreds of thousands of edition statements
// (a box the benchmark's generator wrote), 76 MB at once: the run's prepared
// text and list were kept while its program was made from the statements
// written out; each statement was grown by its blank into twice its room; a
// filter's statement was copied twice into the program, which now takes it;
// and the filters' conditions were copied whole, then again as their lines, to
// be compiled, which now reads them where they stand.
TEST_F(CostoDeF1, LaEdicionSueltaSuTextoPreparado) {
    size_t pico = 0;
    F1("{'1/267'X 1!etiqueta;AVH 3;PB A;;}\nEDO\nROTAR 10/20;CG G,TX m;O 1\n"
       "{{'1/2090'ROTAR 1 (T);};F (a) ,y '1/184';_;F a (b) (c)}\nX 1!etiqueta\nF a!b;PB A;",
       0, pico);
    ASSERT_EQ(Mensajes().size(), 1u);
    EXPECT_TRUE(Mensajes()[0].starts_with("Problema en EDO: \r"));
    EXPECT_NE(Mensajes()[0].find("\na no es una variable"), std::string::npos);
    EXPECT_LT(pico, 48u << 20);
}

// Empty statements between the copies of nested blocks broke the runs the
// passes carry set aside into a million pieces (287 MB at once); and refusals
// that the braces make sure (an end with no start, a block never closed, more
// blocks than allowed, a million calls of no block before the end mark) were
// found only once every statement had been built (150 to 200 MB).
TEST_F(CostoDeF1, LasLlavesQueEscribenVaciasYBloques) {
    const struct {
        const char* que;
        std::string caja;
        int linea;
        std::string mensaje;
        size_t bytes = 24u << 20;
    } casos[] = {
        {"vacias en dos niveles", "X 1\n{{'1/1000';;}'1/1000'}", 1, "Sin filas"},
        {"un fin sin comienzo tras un CB", "CB A\n{{FB;'1/500'}'1/1000'}", 1, "FIN DE BLOQUE SIN COMIENZO"},
        {"un millon de CB", "{{CB A;'1/500'}'1/1000'}", 1, "BLOQUE A NO CERRADO"},
        {"un CB tras la marca", "X 1\n{{CB A;'1/500'}'1/1000'}", 1, "BLOQUE A NO CERRADO"},
        {"trescientas mil definiciones", "X 1\n{{CB A;FB;'1/300'}'1/1000'}", 1, "DEMASIADOS BLOQUES"},
        {"tres niveles de definiciones", "X 1\n{{{CB A;FB;'1/30'}'1/60'}'1/90'}", 1, "DEMASIADOS BLOQUES"},
        {"llamadas de ningun bloque", "{{PB A;'1/500'}'1/1000'}", 1, kDemasiadasInstrucciones},
        {"llamadas tras la marca", "X 1\n{{PB A;'1/500'}'1/1000'}", 1, "Sin filas"},
        // Blocks defined and called in every copy: "CB A", "FB" and "PB A" a
        // million times each were a string each (130 MB at once).
        {"bloques por millones", "CB A\n{{CB A;X;FB;PB A;'1/300'}'1/896'}\nFB", 1, kDemasiadoGrande},
        {"bloques por millones tras la marca", "X 1\n{{CB A;X;FB;PB A;'1/263'}'1/911'}\nFB", 3, kDemasiadoGrande},
        {"bloques por millones, toda la caja", "CB A\n{{CB A;X;FB;PB A;'1/94'}'1/894'}\n", 0, "DEMASIADOS BLOQUES"},
        {"un millon de CB tras una llamada", "PB A\n{{CB A;'1/300'}'1/965'}\nFB", 1, "BLOQUE A NO CERRADO"},
        // Between the block statements of each copy, a statement and an empty
        // one: a run each (100 MB at once).
        {"bloques y vacias en las copias",
         "ROTAR\n{XP (1=1) Hombres (T) '1/62';{'1/2'X 1,NIV 1 2;EDO;{CB A;PB A(x);CB A;'1/2144';;};ROTAR};}\n"
         "{a;;X 1;Y 5!Nota;'1/7'}\nXN 2;X_;FB\n{XN 1,R Votantes (1=1);F (a) ,y;'1/50'}",
         1, "BLOQUE A NO CERRADO", 40u << 20},
        // Starts of no name, which no end closes, and calls of no block stay
        // statements as they are, and count as such: past the limit, the text is
        // refused before its list is built (25 MB at once; 80 MB and 0.5 s for
        // a generated box of 700,000), where the "&" definitions between them
        // kept each from the runs set aside.
        {"comienzos sin nombre entre variables", "{{CB;PB A;&P.1=R x;'1/300'}'1/400'}", 0, kDemasiadasInstrucciones,
         8u << 20},
        // Calls that stay calls, between "&" definitions: each was a run of its
        // own, held as a string, a run and their description (39 MB at once);
        // they are now the one text, held once.
        {"llamadas entre variables tras la marca", "X 1\n{{&L = a b;PB A;'1/300'}'1/600'}", 1, "Sin filas",
         30u << 20},
        // Calls of no block are refused with the end that no block opens, which
        // the named-block pass finds before the end mark's place is judged.
        {"llamadas de ningun bloque y un fin sin comienzo", "PB A\n{{PB A;'1/149'}'1/170'}\nFB", 2,
         "FIN DE BLOQUE SIN COMIENZO"},
    };
    for (const auto& k : casos) {
        size_t pico = 0;
        F1(k.caja, k.linea, pico);
        if (k.mensaje == "Sin filas") {
            // Counted as the fixture counts it: the line is loaded and shown.
            EXPECT_EQ(s.MensajeError, "") << k.que;
            EXPECT_EQ(s.Tablas.Navegacion[s.Tablas.FilaNavegacionActual].Comando, "XN 1") << k.que;
        } else {
            EXPECT_EQ(Mensajes(), std::vector<std::string>{k.mensaje}) << k.que;
        }
        EXPECT_LT(pico, k.bytes) << k.que;
    }
}

// A line that ends with "_" goes on into the million statements that a brace
// block of 142 bytes writes after it: they are one statement of 8 MB, which was
// built from a string for each of them (266 MB at once), and whose list was
// then quoted whole in its refusal (a message box of 8 MB).
TEST_F(CostoDeF1, UnaContinuacionAntesDeUnMillon) {
    std::string caja = "X_\n{{'1/9'";
    for (int i = 0; i < 60; ++i) caja += ";a";
    caja += "}'1/4800'}";
    size_t pico = 0;
    F1(caja, 0, pico);
    ASSERT_FALSE(ui.mensajes.empty());
    for (const MensajeMostrado& m : ui.mensajes) {
        EXPECT_EQ(Recorta(m.texto.substr(9, 16)).substr(0, 7), "1  a  a") << m.texto.substr(0, 80);
        EXPECT_TRUE(m.texto.ends_with("... tiene mas de 32000 valores")) << m.texto.substr(m.texto.size() - 80);
        EXPECT_LT(m.texto.size(), kLargoCitaInstruccion + 64);
    }
    // The statement, as the row's command (its label, its list, is read there),
    // as the axis's clauses and its items, and the upper case that reading its
    // list needs. The route copied it more than that (87 MB at once): the label
    // took three copies to make, the axis's clauses two, and the statement and
    // the clauses each grew in place to twice their size; then the label was a
    // copy of its own (49 MB), and the command loaded was kept while its list
    // was read (42 MB).
    EXPECT_LT(pico, 38u << 20);
    const FilaNavegacion& f = s.Tablas.Navegacion[0];
    // The label is the statement's list, read where the command holds it.
    const std::string comando = ComandoDeFila(f);
    const std::string lista = Recorta(comando.substr(comando.find(' ')));
    EXPECT_TRUE(EtiquetaDeFila(f) == " " + lista);
    EXPECT_EQ(EtiquetaConSangria(f, 5, 40), (" " + lista).substr(0, 40));
    EXPECT_EQ(lista.substr(0, 7), "1  a  a");
    EXPECT_LT(f.Etiqueta.size(), 2u);

    // The same statement as a table's X: the line was held whole in upper case
    // to find its axes, and its part for X was a copy of it, held with the row's
    // command while the axis copied its list (40 MB at once).
    F1("T,Y 2,X 1_" + caja.substr(2), 0, pico);
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
    EXPECT_EQ(s.Constructor.EjeX.Peje.substr(0, 12), " 1      1  a");
    EXPECT_GT(s.Constructor.EjeX.Peje.size(), 7u << 20);
    EXPECT_LT(pico, 35u << 20);
    // Variables > Eje Y on the same statement: the row's command was copied
    // whole, its blanks trimmed, to read its first letter (33.6 MB at once).
    Orden("X 1_" + caja.substr(2), 0, pico, [this] { MnuVariablesEje_Click(s, "Y"); });
    ASSERT_FALSE(ui.mensajes.empty());
    for (const MensajeMostrado& m : ui.mensajes) EXPECT_TRUE(m.texto.ends_with("... tiene mas de 32000 valores"));
    EXPECT_LT(pico, 31u << 20);
}

// A variable in a statement that a continuation joined to megabytes: it is
// resolved on the statement as it stands, which was copied whole twice to be
// read and its outcome grown to twice its size (70 MB at once); then the part
// after its last reference was copied once more to be put back (44 MB).
TEST_F(CostoDeF1, UnaVariableEnUnaContinuacionDeMegabytes) {
    size_t pico = 0;
    F1("{'1/159'F \"x;{'1/978'XN 1,R Votantes (1=1);X_;X 1;G,TX a,r,YN 1};&A = 1;}\n{'1/2005'X_;EDO;}\nX &A\n"
       "{'1/117'X 1,T Mi titulo;{'_ a'FB};FINED;;}",
       4, pico);
    EXPECT_EQ(Mensajes(), std::vector<std::string>(2, "Variable &A no resuelta"));
    EXPECT_LT(pico, 40u << 20);
}

// Filters nested by the hundred thousand after the selection: they count only
// where they close a block that none opened, but each block was kept as the
// rows inside the selection keep theirs (46 MB at once), and the chain of
// 300,000 blocks, let go one inside the release of the next, overflowed the
// stack once F1 was over.
TEST_F(CostoDeF1, MilesDeFiltrosTrasLaSeleccion) {
    // A closing "F" with no block open is refused wherever it comes; a "F" closes
    // the group of parentheses last opened.
    const struct {
        std::string caja;
        std::vector<std::string> mensajes;
    } casos[] = {
        {"T,X 1,Y 2\n{F p1=1;'1/50000'}\n{F;'1/50000'}", {}},
        {"T,X 1,Y 2\n{F p1=1;'1/50000'}\n{F;'1/50001'}", {"FILTROS MAL ANIDADOS"}},
        {"T,X 1,Y 2\n{F a (b) (c);'1/20000'}\n{F;'1/40000'}", {}},
        {"T,X 1,Y 2\n{F a (b) (c);'1/20000'}\n{F;'1/40001'}", {"FILTROS MAL ANIDADOS"}},
    };
    size_t pico = 0;
    for (const auto& k : casos) {
        F1(k.caja, 1, pico);
        EXPECT_EQ(Mensajes(), k.mensajes) << k.caja;
    }
    F1("{T,X 1,Y 2;'(x y) z';;}\n{'1/198'F;{X 1;F p1=1;'1/1561'}}", 1, pico);
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
    EXPECT_EQ(s.Tablas.Navegacion[s.Tablas.FilaNavegacionActual].Comando, "T,X 1,Y 2");
    EXPECT_LT(pico, 20u << 20);
    F1("X 1", 1, pico);
    EXPECT_EQ(s.Tablas.Navegacion[s.Tablas.FilaNavegacionActual].Comando, "XN 1");
}

// Filters whose text ends with a blank ("F (a) ,y"), nested by the thousand:
// each axis statement inside took their whole text written out, the blank at
// its end trimmed (0.6 s and 120 MB for 5,000 rows). They take the mark now,
// with the clause as the statement written out would end.
TEST_F(CostoDeF1, FiltrosQueTerminanEnBlanco) {
    size_t pico = 0;
    F1("{&L = a b;;'1/300';}\n{Y 3;{'1/119'F;F (a) ,y;X p1;PB Z;};&L = a b;F;'1/43'}", 2, pico);
    ASSERT_EQ(s.Tablas.Navegacion.size(), 10279u);
    EXPECT_EQ(ComandoDeFila(s.Tablas.Navegacion[2]), "XN p1,F   (a)");
    EXPECT_EQ(ComandoDeFila(s.Tablas.Navegacion[4]), "XN p1,F   (a)   (a)");
    const std::string hondo = ComandoDeFila(s.Tablas.Navegacion[10274]);
    EXPECT_EQ(hondo.substr(0, 14), "XN p1,F   (a) ");
    EXPECT_EQ(hondo.back(), ')');
    EXPECT_LT(pico, 16u << 20);
    // Before a "!" or a rotation the clause keeps its blank, as written out.
    F1("F (a) ,y\nY 5!Nota\nROTAR 1\nX 1\nROTAR\nF", 2, pico);
    EXPECT_EQ(ComandoDeFila(s.Tablas.Navegacion[s.Tablas.FilaNavegacionActual]), "YN 5,F   (a) ");
}

// A multiple's name after a double quote in filters nested by a brace run
// (the form that takes the multiple's mention list): each row's statement was
// written out with every filter around it and its names resolved whole, the
// work growing faster than the square of the rows and what was held as its
// square (3,000 rows in two levels: 5-15 s and 126 MB at once). Each block's names
// are resolved once and its rows share them; each row gives what it gave, and
// the first name that is no multiple's is still the one refused.
TEST_F(CostoDeF1, LosNombresDeLosFiltrosSeResuelvenUnaVez) {
    s.Proyecto.Estructura.ListaMenciones[3] = "3 5 7";   // CONA, a multiple of three mentions
    // The filters' text of the first k filters "F "CONA=1" resolved.
    auto filtros = [](int k) {
        std::string r;
        for (int i = 0; i < k; ++i) r += "  3 5 7=1 ( 3 5 7=1)";
        return r;
    };
    size_t pico = 0;
    F1("X SEXO\n{{F \"CONA=1;X SEXO;'1/30'}'1/100'}", 0, pico);
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
    const auto& f = s.Tablas.Navegacion;
    ASSERT_EQ(f.size(), 6003u);
    for (int k : {1, 2, 25, 26, 27, 3000}) {
        EXPECT_EQ(ComandoDeFila(f[static_cast<size_t>(2 * k - 1)]), "F 3 5 7=1") << k;
        EXPECT_EQ(EtiquetaDeFila(f[static_cast<size_t>(2 * k - 1)]), " Conoce marca A ") << k;
        EXPECT_EQ(ComandoDeFila(f[static_cast<size_t>(2 * k)]), "XN SEXO,F " + filtros(k)) << k;
        EXPECT_EQ(EtiquetaDeFila(f[static_cast<size_t>(2 * k)]), " Sexo ") << k;
    }
    EXPECT_EQ(s.Tablas.FilaNavegacionActual, 6000);
    EXPECT_LT(pico, 12u << 20);
    // With a title in the filters, the label of each axis inside is read from the last one's.
    F1("X SEXO\n{F \"CONA=1!Q;X SEXO;'1/1000';}", 0, pico);
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
    ASSERT_EQ(f.size(), 2003u);
    std::string etiqueta = " Q ( 3 5 7=1!Q)";
    for (int k = 1; k <= 1000; ++k) {
        const FilaNavegacion& eje = f[static_cast<size_t>(2 * k)];
        if (k > 1) etiqueta += "  3 5 7=1!Q ( 3 5 7=1!Q)";
        if (k > 3 && k != 40 && k != 1000) continue;
        EXPECT_EQ(ComandoDeFila(eje), "XN SEXO,F   3 5 7=1") << k;
        EXPECT_EQ(EtiquetaDeFila(eje), etiqueta) << k;
    }
    EXPECT_LT(pico, 6u << 20);
    // Inside a rotation block whose clause waits for the row, before the
    // filters' "!" (each row was written out with its clause: 31 MB for a
    // thousand). The axis is then refused for its rotation, as ever.
    F1("ROTAR 1 (T)\n{F \"CONA=1!Q;X SEXO;'1/1000';}\nROTAR", 0, pico);
    EXPECT_EQ(Mensajes(), std::vector<std::string>{" T columa fuera de rango en T"});
    ASSERT_EQ(f.size(), 2002u);
    etiqueta = " Q ( 3 5 7=1!Q)";
    for (int k = 1; k <= 1000; ++k) {
        if (k > 1) etiqueta += "  3 5 7=1!Q ( 3 5 7=1!Q)";
        if (k > 2 && k != 1000) continue;
        EXPECT_EQ(ComandoDeFila(f[static_cast<size_t>(2 * k - 1)]), "XN SEXO,F   3 5 7=1,ROTAR 1 (T)") << k;
        EXPECT_EQ(EtiquetaDeFila(f[static_cast<size_t>(2 * k - 1)]), etiqueta) << k;
    }
    EXPECT_LT(pico, 2u << 20);
    // The first name refused, in the order of the statement written out: its own
    // list, then the filters' text, outermost first, then its label.
    const struct {
        std::string caja;
        std::string mensaje;
    } rechazos[] = {
        {"{F \"CONA=1;F \"SEXO=1;X 1;'1/3';}", "La columna 1 [ SEXO ] no es múltiple"},
        {"{F \"ZZ=1;'1/3';}\nX \"SEXO", "La columna 1 [ SEXO ] no es múltiple"},
        {"{F \"ZZ=1;F \"SEXO;'1/3';}\nX 1", "ZZ no es una columna"},
        {"{F \"SEXO=1;'1/3';}\nX 1!\"ZZ", "La columna 1 [ SEXO ] no es múltiple"},
        {"{F \"CONA=1;'1/3';}\nX 1!\"ZZ", "ZZ no es una columna"},
    };
    for (const auto& k : rechazos) {
        F1(k.caja, k.caja.find('\n') == std::string::npos ? 0 : 2, pico);
        EXPECT_EQ(Mensajes(), std::vector<std::string>{k.mensaje}) << k.caja;
    }
}

// A rotation block whose clause the label of each axis inside nested filters
// reads by its "(T)" (the axis's own marks, none in the filters), or around
// axes that name a multiple: each row was written out with its clause before
// its label was made (a thousand rows: 14 and 16 MB at once, and the square of
// them in time where the names were resolved in each). The clause waits for the row,
// whose label reads the filters' text from its last ")" on.
TEST_F(CostoDeF1, LasRotacionesEsperanASusFilas) {
    s.Proyecto.Estructura.ListaMenciones[3] = "3 5 7";   // CONA, a multiple of three mentions
    const struct {
        const char* caja;
        const char* propio;    // each axis's command before its filters' clause
        const char* filtro;    // the text of each filter's block
        const char* etiqueta;
    } casos[] = {
        {"ROTAR 1 (T)\n{F SEXO=1;XP (1=1) Hombres (T);'1/1000'}\nROTAR", "XP (1=1) Hombres (T)", "  SEXO=1 ( SEXO=1)",
         " Hombres - ,ROTAR 1"},
        {"ROTAR 1 (T)\n{F \"CONA=1;Y \"CONA;'1/1000'}\nROTAR", "YN 3 5 7", "  3 5 7=1 ( 3 5 7=1)", " Conoce marca A "},
    };
    for (const auto& k : casos) {
        size_t pico = 0;
        F1(k.caja, 0, pico);
        const auto& f = s.Tablas.Navegacion;
        ASSERT_EQ(f.size(), 2002u) << k.caja;
        std::string clausula;
        for (int i = 1; i <= 1000; ++i) {
            clausula += k.filtro;
            if (i > 2 && i != 1000) continue;
            const FilaNavegacion& eje = f[static_cast<size_t>(2 * i - 1)];
            EXPECT_EQ(ComandoDeFila(eje), std::string(k.propio) + ",F " + clausula + ",ROTAR 1 (T)") << k.caja << i;
            EXPECT_EQ(EtiquetaDeFila(eje), k.etiqueta) << k.caja << i;
        }
        EXPECT_LT(pico, 2u << 20) << k.caja;
    }
}

// A grid line inside thousands of filters: each item carries their clause, and
// the line written out is of megabytes. It was grown to twice its room, copied
// to read its separators, then held again as its pieces and again as its items
// (36 MB at once for a line of 10 MB: 300 items inside 3,000 filters); each
// item is now made from the line when it is loaded.
TEST_F(CostoDeF1, UnaGrillaDentroDeMilesDeFiltros) {
    size_t pico = 0;
    F1("{F Uno (1=1);'1/3000'}\nCG G,TX Marcas;{YN 3;'1/300'};FG\nT,XN 1,YN 2", 2, pico);
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
    const std::string linea = ComandoDeFila(s.Tablas.Navegacion[s.Tablas.FilaNavegacionActual]);
    EXPECT_GT(linea.size(), 8u << 20);
    EXPECT_EQ(linea.substr(0, 30), "G,TX Marcas,r,YN 3,F   Uno (1=");
    EXPECT_EQ(s.Constructor.EjeX.Elementos(), 302);   // the total, the title and the 300 items
    EXPECT_LT(pico, 20u << 20);
}

// A grid whose items stand inside nested filters, each inside one more: every
// item compiled and asked every filter around it (the square of the items),
// the line was written out whole and then each item again, each item extended
// the columns of all those before it, and each pass over the cases took and
// cleared a window's room whatever the number of cases (2,000 items: 7 s and
// 100 MB). Each item compiles and asks only the filter it adds, is written out
// of the row when it is loaded, and the columns are extended once.
TEST_F(CostoDeF1, UnaGrillaDentroDeFiltrosAnidados) {
    size_t pico = 0;
    const size_t antes = Vivo();
    // Twice: the second F1 finds the first's table and plan in place.
    for (int vez = 1; vez <= 2; ++vez) {
        const size_t escritos = BytesReservados();
        const size_t lecturas = LlamadasDeLectura();
        F1("CG G,TX m\n{F SEXO=1;Y 1;'1/2000'}\nFG", 0, pico);
        // Each item's passes read the data file (4,000 reads): nothing writes
        // it while the grid loads, and its passes read it once.
        EXPECT_LT(LlamadasDeLectura() - lecturas, 100u) << vez;
        // Each item was written out with the filters around it and compiled so,
        // its clauses looked for across all of them and its axis text copied
        // whole (357 MB written for the 2,000 items); then compiled with their
        // clause apart, whose text grows from the item before, the clause and
        // the filters' titles copied for each item (152-155 MB). Each item's
        // base now shares the titles, and the clause is read where it stands.
        EXPECT_LT(BytesReservados() - escritos, 60u << 20) << vez;
        pico = PicoVivo() - antes;
        EXPECT_EQ(Mensajes(), std::vector<std::string>{});
        const DatosEje& x = s.Constructor.EjeX;
        ASSERT_EQ(x.Elementos(), 2002);   // the total, the title and the 2,000 items
        // Each item's column is headed by the titles of the filters around it;
        // the grid shows the first 400 lines of the deep ones.
        for (int k : {1, 2, 3, 399, 400, 401, 1000, 2000}) {
            std::string cabeza = "Sexo\nSEXO=1 ";
            for (int i = 1; i < k; ++i) cabeza += "\nSEXO=1 ";
            EXPECT_EQ(x.Neje[static_cast<size_t>(k + 2)], cabeza) << k;
            EXPECT_EQ(s.Tablas.Cuadro.CeldasCuadro(1, 2, k + 2), cabeza) << k;
            const std::string mostrada = k < 400 ? cabeza : cabeza.substr(0, cabeza.size() - 8 * (k - 399)) + "...";
            EXPECT_EQ(s.Tablas.Plan.Celda(2, k + 2).Texto, mostrada) << k;
        }
        // The heads written out are 16 MB. The plan holds what the grid shows
        // of them (it held them again, and while it was made, the plan before
        // was held as well: 55.6 and 72.5 MB). The axis and the table held
        // the heads each, and the items' filter titles were held whole until
        // all items were in (47.4 and 61.5 MB); then the titles each head
        // shares with the one before were kept once, for the axis and the
        // table, but the plan held its 400 lines of each head, and each
        // item's column was as long as all the items' blocks (14.0 and 15.6
        // MB). The plan shares the lines it shows, and a column keeps only
        // its block (5.4 and 6.9 MB).
        EXPECT_LT(pico, 10u << 20) << vez;
    }
}

// The same grid of 6,000 items: its heads written out are 144 MB, held by the
// axis and again by the table (380 MB at the peak; 533 MB with CXY, where the
// heads head the rows). The titles of the filters that each head has and the
// one before it has too are kept once, in a buffer the heads, the table's
// cells and the plan share (62.2 and 24.5 MB while the plan held 400 lines of
// each head and each column was 6,000 blocks long: 16.2 and 5.9 MB).
TEST_F(CostoDeF1, LasCabezasDeUnaGrillaCompartenSusFiltros) {
    for (const bool cxy : {false, true}) {
        size_t pico = 0;
        const size_t antes = Vivo();
        F1(std::string("CG G,TX m") + (cxy ? ",CXY" : "") + "\n{F SEXO=1;Y 1;'1/6000'}\nFG", 0, pico);
        pico = PicoVivo() - antes;
        EXPECT_EQ(Mensajes(), std::vector<std::string>{}) << cxy;
        const DatosEje& eje = cxy ? s.Constructor.EjeY : s.Constructor.EjeX;
        ASSERT_EQ(eje.Elementos(), 6002) << cxy;
        const Celdas& t = s.Tablas.Cuadro.CeldasCuadro;
        std::string cabeza = "Sexo";
        for (int k = 1; k <= 6000; ++k) {
            cabeza += "\nSEXO=1 ";
            if (k % 1500 != 1 && k != 6000) continue;
            EXPECT_EQ(eje.Neje[static_cast<size_t>(k + 2)], cabeza) << cxy << k;
            EXPECT_EQ(cxy ? t(1, k + 4, 1) : t(1, 2, k + 2), cabeza) << cxy << k;
        }
        const std::string mostrada = cabeza.substr(0, 4 + 8 * 399) + "...";
        EXPECT_EQ(cxy ? s.Tablas.Plan.Celda(6004, 1).Texto : s.Tablas.Plan.Celda(2, 6002).Texto, mostrada) << cxy;
        EXPECT_LT(pico, (cxy ? 12u : 30u) << 20) << cxy;
    }
}

// Nested filters by the ten thousand with no axis inside, the family at the
// bound's edge, whose time went in blocks of memory taken and given back: each
// filter's block was made as the rows inside it would share it, though none
// does (a node, its text, its start, its marks read upper-cased), and each
// row's label read its variable's title again (12 and 10 blocks a row). The
// blocks are made only where a statement takes their clause, and a title read
// is kept for the rows after it; each row gives what it gave.
TEST_F(CostoDeF1, LosFiltrosSinEjesNoHacenSusBloques) {
    const struct {
        const char* caja;
        int linea;
        size_t filas;
        size_t porFila;   // blocks taken for each row, at most
    } casos[] = {
        {"F SEXO='1/32000'", 0, 32002, 6},
        {"X 10\n{{F SEXO='1/180';}'1/180'}", 2, 32402, 2},
    };
    for (const auto& k : casos) {
        size_t pico = 0;
        const size_t antes = Reservas();
        F1(k.caja, k.linea, pico);
        const size_t reservas = Reservas() - antes;
        const auto& f = s.Tablas.Navegacion;
        ASSERT_EQ(f.size(), k.filas) << k.caja;
        EXPECT_EQ(Mensajes(), std::vector<std::string>{"Esto no es una variable"}) << k.caja;
        EXPECT_LT(reservas, k.porFila * k.filas) << k.caja;
        EXPECT_EQ(EtiquetaDeFila(f[0]), " Sexo ") << k.caja;
        EXPECT_EQ(ComandoDeFila(f[k.filas - 3]), k.linea ? "F SEXO=180" : "F SEXO=32000") << k.caja;
        EXPECT_EQ(f[k.filas - 3].Sangria, 5 * static_cast<int>(k.filas - 3)) << k.caja;
    }
}

// A second F1 over tens of thousands of nested filters: the list before, its
// rows and their filters' texts, was held until the new list had all its rows
// (the second F1 rose as high above what it began with as the first, 8.85 MB
// against 8.86; in the window a list of 52,000 rows peaked at 110 MB by the
// second F1, now 102). It goes once nothing can stop the new one: a list that
// stops keeps it.
TEST_F(CostoDeF1, LaListaAnteriorSeVaAntesDeLaNueva) {
    size_t primera = 0, segunda = 0;
    F1("F SEXO='1/32000'", 0, primera);
    F1("F SEXO='1/32000'", 0, segunda);
    EXPECT_EQ(s.Tablas.Navegacion.size(), 32002u);
    EXPECT_EQ(ComandoDeFila(s.Tablas.Navegacion[31999]), "F SEXO=32000");
    EXPECT_LT(segunda + (1u << 20), primera);
    F1("F SEXO=1\n{'1/3';X &B}", 0, primera);
    EXPECT_EQ(Mensajes(), std::vector<std::string>(2, "Variable &B no resuelta"));
    EXPECT_EQ(s.Tablas.Navegacion.size(), 32002u);
}

// Statements written by the hundred thousand after the selection, where an "&"
// variable keeps the brace runs from being set aside: the list prepared was
// formed into the final list beside it (two lists of 23 MB at once for 730,000
// statements, 42 MB in all); it is formed where it stands (27 MB), and the
// empty statements that the final form drops are not written into it.
TEST_F(CostoDeF1, LaListaFinalSeFormaDondeEsta) {
    const std::string caja = "T,X 1,Y 2\n{'1/50'X 1;{Y 3;&A = 1;XN 2 '1/2932';;}}";
    size_t pico = 0;
    F1(caja, 1, pico);
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
    EXPECT_EQ(s.Tablas.Navegacion.size(), 3u);
    EXPECT_LT(pico, 25u << 20);
    // The whole box selected: refused by the count, the list never built.
    F1(caja, 0, pico);
    EXPECT_EQ(Mensajes(), std::vector<std::string>{kDemasiadasInstrucciones});
    EXPECT_LT(pico, 8u << 20);
}

// A variable that no definition resolves, after the selection, among the
// statements that brace blocks write: the final list was written whole,
// 120,000 statements, before its first statement was resolved (a string of
// its own for each copy of the long one: 20 MB at once). Each is now resolved
// as it is written, and the refusal comes at the first; the list's room is
// reserved as before.
TEST_F(CostoDeF1, UnaVariableSinDefinicionSeRechazaAlEscribirse) {
    const std::string larga = "O " + std::string(98, '1');
    size_t pico = 0;
    F1("X 1\n{{" + larga + ";X &A;'1/300'}'1/200'}", 1, pico);
    ASSERT_FALSE(Mensajes().empty());
    EXPECT_EQ(Mensajes()[0], "Variable &A no resuelta");
    EXPECT_LT(pico, 16u << 20);
}

// Starts with no name among 500,000 statements before the end mark, where a
// call listed after it keeps them from being known for sure to stay
// statements: the count took each for a definition's start, so the text was
// built whole and refused only once its end mark was placed (44 MB at once,
// 0.35 s). Such a start opens no definition where none is open, and the count
// refuses the text. Where the named-block pass is sure to refuse the text, or
// an "&" variable may fail, the later passes still give their refusal.
TEST_F(CostoDeF1, UnComienzoSinNombreNoAbreDefiniciones) {
    const struct {
        const char* que;
        std::string caja;
        int linea;
        std::string mensaje;
        size_t bytes;
    } casos[] = {
        {"antes de la marca", "X 1!etiqueta\n{'1/144';F;{'(x y) z'X p1;{F p1=1;;CB;;a;;'1/857';};;}}\nPB A(x) '_ a'", 2,
         kDemasiadasInstrucciones, 12u << 20},
        {"toda la caja", "{ROTAR;{'1/135'CG G,TX m;{PB A(x);;F;;1;;CB;;'1/7';;};X 1;;} '1/159'}\n!Titulo", 0,
         kDemasiadasInstrucciones, 12u << 20},
        {"un bloque no cerrado despues", "\n{{CB;'1/47'}'1/839'}\nCB C", 1, "BLOQUE C NO CERRADO", 8u << 20},
        {"un fin sin comienzo despues", "X p1\n{{CB;'1/50'}'1/364'}\nFB", 2, "FIN DE BLOQUE SIN COMIENZO", 8u << 20},
        // The call's arguments are never read: the first pass refuses the text.
        {"y una llamada con argumentos antes", "PB A(x)\n{{CB;'1/270'}'1/955'}\nFB", 2, "FIN DE BLOQUE SIN COMIENZO",
         8u << 20},
        {"una variable sin definicion", "{{CB;'1/300'}'1/400'}\nPB A '_ a'\nX &Z", 1, "Variable &Z no resuelta",
         64u << 20},
    };
    for (const auto& k : casos) {
        size_t pico = 0;
        F1(k.caja, k.linea, pico);
        ASSERT_FALSE(Mensajes().empty()) << k.que;
        EXPECT_EQ(Mensajes()[0], k.mensaje) << k.que;
        EXPECT_LT(pico, k.bytes) << k.que;
    }
}

// A selection whose end mark falls past the statements a list can number,
// among 500,000 statements that a call listed later keeps from being known as
// plain ones: the final list is written, then refused. What the named-block
// passes read of each statement went only with them, and each run set aside
// took 40 bytes (52 MB at once, now 44 MB).
TEST_F(CostoDeF1, LaListaFinalSeEscribeSinLoQueLeenLosBloques) {
    size_t pico = 0;
    F1("X 1!etiqueta\n{'1/144';F;{'(x y) z'X p1;{F p1=1;;CB;;a;;'1/857';};;}}\nPB A(x) '_ a'", 2, pico);
    EXPECT_EQ(Mensajes(), std::vector<std::string>{kDemasiadasInstrucciones});
    EXPECT_LT(pico, 46u << 20);
}

} // namespace costo_f1
} // namespace orva::prueba
