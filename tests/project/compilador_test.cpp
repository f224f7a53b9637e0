/*
 * Loads small structure texts into a test session and compares the resulting column arrays, flags
 * and messages with expected values. The texts come in two dialects, one opening columns with "-n"
 * lines and one with COL and NOM commands, and both fill the same arrays. Accepted texts are
 * checked array by array. Refused ones go through one parameterized test that expects an empty
 * structure and an exact message. The trial call compiles a text and returns its message instead
 * of showing it. Loads within a test share the session and its message list, so leftovers are
 * cleared or counted on purpose.
 */
#include <gtest/gtest.h>

#include "estructura_prueba.h"
#include "project/compilador_estructura.h"

namespace orva::prueba {
namespace {

using Columnas = ConEstructura;

TEST_F(Columnas, FixtureGivesTheArrays) {
    // The hooks capture these counters by reference and run during the load, so they are set
    // before CargaFixture.
    int cambios = 0, datos = 0, lista = 0;
    s.Hooks.FormResize = [&](Sesion&) { ++cambios; };
    s.Hooks.FormResizeDatos = [&](Sesion&) { ++datos; };
    s.Hooks.LLenaLista = [&](Sesion&) { ++lista; };
    CargaFixture("columnas.qdx");
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_TRUE(ui.mensajes.empty());
    // Entry 0 stands for the general title. Columns inside a wider field (3, 13, 14) and the later
    // mentions of a multiple (5 to 7) are absent, while the members of the -TOMA group (9, 10) are
    // listed.
    EXPECT_EQ(e().ColumnasConNombre, (std::vector<int16_t>{0, 1, 2, 4, 8, 9, 10, 11, 12, 15, 20, 21}));
    EXPECT_EQ(s.Proyecto.TituloEstudio, "Encuesta de niños 2024");
    EXPECT_EQ(e().TituloColumna[0], "Encuesta de niños 2024");

    // Single variables.
    EXPECT_EQ(e().LongitudColumna[1], 1);
    EXPECT_EQ(e().CodigosColumna[1], Lista({"1", "2"}));
    EXPECT_EQ(e().EtiquetasCodigos[1], Lista({"Hombre", "Mujer"}));
    EXPECT_EQ(e().NombreColumna[1], "SEXO");
    EXPECT_EQ(e().LongitudColumna[2], 2);
    // The "/" is kept as the first item of the list, so the values start at the second one.
    EXPECT_EQ(e().RangoColumna[2], Lista({"/", "18", "65", "99", "-10000001"}));
    EXPECT_EQ(e().PpdColumna[2], "1,2,3");
    EXPECT_EQ(e().LongitudColumna[3], 1);   // inside the field of 2: no variable of its own
    EXPECT_EQ(e().LongitudColumna[12], 3);
    EXPECT_EQ(e().LongitudColumna[13], 1);

    // The multiple P3: 4 to 7, code "0" is 10.
    EXPECT_EQ(e().CodigosColumna[4], Lista({"1", "2", "10"}));
    for (int c = 4; c <= 7; ++c) {
        EXPECT_EQ(e().LongitudColumna[c], 1) << c;
        EXPECT_EQ(e().ColumnaMadre[c], 4) << c;
        EXPECT_EQ(e().GrupoMultiple[c], 4) << c;
    }
    // The list is kept as it was written, not expanded to its four columns.
    EXPECT_EQ(e().ListaMenciones[4], "4/7");
    EXPECT_EQ(e().NombreColumna[4], "P3");
    // A mention takes the mother's name or title plus its position in the list: column 6 is the
    // third of 4 to 7, hence "P3-3", and column 7 the fourth, hence "-4".
    EXPECT_EQ(e().NombreColumna[6], "P3-3");
    EXPECT_EQ(e().TituloColumna[7], "Marcas conocidas-4");
    // 0 means that the column belongs to no multiple; 8 is the first column after the list.
    EXPECT_EQ(e().GrupoMultiple[8], 0);

    // The -TOMA group: 9 and 10 take mother and width from 8; only 8 starts a question.
    EXPECT_EQ(e().ColumnaMadre[9], 8);
    EXPECT_EQ(e().ColumnaMadre[10], 8);
    EXPECT_EQ(e().LongitudColumna[10], 1);
    EXPECT_EQ(e().InicioPregunta[8], 1);
    EXPECT_EQ(e().InicioPregunta[9], 0);
    EXPECT_EQ(e().InicioPregunta[10], 0);
    // A shared mother passes on the width but not the codes: the codes of 9 stay empty and have to
    // be looked up through ColumnaMadre.
    EXPECT_TRUE(e().CodigosColumna[9].empty());

    // Automatic codes keep their "|"; "=" gives the mother.
    EXPECT_EQ(e().CodigosColumna[11], Lista({"1", "2", "3"}));
    EXPECT_EQ(e().EtiquetasCodigos[11], Lista({"|Lima", "|Cusco", "|Arequipa"}));
    EXPECT_EQ(e().ColumnaMadre[15], 11);
    EXPECT_EQ(e().InicioPregunta[15], 1);   // the entry before it (12) has another mother

    // Titles are stored with their macros; letter codes and "00" in a two-column field.
    EXPECT_EQ(e().TituloColumna[20], "Sexo según @T1-2");
    EXPECT_EQ(e().LongitudColumna[21], 2);
    // "00" in two columns becomes 100, just as "0" in one column becomes 10, so neither is stored
    // as zero.
    EXPECT_EQ(e().CodigosColumna[21], Lista({"1", "123", "100"}));

    // Columns nobody defines.
    EXPECT_EQ(e().ColumnaMadre[30], 30);
    EXPECT_EQ(e().LongitudColumna[30], 1);

    // The counts are exact, so a notification that is lost or sent twice fails the test.
    EXPECT_EQ(cambios, 1);
    EXPECT_EQ(datos, 2);
    EXPECT_EQ(lista, 1);
    // A successful load marks the three results as out of date, with -1 for the first two and 1
    // for the tables; a refused load leaves the flags it is checked for at 0.
    EXPECT_EQ(s.Proyecto.EdicionDesactualizada, -1);
    EXPECT_EQ(s.Proyecto.LimpiezaDesactualizada, -1);
    EXPECT_EQ(s.Proyecto.TablasDesactualizadas, 1);
}

TEST_F(Columnas, LayoutRules) {
    // The first line of two characters is not compiled; -SALIR ends the statements;
    // a column defined twice collects both blocks; LON after the first code overrides.
    // A LON before the first definition line keeps nothing and refuses nothing.
    Carga("-3\r\nLON 0\r\n-5 Cinco\r\n1 a\r\n2 b\r\n-6\r\n-5\r\n3 c\r\nLON 2\r\n-SALIR\r\n-9 Nueve\r\n");
    ASSERT_EQ(s.MensajeError, "");
    // Entry 0 is present although the text has no "-0" line. Column 5 appears once despite its two
    // blocks, and 6 keeps its entry although the width of 2 given to 5 reaches over it.
    EXPECT_EQ(e().ColumnasConNombre, (std::vector<int16_t>{0, 5, 6}));
    EXPECT_EQ(e().CodigosColumna[5], Lista({"1", "2", "3"}));
    // The second "-5" line has no title and does not erase the first one.
    EXPECT_EQ(e().TituloColumna[5], "Cinco");
    EXPECT_EQ(e().LongitudColumna[5], 2);
    // This is the column of the skipped first line "-3".
    EXPECT_EQ(e().InicioPregunta[3], 0);

    // The list section keeps each list at its own first column; the width section sets widths.
    Carga("-10 M\r\n1 a\r\n-12 N\r\n01 x\r\n-LIS\r\n10 11\r\nLIS 12/14/2\r\n-LON\r\n20 3\r\n");
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(e().ListaMenciones[10], "10 11");
    EXPECT_EQ(e().ListaMenciones[12], "12/14/2");
    EXPECT_EQ(e().GrupoMultiple[14], 12);
    EXPECT_EQ(e().LongitudColumna[14], 2);
    EXPECT_EQ(e().LongitudColumna[15], 1);
    EXPECT_EQ(e().LongitudColumna[20], 3);
}

TEST_F(Columnas, EmptyAndMissingTexts) {
    Carga("¡ solo un comentario\r\n");
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_TRUE(EsVacia());
    // A text with nothing but a comment still counts as a successful load, so the flag is set even
    // though the structure is empty.
    EXPECT_EQ(s.Proyecto.EdicionDesactualizada, -1);

    fs::remove(carpeta.Ruta() / "PRUEBR.QDX");
    // The loader is called directly so that it meets the missing file itself: it must create the
    // file and end without an error.
    CargaEstructura(s);
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_TRUE(fs::exists(carpeta.Ruta() / "PRUEBR.QDX"));
    EXPECT_TRUE(EsVacia());
}

TEST_F(Columnas, UnArrobaDelTituloGeneralEsTexto) {
    // "@T" copies a label only when it names a variable whose labels can be read;
    // an address or a word after "@" is the title's own text. The load is whole:
    // no box, no message left, and the trial shows nothing either.
    struct Caso {
        const char* titulo;
        const char* queda;
    } casos[] = {
        {"Encuesta de tiendas (contacto@tiendas.es)", "Encuesta de tiendas (contacto@tiendas.es)"},
        {"Estudio @Tabaco 2026", "Estudio @Tabaco 2026"},
        {"Ola @T99999-1 y @t0", "Ola @T99999-1 y @t0"},
        {"Estudio de @T1-1 (de @Todos)", "Estudio de Hombre (de @Todos)"},
    };
    for (const Caso& c : casos) {
        // The title line comes before the variable it refers to, so its label can be filled in
        // only after the later lines are known.
        const std::string texto = std::string("-0 ") + c.titulo + "\r\n-1 Sexo\r\n1 Hombre\r\n2 Mujer\r\n";
        ui.mensajes.clear();
        Carga(texto);
        EXPECT_EQ(s.MensajeError, "") << c.titulo;
        EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
        EXPECT_EQ(s.Proyecto.TituloEstudio, c.queda);
        // The trial gets the same text as the load, so the two must agree that it is valid.
        EXPECT_EQ(PruebaEstructura(s, texto, 40), "");
        EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    }
}

TEST_F(Columnas, LaPruebaNoMuestraNadaNiTocaLaCabecera) {
    // A list the parser rejects (its box), and a NOMBRES text on a project whose
    // version would be asked: the trial compiles, shows nothing, writes nothing.
    Carga("-0 T\r\n");
    // With this version a real load of a NOMBRES text would ask before going on, as VersionPrompt
    // shows.
    s.Proyecto.VersionProyecto = "6.12.30";
    const std::string cabeceraAntes = LeeTodo(cabecera);
    ui.mensajes.clear();
    // The rejected list alone does not make the trial fail; the result is empty and no box
    // appears.
    EXPECT_EQ(PruebaEstructura(s, "-0 T\r\n-1 A\r\nNUM 1/10/-1\r\n1 x\r\n", 40), "");
    EXPECT_EQ(PruebaEstructura(s, "-0 T\r\nCOL 1\r\nNOM A\r\n", 40), "");
    // The trial's result is the message, a blank line and the statement, without the closing line
    // that the box of a failed load adds.
    EXPECT_EQ(PruebaEstructura(s, "-0 T\r\nCOL 1\r\nNOM A\r\nCOL 1\r\n", 40), "1: columna repetida\n\nCOL 1");
    EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    EXPECT_EQ(s.Proyecto.VersionProyecto, "6.12.30");
    EXPECT_EQ(LeeTodo(cabecera), cabeceraAntes);
}

// One refused text and what it must produce.
struct Rechazo {
    // Goes after a "-0 Estudio" line, so it never starts the file. That matters for COL texts: a
    // COL on the first line would not choose the NOMBRES dialect.
    const char* texto;
    // Compared whole with MensajeError, and also the first part of the box.
    const char* mensaje;
    const char* sentencia;   // "" when the box shows none
};

class Rechazos : public ConEstructura, public ::testing::WithParamInterface<Rechazo> {};

TEST_P(Rechazos, EmptyStructureAndMessage) {
    const Rechazo& r = GetParam();
    Carga(std::string("-0 Estudio\r\n") + r.texto);
    EXPECT_EQ(s.MensajeError, r.mensaje);
    EXPECT_TRUE(EsVacia());
    ASSERT_FALSE(ui.mensajes.empty());
    // For "-abc Título" this gives "abc: columna no numérica", a blank line, "-abc Título", a
    // blank line and the closing sentence. Without a statement the middle part and its blank line
    // drop out.
    std::string esperado = std::string(r.mensaje) +
                           (*r.sentencia ? std::string("\n\n") + r.sentencia : std::string()) +
                           "\n\nLA ESTRUCTURA NO SE CARGÓ";
    EXPECT_EQ(ui.UltimoMensaje(), esperado);
    // A refused load must not mark results as out of date, since no new structure replaced the old
    // one.
    EXPECT_EQ(s.Proyecto.EdicionDesactualizada, 0);
    EXPECT_EQ(s.Proyecto.TablasDesactualizadas, 0);
}

// These rows assume a project of 40 columns. "-40" with LON 2 is refused because it would need
// column 41, and so is the list 38 40, whose code "01" makes its mentions two wide. Rows with an
// empty statement are faults whose box quotes no line.
INSTANTIATE_TEST_SUITE_P(
    DialectoColumnas, Rechazos,
    ::testing::Values(
        Rechazo{"-abc Título\r\n", "abc: columna no numérica", "-abc Título"},
        Rechazo{"-41 Fuera\r\n", "41: columna fuera de rango", "-41 Fuera"},
        Rechazo{"-2 Dos\r\n99999 Mucho\r\n", "99999 : código no válido", "99999 Mucho"},
        Rechazo{"-40 Ultima\r\nLON 2\r\n", "40 : Columna con longitud fuera de rango", ""},
        Rechazo{"-10 M\r\nLIS 11/13\r\n1 a\r\n", "11/13 La primera columna de la lista debe ser la columna madre",
                ""},
        Rechazo{"-10 M\r\nLIS 10 50\r\n1 a\r\n", "10 50 : Columna fuera de rango", ""},
        Rechazo{"-38 M\r\nLIS 38 40\r\n01 a\r\n", "La lista 38 40 lleva la columna 40 más allá de la última columna",
                ""},
        Rechazo{"-2 Dos\r\nLON 0\r\n", "0: longitud de columna menor que 1", "LON 0"},
        Rechazo{"-LON\r\n7 -1\r\n", "-1: longitud de columna menor que 1", "7 -1"},
        Rechazo{"-2 Dos\r\n=45\r\n", "45: columna madre fuera de rango", "=45"},
        Rechazo{"-2 Dos\r\n= -3\r\n", "-3: columna madre fuera de rango", "= -3"},
        Rechazo{"-TOMA 41\r\n", "41: columna madre fuera de rango", "-TOMA 41"},
        Rechazo{"-TOMA x\r\n", "No se puede leer un número en \"x\"", "-TOMA x"},
        // A fault after a list the parser rejected shows the parser's message.
        Rechazo{"-2 Dos\r\n1/10/-1 Mal\r\n", "Error en paso de lista 1/10/-1", "1/10/-1 Mal"},
        Rechazo{"-LIS\r\n50 51\r\n", "Índice fuera de rango: la columna 50 no existe", "50 51"},
        // Every refusal names what was written, not the number read from it.
        Rechazo{"-2 Dos\r\nLON 99999999999\r\n", "Desbordamiento: 99999999999 no cabe en un número de columna",
                "LON 99999999999"},
        Rechazo{"-LON\r\n7 40000.4\r\n", "Desbordamiento: 40000.4 no cabe en un número de columna", "7 40000.4"},
        Rechazo{"-LON\r\n4.1e1 2\r\n", "Índice fuera de rango: la columna 4.1e1 no existe", "4.1e1 2"},
        Rechazo{"-2 Dos\r\n?? Mal\r\n", "?? : código no válido", "?? Mal"},
        Rechazo{"FB\r\n", "FIN DE BLOQUE SIN COMIENZO", ""}));

// Width and overlap rows count from the first column: "COL 1(2)" takes 1 and 2, so it collides
// with "COL 2". The repeated 10 has another column in between, so comparing neighbours alone would
// miss it. In the last row the literal is split after "\x01" because a hex escape swallows the hex
// digits that follow, and the "1" of the list would become part of it.
INSTANTIATE_TEST_SUITE_P(
    DialectoNombres, Rechazos,
    ::testing::Values(
        Rechazo{"COL 1\r\nNOM A\r\nNOMBRES\r\nCOL 2\r\n", "Los comandos COL sólo pueden estar antes del comando NOMBRES",
                "COL 2"},
        Rechazo{"COL 1\r\nNOM A\r\nNOMBRES\r\nNOMBRES\r\n", "Sólo puede haber 1 comando NOMBRES", "NOMBRES"},
        Rechazo{"COL 1\r\nNOM A\r\n-0 Otro\r\n", "El título general ya está definido", "-0 Otro"},
        Rechazo{"COL 1\r\nCOL\r\n", "Comando COL sin parámetro", "COL"},
        Rechazo{"COL x\r\n", "x: columna no numérica", "COL x"},
        Rechazo{"COL 41\r\n", "41: columna fuera de rango", "COL 41"},
        Rechazo{"COL 10\r\nCOL 1\r\nCOL 10\r\n", "10: columna repetida", "COL 10"},
        Rechazo{"COL 1\r\nNOM A\r\nNOM B\r\n", "La columna 1 ya tiene asignado el nombre A", "NOM B"},
        Rechazo{"COL 1\r\nNOM A\r\nNOMBRES\r\nNOM Z\r\n",
                "Z: nombre no definido en el sector de definición de columnas", "NOM Z"},
        Rechazo{"COL 1\r\nNOM.N B\r\n", "Los comandos NOM.N sólo pueden estar después del comando NOMBRES", "NOM.N B"},
        Rechazo{"COL 1\r\nTXT algo\r\n", "TXT: comando no permitido", "TXT algo"},
        Rechazo{"COL 1\r\n!nota\r\n", "!nota: comando no permitido", "!nota"},
        Rechazo{"COL 1\r\nCOL 2\r\nNOM B\r\n", "1: columna sin nombre definido", ""},
        Rechazo{"COL 1\r\nNOM A\r\nCOL 2\r\nNOM A\r\n", "A: nombre repetido", ""},
        Rechazo{"COL 1(x)\r\nNOM A\r\n", "x: longitud de columna no numérica", ""},
        Rechazo{"COL 1()\r\nNOM A\r\n", "1: columna sin longitud definida", ""},
        Rechazo{"COL 1(50)\r\nNOM A\r\n", "50: columna fuera de rango", ""},
        Rechazo{"COL 3/1\r\nNOM A\r\n", "3/1: columna fuera de rango", ""},
        Rechazo{"COL 3/99999\r\nNOM A\r\n", "3/99999: columna fuera de rango", ""},
        Rechazo{"COL 1(2)\r\nNOM A\r\nCOL 2\r\nNOM B\r\n", "Se solapan las columnas 1 y 2", ""},
        Rechazo{"COL 40(2)\r\nNOM A\r\n", "La columna 40 de longitud 2 pasa de la última columna", ""},
        Rechazo{"COL 1\r\nNOM A\r\nCAT 0=Nada\r\n", "0 : código no válido en A", ""},
        Rechazo{"COL 1\r\nNOM A\r\nNUM 1/10/-1\r\n", "Error en paso de lista 1/10/-1\x01" "1/10/-1", ""}));

using Nombres = ConEstructura;

TEST_F(Nombres, FixtureGivesTheArrays) {
    CargaFixture("nombres.qdx");
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_TRUE(ui.mensajes.empty());
    EXPECT_EQ(e().ColumnasConNombre, (std::vector<int16_t>{0, 1, 2, 5, 10}));
    EXPECT_EQ(s.Proyecto.TituloEstudio, "Estudio NOMBRES");
    EXPECT_EQ(e().NombreColumna[1], "SEXO");
    EXPECT_EQ(e().NombreColumna[10], "ZONA");
    EXPECT_EQ(e().TituloColumna[1], "Sexo del entrevistado");
    EXPECT_EQ(e().LongitudColumna[1], 1);
    EXPECT_EQ(e().LongitudColumna[2], 2);
    // Column 3 lies inside the field of 2 that starts at column 2, and keeps the default width.
    EXPECT_EQ(e().LongitudColumna[3], 1);
    EXPECT_EQ(e().LongitudColumna[5], 2);
    EXPECT_EQ(e().LongitudColumna[10], 1);
    EXPECT_EQ(e().CodigosColumna[1], Lista({"1", "2", "3"}));
    EXPECT_EQ(e().EtiquetasCodigos[1], Lista({"Hombre", "Mujer", "No contesta"}));
    EXPECT_EQ(e().RangoColumna[1], Lista({"/", "1", "2"}));
    EXPECT_EQ(e().PpdColumna[1], "1,2");
    EXPECT_EQ(e().RangoColumna[2], Lista({"/", "18", "99"}));
    EXPECT_EQ(e().EtiquetasCodigos[2], Lista({"Sí", "No"}));
    // GASTO's block ended before the defaults were given; the last block takes them.
    EXPECT_TRUE(e().CodigosColumna[5].empty());
    EXPECT_TRUE(e().PpdColumna[5].empty());
    EXPECT_EQ(e().EtiquetasCodigos[10], Lista({"Sí", "No"}));
    EXPECT_EQ(e().PpdColumna[10], "1,2");
    EXPECT_EQ(e().ColumnaMadre[5], 5);
    EXPECT_EQ(e().InicioPregunta[5], 1);
    EXPECT_EQ(s.Proyecto.TablasDesactualizadas, 1);
}

TEST_F(Nombres, DialectChoice) {
    // A text whose only COL line is its first line is in the column dialect,
    // where it reads as a category line.
    Carga("COL 1\r\n-2 Dos\r\n");
    // The line is read as a category whose code is "COL", so the refusal is about a code and not
    // about a command.
    EXPECT_EQ(s.MensajeError, "COL : código no válido");
    // A COL line with leading blanks, not the first, chooses NOMBRES.
    Carga("-0 T\r\n   col 3\r\nNOM C\r\n");
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(e().ColumnasConNombre, (std::vector<int16_t>{0, 3}));
    EXPECT_EQ(e().NombreColumna[3], "C");
}

TEST_F(Nombres, VersionPrompt) {
    const std::string texto = "-0 T\r\nCOL 1\r\nNOM A\r\n";
    Abre(40, 0, "");
    // Set after opening and before loading, because the load decides from this value whether to
    // ask.
    s.Proyecto.VersionProyecto = "6.12.30";
    // The answer is queued first, since the box is answered while the load is running.
    ui.respuestas.push_back(Respuesta::Cancelar);
    Carga(texto);
    // Cancelling is not an error: there is no message, but the structure stays empty and the flag
    // untouched.
    EXPECT_EQ(s.MensajeError, "");
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.mensajes[0].botones, Botones::AceptarCancelar);
    EXPECT_EQ(ui.mensajes[0].texto,
              "En la versión 6.12, el comando NOMBRES en la estructura es de uso restringido\n"
              "Si acepta, el modo NOMBRES podrá ser utilizado y el usuario estará obligado a trabajar con la "
              "versión 6.12.48 o superior");
    EXPECT_TRUE(EsVacia());
    EXPECT_EQ(s.Proyecto.EdicionDesactualizada, 0);

    // Cancelling left the old version in place, so the same text asks again.
    ui.respuestas.push_back(Respuesta::Aceptar);
    Carga(texto);
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(s.Proyecto.VersionProyecto, "6.12.48.1");
    std::string campo = LeeTodo(cabecera).substr(145, 30);
    // The header field is 30 bytes: 17 of text and 13 blanks. "\xF3" is the ó as a single byte, so
    // an ó written as two UTF-8 bytes would not match.
    EXPECT_EQ(campo, "versi\xF3n 6.12.48.1             ");
    EXPECT_EQ(e().ColumnasConNombre, (std::vector<int16_t>{0, 1}));

    Carga(texto);   // not asked again
    // The two messages are the cancelled box and the accepted one; the list is not cleared in
    // between, so a third prompt would show here.
    EXPECT_EQ(ui.mensajes.size(), 2u);
}

} // namespace
} // namespace orva::prueba
