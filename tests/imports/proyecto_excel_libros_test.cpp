// PROYECTO > Excel on workbooks as other programs write them: dates written as
// ISO text (openpyxl with iso_dates) and .xls dates (xlwt) go with the date
// cells, their column read as text with a notice; letters that Windows-1252
// lacks read from an .xls (xlwt) as from an .xlsx (openpyxl), the closest
// letter and its notice; control characters a title, a category, a ppd or a
// case holds reach the project as blanks, as line feeds already did.
#include "comun/numeros_extremos.h"
#include "libro_proyecto_prueba.h"
#include "platform/numeros.h"
#include "project/etiquetas.h"
#include "records/registros.h"
#include "syntax/listas.h"
#include "tables/reinicio.h"

namespace orva {
namespace {

class ProyectoExcelLibros : public prueba::ImportaLibroProyecto {
protected:
    // What case `caso` holds in the fields of variable `nombre`, trimmed, one mention after another.
    std::string Campo(int32_t caso, const char* nombre) {
        LeeRegistro(s, caso);
        std::vector<double> columnas;
        LeeLista(s, 1, nombre, columnas);
        std::string campo;
        for (size_t k = 1; k < columnas.size(); ++k) campo += TextoColumna(s, static_cast<int16_t>(columnas[k]));
        return Recorta(campo);
    }
    int Menciones(const char* nombre) {
        std::vector<double> columnas;
        LeeLista(s, 1, nombre, columnas);
        return static_cast<int>(columnas.size()) - 1;
    }
};

// The rows of a workbook as a Python list, written by xlwt cell by cell (`estilos`: a style by column).
std::string ProgramaXlwt(const std::string& filas, const std::string& estilos = "{}") {
    return "import sys, datetime, xlwt\nwb = xlwt.Workbook()\nws = wb.add_sheet('Hoja')\nestilos = " + estilos +
           "\nfor i, f in enumerate(" + filas +
           "):\n    for j, x in enumerate(f):\n        if x is not None: ws.write(i, j, x, estilos.get(j, xlwt.Style.default_style))\n"
           "wb.save(sys.argv[1])\n";
}

// A date column, however the workbook holds its dates, is read as text as the
// sheet shows it, one mention, and told; the numbers beside it stay numbers.
TEST_F(ProyectoExcelLibros, LasFechasDeCadaLibroSeLeenComoTextoYSeDicen) {
    const std::string filas = R"([["id", "fecha", "hora"], ["Id", "Fecha", "Hora"], [], [],
        [1, datetime.datetime(2026, 1, 3), datetime.time(8, 30)],
        [2, datetime.datetime(2026, 2, 4, 17, 5), datetime.time(17, 5)]])";
    const std::string aviso = " (una fecha o una hora): la variable se leyó como texto, tal como se muestra";
    struct Caso {
        std::string nombre, programa, fecha5, hora5;
        std::vector<std::string> fechas, horas;
        std::string celda = "B5";   // the first date of the date column
    };
    const std::vector<Caso> casos = {
        // openpyxl writes the cells as <c t="d"><v>2026-01-03T00:00:00</v></c>, with its formats.
        {"iso.xlsx",
         "import sys, datetime, openpyxl\nwb = openpyxl.Workbook(iso_dates=True)\nws = wb.active\nfor f in " + filas +
             ":\n    ws.append(f)\nwb.save(sys.argv[1])\n",
         "2026-01-03 0:00:00", "8:30:00", {"2026-01-03 0:00:00", "2026-02-04 17:05:00"}, {"8:30:00", "17:05:00"}},
        {"fechas.xls",
         ProgramaXlwt(filas, "{1: xlwt.easyxf(num_format_str='yyyy-mm-dd'), 2: xlwt.easyxf(num_format_str='hh:mm')}"),
         "03/01/2026", "08:30:00", {"03/01/2026", "04/02/2026"}, {"08:30:00", "17:05:00"}},
        // The first date after a case of values in its column: that case is read as text too.
        {"tarde.xlsx",
         "import sys, datetime, openpyxl\nwb = openpyxl.Workbook(iso_dates=True)\nws = wb.active\nfor f in " +
             Reemplaza(filas, "datetime.datetime(2026, 1, 3)", "'1-3 a'") + ":\n    ws.append(f)\nwb.save(sys.argv[1])\n",
         "2026-02-04 17:05:00", "8:30:00", {"1-3 a", "2026-02-04 17:05:00"}, {"8:30:00", "17:05:00"}, "B6"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Importa(c.nombre, c.programa);
        ASSERT_EQ(s.Proyecto.NumCasos, 2) << ui.UltimoMensaje();
        EXPECT_EQ(ui.UltimoMensaje(), "La importación terminó con estos cambios:\nVariable fecha: la celda " + c.celda + " tiene un "
                                      "número que la hoja muestra como " + c.fecha5 + aviso +
                                      "\nVariable hora: la celda C5 tiene un número que la hoja muestra como " +
                                      c.hora5 + aviso);
        EXPECT_EQ(Menciones("fecha"), 1);
        for (int32_t caso = 1; caso <= 2; ++caso) {
            EXPECT_EQ(Campo(caso, "id"), std::to_string(caso));
            EXPECT_EQ(Campo(caso, "fecha"), c.fechas[static_cast<size_t>(caso - 1)]);
            EXPECT_EQ(Campo(caso, "hora"), c.horas[static_cast<size_t>(caso - 1)]);
        }
    }
}

// Letters that Windows-1252 lacks, in a title and in the cases: an .xls reads
// as the same sheet in .xlsx does, each the closest letter, each told once.
TEST_F(ProyectoExcelLibros, LetrasAjenasAWindows1252IgualEnXlsQueEnXlsx) {
    const std::string filas =
        R"([["ciudad"], ["Ciudad \u0141\u00f3d\u017a"], [None], ["A"], ["\u0141\u00f3d\u017a"], ["\u017bywiec"]])";
    const std::vector<std::pair<std::string, std::string>> libros = {
        {"ciudad.xlsx", "import sys, openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\nfor f in " + filas +
                            ":\n    ws.append(f)\nwb.save(sys.argv[1])\n"},
        {"ciudad.xls", ProgramaXlwt(filas)}};
    const std::string letra = "\nCarácter que Windows-1252 no tiene, leído como su letra más cercana: ";
    for (const auto& [nombre, programa] : libros) {
        SCOPED_TRACE(nombre);
        Importa(nombre, programa);
        ASSERT_EQ(s.Proyecto.NumCasos, 2) << ui.UltimoMensaje();
        std::vector<std::string> e;
        EtiquetasColumna(s, 1, 1, e);
        ASSERT_FALSE(e.empty());
        EXPECT_EQ(RecortaDerecha(e[0]), "Ciudad Lódz");
        EXPECT_EQ(Campo(1, "ciudad"), "Lódz");
        EXPECT_EQ(Campo(2, "ciudad"), "Zywiec");
        EXPECT_EQ(ui.UltimoMensaje(), "La importación terminó con estos cambios:" + letra + "U+0141 por L" + letra +
                                          "U+017A por z" + letra + "U+017B por Z");
    }
}

// Control characters that an .xls may hold (xlwt writes them; LibreOffice reads
// them) never reach the structure text, which would not load, nor the data: each
// is a blank, as a line feed was.
TEST_F(ProyectoExcelLibros, LosCaracteresDeControlLleganComoBlancos) {
    const std::string filas = R"([["sexo", "nota"], ["Sexo\x01del\tentrevistado", "Nota\x7f"],
        ["1 Hombre\x02;2 Mujer", None], ["\x01", "A"], [1, "bien\x01dicho\x1f"], [2, "\x02"]])";
    Importa("controles.xls", ProgramaXlwt(filas));
    ASSERT_EQ(s.Proyecto.NumCasos, 2) << ui.UltimoMensaje();
    std::vector<std::string> e;
    EtiquetasColumna(s, 1, 1, e);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(RecortaDerecha(e[0]), "Sexo del entrevistado");
    EXPECT_EQ(RecortaDerecha(e[1]), "Hombre");
    EXPECT_EQ(RecortaDerecha(e[2]), "Mujer");
    std::vector<double> nota;
    LeeLista(s, 1, "nota", nota);
    ASSERT_GE(nota.size(), 2u);
    EtiquetasColumna(s, 1, static_cast<long>(nota[1]), e);
    ASSERT_FALSE(e.empty());
    EXPECT_EQ(RecortaDerecha(e[0]), "Nota");
    EXPECT_EQ(Campo(1, "sexo"), "1");
    EXPECT_EQ(Campo(1, "nota"), "bien dicho");
    EXPECT_EQ(Campo(2, "nota"), "");
}

