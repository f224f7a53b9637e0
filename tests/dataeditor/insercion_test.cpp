// The Excel insert: workbooks written by openpyxl in the test and an .xls
// fixture inserted by identifier and as new columns; the data bytes, the
// structure text as it reloads, the reports and the refusals.
#include <algorithm>
#include <gtest/gtest.h>

#include "../platform/openpyxl.h"
#include "comun/columna_excel.h"
#include "comun/fallas_prueba.h"
#include "comun/numeros_extremos.h"
#include "libro/libreoffice.h"
#include "builder/carga_eje.h"
#include "dataeditor/insercion_excel.h"
#include "insercion_prueba.h"
#include "platform/fallas.h"
#include "platform/numeros.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "records/cambio_proyecto.h"
#include "project/escape_estructura.h"
#include "project/etiquetas.h"
#include "records/registros.h"

namespace orva::prueba {
namespace {

class Insercion : public ConProyectoDisco {
protected:
    DialogoInsercion d;

    void SetUp() override {
        AbreProyecto(10, {"  12 1", "  13", "  14"}, kEstructuraInsercion);
    }

    // A workbook written by openpyxl: `hojas` is Python that fills the workbook `wb`.
    fs::path Libro(const std::string& hojas, const std::string& nombre = "libro.xlsx") {
        const fs::path ruta = carpeta.Ruta() / nombre;
        CorrePython("import sys, openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\n" + hojas +
                        "\nwb.save(sys.argv[1])\n",
                    {ruta.native()});
        return ruta;
    }

    void Elige(const fs::path& libro, std::vector<size_t> seleccion = {0}) {
        d.Texto_archivo = TextoDeRuta(libro);
        ASSERT_EQ(LeeHojasLibro(d.Texto_archivo, d.Lista_hojas), "");
        d.Seleccionadas.assign(d.Lista_hojas.size(), false);
        for (size_t i : seleccion) d.Seleccionadas[i] = true;
    }

