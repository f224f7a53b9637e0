// The Triple-S writer over the project EXPOR: the whole text against a file written
// by hand, codes past the field's width with and without BASIS, and the refusals,
// which write nothing.
#include <gtest/gtest.h>

#include "exports/triple_s.h"
#include "platform/rutas.h"
#include "proyecto_exportacion.h"

namespace orva::prueba {
namespace {

// Turns command boxes into Triple-S text or a refusal message, so one string comparison covers
// both outcomes. Most tests go through Arma, which works in memory; the tests of the file and the
// viewer call ExportarTripleS directly.
class ExportacionTripleS : public ConProyectoExportacion {
protected:
    // Returns the text, or "ERROR: " plus the last message shown when ArmaTripleS gives false. The
    // file name it hands back is dropped, so the syntax needs no ARCHIVO here.
    std::string Arma(const std::string& sintaxis) {
        Cajas(sintaxis);
        // A fixed moment keeps the DATE and TIME lines comparable. tm counts years from 1900 and
        // months from 0, so 126, 2 and 5 come out as 05/03/2026.
        std::tm momento{};
        momento.tm_year = 126, momento.tm_mon = 2, momento.tm_mday = 5;
        momento.tm_hour = 9, momento.tm_min = 7, momento.tm_sec = 3;
        std::string texto, archivo;
        if (!ArmaTripleS(s, momento, texto, archivo)) return "ERROR: " + ui.UltimoMensaje();
        return texto;
    }
};

// Ends each line with CR LF, the last one included; an empty string gives a blank line.
std::string Lineas(std::initializer_list<const char*> lineas) {
    std::string r;
    for (const char* l : lineas) r += std::string(l) + "\r\n";
    return r;
}

TEST_F(ExportacionTripleS, TextoComoSeEscribeAMano) {
    // The quotes must come out doubled and the final blank dropped: TITLE "Estudio ""piloto""".
    s.Proyecto.TituloEstudio = "Estudio \"piloto\" ";
    const std::string esperado = Lineas({
        "SSS",
        "  VERSION 1.1",
        "  DATE \"05/03/2026\"",
        "  TIME \"09:07:03\"",
        "  ORIGIN \"ORVAtab\"",
        "  STANDARD NAMES",
        "  SURVEY",
        "    TITLE \"Estudio \"\"piloto\"\"\"",
        "    RECORD A",
        "",
        "      VARIABLE 1",
        "        <question no:1>",
        "        NAME \"SEXO\"",
        "        TYPE SINGLE",
        "        POSITION 1",
        "        LABEL \"Sexo del entrevistado\"",
        "        VALUES",
        "          1 \"Hombre\"",
        "          2 \"Mujer\"",
        "        END VALUES",
        "      END VARIABLE",
        "",
        "",
        "      VARIABLE 2",
        "        <question no:2>",
        "        NAME \"marcas\"",
        "        TYPE MULTIPLE",
        "        POSITION 4 TO 6",
        "        SPREAD 3 OF 1",
        "        LABEL \"Marcas que usa\"",
        "        VALUES",
        "          1 \"Coca\"",
        "          2 \"Pepsi\"",
        "          9 \"Ns/Nc\"",
        "        END VALUES",
        "      END VARIABLE",
        "",
        "",
        "      VARIABLE 3",
        "        <question no:3>",
        "        NAME \"CIUDAD\"",
        "        TYPE CHARACTER",
        "        POSITION 8 TO 15",
        "        SIZE 8",
        "        LABEL \"Ciudad\"",
        "      END VARIABLE",
        "",
        "",
        "      VARIABLE 4",
        "        <question no:4>",
        "        NAME \"PUNTOS\"",
        "        TYPE QUANTITY",
        "        POSITION 20 TO 22",
        "        LABEL \"Puntaje\"",
        "        VALUES",
        "          .0 TO 999.0 WITH",
        "          0 \"Ninguno\"",
        "          99 \"Nada\"",
        "        END VALUES",
        "      END VARIABLE",
        "",
        "",
        "      VARIABLE 5",
        "        <question no:5 alias:con row:1>",
        "        NAME \"con_1\"",
        "        TYPE SINGLE",
        "        POSITION 16",
        "        LABEL \"Conoce marca A\"",
        "        VALUES",
        "          1 \"Sí\"",
        "          2 \"No\"",
        "        END VALUES",
        "      END VARIABLE",
        "",
        "",
        "      VARIABLE 6",
        "        <question no:5 alias:con row:2>",
        "        NAME \"con_2\"",
        "        TYPE SINGLE",
        "        POSITION 18",
        "        LABEL \"Conoce marca B\"",
        "        VALUES",
        "          1 \"Sí\"",
        "          2 \"No\"",
        "        END VALUES",
        "      END VARIABLE",
        "",
        "    END RECORD",
        "  END SURVEY",
        "END SSS",
    });
    // Five statements give six variables: the last one splits columns 16 and 18 into con_1 and
    // con_2, which share question 5 and its alias and differ by row, while the VARIABLE number
    // runs on to 6. SIZE 8 is 15 - 8 + 1, SPREAD 3 OF 1 is columns 4 to 6 at one character each,
    // and DEC 1 writes the range 0/999 as .0 TO 999.0.
    EXPECT_EQ(Arma("ARCHIVO ts.sss\nY SEXO\nYS \"USA,NOM marcas\nYA 8/15\nYD PUNTOS,VAL 0/999,DEC 1,CAT Ninguno(0) "
                   "Nada(99)\nY 16 18,NOM con"),
              esperado);

    // The writer itself: the file whole, shown in the viewer.
    Cajas("ARCHIVO ts.sss\nY SEXO");
    ExportarTripleS(s);
    // Must stop the test on failure, since the lines below index the first shown text.
    ASSERT_EQ(ui.textosMostrados.size(), 1u);
    // The file is compared with the shown text, not with a literal, because this call takes no
    // moment from the test.
    EXPECT_EQ(LeeTodo(Proyecto() / "ts.sss"), ui.textosMostrados[0]);
    EXPECT_NE(ui.textosMostrados[0].find("NAME \"SEXO\""), std::string::npos);
}

TEST_F(ExportacionTripleS, CodigosMasAnchosQueElCampo) {
    EstructuraColumnas& e = s.Proyecto.Estructura;
    // Codes and labels are parallel lists split by \x01, so both grow by one entry to keep 10
    // paired with Otro. The literal is cut in two because a hex escape would otherwise take in the
    // digits of 10.
    e.CodigosColumna[1] += "\x01" "10";
    e.EtiquetasCodigos[1] += "\x01" "Otro";
    EXPECT_EQ(Arma("Y 1"), "ERROR: Y 1  \n10 \"Otro\"\nNO SE PERMITE EL CÓDIGO 10 EN UNA VARIABLE 'SINGLE' O "
                           "'MULTIPLE' DE LONGITUD 1");
    // With BASIS the code 10 fits the one-character column as 0. The ten leading blanks in the
    // searched text keep it from matching a line that still says 10.
    EXPECT_NE(Arma("BASIS\nY 1").find("          0 \"Otro\"\r\n"), std::string::npos);
    // BASIS followed by a value is refused; rfind from position 0 tests just the prefix, leaving
    // the wording of the message open.
    EXPECT_EQ(Arma("BASIS 1\nY 1").rfind("ERROR", 0), 0u);
}

// Messages start with the refused statement and two blanks. Numbers out of range keep a sign
// place, a blank for 23 and a minus for -1e300. Y 2 already takes columns 2 and 3, so Y 3 repeats
// a column, and NOM SEXO clashes with the name Y 1 takes from its column.
TEST_F(ExportacionTripleS, Rechazos) {
    struct Caso {
        const char* sintaxis;
        std::string mensaje;
    } casos[] = {
        {"YX 1", "YX 1  \nYX NO ESTÁ PERMITIDO\nLOS TIPOS POSIBLES SON Y (SINGLE), YS (MULTIPLE), YA (CHARACTER), YD "
                 "(QUANTITY)"},
        {"Y 23", "Y 23  \n 23 COLUMNA FUERA DE RANGO"},
        // Past a 4-byte real, past a double (read as 0): told as written.
        {"Y 99999999999", "Y 99999999999  \n 99999999999 COLUMNA FUERA DE RANGO"},
        {"Y -1e300", "Y -1e300  \n-1e300 COLUMNA FUERA DE RANGO"},
        {"Y 1e400", "Y 1e400  \n 1e400 COLUMNA FUERA DE RANGO"},
        {"YA 15/8", "YA 15/8  \nLA SEGUNDA COLUMNA DEBE SER MAYOR QUE LA PRIMERA"},
        {"YA 8", "YA 8  \nDEBEN DEFINIRSE 2 COLUMNAS"},
        {"YS 4 6", "YS 4 6  \nLAS COLUMNAS 4 Y 6 NO SON CORRELATIVAS"},
        {"Y 2\nY 3", "Y 3  \nLA COLUMNA 3 ESTÁ REPETIDA"},
        {"Y 1\nY 7,NOM SEXO", "Y 7,NOM SEXO  \nSEXO NOMBRE REPETIDO"},
        {"YD 20", "YD 20  \n EN UNA VARIABLE 'QUANTITY' EL SUBCOMANDO 'VAL' ES OBLIGATORIO"},
        {"YD 20,VAL 5", "YD 20,VAL 5  \nEN EL SUBCOMANDO 'VAL' DEBEN DARSE 2 VALORES"},
        {"YD 20,VAL 9/1", "YD 20,VAL 9/1  \nLOS VALORES DEL SUBCOMANDO 'VAL' DEBEN ESTAR EN ORDEN DE MENOR A MAYOR"},
        {"YD 20,VAL 1/9,DEC 10", "YD 20,VAL 1/9,DEC 10  \nEL VALOR DE 'DEC' DEBE ESTAR ENTRE 0 Y 9"},
    };
    for (const Caso& c : casos) EXPECT_EQ(Arma(c.sintaxis), "ERROR: " + c.mensaje) << c.sintaxis;
    // A refused statement writes nothing.
    Cajas("ARCHIVO ts.sss\nY 1\nY 1");
    // The second Y 1 repeats column 1. No earlier call in this test names a file, so finding none
    // proves that this refusal wrote nothing.
    ExportarTripleS(s);
    EXPECT_FALSE(fs::exists(Proyecto() / "ts.sss"));
    EXPECT_TRUE(ui.textosMostrados.empty());
    Cajas("Y 1");
    // The missing ARCHIVO is refused here although Arma accepts syntax without it: the demand
    // belongs to writing the file, not to building the text.
    ExportarTripleS(s);
    EXPECT_EQ(ui.UltimoMensaje(), "Falta el comando ARCHIVO con el nombre del archivo Triple-S");
}

} // namespace
} // namespace orva::prueba