// A cell that holds nothing but line breaks, TABs or blanks is blank wherever
// it stands, in .xlsx and .xls alike: in row 1 it ends the variables, and a
// case row of such cells ends the cases (the rows after it told, none of them
// read: the date in row 7 makes no notice).
TEST_F(ProyectoExcelLibros, UnaCeldaDeSaltosDeLineaEsBlanca) {
    struct Celda {
        const char* python;   // the cell as a Python literal
        bool soloXlsx;        // an escape only .xlsx reads as a line break
    };
    const Celda celdas[] = {{R"("\n")", false}, {R"("\r\n")", false}, {R"("\r")", false},
                            {R"("_x000D__x000A_")", true}, {R"(" \n\t ")", false}, {R"("\t")", false}, {R"("   ")", false}};
    for (const Celda& c : celdas)
        for (const char* fila6 : {"[X]", "[None, X]", "[X, X]"})
            for (const char* tipo : {".xlsx", ".xls"}) {
                if (c.soloXlsx && std::string(tipo) == ".xls") continue;
                SCOPED_TRACE(std::string(c.python) + " " + fila6 + " " + tipo);
                const std::string filas = "[['a', 'b', X, 'c'], [], [], [], [1, 'x'], " + Reemplaza(fila6, "X", c.python) +
                                          ", [3, datetime.date(2026, 1, 3)], [5, 'y']]";
                const std::string programa =
                    std::string(tipo) == ".xls"
                        ? ProgramaXlwt(Reemplaza(filas, "X", c.python), "{1: xlwt.easyxf(num_format_str='yyyy-mm-dd')}")
                        : "import sys, datetime, openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\nfor f in " +
                              Reemplaza(filas, "X", c.python) + ":\n    ws.append(f)\nwb.save(sys.argv[1])\n";
                Importa(std::string("blanca") + tipo, programa);
                EXPECT_EQ(s.Proyecto.NumCasos, 1) << ui.UltimoMensaje();
                EXPECT_EQ(s.Proyecto.NumColumnas, 2);
                EXPECT_EQ(Campo(1, "a"), "1");
                EXPECT_EQ(Campo(1, "b"), "x");
                EXPECT_EQ(ui.UltimoMensaje(),
                          "Se leyeron 2 variables y 1 caso de la hoja.\n"
                          "Las variables terminan en la columna B porque la celda C1 no tiene nombre: no se leyó la "
                          "columna con nombre que sigue.\n"
                          "Los casos terminan en la fila 5 porque la fila 6 está en blanco: no se leyeron las 2 filas "
                          "con datos que siguen.");
            }
}