    std::string Datos() const { return LeeTodo(datos); }
    // The title as the program shows it (the label macros resolved, trimmed).
    std::string Titulo(int c) {
        std::vector<std::string> t;
        EtiquetasColumna(s, 0, c, t);
        return t.empty() ? "?" : Recorta(t[0]);
    }
};

TEST_F(Insercion, ConvierteLaHojaComoLaMuestraLaPlanilla) {
    Elige(Libro("ws.append(['', 'x'])\n"            // a header whose first cell is blank
                "ws.append([None, None])\n"         // an empty line
                "ws.append(['12', 3, 'a\\nb', '  '])\n"
                "ws['A3'] = 12\nws['A3'].number_format = '0000'\n"
                "ws.append(['13'])\n"
                "ws.append([None, 'sin identificador'])\n"));
    MatrizHoja m;
    ASSERT_EQ(ConvierteHoja(d, 0, false, m), "");
    // Header B1 alone names a column; the first stored row is the first with an identifier.
    EXPECT_EQ(m.h, 1);
    ASSERT_EQ(m.m(), 2);
    EXPECT_EQ(m.Celda(1, 1), "3");
    EXPECT_EQ(m.Celda(1, 2), "");   // a short line: the missing cell is empty
    EXPECT_EQ(m.Nombre, "Sheet");

    // Zero-padded formats are kept; line breaks read as blanks.
    Elige(Libro("ws.append(['ID', 'A', 'B'])\nws.append([12, 'a\\nb', 3.5])\nws['A2'].number_format = '0000'\n",
                "formato.xlsx"));
    ASSERT_EQ(ConvierteHoja(d, 0, false, m), "");
    EXPECT_EQ(m.Celda(1, 2), "0012");
    EXPECT_EQ(m.Celda(2, 2), "a b");
    EXPECT_EQ(m.Celda(3, 2), "3.5");

    // A file that is no workbook: the run says which and changes nothing.
    const fs::path texto = carpeta.Ruta() / "no es libro.xlsx";
    EscribeArchivo(texto, "hola");
    std::vector<std::string> hojas;
    EXPECT_NE(LeeHojasLibro(TextoDeRuta(texto), hojas), "");
    d.Texto_archivo = TextoDeRuta(texto);
    d.Seleccionadas = {true};
    Importar(s, d, 1);
    EXPECT_EQ(ui.UltimoMensaje().rfind("No se pudo leer la hoja 1 de " + TextoDeRuta(texto) + "\r\n", 0), 0u)
        << ui.UltimoMensaje();
}

TEST_F(Insercion, PorIdentificadorEscribeLosCamposYMarcaLosDatos) {
    Elige(Libro("ws.append(['C1', 'c5', '7', 'C 8'])\n"
                "ws.append([12, 3, 1, 7])\nws['D2'].number_format = '000'\n"
                "ws.append(['0013', 45, 2, None])\n"
                "ws.append([99, 1, 1, 5])\n"));
    const std::string antes = Datos();
    Importar(s, d, 0);
    EXPECT_EQ(Datos(), antes);   // Informar never writes
    EXPECT_NE(d.Texto_mensajes.find("HOJA Sheet"), std::string::npos);
    EXPECT_EQ(d.Texto_mensajes.find("NO INSERTADOS"), std::string::npos);

    s.Datos.DatosSinExportar = 0;
    s.Proyecto.TablasDesactualizadas = 0;
    Importar(s, d, 1);
    EXPECT_TRUE(ui.mensajes.empty());
    // Case 12: 3, 1 and 007 (its format); case 13 (matched by 0013): 45, 2 and blanks; 99 matches no case.
    EXPECT_EQ(Datos(), "      12 31007" "      13452   " "      14      ");
    const std::string sep = std::string(200, '-') + "\r\n";
    EXPECT_EQ(d.Texto_mensajes, sep + "IDENTIFICADOR ENTERO:\r\n\x01" "0012\x01" "0013\x01" "0014\x01\r\n" + sep + sep +
                                    "HOJA Sheet\r\n" + sep + "NO INSERTADOS: 99 \r\n");
    EXPECT_EQ(s.Datos.DatosSinExportar, 1);
    EXPECT_EQ(s.Proyecto.TablasDesactualizadas, 1);
}

TEST_F(Insercion, PorIdentificadorUnaHojaConErroresNoSeEscribe) {
    Elige(Libro("ws.append(['C2', 'Código', 'c99', 'C5'])\n"
                "ws.append([12, 1, 1, 123])\n"
                "ws2 = wb.create_sheet('Dos')\n"
                "ws2.append(['C1', 'C5'])\nws2.append([12, 1])\nws2.append([12, 2])\n"),
          {0, 1});
    const std::string antes = Datos();
    Importar(s, d, 1);
    EXPECT_EQ(Datos(), antes);
    const std::string& r = d.Texto_mensajes;
    const std::string sep = std::string(200, '-') + "\r\n";
    const std::string errores = "ERROR: col 2 no está en la estructura ORVA\r\n"
                                "ERROR: ódigo no es una columna ORVA\r\n"
                                "ERROR: col 99 está fuera del rango ORVA\r\n"
                                "ERROR:123 no cabe en la columna 5\r\n";
    // The header as read, and no copy of the rows: the error lines name the cells.
    EXPECT_NE(r.find("HOJA Sheet\r\n" + sep + errores + sep + "HOJA NO INSERTABLE\r\n" + sep +
                     "col C2\tcol Código\tcol c99\tcol C5\t\r\nNO INSERTADOS: " + errores),
              std::string::npos)
        << r;
    EXPECT_NE(r.find("ERROR: el identificador EXCEL 0012 está repetido\r\n"), std::string::npos);

    // Two cases with one identifier: refused before anything.
    LeeRegistro(s, 2);
    s.Proyecto.RegistroActual.replace(4, 4, "0012");
    GrabaRegistro(s, 2);
    Importar(s, d, 1);
    EXPECT_EQ(ui.UltimoMensaje(), "El identificador ORVA 0012 está repetido\r\n");
}

// A formula saved without its value (as openpyxl saves formulas) is read as
// empty and the report says so; a value in the sheet's last cell costs that
// value, not the empty block in front of it (its row has no identifier).
TEST_F(Insercion, FormulaSinValorYValorEnLaUltimaCelda) {
    Elige(Libro("ws.append(['C1', 'C5', 'C7'])\nws.append([12, '=1+1', 1])\nws.append([13, 4, 2])\n"));
    Importar(s, d, 1);
    EXPECT_EQ(Datos(), "      12  1   " "      13 42   " "      14      ");
    const std::string sep = std::string(200, '-') + "\r\n";
    EXPECT_TRUE(d.Texto_mensajes.ends_with("HOJA Sheet\r\n" + sep +
                                           "La celda B2 tiene una fórmula sin el valor calculado guardado en el libro: "
                                           "se leyó como vacía. Abra el libro en la planilla y grábelo para que "
                                           "guarde los valores.\r\n"))
        << d.Texto_mensajes;

    const fs::path lejos = Libro("ws.append(['C1', 'C5'])\nws.append([12, 3])\nws['XFD1048576'] = 1\n", "lejos.xlsx");
    Elige(lejos);
    Importar(s, d, 1);
    EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    EXPECT_EQ(Datos(), "      12 31   " "      13 42   " "      14      ");
}

// A number in a Text ("@") cell is inserted as the sheet shows it, by
// identifier and as a new column, also where a line's only values are such
// numbers.
TEST_F(Insercion, UnNumeroConFormatoDeTextoSeInserta) {
    const std::string texto = "\nfor fila in ws.iter_rows(min_row=2):\n"
                              "    for c in fila:\n"
                              "        if c.coordinate != 'A3': c.number_format = '@'\n";
    Elige(Libro("ws.append(['C1', 'C5'])\nws.append([12, 3])\nws.append([13, 45])" + texto));
    Importar(s, d, 1);
    EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    EXPECT_EQ(Datos(), "      12 3    " "      1345    " "      14      ");

    Elige(Libro("ws.append(['ID', 'A'])\nws.append([12, 7])\nws.append([13, 8])" + texto, "columnas.xlsx"));
    d.Texto_IDs = "ID";
    Importar3(s, d, 1);
    EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    EXPECT_EQ(Datos(), "      12 3    127" "      1345    138" "      14         ");
}

// Numbers that their format takes past the largest double or below its
// smallest step, and the engineering format, are read as the sheet shows them:
// by identifier each is a value too long for its field, as new columns each
// one is the column's value.
TEST_F(Insercion, NumerosExtremosConSuFormatoSeInsertanComoSeMuestran) {
    const auto celdas = CeldasExtremas();
    const std::string ids = "for i in range(6): ws.cell(i + 2, 1, 12 + i)\n";
    Elige(Libro("ws.append(['C1', 'C8'])\n" + ids + CeldasExtremasEnPython(2, 2)));
    MatrizHoja m;
    ASSERT_EQ(ConvierteHoja(d, 0, false, m), "");
    ASSERT_EQ(m.m(), 7);   // the header line and six rows
    for (int r = 2; r <= 7; ++r) EXPECT_EQ(m.Celda(2, r), celdas[static_cast<size_t>(r - 2)].mostrado);
    const std::string antes = Datos();
    Importar(s, d, 1);
    EXPECT_EQ(Datos(), antes);
    // The report quotes a value up to 200 characters.
    for (const CeldaExtrema& c : celdas) {
        const std::string cita = c.mostrado.size() > 200 ? c.mostrado.substr(0, 200) + "..." : c.mostrado;
        EXPECT_NE(d.Texto_mensajes.find("ERROR:" + cita + " no cabe en la columna 8\r\n"), std::string::npos) << c.python;
    }

    Elige(Libro("ws.append(['ID', 'A'])\n" + ids + CeldasExtremasEnPython(2, 2), "columnas.xlsx"));
    d.Texto_IDs = "ID";
    ui.respuestas = {Respuesta::No, Respuesta::No};   // " ¿ Interrumpe ?" for each longer value
    Importar3(s, d, 1);
    EXPECT_TRUE(ui.respuestas.empty());
    const auto& e = s.Proyecto.Estructura;
    ASSERT_EQ(e.NombreColumna[13], "A") << ui.UltimoMensaje();
    ASSERT_EQ(e.LongitudColumna[13], 315);
    for (int32_t caso = 1; caso <= 3; ++caso) {
        LeeRegistro(s, caso);
        EXPECT_EQ(Recorta(TextoColumna(s, 13)), celdas[static_cast<size_t>(caso - 1)].mostrado);
    }
}

// Text beside General in each section and durations with their tenths reach
// the records as the sheet shows them, by identifier and as new columns:
// LibreOffice shows the same workbook so.
TEST_F(Insercion, TextoJuntoAGeneralYFraccionesDeSegundoSeInsertanComoSeMuestran) {
    // The rows for the cases `ids`, in this order.
    auto celdas = [](const char* ids) {
        return std::string("for i, v, t in zip(") + ids + ", (-5, 12.5, -8.5), (0.0104, 0.999999, 0.0520)):\n"
               "    ws.append([i, v, t])\n"
               "for r, f in ((2, 'General;[Red]-General'), (3, '\"$\"General'), (4, '[Blue]General;[Blue](General)')):\n"
               "    ws.cell(r, 2).number_format = f\n"
               "    ws.cell(r, 3).number_format = '[h]:mm:ss.0' if r < 4 else 'mmss.0'\n";
    };
    const std::vector<std::vector<std::string>> vistos = {{"-5", "0:14:58.6"}, {"$12.5", "23:59:59.9"},
                                                          {"(8.5)", "14:52.8"}};
    // A line of titles after the rows: the fields by identifier below must have one.
    const fs::path libro = Libro("ws.append(['ID', 'A', 'B'])\n" + celdas("(12, 13, 14)") +
                                     "ws.append(['#', 'Importe', 'Tiempo'])\n",
                                 "columnas.xlsx");
    auto lo = LeeConLibreOffice({libro});
    for (size_t f = 0; f < vistos.size(); ++f)
        for (size_t k = 0; k < 2; ++k)
            EXPECT_EQ(lo["columnas/Sheet!" + std::string(1, static_cast<char>('B' + k)) + std::to_string(f + 2)],
                      vistos[f][k]);
    Elige(libro);
    d.Texto_IDs = "ID";
    Importar3(s, d, 1);
    EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    // The sheet's identifier comes first, as ID_2; then A and B.
    const auto& e = s.Proyecto.Estructura;
    const auto nombres = e.NombreColumna.begin();
    const auto a = static_cast<int16_t>(std::find(nombres, e.NombreColumna.end(), "A") - nombres);
    const auto b = static_cast<int16_t>(std::find(nombres, e.NombreColumna.end(), "B") - nombres);
    ASSERT_LE(b, s.Proyecto.NumColumnas);
    for (int32_t caso = 1; caso <= 3; ++caso) {
        LeeRegistro(s, caso);
        const auto& v = vistos[static_cast<size_t>(caso - 1)];
        EXPECT_EQ(Recorta(TextoColumna(s, a)), v[0]) << caso;
        EXPECT_EQ(Recorta(TextoColumna(s, b)), v[1]) << caso;
    }

    // By identifier, into the new columns' fields, each row to the next case.
    Elige(Libro("ws.append(['C1', 'C" + std::to_string(a) + "', 'C" + std::to_string(b) + "'])\n" +
                    celdas("(13, 14, 12)"),
                "campos.xlsx"));
    Importar(s, d, 1);
    EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    EXPECT_EQ(d.Texto_mensajes.find("NO INSERTADOS"), std::string::npos) << d.Texto_mensajes;
    for (int32_t caso = 1; caso <= 3; ++caso) {
        LeeRegistro(s, caso);
        const auto& v = vistos[static_cast<size_t>((caso + 1) % 3)];
        EXPECT_EQ(Recorta(TextoColumna(s, a)), v[0]) << caso;
        EXPECT_EQ(Recorta(TextoColumna(s, b)), v[1]) << caso;
    }
}

class InsercionAlfanumerica : public Insercion {
protected:
    // A field ending in a blank, met before any blank field: identifiers are not whole numbers.
    void SetUp() override { AbreProyecto(10, {"AB  1", "  CD", "ABCD"}, kEstructuraInsercion); }
};

TEST_F(InsercionAlfanumerica, PorIdentificadorNoEnteroConservaLosBlancos) {
    Elige(Libro("ws.append(['C1', 'C7'])\nws.append(['CD', 2])\nws.append(['ABCD', 1])\nws.append(['AB', 2])\n"));
    Importar(s, d, 1);
    // Only the identifier that fills its field matches.
    EXPECT_EQ(Datos(), "    AB  1     " "      CD      " "    ABCD  1   ");
    EXPECT_NE(d.Texto_mensajes.find("IDENTIFICADOR ALFANUMÉRICO:\r\n\x01  AB\x01  CD\x01" "ABCD\x01"), std::string::npos);
    EXPECT_NE(d.Texto_mensajes.find("NO INSERTADOS: CD AB \r\n"), std::string::npos);
}

TEST_F(Insercion, PorIdentificadorUnaEscrituraFallidaNoGrabaNadaDeLaHoja) {
    Elige(Libro("ws.append(['C1', 'C5', 'C7'])\nws.append([12, 3, 1])\nws.append([13, 4, 2])\n"));
    const std::string antes = Datos();
    const auto sinExportar = s.Datos.DatosSinExportar;
    // The disk fills after 14 bytes of the records kept aside: the sheet's fields
    // are written together or not at all.
    PlanFallas plan;
    plan.bytesHastaFalla = 14;
    {
        InyeccionFallas inyeccion(plan);
        Importar(s, d, 1);
    }
    const std::string dicho = "No se pudo grabar la hoja Sheet: No se pudo escribir " + TextoDeRuta(datos) +
                              ": No queda espacio en el disco\r\nNo se grabó ningún campo de esta hoja";
    EXPECT_EQ(ui.UltimoMensaje(), dicho);
    EXPECT_NE(d.Texto_mensajes.find(dicho), std::string::npos);
    EXPECT_EQ(Datos(), antes);
    EXPECT_EQ(s.Datos.DatosSinExportar, sinExportar);
}

// The .xls fixture: sheet "Datos" by identifier, sheet "Nuevas" as new columns.
TEST_F(Insercion, LibroXlsPorIdentificadorYComoColumnasNuevas) {
    Elige(Fixtures() / "libros" / "insercion.xls");
    ASSERT_EQ(d.Lista_hojas, (std::vector<std::string>{"Datos", "Nuevas"}));
    Importar(s, d, 1);
    EXPECT_EQ(Datos(), "      12ab1   " "      13      " "      14cd2   ");

    d.Seleccionadas = {false, true};
    d.Texto_IDs = "ID";
    Importar3(s, d, 0);
    EXPECT_EQ(LeeTodo(estructura), kEstructuraInsercion);   // Informar changes nothing
    EXPECT_NE(d.Texto_mensajes.find("HOJA INSERTABLE\r\n"), std::string::npos);

    Importar3(s, d, 1);
    // b = 2 (the identifiers), w = 5 (Fanta, Pepsi): 2 + 3 x 5 = 17 new columns from 11.
    EXPECT_EQ(s.Proyecto.NumColumnas, 27.0f);
    EXPECT_EQ(Datos(), "      12ab1   12 CocaPepsi    7" "      13" + std::string(23, ' ') +
                           "      14cd2   14Fanta        10");
    EXPECT_EQ(LeeTodo(estructura), kEstructuraInsercion +
                                       "\r\n \r\n \xA1---- Columnas insertadas ----\r\n "
                                       "\r\n-11 #Caso; nom ID_2; lon 2"
                                       "\r\n-13 Marca preferida; nom MARCA; lon 5; lis 13 18"
                                       "\r\n-23 Nota @a123 1-10@a125 ; nom NOTA; lon 5");
    const auto& e = s.Proyecto.Estructura;
    EXPECT_EQ(e.NombreColumna[13], "MARCA");
    EXPECT_EQ(e.ListaMenciones[13], "13 18");
    EXPECT_EQ(e.LongitudColumna[18], 5);
    EXPECT_EQ(Titulo(23), "Nota {1-10}");
    EXPECT_EQ(Titulo(11), "#Caso");
    EXPECT_NE(d.Texto_mensajes.find("ATENCIÓN: 0077 No insertado\r\n"), std::string::npos);
    EXPECT_NE(d.Texto_mensajes.find("HOJA NO INSERTABLE\r\n"), std::string::npos);
    EXPECT_EQ(s.Datos.DatosSinExportar, 1);
}

TEST_F(Insercion, ColumnasNuevasConTitulosDeTodosLosCaracteres) {
    // Titles with every byte from 32 to 255 and the characters that used to break the load.
    std::string todos = "x";
    for (int b = 32; b <= 255; ++b) todos += static_cast<char>(b);
    Elige(Libro("def cp(b):\n"
                "    return chr(b) if b in (0x81, 0x8d, 0x8f, 0x90, 0x9d) else bytes([b]).decode('cp1252')\n"
                "todos = 'x' + ''.join(cp(b) for b in range(32, 256))\n"
                "ws.append(['#', todos, '\\u00a1Sí!', '{a} b', 'Hola_', 'fin'])\n"
                "ws.append(['ID', 'T1', 'T2', 'T3', 'P_', 'T5'])\n"
                "ws.append([12, 'a', 'b', 'c', 'd', 'e'])\n"));
    d.Texto_IDs = "1";
    Importar3(s, d, 1);
    EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    ASSERT_EQ(s.Proyecto.NumColumnas, 17.0f);
    std::string visto = todos;   // DEL, a control character, becomes a blank
    std::replace(visto.begin(), visto.end(), '\x7F', ' ');
    EXPECT_EQ(Titulo(13), visto);
    EXPECT_EQ(Titulo(14), "\xA1Sí!");
    EXPECT_EQ(Titulo(15), "{a} b");
    EXPECT_EQ(Titulo(16), "Hola_");
    EXPECT_EQ(Titulo(17), "fin");
    // The name ending in "_" keeps the definitions after it.
    EXPECT_EQ(s.Proyecto.Estructura.NombreColumna[17], "T5");
    EXPECT_EQ(s.Proyecto.Estructura.ColumnasConNombre.size(), 1u + 4 + 6);
    EXPECT_EQ(Datos().substr(4, 17), "  12 1    12abcde");
}

TEST_F(Insercion, ColumnasNuevasRehusadasSinTocarNada) {
    const std::string antes = Datos();
    // No identifier columns: every row would match every case.
    Elige(Libro("ws.append(['ID', 'A'])\nws.append([12, 'x' * 32000])\nfor i in range(300): ws.append([13, 'y'])\n"));
    d.Texto_IDs = "  ";
    Importar3(s, d, 1);
    EXPECT_EQ(ui.UltimoMensaje(), "Indique las columnas ORVA que usará como identificadores");

    // Past 32000 columns: known once the sheet is walked, without a row laid
    // out at the new width (301 rows of 32002 columns would not fit the disk).
    d.Texto_IDs = "ID";
    ui.respuestas = {Respuesta::No};   // " ¿ Interrumpe ?" for the long value
    {
        LimiteArchivos limite(1 << 20);
        Importar3(s, d, 1);
    }
    EXPECT_EQ(ui.UltimoMensaje(), "La hoja Sheet agrega 32002 columnas: el registro pasaría de 32000 columnas\r\n"
                                  "La hoja no se insertó");

    // Other refusals of the identifiers and of the sheet.
    struct Caso {
        std::string ids, mensaje;
    } casos[] = {
        {"ID 99", "\"99\" no es una columna ORVA"},
        // Each column named by the word that gave it, as written.
        {"ID  99", "\"99\" no es una columna ORVA"},
        {"ID 8/99", "\"8/99\" no es una columna ORVA"},
        {"ID 1", "La columa identificador \"1\" está repetida"},
        {"P1", "El identificador \"P1\" del caso 2 está vacío"},
    };
    for (const Caso& c : casos) {
        d.Texto_IDs = c.ids;
        Importar3(s, d, 1);
        EXPECT_EQ(ui.UltimoMensaje(), c.mensaje) << c.ids;
    }
    d.Texto_IDs = "ID";
    Elige(Libro("ws.append(['P1', 'A'])\nws.append([12, 'x'])\n", "p1.xlsx"));
    Importar3(s, d, 1);
    EXPECT_EQ(ui.UltimoMensaje(), "P1 no es el identificador ORVA ID\r\n");

    EXPECT_EQ(Datos(), antes);
    EXPECT_EQ(LeeTodo(estructura), kEstructuraInsercion);
    EXPECT_EQ(s.Proyecto.NumColumnas, 10.0f);
}

// A number past every column, in the identifier header of the sheet or in the
// box of the identifiers, names no column: refused as any other, never turned
// into some column by a conversion that cannot hold it.
TEST_F(Insercion, ColumnasNuevasConIdentificadorFueraDeTodaColumna) {
    const std::string antes = Datos();
    const std::string numeros[] = {"99999999999", "-99999999999", "2147483648", "-2147483649", "4294967297", "1e300"};
    for (const std::string& numero : numeros) {
        // The header as openpyxl writes a number (1e300 as a float).
        Elige(Libro("ws.append([" + numero + ", 'A'])\nws.append([12, 'x'])\n"));
        d.Texto_IDs = "ID";
        ui.mensajes.clear();
        Importar3(s, d, 1);
        ASSERT_FALSE(ui.mensajes.empty()) << numero;
        const std::string& mensaje = ui.UltimoMensaje();
        EXPECT_EQ(LeeNumero(mensaje.substr(0, mensaje.find(' '))), LeeNumero(numero)) << mensaje;
        EXPECT_TRUE(mensaje.ends_with(" no es el identificador ORVA ID\r\n")) << mensaje;

        d.Texto_IDs = numero;
        Importar3(s, d, 1);
        EXPECT_EQ(ui.UltimoMensaje(), "\"" + numero + "\" no es una columna ORVA") << numero;
    }
    EXPECT_EQ(Datos(), antes);
    EXPECT_EQ(s.Proyecto.NumColumnas, 10.0f);
}

// A message or a report line that quotes a cell quotes at most a line of it
// (its first 200 characters and "..."): a value too long for its field, an
// identifier too long for its field, the question on a wide value.
TEST_F(Insercion, LosMensajesCitanUnaLineaDeLaCelda) {
    const std::string linea = std::string(200, 'y') + "...";
    Elige(Libro("ws.append(['C1', 'C5'])\nws.append([12, 'y' * 30000])\n"));
    Importar(s, d, 1);
    EXPECT_NE(d.Texto_mensajes.find("ERROR:" + linea + " no cabe en la columna 5\r\n"), std::string::npos);
    EXPECT_EQ(d.Texto_mensajes.find(std::string(201, 'y')), std::string::npos);

    d.Texto_IDs = "ID";
    Elige(Libro("ws.append(['ID', 'A'])\nws.append(['y' * 30000, 1])\n", "id.xlsx"));
    Importar3(s, d, 1);
    EXPECT_EQ(ui.UltimoMensaje(), "La longitud máxima de \"ID\" en EXCEL supera a la de \"ID\" en ORVA (" + linea + ")\r\n");

    Elige(Libro("ws.append(['ID', 'A'])\nws.append([12, 'y' * 30000])\n", "ancha.xlsx"));
    ui.mensajes.clear();
    ui.respuestas = {Respuesta::Si};   // " ¿ Interrumpe ?" ends the run
    Importar3(s, d, 1);
    ASSERT_FALSE(ui.mensajes.empty());
    EXPECT_EQ(ui.mensajes[0].texto, "En columna 2 / fila: 2 hay:\n" + linea + "\n ¿ Interrumpe ?");
}

// The question on a wide value asks, column by column and down each, about
// every cell longer than all before it in that order and past 10 characters:
// a cell the walk met before a wider one of an earlier column is not asked
// about; a sheet with more such cells than the walk keeps is asked about alike.
TEST_F(Insercion, ColumnasNuevasPreguntanPorCadaCeldaMasAnchaEnOrdenDeColumnas) {
    struct Caso {
        std::string filas;
        std::vector<std::string> preguntas;   // column / row
    };
    std::vector<std::string> escalera;
    for (int t = 2; t <= 1101; ++t) escalera.push_back("2/" + std::to_string(t));
    const Caso casos[] = {
        {"ws.append([12, 'a' * 12, 'b' * 11])\nws.append([13, 'a' * 11, 'b' * 20])\nws.append([14, 'a' * 15, 'b' * 14])\n",
         {"2/2", "2/4", "3/3"}},
        {"for t in range(2, 1102): ws.append([12, 'e' * (t + 9), 'f'])\n", escalera},
    };
    d.Texto_IDs = "ID";
    for (const Caso& c : casos) {
        Elige(Libro("ws.append(['ID', 'A', 'B'])\n" + c.filas));
        ui.mensajes.clear();
        ui.respuestas.assign(c.preguntas.size(), Respuesta::No);
        ui.respuestas.push_back(Respuesta::Si);   // a question too many ends the run
        Importar3(s, d, 1);
        std::vector<std::string> vistas;
        for (const auto& m : ui.mensajes) {
            const size_t fila = m.texto.find(" / fila: "), hay = m.texto.find(" hay:\n");
            if (!m.texto.starts_with("En columna ") || fila == std::string::npos || hay == std::string::npos) continue;
            vistas.push_back(m.texto.substr(11, fila - 11) + "/" + m.texto.substr(fila + 9, hay - fila - 9));
        }
        EXPECT_EQ(vistas, c.preguntas) << c.filas;
        EXPECT_EQ(ui.respuestas.size(), 1u) << c.filas;
    }
}

// Killed at every step and in the middle of every few bytes, the next open finds
// the project without the sheet or with all of it (longer records, values,
// structure block and column count together), never a part.
TEST_F(Insercion, ColumnasNuevasMatadasEnCadaPasoOEnMedioDeUnaEscritura) {
    const fs::path libro = Libro("ws.append(['ID', 'A', 'B'])\nws.append([13, 'xy', 'z'])\nws.append([12, 'q', 'rr'])\n");
    auto inserta = [this, &libro] {
        Elige(libro);
        d.Texto_IDs = "ID";
        Importar3(s, d, 1);
    };
    auto estado = [this] { return Datos() + "|" + LeeTodo(estructura) + "|" + LeeTodo(cabecera).substr(129, 16); };
    const std::string viejo = estado();
    PlanFallas medida;
    {
        InyeccionFallas inyeccion(medida);
        inserta();
    }
    ASSERT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    const std::string nuevo = estado();
    ASSERT_EQ(Datos().substr(4, 16), "  12 1    12 qrr");

    auto reabre = [&](const std::string& donde) {
        std::string completado;
        s.Proyecto.Datos.Cierra();
        EXPECT_EQ(CompletaCambioInterrumpido(carpeta.Ruta() / "PRUEB", completado), "") << donde;
        const std::string e = estado();
        EXPECT_TRUE(e == viejo || e == nuevo) << donde << ": neither the old project nor the new one";
        // A completed change is the new project, and says what it was.
        if (!completado.empty()) {
            EXPECT_EQ(e, nuevo) << donde;
            EXPECT_EQ(completado, "agregado de las columnas de la hoja Sheet") << donde;
        }
        return e == nuevo;
    };
    int pasos = 0, viejos = 0, nuevos = 0;
    for (int paso = 1;; ++paso) {
        SetUp();
        const bool muerto = prueba::CorreEnHijo(prueba::MuereEnPaso(paso), inserta);
        (reabre("step " + std::to_string(paso)) ? nuevos : viejos)++;
        if (!muerto) break;
        ++pasos;
        ASSERT_LT(paso, 20);
    }
    // Records, structure aside, journal, two renames, header, journal's removal.
    EXPECT_EQ(pasos, 7);
    EXPECT_GT(viejos, 0);
    EXPECT_GT(nuevos, 1);
    for (int64_t b = 0; b < medida.bytesEscritos; b += 7) {
        SetUp();
        ASSERT_TRUE(prueba::CorreEnHijo(prueba::MuereEnByte(b), inserta)) << b;
        reabre("byte " + std::to_string(b));
    }
    // A full disk before the change is decided leaves the project as it was and says so.
    SetUp();
    PlanFallas lleno;
    lleno.bytesHastaFalla = 20;
    {
        InyeccionFallas inyeccion(lleno);
        inserta();
    }
    EXPECT_NE(ui.UltimoMensaje().find("No queda espacio en el disco"), std::string::npos) << ui.UltimoMensaje();
    EXPECT_TRUE(ui.UltimoMensaje().ends_with("La hoja no se insertó")) << ui.UltimoMensaje();
    EXPECT_EQ(estado(), viejo);
    EXPECT_EQ(s.Proyecto.NumColumnas, 10.0f);
}

TEST_F(Insercion, ColumnasNuevasDeDosHojasYDeUnaSinFilas) {
    // The second sheet's columns follow the first's, each with its own block; a
    // sheet of a header alone still adds a column of width 1 per sheet column.
    Elige(Libro("ws.append(['ID', 'A', 'B'])\nws.append([13, 'xy', 'z'])\n"
                "ws2 = wb.create_sheet('Sola')\nws2.append(['ID', 'C'])\n"),
          {0, 1});
    d.Texto_IDs = "ID";
    Importar3(s, d, 1);
    EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    EXPECT_EQ(s.Proyecto.NumColumnas, 10.0f + 6 + 2);
    EXPECT_EQ(LeeTodo(estructura),
              kEstructuraInsercion + "\r\n \r\n \xA1---- Columnas insertadas ----\r\n \r\n-11 ; nom ID_2; lon 2"
                  "\r\n-13 ; nom A; lon 2\r\n-15 ; nom B; lon 2"
                  "\r\n \r\n \xA1---- Columnas insertadas ----\r\n \r\n-17 ; nom ID_3; lon 1\r\n-18 ; nom C; lon 1");
    EXPECT_EQ(Datos().substr(22 + 4, 18), "  13      13xy z  ");   // case 13, records of 22 bytes
    const std::string sep = std::string(200, '-') + "\r\n";
    // The copies of the identifier take free names: the project has its ID.
    const std::string cambio = " en el proyecto, porque la estructura leería su nombre como otro\r\n";
    EXPECT_EQ(d.Texto_mensajes, sep + "HOJA Sheet\r\n" + sep + "Variable ID: se llama ID_2" + cambio +
                                    "HOJA INSERTADA\r\n" + sep + "HOJA Sola\r\n" + sep + "Variable ID: se llama ID_3" +
                                    cambio + "HOJA INSERTADA\r\n");
}

// A data file that holds more records than its header counts (cases appended
// before a crash could count them): whole records past the count get the new
// columns, blank (no row of the sheet is matched against them, "  13" included);
// the start of one cut off stays as it is.
TEST_F(Insercion, ColumnasNuevasTambienEnLosRegistrosMasAllaDeLaCuenta) {
    const std::string casos = Datos(), extra1 = "    " + std::string("  13 9    "), extra2 = "wwww" + std::string("0015 8   1");
    struct Caso {
        std::string cola, esperada;
    };
    const Caso colas[] = {
        {extra1 + extra2, extra1 + "    " + extra2 + "    "},
        {extra1.substr(0, 9), extra1.substr(0, 9)},
    };
    Elige(Libro("ws.append(['ID', 'A'])\nws.append([13, 'xy'])\n"));
    d.Texto_IDs = "ID";
    for (const Caso& c : colas) {
        AbreProyecto(10, {"  12 1", "  13", "  14"}, kEstructuraInsercion);
        s.Proyecto.Datos.Cierra();
        EscribeArchivo(datos, casos + c.cola);
        ASSERT_EQ(s.Proyecto.Datos.Abre(datos, true), "");
        ui.mensajes.clear();
        Importar3(s, d, 1);
        EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
        ASSERT_EQ(s.Proyecto.NumColumnas, 14.0f);
        EXPECT_EQ(Datos(), "      12 1        " "      13      13xy" "      14          " + c.esperada)
            << c.cola.size();
    }
}

// A project that already has a variable v.
class InsercionNombrada : public Insercion {
protected:
    void SetUp() override {
        AbreProyecto(6, {"  12 1", "  13 2", "  14 3"},
                     "-0 Estudio\r\n-1 Identificador\r\nnom clave\r\nlon 4\r\n-5 Ve\r\nnom v\r\nlon 2\r\n");
    }
};

// The inserted columns are named as every import names its variables: a free
// name for each, none the project's nor the syntax's reading of something else
// (a final "_", another name but for the case, a mention, a column), each change
// in the report; written back as "Y name", each name exports its own column's
// values and its table loads.
TEST_F(InsercionNombrada, ColumnasNuevasConNombresPropios) {
    Elige(Libro("ws.append(['clave', 'v', 'v_', 'V', 'p-1', 'regi\\u00f3n', '12'])\n"
                "ws.append([12, 1, 2, 3, 4, 5, 6])\nws.append([13, 7, 8, 9, 10, 11, 12])\n"
                "ws.append([14, 13, 14, 15, 16, 17, 18])\n"));
    d.Texto_IDs = "clave";
    Importar3(s, d, 1);
    ASSERT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    ASSERT_EQ(s.Proyecto.NumColumnas, 6.0f + 7 * 2);
    const std::string cambio = " en el proyecto, porque la estructura leería su nombre como otro\r\n";
    EXPECT_NE(d.Texto_mensajes.find("Variable clave: se llama clave_2" + cambio + "Variable v: se llama v_2" + cambio +
                                    "Variable v_: se llama v_3" + cambio + "Variable V: se llama V_4" + cambio +
                                    "Variable p-1: se llama p_1" + cambio + "Variable 12: se llama v12" + cambio +
                                    "HOJA INSERTADA\r\n"),
              std::string::npos)
        << d.Texto_mensajes;
    const std::vector<std::pair<std::string, std::vector<std::string>>> columnas = {
        {"clave", {"12", "13", "14"}}, {"v", {"1", "2", "3"}},      {"clave_2", {"12", "13", "14"}},
        {"v_2", {"1", "7", "13"}},     {"v_3", {"2", "8", "14"}},   {"V_4", {"3", "9", "15"}},
        {"p_1", {"4", "10", "16"}},    {"región", {"5", "11", "17"}}, {"v12", {"6", "12", "18"}}};
    for (const auto& [nombre, valores] : columnas) {
        ui.mensajes.clear();
        EXPECT_EQ(ColumnaExcel(s, ui, nombre), valores) << nombre;
        CargaEje(s, "YN " + nombre, "Y");
        EXPECT_EQ(s.MensajeError, "") << nombre;
        EXPECT_TRUE(ui.mensajes.empty()) << nombre << ": " << ui.UltimoMensaje();
    }
}

TEST(EscapaTextoEstructura, CadaCaracterEspecial) {
    EXPECT_EQ(EscapaTextoEstructura("a;b&c'd{e}f\\g\xA1h@i_", true),
              "a@a59 b@a38 c@a39 d@a123 e@a125 f@a92 g@a161 h@a64 i@a95 ");
    EXPECT_EQ(EscapaTextoEstructura("P_1@x_", false), "P_1@x@a95 ");
    EXPECT_EQ(EscapaTextoEstructura("a\tb", false), "a b");
}

TEST_F(Insercion, PruebaEstructuraNoTocaLaCargada) {
    const std::string titulo = s.Proyecto.Estructura.TituloColumna[5];
    EXPECT_EQ(PruebaEstructura(s, kEstructuraInsercion + "-12 X\r\nlon 2\r\n", 13), "");
    EXPECT_NE(PruebaEstructura(s, kEstructuraInsercion + "-12 {X\r\n", 13), "");
    EXPECT_NE(PruebaEstructura(s, kEstructuraInsercion + "-12 X\r\n", 10), "");
    EXPECT_EQ(s.Proyecto.NumColumnas, 10.0f);
    EXPECT_EQ(s.Proyecto.Estructura.TituloColumna[5], titulo);
    EXPECT_EQ(s.Proyecto.Estructura.TituloColumna.size(), 11u);
    EXPECT_TRUE(ui.mensajes.empty());
}

} // namespace
} // namespace orva::prueba

