// The readers that take data from a workbook keep the columns they use: the
// new project from a sheet keeps a row up to its variables, the tablet update
// the identifier and the named columns; a value far to the right costs that
// value, not a cell for every column in front of it.
#include <gtest/gtest.h>

#include "comun/libros_hostiles.h"
#include "comun/prueba.h"
#include "imports/actualiza_tablets.h"
#include "imports/proyecto_excel.h"
#include "platform/interaccion_guion.h"
#include "platform/openpyxl.h"
#include "platform/rutas.h"
#include "sesion/sesion.h"

namespace orva {
namespace {

using Filas = std::vector<std::vector<std::string>>;

// Row 1 whole; later rows up to the variables and, when a cell after them is
// not blank (blanks and line feeds alone are blank), that cell.
TEST(FilasHojaProyecto, FilaGuardadaHastaLasVariablesYSiHayAlgoDespues) {
    const std::string lejos = std::string(16381, '\t');
    struct Caso {
        std::string texto;
        Filas filas;
    } casos[] = {
        {"a\tb\t\tz\r1\t2\t\t\t9\r", {{"a", "b", "", "z"}, {"1", "2", "9"}}},
        {"a\tb\r1\t2\t   \t\t \r1\r\r", {{"a", "b"}, {"1", "2"}, {"1"}, {""}}},
        {"a\tb\r\t\t\n\t\r\n3\t4" + lejos + "1\r", {{"a", "b"}, {"", ""}, {"3", "4", "1"}}},
        {"a\tb\r\t\t \nz\t\r", {{"a", "b"}, {"", "", " \nz"}}},
        {"\tb\r x\t\ty\r", {{"", "b"}, {" x"}}},
    };
    for (const Caso& c : casos) EXPECT_EQ(FilasHojaProyecto(c.texto), c.filas) << c.texto;
}

// 1,000 rows of an id, a value and one cell in column XFD: the columns row 1
// names are taken, and no row is kept (no project is open: none is measured).
// A row whose only value stands in a column without a name still counts.
TEST(LecturaTablets, SeMidenLasColumnasConNombreSinGuardarLasFilas) {
    prueba::CarpetaPrueba carpeta;
    const fs::path salida = carpeta.Ruta() / "salida";
    fs::create_directories(salida);
    prueba::CorrePython("import sys, openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\n"
                        "ws['A1'] = 'ID'\nws['B1'] = 'SEXO'\nws['XFD1'] = 'EDAD'\n"
                        "for f in range(2, 1001):\n"
                        "    ws.cell(row=f, column=1, value=f)\n    ws.cell(row=f, column=2, value=f % 2 + 1)\n"
                        "    ws.cell(row=f, column=16384, value=30)\n"
                        "ws['C5'] = 'sin nombre'\nws['C1002'] = 'solo'\nwb.save(sys.argv[1])\n",
                        {(salida / "a.xlsx").native()});
    InteraccionGuion ui;
    Sesion s(ui);
    std::vector<HojaExportada> hojas;
    ASSERT_EQ(LeeHojasExportadas(salida, hojas, s), "");
    ASSERT_EQ(hojas.size(), 1u);
    const HojaExportada& h = hojas[0];
    EXPECT_EQ(h.primera, "ID");
    EXPECT_EQ(h.filas, 1001u);
    ASSERT_EQ(h.columnas.size(), 2u);
    EXPECT_EQ(h.columnas[0].columna, 2);
    EXPECT_EQ(h.columnas[0].nombre, "SEXO");
    EXPECT_EQ(h.columnas[1].columna, 16384);
    EXPECT_EQ(h.columnas[1].nombre, "EDAD");
}

// A workbook of the exporter that does not read is told as what it is, naming
// it (and the part, the sheet or the row): a part that lies about its size, a
// sheet outside the package, two entries of one part, a row past the sheet's
// last. Only a file that is no workbook at all is the exporter's failure.
TEST(LecturaTablets, UnLibroQueNoSeLeeSeNombra) {
    prueba::CarpetaPrueba carpeta;
    struct Caso {
        const char* forma;
        long n;
        std::string motivo;  // after the workbook's name
    } casos[] = {
        {"miente", 1, ": la parte xl/worksheets/sheet1.xml se descomprime a más de los 1000 bytes que el archivo "
                      "declara para ella: el archivo está dañado"},
        {"fuera", 0, " está en \"../../../hoja.xml\", fuera del paquete del libro: el archivo está dañado."},
        {"duplicada", 0, ": tiene dos veces la parte xl/worksheets/sheet1.xml (el archivo está dañado)"},
        {"fila_lejana", 0, " tiene una fila numerada \"1048577\", fuera de las 1048576 filas de una hoja: el archivo "
                           "está dañado (xl/worksheets/sheet1.xml)."},
    };
    for (const Caso& c : casos) {
        const fs::path salida = carpeta.Ruta() / c.forma;
        fs::create_directories(salida);
        const fs::path libro = prueba::Hostil(salida, c.forma, c.n);
        InteraccionGuion ui;
        Sesion s(ui);
        std::vector<HojaExportada> hojas;
        const std::string nombre = TextoDeRuta(libro);
        const std::string inicio = c.motivo[0] == ':' ? "No se pudo leer el libro " + nombre
                                                      : "La hoja \"Datos\" del libro " + nombre;
        EXPECT_EQ(LeeHojasExportadas(salida, hojas, s), inicio + c.motivo) << c.forma;
    }
}

} // namespace
} // namespace orva
