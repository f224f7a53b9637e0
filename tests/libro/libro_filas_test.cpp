// A sheet read a row at a time (libro/libro_filas.h): survey-shaped sheets as
// openpyxl and xlwt write them read cell by cell as openpyxl reads them, and
// what the content may make the reading do grows with the cells it gives, not
// with the file's size.
#include <charconv>
#include <gtest/gtest.h>

#include "../platform/openpyxl.h"
#include "comun/prueba.h"
#include "libro/libro_archivos.h"
#include "libro/libro_filas.h"
#include "platform/programas.h"
#include "platform/rutas.h"
#include "platform/texto.h"

namespace orva::prueba {
namespace {

// A survey-shaped workbook (tests/fixtures/libros/encuesta.py).
fs::path Encuesta(const fs::path& ruta, long filas, int columnas, const std::string& forma) {
    const ResultadoPrograma r = EjecutaPrograma(
        {"/usr/bin/python3",
         {ORVA_FIXTURES "/libros/encuesta.py", ruta.native(), std::to_string(filas), std::to_string(columnas), forma},
         {},
         {}},
        true);
    EXPECT_EQ(r.codigo, 0) << r.salida;
    return ruta;
}

// Every cell with a value, a line each: "row TAB column TAB n|t TAB value"
// (a number as its shortest exact text, a text in Windows-1252).
std::string ComoOpenpyxl(const fs::path& libro) {
    const std::map<std::string, std::string> r = CorrePython(
        "import sys, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
        "lineas = []\n"
        "for fila in ws.iter_rows():\n"
        "    for c in fila:\n"
        "        if c.value is None: continue\n"
        "        v = c.value\n"
        "        t = ('n\\t' + repr(float(v))) if isinstance(v, (int, float)) else ('t\\t' + str(v))\n"
        "        lineas.append('%d\\t%d\\t%s' % (c.row, c.column, t))\n"
        "open(sys.argv[2], 'w', encoding='utf-8').write('\\n'.join(lineas))\n"
        "print('listo=1')\n",
        {libro.native(), (libro.native() + ".txt")});
    EXPECT_EQ(r.count("listo"), 1u);
    return Utf8ACp1252(LeeTodo(libro.native() + ".txt"));
}

// The same lines as the reader hands the cells over (a number as its shortest
// exact text, as Python's repr gives it once it is a float).
std::string ComoLibroPorFilas(const fs::path& libro) {
    LibroPorFilas l;
    EXPECT_EQ(l.Abre(libro), "");
    std::string lineas;
    EXPECT_EQ(l.Recorre(0, [&](const FilaLeida& f) {
                  for (const CeldaLeida& c : f.celdas) {
                      lineas += (lineas.empty() ? "" : "\n") + std::to_string(f.numero) + "\t" + std::to_string(c.columna);
                      if (c.tipo == TipoValor::Numero) {
                          char b[64];
                          const auto r = std::to_chars(b, b + sizeof b, c.numero);
                          std::string n(b, r.ptr);
                          if (n.find_first_of(".e") == std::string::npos) n += ".0";
                          lineas += "\tn\t" + n;
                      } else {
                          lineas += "\tt\t" + std::string(c.texto);
                      }
                  }
                  return true;
              }),
              "");
    return lineas;
}

void Compara(const std::string& esperado, const std::string& leido, const std::string& libro) {
    const std::vector<std::string> a = Divide(esperado, "\n"), b = Divide(leido, "\n");
    ASSERT_EQ(a.size(), b.size()) << libro;
    size_t distintas = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && distintas++ < 5) ADD_FAILURE() << libro << ": " << a[i] << " | " << b[i];
    EXPECT_EQ(distintas, 0u) << libro;
}

// The survey shape (row 1 names, rows 2 to 4 blank, answers 1 to 9
// with 4% blanks, one column in ten of decimals), with two columns of open
// answers of accented letters, written by openpyxl: every value the reader
// hands over is the value openpyxl reads, cell by cell. The same data written
// by xlwt (an .xls, read in a child process) reads the same.
TEST(LibroPorFilas, CadaValorComoLoLeeOpenpyxl) {
    CarpetaPrueba c;
    const fs::path xlsx = Encuesta(c.Ruta() / "encuesta.xlsx", 300, 20, "abiertas");
    const fs::path xls = Encuesta(c.Ruta() / "encuesta.xls", 300, 20, "abiertas");
    const std::string esperado = ComoOpenpyxl(xlsx);
    ASSERT_GT(esperado.size(), 100000u);
    Compara(esperado, ComoLibroPorFilas(xlsx), "encuesta.xlsx");
    Compara(esperado, ComoLibroPorFilas(xls), "encuesta.xls");
}

// A survey sheet of small numbers whose package leaves out the cells'
// references (a writer need not write them) compresses a hundred times: the
// bounds on what a workbook may inflate and parse grew with the file's size,
// so its real cells passed them. Read here with allowances made small for the
// test (512 KB and 30,000 elements where the program allows 256 MB and four
// million), the sheet reads: each cell with a value lets the reading do more.
TEST(LibroPorFilas, LoQueSeInflaCreceConLasCeldasNoConElArchivo) {
    CarpetaPrueba c;
    const fs::path libro = Encuesta(c.Ruta() / "pequenos.xlsx", 2000, 20, "pequenos");
    ASSERT_LT(fs::file_size(libro), size_t{64} << 10);
    PresupuestoLibro presupuesto(libro, uint64_t{512} << 10, 30000, size_t{128} << 20);
    LecturaLibro lectura;
    lectura.presupuesto = &presupuesto;
    Libro l;
    ASSERT_EQ(AbreLibro(libro, l, lectura), "");
    EXPECT_EQ(l.HojaN(0).Texto(2004, 20), "2");
    EXPECT_GT(presupuesto.Inflado(), uint64_t{512} << 10);
}

} // namespace
} // namespace orva::prueba