namespace orva::prueba {
namespace {

// A structure in the NOMBRES dialect gets a block of the column dialect; when
// the compiler refuses the result, nothing is changed.
class InsercionNombres : public Insercion {
protected:
    void SetUp() override {
        AbreProyecto(12, {"1", "2"}, LeeTodo(Fixtures() / "estructura" / "nombres.qdx"));
    }
};

TEST_F(InsercionNombres, EstructuraQueNoCargaNoTocaLosDatos) {
    const std::string antes = Datos(), estructuraAntes = LeeTodo(estructura);
    Elige(Libro("ws.append(['1', 'A'])\nws.append([1, 'x'])\n"));
    d.Texto_IDs = "1";
    Importar3(s, d, 1);
    const std::string m = ui.UltimoMensaje();
    EXPECT_EQ(m.rfind("-13: comando no permitido", 0), 0u) << m;
    EXPECT_NE(m.find("no se puede cargar: la hoja no se insertó"), std::string::npos) << m;
    EXPECT_EQ(Datos(), antes);
    EXPECT_EQ(LeeTodo(estructura), estructuraAntes);
    EXPECT_EQ(s.Proyecto.NumColumnas, 12.0f);
    EXPECT_EQ(s.Proyecto.Estructura.NombreColumna[1], "SEXO");   // the structure in memory stays loaded
}

} // namespace
} // namespace orva::prueba
