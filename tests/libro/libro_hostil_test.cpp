// Small hostile or broken workbooks, written part by part (and byte by byte)
// by tests/fixtures/libros/hostiles.py, read by the readers in a child process
// whose address space is capped: each must be read or refused with a message
// that names the file (and the sheet and cell where there is one), never end
// the program, whatever the few bytes on disk ask for.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include "comun/libros_hostiles.h"
#include "comun/prueba.h"
#include "libro/libro_archivos.h"
#include "platform/archivos.h"
#include "platform/openpyxl.h"
#include "platform/programas.h"
#include "platform/rutas.h"

#include <fstream>
#include <functional>

using namespace orva;
using namespace orva::prueba;

namespace {

// A workbook read whole under the cap: "" and the cells asked for ("A1=...;B2=..."), or what was said.
std::string Lee(const fs::path& libro, const std::vector<std::pair<int, int>>& celdas, size_t mb = 400,
                const LecturaLibro& lectura = {}) {
    return ConTope(mb, [&] {
        Libro l;
        if (std::string e = AbreLibro(libro, l, lectura); !e.empty()) return e;
        std::string r;
        for (auto [f, c] : celdas) {
            const std::string t = l.HojaN(0).Texto(f, c);
            r += NombreCelda(f, c) + "=" + (t.size() > 20 ? std::to_string(t.size()) + " caracteres" : t) + ";";
        }
        return r;
    });
}

std::string Rehusada(const fs::path& libro, const std::string& hoja, const std::string& motivo) {
    return "La hoja \"" + hoja + "\" del libro " + TextoDeRuta(libro) + " " + motivo;
}

} // namespace

// A shared string is kept once, however many cells show it: 30,000 cells of a
// 32,767-character string (about 1 GB copied into each) and one cell written
// 30,000 times read within a cap of 400 MB, each cell showing the whole text.
TEST(LibroHostil, UnTextoCompartidoSeGuardaUnaVez) {
    CarpetaPrueba c;
    EXPECT_EQ(Lee(Hostil(c.Ruta(), "compartida", 30000), {{1, 1}, {2, 1}, {3001, 10}}),
              "A1=7;A2=32767 caracteres;J3001=32767 caracteres;");
    EXPECT_EQ(Lee(Hostil(c.Ruta(), "sobrescrita", 30000), {{1, 1}, {1, 2}}), "A1=32767 caracteres;B1=7;");
}

// 40 MB of empty shared strings (eight million) read within 400 MB: the table
// costs each one its end mark, not a string and a node.
TEST(LibroHostil, MillonesDeCadenasVaciasCuestanSuMarca) {
    CarpetaPrueba c;
    EXPECT_EQ(Lee(Hostil(c.Ruta(), "vacias", 40), {{1, 1}, {1, 2}}), "A1=hola;B1=;");
}

// Empty cells with a number format are not kept: a million of them leave the
// one value, which still shows through its format.
TEST(LibroHostil, CeldasVaciasConFormatoNoSeGuardan) {
    CarpetaPrueba c;
    Libro l;
    ASSERT_EQ(AbreLibro(Hostil(c.Ruta(), "estilos", 1000000), l), "");
    EXPECT_EQ(l.HojaN(0).Texto(1, 1), "7.00");
    EXPECT_LE(l.HojaN(0).CeldasGuardadas(), 64u);
}

// The .xls bound holds for the workbook: freexl takes every sheet's block at
// once, so twenty sheets at the bound are refused at the second, before freexl
// opens them; two halves read.
TEST(LibroHostil, ElLimiteXlsEsDelLibro) {
    CarpetaPrueba c;
    const fs::path veinte = Hostil(c.Ruta(), "xls", 20, ".xls");
    EXPECT_EQ(Lee(veinte, {}, 400),
              Rehusada(veinte, "H2",
                       "tiene valores hasta la celda DX65536 (65536 filas por 128 columnas), que con las 8388608 celdas "
                       "de las hojas anteriores del libro son más de lo que el programa puede leer (8388608 celdas). "
                       "Borre en la planilla las celdas que sobran y vuelva a intentarlo."));
    const fs::path mitades = c.Ruta() / "mitades.xls";
    CorrePython("import sys, xlwt\nwb = xlwt.Workbook()\nfor n in ('A', 'B'):\n    ws = wb.add_sheet(n)\n"
                "    ws.write(0, 0, n)\n    ws.write(32767, 127, 7)\nwb.save(sys.argv[1])\n",
                {mitades.native()});
    EXPECT_EQ(Lee(mitades, {{1, 1}, {32768, 128}}), "A1=A;DX32768=7;");
}