// A number is a value whatever its cell's format: one in a Text ("@") cell is
// read as the sheet shows it, and a row whose only value it is (alone, beside
// a line-break cell, or a zero its format hides) is a case, in .xlsx (openpyxl)
// and .xls (xlwt) alike. A numeric variable takes the number the cell holds,
// as it did inside a fuller row.
TEST_F(ProyectoExcelLibros, UnNumeroConFormatoDeTextoEsUnValor) {
    // A cell is a value or (value, format).
    const std::string filas = R"([["n", "t", "c"], ["N", "T", "C"], [], [None, "A"], [1, "x", "a"],
        [None, (7, "@")], [(12, "@")], ["\n", None, (5, "@")],
        [(1e20, "@"), (1.5, "@"), (0.00001, "@")], [(0, "#,##0;-#,##0;")], [3, "y", "z"]])";
    const std::string celdas = "\ndef celdas():\n    for i, f in enumerate(" + filas +
                               "):\n        for j, x in enumerate(f):\n"
                               "            if x is not None: yield (i, j) + (x if isinstance(x, tuple) else (x, None))\n";
    const std::vector<std::pair<std::string, std::string>> libros = {
        {"texto.xlsx", "import sys, openpyxl\nwb = openpyxl.Workbook()\nws = wb.active" + celdas +
                           "for i, j, v, f in celdas():\n    c = ws.cell(i + 1, j + 1, v)\n"
                           "    if f: c.number_format = f\nwb.save(sys.argv[1])\n"},
        {"texto.xls", "import sys, xlwt\nwb = xlwt.Workbook()\nws = wb.add_sheet('Hoja')" + celdas +
                          "for i, j, v, f in celdas():\n"
                          "    ws.write(i, j, v, xlwt.easyxf(num_format_str=f) if f else xlwt.Style.default_style)\n"
                          "wb.save(sys.argv[1])\n"}};
    for (const auto& [nombre, programa] : libros) {
        SCOPED_TRACE(nombre);
        Importa(nombre, programa);
        EXPECT_EQ(s.Proyecto.NumCasos, 7) << ui.UltimoMensaje();
        if (s.Proyecto.NumCasos != 7) continue;
        EXPECT_EQ(ui.UltimoMensaje().find("en blanco"), std::string::npos) << ui.UltimoMensaje();
        const std::vector<std::vector<std::string>> casos = {{"1", "x", "a"}, {"", "7", ""}, {"12", "", ""},
                                                             {"", "", "5"}, {"100000000000000000000", "1.5", "0.00001"},
                                                             {"0", "", ""}, {"3", "y", "z"}};
        for (int32_t caso = 1; caso <= 7; ++caso) {
            const auto& c = casos[static_cast<size_t>(caso - 1)];
            EXPECT_EQ(Campo(caso, "n"), c[0]) << caso;
            EXPECT_EQ(Campo(caso, "t"), c[1]) << caso;
            EXPECT_EQ(Campo(caso, "c"), c[2]) << caso;
        }
    }
}

