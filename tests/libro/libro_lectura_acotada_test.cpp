// Workbooks whose few bytes would ask the readers for gigabytes: a row keeps the
// cells it holds, a sheet past the bound of cells is refused at the first row
// that reaches past it, a part that inflates past what the reader holds is
// refused, and an .xls block past freexl's bound is refused before freexl
// takes it. The workbooks are made by openpyxl and xlwt, the inflating ones
// part by part with Python's zipfile.
#include <gtest/gtest.h>

#include "comun/prueba.h"
#include "libro/hoja_celdas.h"
#include "libro/libro_archivos.h"
#include "platform/openpyxl.h"
#include "platform/rutas.h"

#include <algorithm>
#include <set>

using namespace orva;
using namespace orva::prueba;

namespace {

// `filas` rows of an id, a value and one cell in column XFD (row 1: their names).
fs::path LibroXfd(const fs::path& ruta, int filas) {
    CorrePython("import sys, openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\n"
                "ws['A1'] = 'id'\nws['B1'] = 'valor'\nws['XFD1'] = 'z'\n"
                "for f in range(2, int(sys.argv[2]) + 1):\n"
                "    ws.cell(row=f, column=1, value=f)\n    ws.cell(row=f, column=2, value=f * 3)\n"
                "    ws.cell(row=f, column=16384, value=1)\nwb.save(sys.argv[1])\n",
                {ruta.native(), std::to_string(filas)});
    return ruta;
}

std::string Rechazo(const fs::path& libro, const std::string& hoja, const std::string& celda, int filas, int columnas,
                    long long limite) {
    return "La hoja \"" + hoja + "\" del libro " + TextoDeRuta(libro) + " tiene valores hasta la celda " + celda + " (" +
           std::to_string(filas) + " filas por " + std::to_string(columnas) +
           " columnas): es más de lo que el programa puede leer (" + std::to_string(limite) +
           " celdas). Borre en la planilla las celdas que sobran y vuelva a intentarlo.";
}

// A row keeps the cells it holds: 1,000 rows reaching column XFD are 3,000
// cells, not 16 million, and read as they are.
TEST(LecturaAcotada, FilaConUnValorLejanoGuardaSusCeldas) {
    CarpetaPrueba c;
    const fs::path libro = LibroXfd(c.Ruta() / "xfd.xlsx", 1000);
    Libro l;
    ASSERT_EQ(AbreLibro(libro, l), "");
    const Hoja& h = l.HojaN(0);
    EXPECT_LE(h.CeldasGuardadas(), 3000u + 64);
    EXPECT_EQ(h.Texto(1, 16384), "z");
    EXPECT_EQ(h.Texto(500, 1), "500");
    EXPECT_EQ(h.Texto(500, 2), "1500");
    EXPECT_EQ(h.Texto(500, 16384), "1");
    EXPECT_EQ(h.TipoCelda(500, 3), TipoValor::Vacio);
    EXPECT_EQ(h.ColumnasEnFila(500), 16384);
    const RangoHoja r = RangoValores(h);
    EXPECT_EQ(r.filas, 1000);
    EXPECT_EQ(r.columnas, 16384);
}

// A sheet whose values reach past the bound is refused at the first row that
// reaches past it (row 3,052 of 4,000), naming sheet, workbook and cell; the
// same workbook read for its names alone, or for another sheet, is not refused.
TEST(LecturaAcotada, HojaPasadaDelLimiteSeRehusaEnLaPrimeraFilaQueLoPasa) {
    CarpetaPrueba c;
    const fs::path libro = c.Ruta() / "grande.xlsx";
    CorrePython("import sys, openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\nws.title = 'Chica'\nws['A1'] = 1\n"
                "g = wb.create_sheet('Grande')\n"
                "for f in range(1, 4001):\n    g.cell(row=f, column=1, value=f)\n    g.cell(row=f, column=16384, value=1)\n"
                "wb.save(sys.argv[1])\n",
                {libro.native()});
    const std::string rehusado = Rechazo(libro, "Grande", "XFD3052", 3052, 16384, kCeldasHoja);
    Libro l;
    EXPECT_EQ(AbreLibro(libro, l), rehusado);
    EXPECT_EQ(AbreLibro(libro, l, LecturaLibro(1)), rehusado);
    EXPECT_TRUE(HojaRehusada(rehusado));
    ASSERT_EQ(AbreLibro(libro, l, LecturaLibro(LecturaLibro::kNinguna)), "");
    EXPECT_EQ(l.NombresHojas(), (std::vector<std::string>{"Chica", "Grande"}));
    EXPECT_EQ(l.HojaN(1).CeldasGuardadas(), 0u);
    ASSERT_EQ(AbreLibro(libro, l, LecturaLibro(0)), "");
    EXPECT_EQ(l.HojaN(0).Texto(1, 1), "1");
    EXPECT_EQ(l.HojaN(1).CeldasGuardadas(), 0u);
}

// A reader's own rule for each row stops the reading at the row it refuses.
TEST(LecturaAcotada, LaReglaDeCadaFilaDetieneLaLectura) {
    CarpetaPrueba c;
    const fs::path libro = LibroXfd(c.Ruta() / "xfd.xlsx", 50);
    LecturaLibro lectura;
    std::vector<int> vistas;
    lectura.fila = [&](const Hoja& h, int f) {
        vistas.push_back(f);
        return f == 7 ? "fila " + h.Texto(f, 1) : "";
    };
    Libro l;
    EXPECT_EQ(AbreLibro(libro, l, lectura), "fila 7");
    EXPECT_EQ(vistas, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

// Sheet and shared-string parts that inflate to megabytes of blanks, made part
// by part, read with a bound of 4 MB on what is held: blanks between rows,
// between the shared strings and outside the rows are passed over, never held
// (a part is read a slice at a time, however large: the workbook's budget
// bounds it); inside a row, where no writer puts them, they are refused at
// once, naming the row; a sheet's part whose size passes its own bound is
// refused with the part and the workbook.
TEST(LecturaAcotada, PartesQueSeInflanSeLeenORehusanSinRetenerlas) {
    CarpetaPrueba c;
    const std::string guion = R"PY(
import sys, zipfile
ruta, donde = sys.argv[1], sys.argv[2]
blancos = b' ' * (1 << 20)
def relleno(w, aqui):
    if donde == aqui:
        for _ in range(16): w.write(blancos)
principal = b'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
rels = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
with zipfile.ZipFile(ruta, 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('_rels/.rels', '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
               '<Relationship Id="rId1" Type="' + rels + '/officeDocument" Target="xl/workbook.xml"/></Relationships>')
    z.writestr('xl/workbook.xml', '<workbook ' + principal.decode() + ' xmlns:r="' + rels + '"><sheets>'
               '<sheet name="Datos" sheetId="1" r:id="rId1"/></sheets></workbook>')
    z.writestr('xl/_rels/workbook.xml.rels', '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
               '<Relationship Id="rId1" Type="' + rels + '/worksheet" Target="worksheets/sheet1.xml"/>'
               '<Relationship Id="rId2" Type="' + rels + '/sharedStrings" Target="sharedStrings.xml"/></Relationships>')
    with z.open('xl/sharedStrings.xml', 'w') as w:
        w.write(b'<sst ' + principal + b'><si><t>hola</t></si>')
        relleno(w, 'cadenas')
        w.write(b'</sst>')
    with z.open('xl/worksheets/sheet1.xml', 'w') as w:
        w.write(b'<worksheet ' + principal + b'>')
        relleno(w, 'antes')
        w.write(b'<sheetData>')
        relleno(w, 'entre')
        w.write(b'<row r="1"><c r="A1"><v>7</v></c><c r="B1" t="s"><v>0</v></c></row>')
        relleno(w, 'entre')
        w.write(b'<row r="2"><c r="A2"><v>8</v></c>')
        relleno(w, 'dentro')
        w.write(b'<c r="B2" t="s"><v>0</v></c></row></sheetData>')
        relleno(w, 'despues')
        w.write(b'</worksheet>')
)PY";
    struct Caso {
        const char* donde;
        std::string error;  // "" read; else the start of the refusal, then its end
        std::string fin;
    } casos[] = {
        {"ninguno", "", ""},
        {"entre", "", ""},
        {"dentro", "La hoja \"Datos\" del libro ",
         " tiene en la fila 2 más de 512 KB seguidos de blancos o de XML que no es valor de ninguna celda: es más "
         "de lo que el programa puede leer (xl/worksheets/sheet1.xml)."},
        {"despues", "", ""},
        {"antes", "", ""},
        {"cadenas", "", ""},
    };
    LecturaLibro lectura;
    lectura.xmlRetenido = size_t{4} << 20;
    for (const Caso& k : casos) {
        const fs::path libro = c.Ruta() / (std::string(k.donde) + ".xlsx");
        CorrePython(guion, {libro.native(), k.donde});
        Libro l;
        const std::string e = AbreLibro(libro, l, lectura);
        if (k.error.empty()) {
            ASSERT_EQ(e, "") << k.donde;
            const Hoja& h = l.HojaN(0);
            EXPECT_EQ(h.Texto(1, 1) + h.Texto(1, 2) + h.Texto(2, 1) + h.Texto(2, 2), "7hola8hola") << k.donde;
        } else {
            EXPECT_EQ(e, k.error + TextoDeRuta(libro) + k.fin) << k.donde;
        }
    }
    // A sheet's part is bounded as a whole too, by what the cells the program
    // reads can take: past it, refused by the size the package gives.
    lectura.xmlHoja = size_t{8} << 20;
    Libro l;
    const fs::path entre = c.Ruta() / "entre.xlsx";
    EXPECT_EQ(AbreLibro(entre, l, lectura), "La hoja \"Datos\" del libro " + TextoDeRuta(entre) +
                                               " ocupa al descomprimirla más de 8 MB: es más de lo que el programa "
                                               "puede leer (xl/worksheets/sheet1.xml).");
}

// .xls: freexl holds the whole declared block of every sheet, so a block past
// its bound is refused from the file's own records before freexl opens it,
// naming the sheet (an accented name too) and its last cell.
TEST(LecturaAcotada, BloqueXlsPasadoDelLimiteSeRehusaAntesDeAbrirlo) {
    CarpetaPrueba c;
    const std::string guion = "import sys, xlwt\nwb = xlwt.Workbook()\n"
                              "for nombre, f, k in eval(sys.argv[2]):\n"
                              "    ws = wb.add_sheet(nombre)\n    ws.write(0, 0, 'a')\n    ws.write(f, k, 7)\n"
                              "wb.save(sys.argv[1])\n";
    constexpr long long kLimite = 65536LL * 128;
    struct Caso {
        const char* hojas;
        std::string hoja, celda;
        int filas, columnas;
    } casos[] = {
        {"[('Hoja', 65535, 255)]", "Hoja", "IV65536", 65536, 256},
        {"[('Uno', 9, 3), ('Dos', 39999, 255)]", "Dos", "IV40000", 40000, 256},
        {"[('A\\u00f1o', 65535, 200)]", "Año", "GS65536", 65536, 201},
        {"[('Uno', 9, 3), ('Dos', 300, 255)]", "", "", 0, 0},
    };
    for (const Caso& k : casos) {
        const fs::path libro = c.Ruta() / "viejo.xls";
        CorrePython(guion, {libro.native(), k.hojas});
        Libro l;
        if (k.hoja.empty()) {
            ASSERT_EQ(AbreLibro(libro, l), "") << k.hojas;
            EXPECT_EQ(l.HojaN(1).Texto(301, 256), "7");
            EXPECT_EQ(l.HojaN(0).Texto(10, 4), "7");
        } else {
            EXPECT_EQ(AbreLibro(libro, l), Rechazo(libro, k.hoja, k.celda, k.filas, k.columnas, kLimite)) << k.hojas;
        }
    }
}

// Cells written in the orders writers and readers use (left to right, the far
// one first, right to left, far ones that the near ones reach) read back as
// written, and a row keeps about the cells it holds.
TEST(HojaDispersa, CeldasEnCualquierOrdenSeLeenComoSeEscribieron) {
    const std::vector<std::vector<int>> casos = {
        {1, 2, 3, 16384},
        {16384, 1, 2},
        {200, 150, 100, 99, 98, 50, 3, 1},
        {1, 10000, 2, 9000, 3, 16384, 40},
        [] {
            std::vector<int> v{100, 90};
            for (int c = 1; c <= 60; ++c) v.push_back(c);
            return v;
        }(),
    };
    for (const auto& columnas : casos) {
        Hoja h;
        for (int c : columnas) h.PonNumero(3, c, c);
        const std::set<int> puestas(columnas.begin(), columnas.end());
        for (int c = 1; c <= kColumnasHoja; ++c)
            ASSERT_EQ(h.Texto(3, c), puestas.count(c) ? std::to_string(c) : "") << c;
        std::vector<int> vistas;
        for (int c = h.SiguienteColumna(3, 0); c > 0; c = h.SiguienteColumna(3, c))
            if (h.TipoCelda(3, c) == TipoValor::Numero) vistas.push_back(c);
        EXPECT_EQ(vistas, std::vector<int>(puestas.begin(), puestas.end()));
        EXPECT_EQ(h.ColumnasEnFila(3), *puestas.rbegin());
        EXPECT_EQ(h.UltimaColumna(), *puestas.rbegin());
        EXPECT_EQ(h.UltimaFila(), 3);
        EXPECT_LE(h.CeldasGuardadas(), 2 * columnas.size() + 33);
    }
    // Whole rows formatted and merged over a far cell reach it.
    Hoja h;
    h.PonNumero(1, 1, 1);
    h.PonNumero(1, 16384, 5);
    h.Formatea(Rango::Filas(1, 1), [](Estilo& e) { e.negrita = true; });
    EXPECT_TRUE(h.EstiloDe(1, 16384).negrita);
    h.Combina(Rango::Filas(1, 1));
    EXPECT_EQ(h.TipoCelda(1, 16384), TipoValor::Vacio);
    EXPECT_EQ(h.Texto(1, 1), "1");
}

} // namespace