// The sheets read together share the bound of cells: two sheets of 3,000 rows
// reaching column XFD (49 million cells each) are refused at the second.
TEST(LibroHostil, ElLimiteDeCeldasEsDeLasHojasLeidas) {
    CarpetaPrueba c;
    const fs::path libro = c.Ruta() / "dos.xlsx";
    CorrePython("import sys, openpyxl\nwb = openpyxl.Workbook()\nfor h in (wb.active, wb.create_sheet('Dos')):\n"
                "    for f in range(1, 3001):\n        h.cell(row=f, column=1, value=f)\n"
                "        h.cell(row=f, column=16384, value=1)\nwb.save(sys.argv[1])\n",
                {libro.native()});
    EXPECT_EQ(Lee(libro, {}, 400),
              Rehusada(libro, "Dos",
                       "tiene valores hasta la celda XFD52 (52 filas por 16384 columnas), que con las 49152000 celdas "
                       "de las hojas anteriores del libro son más de lo que el programa puede leer (50000000 celdas). "
                       "Borre en la planilla las celdas que sobran y vuelva a intentarlo."));
    Libro l;
    ASSERT_EQ(AbreLibro(libro, l, LecturaLibro(1)), "");
    EXPECT_EQ(l.HojaN(1).Texto(3000, 16384), "1");
}

// A part that says it holds 1,000 bytes and inflates to 64 MB is read no
// further than what it says, and refused as damaged.
TEST(LibroHostil, UnaParteQueMienteSuTamanoSeRehusa) {
    CarpetaPrueba c;
    const fs::path libro = Hostil(c.Ruta(), "miente", 64);
    EXPECT_EQ(Lee(libro, {}, 400), "No se pudo leer el libro " + TextoDeRuta(libro) +
                                       ": la parte xl/worksheets/sheet1.xml se descomprime a más de los 1000 bytes "
                                       "que el archivo declara para ella: el archivo está dañado");
}

// Text, nesting and tags past what a cell or a row can hold are refused at
// once, naming the sheet and where; a workbook part whose tree would hold
// millions of elements is refused before it is built.
TEST(LibroHostil, ContenidoDesmedidoSeRehusaDondeEsta) {
    CarpetaPrueba c;
    const fs::path largo = Hostil(c.Ruta(), "texto_largo", 1);
    EXPECT_EQ(Lee(largo, {}), Rehusada(largo, "Datos",
                                       "tiene en la celda C3 un texto de más de 32767 caracteres, más de lo que una "
                                       "celda puede tener (xl/worksheets/sheet1.xml)."));
    const fs::path anidados = Hostil(c.Ruta(), "anidados", 100000);
    EXPECT_EQ(Lee(anidados, {}), Rehusada(anidados, "Datos",
                                          "tiene en la fila 1 elementos anidados a más de 64 niveles: es más de lo que "
                                          "el programa puede leer (xl/worksheets/sheet1.xml)."));
    // A text of 40,000 characters (the format's limit is 32,767), in a cell and
    // among the shared strings; 32,767 reads.
    const fs::path celda = Hostil(c.Ruta(), "texto_celda", 40000);
    EXPECT_EQ(Lee(celda, {}), Rehusada(celda, "Datos",
                                       "tiene en la celda C3 un texto de más de 32767 caracteres, más de lo que una "
                                       "celda puede tener (xl/worksheets/sheet1.xml)."));
    const fs::path compartido = Hostil(c.Ruta(), "texto_compartido", 40000);
    EXPECT_EQ(Lee(compartido, {}), "No se pudo leer el libro " + TextoDeRuta(compartido) +
                                       ": la parte xl/sharedStrings.xml tiene en el texto número 2 un texto de más de "
                                       "32767 caracteres, más de lo que una celda puede tener");
    EXPECT_EQ(Lee(Hostil(c.Ruta(), "texto_celda", 32767), {{3, 3}}), "C3=32767 caracteres;");
    // The workbook part of two million empty elements.
    const fs::path elementos = c.Ruta() / "elementos.xlsx";
    CorrePython(R"PY(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('_rels/.rels', '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
               '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>')
    z.writestr('xl/workbook.xml', '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">' + '<x/>' * 2000000 + '</workbook>')
)PY",
                {elementos.native()});
    EXPECT_EQ(Lee(elementos, {}), "No se pudo leer el libro " + TextoDeRuta(elementos) +
                                      ": la parte xl/workbook.xml tiene más de 1000000 elementos y atributos XML: es "
                                      "más de lo que el programa puede leer");
}

