// The workbook model: merges, sheet names, R1C1 formulas, the number display,
// and the text files of "open text" and "save as text".
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "comun/prueba.h"
#include "libro/libro_archivos.h"
#include "libro/libro_formato.h"

using namespace orva;
using namespace orva::prueba;

TEST(Libro, CombinarRehusaOUneLosSolapes) {
    Hoja h;
    h.PonTexto(1, 3, "C1");
    h.PonTexto(1, 4, "D1");
    ASSERT_EQ(h.Combina({1, 3, 1, 5}), "");
    EXPECT_EQ(h.Texto(1, 3), "C1");
    EXPECT_EQ(h.Texto(1, 4), "");  // the cells after the first lose their values
    // Refused: the file would hold two merges over the same cell.
    const std::string e = h.Combina({1, 2, 1, 3}, ModoCombinar::Rehusa);
    EXPECT_NE(e.find("B1:C1"), std::string::npos) << e;
    EXPECT_NE(e.find("C1:E1"), std::string::npos) << e;
    ASSERT_EQ(h.Combinadas().size(), 1u);
    // Resolved: the new merge grows over the one it touches, and over what that reaches.
    ASSERT_EQ(h.Combina({3, 1, 4, 2}), "");
    ASSERT_EQ(h.Combina({1, 2, 3, 3}), "");
    ASSERT_EQ(h.Combinadas().size(), 1u);
    EXPECT_EQ(h.Combinadas()[0], (Rango{1, 1, 4, 5}));
    // One cell merges nothing; merges apart stay apart.
    EXPECT_EQ(h.Combina(Rango::Celda(9, 9)), "");
    EXPECT_EQ(h.Combina({6, 1, 6, 2}), "");
    EXPECT_EQ(h.Combinadas().size(), 2u);
    h.Descombina(Rango::Celda(2, 2));
    ASSERT_EQ(h.Combinadas().size(), 1u);
    EXPECT_EQ(h.Combinadas()[0], (Rango{6, 1, 6, 2}));
}

TEST(Libro, NombresDeHoja) {
    const std::vector<std::string> ocupados = {"Tabla", "tabla (2)", "Matriz", std::string(31, 'x')};
    struct Caso {
        std::string deseado, esperado;
    } casos[] = {
        {"P5.", "P5."},
        {"Tabla", "Tabla (3)"},          // taken without regard to case, and so is " (2)"
        {"MATRIZ", "MATRIZ (2)"},
        {"a[b]c:d*e?f/g\\h", "a_b_c_d_e_f_g_h"},
        {std::string(40, 'y'), std::string(31, 'y')},
        {std::string(31, 'x'), std::string(27, 'x') + " (2)"},  // the suffix stays within 31 characters
        {"'citado'", "citado"},
        {"", "Hoja1"},
        {"History", "Hoja1"},
        {"Índice", "Índice"},
    };
    for (const auto& c : casos) EXPECT_EQ(NombreHojaValido(c.deseado, ocupados), c.esperado) << c.deseado;

    Libro l;
    EXPECT_EQ(l.AgregaHoja("Matriz").Nombre(), "Matriz");
    EXPECT_EQ(l.AgregaHoja("Matriz").Nombre(), "Matriz (2)");
    EXPECT_EQ(l.AgregaHoja().Nombre(), "Hoja3");
    EXPECT_EQ(l.CambiaNombre(2, "matriz"), "matriz (3)");
    EXPECT_EQ(l.CambiaNombre(0, "Matriz"), "Matriz");  // its own name is not taken by itself
    EXPECT_NE(l.BuscaHoja("MATRIZ (2)"), nullptr);
}

TEST(Libro, FormulasR1C1AA1) {
    struct Caso {
        const char* r1c1;
        int fila, columna;
        const char* a1;
    } casos[] = {
        {"=AVERAGE(R[2]C:R[4]C)", 5, 3, "=AVERAGE(C7:C9)"},
        {"=AVERAGE(RC[1]:RC[3])", 5, 3, "=AVERAGE(D5:F5)"},
        {"=AVERAGE(R[1]C,R[3]C,R[7]C)", 2, 4, "=AVERAGE(D3,D5,D9)"},
        {"=R1C1+R[-1]C[-1]", 2, 2, "=$A$1+A1"},
        {"=R2C[1]*RC", 5, 1, "=B$2*A5"},
        {"=SUM(R[-5]C)", 3, 1, "=SUM(#REF!)"},
        {"=SUM(R)", 4, 2, "=SUM(4:4)"},
        {"=SUM(C[1])", 4, 2, "=SUM(C:C)"},
        {"=SUM(R1:R[2])", 4, 2, "=SUM($1:6)"},
        {"=ROUND(RC[-1],2)&\"R1C1\"", 1, 2, "=ROUND(A1,2)&\"R1C1\""},
        {"=COUNT(R[1]C)+CR", 1, 1, "=COUNT(A2)+CR"},
        {"='Hoja RC'!R1C1", 1, 1, "='Hoja RC'!$A$1"},
    };
    for (const auto& c : casos) EXPECT_EQ(FormulaR1C1AA1(c.r1c1, c.fila, c.columna), c.a1) << c.r1c1;
    Hoja h;
    h.PonFormulaR1C1(3, 3, "=AVERAGE(R[2]C:R[4]C)");
    EXPECT_EQ(h.LeeValor(3, 3).tipo, TipoValor::Formula);
    EXPECT_EQ(h.LeeValor(3, 3).texto, "=AVERAGE(C5:C7)");
}