// Numbers that their format takes past the largest double or below its
// smallest step (openpyxl writes them as Excel does) are read as the sheet
// shows them by a text variable, the engineering format as Excel shows it; a
// numeric variable takes the number that a percent shows as no number. The
// same numbers in an .xls (xlwt), whose formats freexl does not give, read as
// General shows them.
TEST_F(ProyectoExcelLibros, NumerosExtremosConSuFormatoSonValores) {
    const auto celdas = prueba::CeldasExtremas();
    Importa("extremos.xlsx", "import sys, openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\n"
                             "for f in [['t', 'n'], [], [], ['A']]: ws.append(f)\n" +
                                 prueba::CeldasExtremasEnPython(5, 1) +
                                 "ws.cell(5, 2, 1e308).number_format = '0%'\n"
                                 "ws.cell(9, 2, 1749560).number_format = '##0.0E+0'\nwb.save(sys.argv[1])\n");
    ASSERT_EQ(s.Proyecto.NumCasos, 6) << ui.UltimoMensaje();
    for (size_t i = 0; i < celdas.size(); ++i)
        EXPECT_EQ(Campo(static_cast<int32_t>(i + 1), "t"), celdas[i].mostrado) << celdas[i].python;
    EXPECT_EQ(LeeNumero(Campo(1, "n")), 1e308) << Campo(1, "n");
    EXPECT_EQ(Campo(5, "n"), "1749560");

    std::string xlwt = "import sys, xlwt\nwb = xlwt.Workbook()\nws = wb.add_sheet('Hoja')\n"
                       "ws.write(0, 0, 't')\nws.write(3, 0, 'A')\n";
    for (size_t i = 0; i < celdas.size(); ++i)
        xlwt += "ws.write(" + std::to_string(i + 4) + ", 0, " + celdas[i].python + ", xlwt.easyxf(num_format_str='" +
                celdas[i].formato + "'))\n";
    Importa("extremos.xls", xlwt + "wb.save(sys.argv[1])\n");
    ASSERT_EQ(s.Proyecto.NumCasos, 6) << ui.UltimoMensaje();
    const std::vector<std::string> generales = {"1E+308", "-5.4E+307", "4.94065645841247E-324", "9.88131291682493E-323",
                                                "1749560", "12"};
    for (size_t i = 0; i < celdas.size(); ++i)
        EXPECT_EQ(Campo(static_cast<int32_t>(i + 1), "t"), generales[i]) << celdas[i].python;
}

} // namespace
} // namespace orva