// Two entries of one part name: readers differ on which is the part (we took
// the first, others the last), so the package is refused, naming the entry.
TEST(LibroHostil, DosEntradasDeUnaParteSeRehusan) {
    CarpetaPrueba c;
    const fs::path libro = Hostil(c.Ruta(), "duplicada", 0);
    EXPECT_EQ(Lee(libro, {{1, 1}}), "No se pudo leer el libro " + TextoDeRuta(libro) +
                                        ": tiene dos veces la parte xl/worksheets/sheet1.xml (el archivo está dañado)");
    Hoja h("Tabla");
    EXPECT_EQ(AnexaHojaALibro(libro, h), "No se pudo agregar la hoja al libro " + TextoDeRuta(libro) +
                                             ": tiene dos veces la parte xl/worksheets/sheet1.xml (el archivo está "
                                             "dañado)");
}

// The history append reads within bounds: a workbook whose active sheet
// inflates to 64 MB (and would have to be written again whole to stop
// showing as selected) is refused, saying what to do, and left as it was.
TEST(LibroHostil, AnexarAUnHistorialDeHojaEnormeSeRehusa) {
    CarpetaPrueba c;
    const fs::path libro = Hostil(c.Ruta(), "historial", 64);
    std::string antes, despues;
    ASSERT_TRUE(LeeArchivo(libro, antes));
    const std::string dicho = ConTope(400, [&] {
        Hoja h("Tabla");
        h.PonTexto(1, 1, "tabla");
        return AnexaHojaALibro(libro, h);
    });
    EXPECT_EQ(dicho, "No se pudo agregar la hoja al libro " + TextoDeRuta(libro) +
                         ": su hoja activa \"Datos\" ocupa al descomprimirla más de 32 MB y habría que volver a "
                         "escribirla entera para que deje de mostrarse seleccionada junto a la nueva: active otra hoja "
                         "del libro en la planilla, grábelo y vuelva a intentarlo");
    ASSERT_TRUE(LeeArchivo(libro, despues));
    EXPECT_TRUE(antes == despues);
}

// The sheet that was active stops showing as selected when a table is
// appended, as openpyxl and LibreOffice write it (inside <sheetViews>): the
// spreadsheet would open the two grouped.
TEST(LibroHostil, LaHojaActivaAnteriorDejaDeEstarSeleccionada) {
    CarpetaPrueba c;
    const fs::path libro = c.Ruta() / "historial.xlsx";
    CorrePython("import sys, openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\nws.title = 'Datos'\n"
                "ws.sheet_view.tabSelected = True\nws['A1'] = 1\nwb.save(sys.argv[1])\n",
                {libro.native()});
    Hoja h("Tabla");
    h.PonTexto(1, 1, "tabla");
    ASSERT_EQ(AnexaHojaALibro(libro, h), "");
    auto m = CorrePython("import sys, openpyxl\nwb = openpyxl.load_workbook(sys.argv[1])\n"
                         "print('seleccionadas=' + ','.join(ws.title for ws in wb.worksheets if ws.sheet_view.tabSelected))\n"
                         "print('activa=' + wb.active.title)\n",
                         {libro.native()});
    EXPECT_EQ(m["seleccionadas"], "Tabla");
    EXPECT_EQ(m["activa"], "Tabla");
}