TEST(Libro, Referencias) {
    EXPECT_EQ(NombreCelda(1, 1), "A1");
    EXPECT_EQ(NombreCelda(10, 28), "AB10");
    EXPECT_EQ(LetrasColumna(16384), "XFD");
    EXPECT_EQ(LeeRango("b3"), (Rango{3, 2, 3, 2}));
    EXPECT_EQ(LeeRango("$A$1:C4"), (Rango{1, 1, 4, 3}));
    EXPECT_EQ(LeeRango("$1:$2"), Rango::Filas(1, 2));
    EXPECT_EQ(LeeRango("$A:$C"), Rango::Columnas(1, 3));
    EXPECT_FALSE(LeeRango("A0").has_value());
    EXPECT_FALSE(LeeRango("XFE1").has_value());
    EXPECT_FALSE(LeeRango("A1:").has_value());
}

TEST(Libro, NumerosComoSeMuestran) {
    struct Caso {
        double v;
        const char* formato;
        const char* texto;
    } casos[] = {
        {1, "", "1"},
        {0.1 + 0.2, "", "0.3"},
        {-2.5, "", "-2.5"},
        {123456789012345678.0, "", "1.23456789012346E+17"},
        {1e-7, "", "1E-07"},
        {1.0 / 3, "", "0.333333333333333"},
        {12, "0000", "0012"},
        {12345, "0000", "12345"},
        {-12, "0000", "-0012"},
        {3.14159, "0.00", "3.14"},
        {2.5, "0", "3"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {0.256, "0.0%", "25.6%"},
        {5, "#.###", "5."},
        {0.5, "#.##", ".5"},
        {1500000, "#,##0,,\"M\"", "2M"},
        {-3, "0;(0)", "(3)"},
        {0, "0;-0;\"cero\"", "cero"},
        {1234.5, "0.00E+00", "1.23E+03"},
        {45366, "dd/mm/yyyy", "15/03/2024"},
        {45366.75, "d/m/yy hh:mm", "15/3/24 18:00"},
        {60, "dd/mm/yyyy", "29/02/1900"},
        {12, "General", "12"},
        {12, "\"Nº \"0", "Nº 12"},
        // The text section (the last, holding "@") is not a number's: the
        // others show it, and a format of the text section alone shows it as General.
        {12, "@", "12"},
        {1.5, "\"x\"@", "1.5"},
        {-3, "0;@", "-3"},
        {-3, "0.0;-0.0;@", "-3.0"},
        {0, "0.0;-0.0;@", "0.0"},
        {12, "0;-0;0;@", "12"},
        {45366, "dd/mm/yyyy;@", "15/03/2024"},
        {12, "\"@\"0", "@12"},
        // An "@" in a section before the last is no text section: it shows nothing.
        {-3, "\"a\"0;@;\"c\"", ""},
    };
    for (const auto& c : casos) EXPECT_EQ(TextoConFormato(c.v, c.formato), c.texto) << c.formato << " " << c.v;
}

// The formats whose work takes a number past the largest double or below its
// smallest step (percents, thousands scaling, exponents, fractions), each with
// the largest and smallest numbers a cell holds; the engineering format and
// the exponent that rounding carries to the next power; fractions; elapsed
// times and colours, which are no dates.
TEST(Libro, NumerosExtremosYFormatosComoLosMuestraLaPlanilla) {
    const std::string ceros308(308, '0');
    std::string maximo = "179,769,313,486,232";
    for (int i = 0; i < 98; ++i) maximo += ",000";
    struct Caso {
        double v;
        std::string formato, texto;
    } casos[] = {
        {1749560, "##0.0E+0", "1.7E+6"},
        {12, "##0.0E+0", "12.0E+0"},
        {12345, "##0.0E+0", "12.3E+3"},
        {0.5, "##0.0E+0", "500.0E-3"},
        {999.96, "##0.0E+0", "1.0E+3"},
        {0, "##0.0E+0", "0.0E+0"},
        {1234, "00.0E+0", "12.3E+2"},
        {123, "00.0E+0", "01.2E+2"},
        {12, ".00E+00", ".12E+02"},
        {9.99, "0.0E+00", "1.0E+01"},
        {-999831.17, "0.00E+00", "-1.00E+06"},
        {1234.5, "0.00e+00", "1.23e+03"},
        {1234.5, "0.0E+00\" m\"", "1.2E+03 m"},
        {1234.5, "0.000E-00", "1.235E03"},
        {1e308, "0%", "1" + std::string(310, '0') + "%"},
        {-5.4e307, "0.00%", "-54" + ceros308 + ".00%"},
        {-5.4e307, "0.00%;(0.00%)", "(54" + ceros308 + ".00%)"},
        {5e-324, "0.00E+00", "4.94E-324"},
        {1e-322, "##0.0E+0", "98.8E-324"},
        {-5e-324, "0.0E+0", "-4.9E-324"},
        {DBL_MAX, "0.00E+00", "1.80E+308"},
        {DBL_MAX, "#,##0", maximo},
        {-DBL_MAX, "0.0", "-179769313486232" + std::string(294, '0') + ".0"},
        {1e308, "0,,", "1" + std::string(302, '0')},
        {1749560, "#,##0,", "1,750"},
        {12.5, ".00", "12.50"},
        {-913678.0084, ".0#", "-913678.01"},
        {0.5, ".0%", "50.0%"},
        {5e-324, "0.00", "0.00"},
        {-5e-324, "0.00", "0.00"},
        {5e-324, "0%", "0%"},
        {DBL_MIN, "0.0,", "0.0"},
        {INFINITY, "0.00", "#NUM!"},
        {NAN, "0%", "#NUM!"},
        {-INFINITY, "dd/mm/yyyy", "#NUM!"},
        {0.5, "# ?/?", " 1/2"},
        {-2.75, "# ?/?", "-2 3/4"},
        {3.14159265, "# ?\?/?\?", "3 14/99"},
        {0.5, "# ?\?/?\?", "  1/2 "},
        {12, "# ?/?", "12    "},
        {9.99, "# ?/?", "10    "},
        {-0.0001, "# ?/?", "0    "},
        {12, "?/?", "12/1"},
        {-2.75, "?/?", "-11/4"},
        {0.5, "# ?/8", " 4/8"},
        {12, "# ?/8", "12   "},
        {12, "0 #/#", "12"},
        {5e-324, "# ?/?", "0    "},
        {1e308, "# ?/?", "1" + ceros308 + "    "},
        {1e308, "?/16", "16" + ceros308 + "/16"},
        {1.5, "[h]:mm", "36:00"},
        {0.0104, "[mm]:ss", "14:59"},
        {0, "[hh]:mm", "00:00"},
        {0.99999999, "[h]:mm:ss", "24:00:00"},
        // Elapsed seconds with their fraction, and a clock time rounded to the
        // tenth shown (as the spreadsheet does; LibreOffice refuses the first
        // and cuts the second to 12:14:58.9); a percent of General past the
        // largest double.
        {0.0104, "[ss].00", "898.56"},
        {0.5104046296296296, "hh:mm:ss.0", "12:14:59.0"},
        {0.0104, "h:mm:ss.0 AM/PM", "12:14:58.6 a.m."},
        {1e308, "General%", "1E+310%"},
        {1e308, "\"x\"General%%", "x1E+312%%"},
        {1.5, "[Magenta]0.00", "1.50"},
        {2958466, "dd/mm/yyyy", "###########"},
        {1e308, "[h]:mm", "###########"},
    };
    for (const auto& c : casos) EXPECT_EQ(TextoConFormato(c.v, c.formato), c.texto) << c.formato << " " << c.v;
    // The fractions among the built-in formats.
    EXPECT_EQ(FormatoIncorporado(12), "# ?/?");
    EXPECT_EQ(FormatoIncorporado(13), "# ?\?/?\?");
}

TEST(Libro, AbreTextoComoLaPlanilla) {
    CarpetaPrueba c;
    const fs::path ruta = c.Ruta() / "Observaciones.Txt";
    // CR LF line ends, a quoted field with a line feed, a TAB and a doubled quote inside, a bare CR, Windows-1252 bytes.
    EscribeArchivo(ruta, "\"uno\"\t\"dos\nlíneas\"\t\"a\tb\"\"c\"\r\n12\t0012\t1.5e2\t 7 \rAño\t\t" +
                             std::string(1, char(157)) + "\r\n");
    Libro l;
    ASSERT_EQ(AbreTexto(ruta, l), "");
    ASSERT_EQ(l.NumHojas(), 1u);
    const Hoja& h = l.HojaN(0);
    EXPECT_EQ(h.Nombre(), "Observaciones");
    EXPECT_EQ(h.Texto(1, 1), "uno");
    EXPECT_EQ(h.Texto(1, 2), "dos\nlíneas");
    EXPECT_EQ(h.Texto(1, 3), "a\tb\"c");
    EXPECT_EQ(h.LeeValor(2, 1).tipo, TipoValor::Numero);
    EXPECT_EQ(h.Texto(2, 2), "12");  // General reading drops the zeros, as the spreadsheet does
    EXPECT_EQ(h.Texto(2, 3), "150");
    EXPECT_EQ(h.Texto(2, 4), "7");
    EXPECT_EQ(h.Texto(3, 1), "Año");
    EXPECT_EQ(h.Texto(3, 3), std::string(1, char(157)));
    EXPECT_EQ(h.UltimaFila(), 3);

    // Without the qualifier and without numbers: every field as it stands.
    Libro t;
    ASSERT_EQ(AbreTexto(ruta, t, {'\t', false, false}), "");
    EXPECT_EQ(t.HojaN(0).Texto(1, 1), "\"uno\"");
    EXPECT_EQ(t.HojaN(0).Texto(3, 2), "0012");
    EXPECT_EQ(t.HojaN(0).LeeValor(3, 2).tipo, TipoValor::Texto);
}

TEST(Libro, GrabaComoTextoSeparadoPorTabuladores) {
    CarpetaPrueba c;
    Libro l;
    l.AgregaHoja("Otra").PonTexto(1, 1, "no");
    Hoja& h = l.AgregaHoja("Datos");
    h.PonTexto(1, 1, "id");
    h.PonTexto(1, 3, "nota");
    h.PonNumero(2, 1, 12);
    h.Formatea(Rango::Celda(2, 1), [](Estilo& e) { e.formatoNumero = "0000"; });
    h.PonNumero(2, 2, 2.5);
    h.PonTexto(2, 3, "dos\nlíneas\r\ncon\ttab");
    h.PonTexto(4, 2, std::string(1, char(129)));
    l.hojaActiva = 1;
    const fs::path ruta = c.Ruta() / "hoja.txt";
    ASSERT_EQ(GrabaTexto(l, ruta), "");
    EXPECT_EQ(LeeTodo(ruta), "id\t\tnota\r0012\t2.5\tdos\nlíneas\ncon tab\r\t\t\r\t" + std::string(1, char(129)) + "\t\r");
    // The sheet asked for, whatever the active one.
    ASSERT_EQ(GrabaTexto(l, ruta, 0), "");
    EXPECT_EQ(LeeTodo(ruta), "no\r");
}

TEST(Libro, ValoresYFormatosDeFilasYColumnas) {
    Hoja h;
    h.Formatea(Rango::Todo(), [](Estilo& e) { e.tamano = 8; });
    h.Formatea(Rango::Filas(1, 3), [](Estilo& e) { e.negrita = true; });
    h.PonTexto(2, 5, "x");  // a cell written later takes its row's look
    EXPECT_TRUE(h.EstiloDe(2, 5).negrita);
    EXPECT_EQ(h.EstiloDe(2, 5).tamano, 8);
    EXPECT_FALSE(h.EstiloDe(4, 5).negrita);
    h.PonValorGeneral(5, 1, "1.5");
    h.PonValorGeneral(5, 2, "1,5");
    h.PonValorGeneral(5, 3, "'7");
    h.PonValorGeneral(5, 4, "1\n2");
    EXPECT_EQ(h.LeeValor(5, 1).tipo, TipoValor::Numero);
    EXPECT_EQ(h.LeeValor(5, 2).tipo, TipoValor::Texto);
    EXPECT_EQ(h.Texto(5, 3), "7");
    EXPECT_EQ(h.LeeValor(5, 3).tipo, TipoValor::Texto);
    EXPECT_EQ(h.LeeValor(5, 4).tipo, TipoValor::Texto);
    h.PonTexto(5, 1, "texto");  // writing keeps the cell's look
    EXPECT_EQ(h.EstiloDe(5, 1).tamano, 8);
}

TEST(Libro, ColoresDeLaPaleta) {
    EXPECT_EQ(ColorDeIndice(3), 255);                      // red
    EXPECT_EQ(ColorDeIndice(41), 0x33 + 0x66 * 256 + 0xFF * 65536);  // the light blue of headings
    EXPECT_EQ(ColorDeIndice(0), kSinColor);
    EXPECT_EQ(ColorDeIndice(57), kSinColor);
}

TEST(Libro, MostrarSinProgramaDelEscritorioLoDice) {
    CarpetaPrueba c;
    const std::string path = ::getenv("PATH") ? ::getenv("PATH") : "";
    prueba::FijaEntorno("PATH", c.Ruta().c_str());  // a folder without xdg-open
    const std::string e = MuestraLibro(c.Ruta() / "tablas 1.xlsx");
    prueba::FijaEntorno("PATH", path.c_str());
    EXPECT_NE(e.find("No se pudo mostrar el libro"), std::string::npos) << e;
}