// Thousands of sheets, relationships and parts: names are found through an
// index (the time is measured by bench/lectura_hostil_bench.cpp); sheets of
// one name are renamed as one at a time would be.
TEST(LibroHostil, MuchasHojasRelacionesYPartes) {
    CarpetaPrueba c;
    Libro l;
    ASSERT_EQ(AbreLibro(Hostil(c.Ruta(), "hojas", 25), l, LecturaLibro(LecturaLibro::kNinguna)), "");
    const auto nombres = l.NombresHojas();
    ASSERT_EQ(nombres.size(), 25u);
    EXPECT_EQ(nombres[8], "H8");
    EXPECT_EQ(nombres[9], "H0 (2)");
    EXPECT_EQ(nombres[19], "H10 (2)");
    for (const char* forma : {"relaciones", "partes"}) {
        const fs::path libro = Hostil(c.Ruta(), forma, 2000);
        Hoja h("Tabla");
        h.PonTexto(1, 1, "tabla");
        ASSERT_EQ(AnexaHojaALibro(libro, h), "") << forma;
        Libro leido;
        ASSERT_EQ(AbreLibro(libro, leido), "") << forma;
        EXPECT_EQ(leido.NombresHojas(), (std::vector<std::string>{"Datos", "Tabla"})) << forma;
        EXPECT_EQ(leido.HojaN(1).Texto(1, 1), "tabla") << forma;
    }
}

// .xls texts that spread over three or more records (20,000 characters, as
// LibreOffice writes them from a workbook openpyxl made, one byte a character
// and two) are read whole; freexl, which follows one CONTINUE record only,
// gets a copy with a mark in their place. A DIMENSIONS record claiming 2^31
// rows is refused as what it is.
TEST(LibroHostil, XlsDeTextosLargosYDimensionesImposibles) {
    CarpetaPrueba c;
    const fs::path origen = c.Ruta() / "largos.xlsx";
    CorrePython("import sys, openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\nws.title = 'Hoja'\n"
                "ws['A1'] = 'a' * 20000\nws['A2'] = 'b' * 8300\nws['A3'] = '\\u017e' * 10000\nws['B1'] = 7\n"
                "ws['B2'] = 'corto'\nws['C5'] = 'a' * 20000\nwb.save(sys.argv[1])\n",
                {origen.native()});
    const ResultadoPrograma r = EjecutaPrograma(
        {"soffice",
         {"-env:UserInstallation=file://" + (c.Ruta() / "perfil").native(), "--headless", "--norestore", "--convert-to",
          "xls", "--outdir", c.Ruta().native(), origen.native()},
         {},
         {}},
        true);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const fs::path xls = c.Ruta() / "largos.xls";
    Libro l;
    ASSERT_EQ(AbreLibro(xls, l), "");
    const Hoja& h = l.HojaN(0);
    EXPECT_EQ(h.Texto(1, 1), std::string(20000, 'a'));
    EXPECT_EQ(h.Texto(2, 1), std::string(8300, 'b'));
    EXPECT_EQ(h.Texto(3, 1), std::string(10000, '\x9E'));  // ž in Windows-1252
    EXPECT_EQ(h.Texto(5, 3), std::string(20000, 'a'));
    EXPECT_EQ(h.Texto(1, 2), "7");
    EXPECT_EQ(h.Texto(2, 2), "corto");

    // The rows of the DIMENSIONS record (after its first row, 4 bytes) set to 2^31.
    const fs::path dimensiones = c.Ruta() / "dimensiones.xls";
    CorrePython(R"PY(
import sys, xlwt
wb = xlwt.Workbook(); ws = wb.add_sheet('Hoja'); ws.write(0, 0, 'a'); wb.save(sys.argv[1])
b = bytearray(open(sys.argv[1], 'rb').read())
i = b.index(b'\x00\x02\x0e\x00')
b[i + 8:i + 12] = (2 ** 31).to_bytes(4, 'little')
open(sys.argv[1], 'wb').write(b)
)PY",
                {dimensiones.native()});
    EXPECT_EQ(AbreLibro(dimensiones, l),
              Rehusada(dimensiones, "Hoja",
                       "declara (en su registro DIMENSIONS) 2147483648 filas por 1 columnas, y una hoja de un libro "
                       ".xls tiene a lo sumo 65536 filas y 256 columnas: el archivo está dañado."));
}

// The rest of a sheet costs each element once: merges (two that overlap, as
// in a damaged file: the one that starts lower is left out, and the cells a
// merge covers but its first lose their values), links (a second one of a cell
// replaces the first) and widths (a later one over an earlier one wins).
TEST(LibroHostil, ElRestoDeLaHojaCuestaCadaElementoUnaVez) {
    CarpetaPrueba c;
    const fs::path libro = c.Ruta() / "resto.xlsx";
    CorrePython(R"PY(
import sys, zipfile
m = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
r = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
with zipfile.ZipFile(sys.argv[1], 'w') as z:
    z.writestr('_rels/.rels', '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
               '<Relationship Id="rId1" Type="' + r + '/officeDocument" Target="xl/workbook.xml"/></Relationships>')
    z.writestr('xl/workbook.xml', '<workbook xmlns="' + m + '" xmlns:r="' + r + '"><sheets><sheet name="Datos" sheetId="1" r:id="rId1"/></sheets></workbook>')
    z.writestr('xl/_rels/workbook.xml.rels', '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
               '<Relationship Id="rId1" Type="' + r + '/worksheet" Target="worksheets/sheet1.xml"/></Relationships>')
    z.writestr('xl/worksheets/sheet1.xml', '<worksheet xmlns="' + m + '"><cols><col min="1" max="3" width="10"/>'
               '<col min="2" max="2" width="20"/></cols><sheetData><row r="1"><c r="A1"><v>1</v></c><c r="B1"><v>2</v></c>'
               '<c r="C1"><v>3</v></c></row><row r="2"><c r="A2"><v>4</v></c></row></sheetData>'
               '<mergeCells count="3"><mergeCell ref="A1:B1"/><mergeCell ref="A1:A2"/><mergeCell ref="C3:D4"/></mergeCells>'
               '<hyperlinks><hyperlink ref="C1" location="Datos!A2"/><hyperlink ref="C1" location="Datos!A3"/></hyperlinks>'
               '</worksheet>')
)PY",
                {libro.native()});
    Libro l;
    ASSERT_EQ(AbreLibro(libro, l), "");
    const Hoja& h = l.HojaN(0);
    EXPECT_EQ(h.Combinadas(), (std::vector<Rango>{{1, 1, 1, 2}, {3, 3, 4, 4}}));
    EXPECT_EQ(h.Texto(1, 1) + "|" + h.Texto(1, 2) + "|" + h.Texto(1, 3) + "|" + h.Texto(2, 1), "1||3|4");
    ASSERT_EQ(h.Vinculos().size(), 1u);
    EXPECT_EQ(h.Vinculos()[0].direccion, "#Datos!A3");
    EXPECT_EQ(h.AnchoColumna(1), 10);
    EXPECT_EQ(h.AnchoColumna(2), 20);
    EXPECT_EQ(h.AnchoColumna(3), 10);
    EXPECT_EQ(h.AnchoColumna(4), -1);
    // Many of each read, each shape in its own workbook.
    for (const char* forma : {"combinadas", "vinculos", "columnas"}) {
        Libro m;
        ASSERT_EQ(AbreLibro(Hostil(c.Ruta(), forma, 2000), m), "") << forma;
        EXPECT_EQ(m.HojaN(0).Texto(1, 1), "7") << forma;
    }
}

// A cell's own text written over gives its room back, and a shared text costs
// the cells that show it nothing of their own.
TEST(LibroHostil, UnTextoEscritoEncimaDevuelveSuLugar) {
    Hoja h;
    for (int i = 0; i < 1000; ++i) h.PonTexto(1, 1, std::string(10000, static_cast<char>('a' + i % 26)));
    EXPECT_EQ(h.Texto(1, 1), std::string(10000, 'l'));
    EXPECT_LE(h.CostoTextos(), 10000u + 64);
    h.PonNumero(1, 1, 3);
    h.PonFormula(2, 1, "=A1");
    h.Vacia(2, 1);
    EXPECT_EQ(h.CostoTextos(), 0u);
    auto tabla = std::make_shared<TextosCompartidos>();
    const uint32_t i = tabla->Agrega(std::string(32767, 'x'));
    tabla->AgregaVacios(3);
    h.UsaCompartidos(tabla);
    for (int f = 1; f <= 1000; ++f) h.PonTextoCompartido(f, 2, i);
    h.PonTextoCompartido(1, 3, i + 3);
    EXPECT_EQ(h.CostoTextos(), 0u);
    EXPECT_EQ(h.Texto(1000, 2).size(), 32767u);
    EXPECT_EQ(h.TipoCelda(1, 3), TipoValor::Vacio);
    EXPECT_EQ(tabla->Costo(), 32767u + 4 * 4);
    // A copy of the sheet shares the table.
    const Hoja copia(h);
    EXPECT_EQ(copia.LeeValor(7, 2).texto, std::string(32767, 'x'));
}

// The shared table keeps its texts in blocks that never grow by copying: texts
// that do not fit in what is left of a block start the next, and each reads
// back whole, the empty ones too.
TEST(LibroHostil, LosTextosCompartidosSeLeenEnterosEntreBloques) {
    TextosCompartidos tabla;
    std::vector<std::string> esperados;
    size_t bytes = 0;
    for (int i = 0; i < 400; ++i) {
        esperados.emplace_back(static_cast<size_t>(i % 7 == 0 ? 0 : 20000 + i * 31), static_cast<char>('a' + i % 26));
        ASSERT_EQ(tabla.Agrega(esperados.back()), esperados.size() - 1);
        bytes += esperados.back().size();
        if (i % 50 == 0) {
            tabla.AgregaVacios(2);
            esperados.resize(esperados.size() + 2);
        }
    }
    EXPECT_GT(bytes, size_t{8} << 20);
    EXPECT_EQ(tabla.Costo(), bytes + esperados.size() * 4);
    for (size_t i = 0; i < esperados.size(); ++i) ASSERT_EQ(tabla.Texto(static_cast<uint32_t>(i)), esperados[i]) << i;
}

// What the texts kept cost is bounded (here low): the sheet is refused at the
// row that passes it, before the rows after it are kept.
TEST(LibroHostil, LosTextosGuardadosTienenLimite) {
    CarpetaPrueba c;
    const fs::path libro = c.Ruta() / "textos.xlsx";
    CorrePython("import sys, openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\nws.title = 'Datos'\n"
                "for f in range(1, 41):\n    ws.cell(row=f, column=1, value=chr(96 + f % 26) * 30000)\nwb.save(sys.argv[1])\n",
                {libro.native()});
    LecturaLibro lectura;
    lectura.textosRetenidos = size_t{1} << 20;
    Libro l;
    EXPECT_EQ(AbreLibro(libro, l, lectura),
              Rehusada(libro, "Datos",
                       "guarda en sus celdas hasta la fila 35 textos que ocupan más de 1 MB: es más de lo que el "
                       "programa puede leer (xl/worksheets/sheet1.xml)."));
    ASSERT_EQ(AbreLibro(libro, l), "");
    EXPECT_EQ(l.HojaN(0).Texto(40, 1), std::string(30000, 'n'));
}
