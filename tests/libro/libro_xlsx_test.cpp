// Workbooks written by the model and read back by openpyxl and by our reader;
// workbooks written by openpyxl and an .xls fixture read by our reader.
#include <gtest/gtest.h>

#include "comun/hijo.h"
#include "comun/prueba.h"
#include "libro/libro_flujo.h"
#include "libro/libro_paquete.h"
#include "libro/libro_archivos.h"
#include "platform/openpyxl.h"
#include "platform/rutas.h"

#include <tuple>

using namespace orva;
using namespace orva::prueba;

namespace {

// The bytes that Windows-1252 leaves undefined, which the code alphabet uses.
const std::string kBytesRaros = std::string("a") + char(129) + char(141) + char(143) + char(144) + char(157) + "z";

// A workbook that uses every kind of setting the table output and the exports give.
Libro LibroDePrueba() {
    // The two tests that write this workbook, one read by openpyxl and one by our own reader,
    // check its cells by position, so a value or format changed here has to change in their
    // expectations as well.
    Libro l;
    Hoja& indice = l.AgregaHoja("Índice");
    indice.PonTexto(1, 1, "Título & más");
    indice.Formatea(Rango::Celda(1, 1), [](Estilo& e) {
        e.fuente = "Arial";
        e.tamano = 10;
        e.negrita = true;
        // Colours hold red in the low byte: 255 is 0x0000FF and openpyxl reads it back as
        // FFFF0000, opaque red.
        e.colorLetra = 255;
        e.vertical = AlineacionV::Centro;
    });
    indice.PonTexto(2, 1, "P5. Pregunta");
    // The link names sheet "1", which is added further down, so its target does not exist yet when
    // the link is set. The name goes in without quotes and comes back quoted, as '1'!B2.
    indice.Hipervinculo(2, 1, "#1!B2");
    indice.Formatea(Rango::Celda(2, 1), [](Estilo& e) { e.sangria = 2; });
    indice.AnchoColumna(1, 1, 100);

    Hoja& t = l.AgregaHoja("1");
    // The whole sheet is formatted first because later calls change the fields their lambda sets
    // and leave the rest: C2 gets a fill and borders yet stays Arial 10 and centred, while column
    // B turns to the left. Were this call to come last, B2 would read back centred.
    t.Formatea(Rango::Todo(), [](Estilo& e) {
        e.fuente = "Arial";
        e.tamano = 10;
        e.horizontal = AlineacionH::Centro;
    });
    t.PonTexto(1, 2, "Filtro");
    t.PonTexto(1, 3, "Sexo");
    t.PonTexto(2, 2, "Marca\nsegunda línea");
    t.PonNumero(2, 3, 12.5);
    t.PonTexto(2, 4, "12");
    // The offsets count from the cell that holds the formula: from E2, R[1]C:R[2]C is rows 3 and 4
    // of the same column, so the file must say E3:E4.
    t.PonFormulaR1C1(2, 5, "=AVERAGE(R[1]C:R[2]C)");
    // Unlike PonTexto, this call chooses the type from the text: "0012" becomes the number 12, and
    // in the next row the leading apostrophe keeps "0012" as text and is itself dropped.
    t.PonValorGeneral(3, 3, "0012");
    t.PonValorGeneral(4, 3, "'0012");
    t.PonValorGeneral(5, 3, "=1+1");
    t.PonNumero(3, 5, 1);
    t.PonNumero(4, 5, 2);
    // Each of these bytes must travel as the character with the same code, so byte 129 is U+0081
    // in the file, and none may be lost or replaced on the way out or back.
    t.PonTexto(6, 2, kBytesRaros);
    t.PonNumero(7, 3, 12);
    // The value stays the number 12 and the format alone adds the zeros: openpyxl sees the integer
    // 12, while Texto in our reader gives "0012".
    t.Formatea(Rango::Celda(7, 3), [](Estilo& e) { e.formatoNumero = "0000"; });
    t.Formatea(Rango::Celda(2, 3), [](Estilo& e) {
        e.colorFondo = 255;
        e.TodosLosBordes(LineaBorde::Fina);
    });
    t.Formatea(Rango::Celda(3, 3), [](Estilo& e) { e.TodosLosBordes(LineaBorde::Doble); });
    // Blue is the high byte of a colour: 16711680 is 0xFF0000 and reads back as FF0000FF. Setting
    // one entry of bordes leaves the other sides of D3 alone.
    t.Formatea(Rango::Celda(3, 4), [](Estilo& e) { e.bordes[BordeSuperior] = {LineaBorde::Gruesa, 16711680}; });
    t.Formatea(Rango::Columnas(2, 2), [](Estilo& e) {
        e.horizontal = AlineacionH::Izquierda;
        e.vertical = AlineacionV::Superior;
        e.ajustaTexto = true;
    });
    t.Formatea(Rango::Celda(2, 4), [](Estilo& e) { e.orientacion = 90; });
    t.Formatea(Rango::Celda(4, 3), [](Estilo& e) { e.reduceHastaAjustar = true; });
    t.Formatea(Rango::Filas(1, 1), [](Estilo& e) { e.negrita = true; });
    // Combina takes first row, first column, last row, last column and returns an empty string
    // when it succeeds, so this is B1:C1 and the next call C1:E1.
    EXPECT_EQ(t.Combina({1, 2, 1, 3}), "");
    EXPECT_EQ(t.Combina({1, 3, 1, 5}), "");  // overlaps B1:C1: grows into B1:E1
    t.AnchoColumna(2, 2, 30);
    t.AltoFila(1, 1, 55);
    t.zoom = 80;
    // The panel values name the first cell that scrolls: row 2 and column 2 freeze row 1 and
    // column A, which openpyxl reports as B2.
    t.panelFila = 2;
    t.panelColumna = 2;
    t.seleccionFila = 1;
    t.seleccionColumna = 2;
    auto& p = t.pagina;
    p.papel = 9;
    p.orientacion = Orientacion::Horizontal;
    p.escala = 75;
    // Margins are given in centimetres, while the file holds inches: 2.5 / 2.54 is the 0.984 that
    // the openpyxl test expects, and 0.5 gives 0.197.
    p.margenIzquierdo = 2.5;
    p.margenDerecho = 1;
    p.margenSuperior = 2;
    p.margenInferior = 2;
    p.margenEncabezado = 1;
    p.margenPie = 0.5;
    p.filaTitulo1 = 1;
    p.filaTitulo2 = 2;
    p.columnaTitulo1 = 1;
    p.columnaTitulo2 = 3;
    p.imprimeCuadricula = true;
    p.abajoLuegoAlLado = false;
    // The index picks the section, 1 the centre and 2 the right. The text carries the
    // spreadsheet's own header codes, so && is one printed ampersand and must reach the file still
    // doubled.
    p.encabezado[1] = "&UEstudio && Co&U";
    p.pie[2] = "&D - (&P)";
    // A break is named here by the row that starts the new page, while the file stores the row
    // before it, so 10 and 20 read back as 9 and 19.
    p.saltos = {10, 20};
    // The active sheet counts from zero, so 1 is the second sheet, the one named "1".
    l.hojaActiva = 1;
    return l;
}

// Prints one key=value line for each fact checked. A line break inside a cell would split its line
// in two, so it is printed as a backslash and an n. Values may hold "=" themselves, as the formula
// of E2 does.
const char* kLeeConOpenpyxl = R"PY(
import sys, openpyxl
sys.stdout.reconfigure(encoding='utf-8')
wb = openpyxl.load_workbook(sys.argv[1])
print('hojas=' + '|'.join(wb.sheetnames))
print('activa=' + wb.active.title)
ix = wb.worksheets[0]
a1 = ix['A1']
print('ix.a1=%s|%s|%s|%s|%s|%s' % (a1.value, a1.font.name, a1.font.sz, a1.font.b, a1.font.color.rgb, a1.alignment.vertical))
print('ix.a2=%s|%s|%s' % (ix['A2'].value, ix['A2'].hyperlink.location, ix['A2'].alignment.indent))
print('ix.ancho=%s' % ix.column_dimensions['A'].width)
t = wb['1']
for ref in ['C2', 'D2', 'E2', 'C3', 'C4', 'C5', 'C7', 'B2', 'B1']:
    c = t[ref]
    print('v.%s=%s|%s' % (ref, type(c.value).__name__, str(c.value).replace('\n', '\\n')))
print('b6=' + ','.join(str(ord(ch)) for ch in t['B6'].value))
print('fmt.c7=' + t['C7'].number_format)
print('fuente.c2=%s|%s' % (t['C2'].font.name, t['C2'].font.sz))
print('negrita.b1=%s' % t['B1'].font.b)
print('relleno.c2=%s|%s' % (t['C2'].fill.fill_type, t['C2'].fill.fgColor.rgb))
print('bordes.c2=%s|%s|%s|%s' % (t['C2'].border.left.style, t['C2'].border.top.style, t['C2'].border.right.style, t['C2'].border.bottom.style))
print('bordes.c3=%s' % t['C3'].border.left.style)
print('bordes.d3=%s|%s' % (t['D3'].border.top.style, t['D3'].border.top.color.rgb))
print('alinea.b2=%s|%s|%s' % (t['B2'].alignment.horizontal, t['B2'].alignment.vertical, t['B2'].alignment.wrap_text))
print('alinea.c2=%s' % t['C2'].alignment.horizontal)
print('giro.d2=%s' % t['D2'].alignment.text_rotation)
print('reduce.c4=%s' % t['C4'].alignment.shrink_to_fit)
print('combinadas=' + ','.join(sorted(str(r) for r in t.merged_cells.ranges)))
print('ancho.b=%s' % t.column_dimensions['B'].width)
print('alto.1=%s' % t.row_dimensions[1].height)
print('panel=%s' % t.freeze_panes)
print('zoom=%s' % t.sheet_view.zoomScale)
ps = t.page_setup
print('pagina=%s|%s|%s|%s' % (ps.paperSize, ps.orientation, ps.scale, ps.pageOrder))
m = t.page_margins
print('margenes=%.3f|%.3f|%.3f|%.3f|%.3f|%.3f' % (m.left, m.right, m.top, m.bottom, m.header, m.footer))
print('titulos=%s|%s' % (t.print_title_rows, t.print_title_cols))
print('cuadricula=%s' % t.print_options.gridLines)
print('encabezado=%s' % t.oddHeader.center.text)
print('pie=%s' % t.oddFooter.right.text)
print('saltos=' + ','.join(str(b.id) for b in t.row_breaks.brk))
)PY";

} // namespace

// Reading through openpyxl checks the file against a reader that shares no code with our writer,
// so an error made alike in our writing and reading still shows.
TEST(LibroXlsx, LoEscritoLoLeeOpenpyxl) {
    CarpetaPrueba c;
    const fs::path ruta = c.Ruta() / "tablas.xlsx";
    ASSERT_EQ(GrabaLibro(LibroDePrueba(), ruta), "");
    auto m = CorrePython(kLeeConOpenpyxl, {ruta.native()});
    EXPECT_EQ(m["hojas"], "Índice|1");
    EXPECT_EQ(m["activa"], "1");
    EXPECT_EQ(m["ix.a1"], "Título & más|Arial|10.0|True|FFFF0000|center");
    EXPECT_EQ(m["ix.a2"], "P5. Pregunta|'1'!B2|2.0");
    // Only the whole part is compared, because the stored width is the one asked for plus a
    // fraction of padding. Column B is checked the same way below.
    EXPECT_EQ(m["ix.ancho"].substr(0, 3), "100");
    // Values keep their types: a text that looks like a number stays text, nothing becomes a formula by itself.
    EXPECT_EQ(m["v.C2"], "float|12.5");
    EXPECT_EQ(m["v.D2"], "str|12");
    // openpyxl hands a formula over as a string that begins with "=", hence the type str here.
    EXPECT_EQ(m["v.E2"], "str|=AVERAGE(E3:E4)");
    EXPECT_EQ(m["v.C3"], "int|12");
    EXPECT_EQ(m["v.C4"], "str|0012");
    EXPECT_EQ(m["v.C5"], "str|=1+1");
    EXPECT_EQ(m["v.C7"], "int|12");
    EXPECT_EQ(m["v.B2"], "str|Marca\\nsegunda línea");
    EXPECT_EQ(m["v.B1"], "str|Filtro");
    EXPECT_EQ(m["b6"], "97,129,141,143,144,157,122");
    EXPECT_EQ(m["fmt.c7"], "0000");
    EXPECT_EQ(m["fuente.c2"], "Arial|10.0");
    EXPECT_EQ(m["negrita.b1"], "True");
    EXPECT_EQ(m["relleno.c2"], "solid|FFFF0000");  // Windows colour 255 is red
    EXPECT_EQ(m["bordes.c2"], "thin|thin|thin|thin");
    EXPECT_EQ(m["bordes.c3"], "double");
    EXPECT_EQ(m["bordes.d3"], "thick|FF0000FF");
    EXPECT_EQ(m["alinea.b2"], "left|top|True");
    EXPECT_EQ(m["alinea.c2"], "center");
    EXPECT_EQ(m["giro.d2"], "90");
    EXPECT_EQ(m["reduce.c4"], "True");
    // One range must remain: B1:C1 and C1:E1 share C1, and a file that listed both would hold
    // overlapping merges.
    EXPECT_EQ(m["combinadas"], "B1:E1");
    EXPECT_EQ(m["ancho.b"].substr(0, 2), "30");
    EXPECT_EQ(m["alto.1"], "55.0");
    EXPECT_EQ(m["panel"], "B2");
    EXPECT_EQ(m["zoom"], "80");
    EXPECT_EQ(m["pagina"], "9|landscape|75|overThenDown");
    EXPECT_EQ(m["margenes"], "0.984|0.394|0.787|0.787|0.394|0.197");
    EXPECT_EQ(m["titulos"], "$1:$2|$A:$C");
    EXPECT_EQ(m["cuadricula"], "True");
    EXPECT_EQ(m["encabezado"], "&UEstudio && Co&U");
    EXPECT_EQ(m["pie"], "&D - (&P)");
    EXPECT_EQ(m["saltos"], "9,19");
}

// The same workbook goes through our writer and our reader, which shows what the model itself gets
// back: types, displayed text, merges, sizes, panes and links.
TEST(LibroXlsx, LoEscritoLoLeeNuestroLector) {
    CarpetaPrueba c;
    const fs::path ruta = c.Ruta() / "tablas.xlsx";
    ASSERT_EQ(GrabaLibro(LibroDePrueba(), ruta), "");
    Libro l;
    ASSERT_EQ(AbreLibro(ruta, l), "");
    ASSERT_EQ(l.NumHojas(), 2u);
    EXPECT_EQ(l.HojaN(0).Nombre(), "Índice");
    EXPECT_EQ(l.hojaActiva, 1u);
    const Hoja& t = l.HojaN(1);
    EXPECT_EQ(t.Texto(2, 3), "12.5");
    // The type is checked because Texto would give "12" for a number as well as for a text.
    EXPECT_EQ(t.LeeValor(2, 4).tipo, TipoValor::Texto);
    EXPECT_EQ(t.Texto(3, 3), "12");
    EXPECT_EQ(t.Texto(4, 3), "0012");
    EXPECT_EQ(t.Texto(7, 3), "0012");  // shown as its format shows it
    EXPECT_EQ(t.Texto(6, 2), kBytesRaros);
    EXPECT_EQ(t.Texto(2, 2), "Marca\nsegunda línea");
    ASSERT_EQ(t.Combinadas().size(), 1u);
    EXPECT_EQ(t.Combinadas()[0], (Rango{1, 2, 1, 5}));
    // The comparison can be exact because 0.7109375 is 91/128, which a double holds without
    // rounding.
    EXPECT_EQ(t.AnchoColumna(2), 30 + 0.7109375);  // the library stores the width with its padding
    EXPECT_EQ(t.AltoFila(1), 55);
    EXPECT_EQ(t.panelFila, 2);
    EXPECT_EQ(t.panelColumna, 2);
    EXPECT_EQ(t.zoom, 80);
    ASSERT_EQ(l.HojaN(0).Vinculos().size(), 1u);
    // The link comes back with the leading # of a place inside the workbook and the sheet name in
    // quotes, though it was set as #1!B2.
    EXPECT_EQ(l.HojaN(0).Vinculos()[0].direccion, "#'1'!B2");
}

TEST(LibroXlsx, LeeLoQueEscribeOpenpyxl) {
    CarpetaPrueba c;
    const fs::path ruta = c.Ruta() / "de_openpyxl.xlsx";
    CorrePython(R"PY(
import sys, openpyxl
wb = openpyxl.Workbook()
a = wb.active
a.title = 'Primera'
b = wb.create_sheet('Segunda hoja')
b['A1'] = 'Año'
b['B1'] = 1.0
b['C1'] = 0.1 + 0.2
b['D1'] = 1234567.891
b['E1'] = 1e20
b['F1'] = 12
b['F1'].number_format = '0000'
b['G1'] = 0.256
b['G1'].number_format = '0.0%'
b['H1'] = 1234567
b['H1'].number_format = '#,##0'
b['I1'] = True
b['A3'] = 'x' + chr(0x81) + chr(0x9d) + 'y'
b['A4'] = '=SUM(B1:B1)'
b.merge_cells('A6:C7')
wb.active = 1
wb.save(sys.argv[1])
)PY",
                {ruta.native()});
    Libro l;
    ASSERT_EQ(AbreLibro(ruta, l), "");
    ASSERT_EQ(l.NumHojas(), 2u);
    EXPECT_EQ(l.hojaActiva, 1u);  // the active sheet of the workbook view
    const Hoja& h = l.HojaN(1);
    EXPECT_EQ(h.Nombre(), "Segunda hoja");
    // Pairs of column and displayed text for row 1. The sum 0.1 + 0.2 is stored as
    // 0.30000000000000004 and must show as 0.3; 0.256 under 0.0% shows as 25.6%; a true value
    // shows as the Spanish word.
    const std::vector<std::pair<int, std::string>> esperado = {
        {1, "Año"}, {2, "1"}, {3, "0.3"}, {4, "1234567.891"}, {5, "1E+20"},
        {6, "0012"}, {7, "25.6%"}, {8, "1,234,567"}, {9, "VERDADERO"}};
    for (const auto& [col, texto] : esperado) EXPECT_EQ(h.Texto(1, col), texto) << col;
    EXPECT_EQ(h.Texto(3, 1), std::string("x") + char(129) + char(157) + "y");
    EXPECT_EQ(h.LeeValor(4, 1).tipo, TipoValor::Formula);  // never computed: its text is all there is
    EXPECT_EQ(h.Texto(4, 1), "=SUM(B1:B1)");
    EXPECT_EQ(h.Combinadas().size(), 1u);
}

// A sheet of several megabytes is read a slice of rows at a time: every row
// arrives whole, also when the tags carry a namespace prefix ("x:row").
TEST(LibroXlsx, HojaGrandeLeidaPorPartes) {
    CarpetaPrueba c;
    // The second file is the first with "x:" put before the tag names of its sheet part, so <row
    // r= becomes <x:row r=, and with that prefix declared on the root. A "<" inside a cell's text
    // is stored escaped, so the pattern does not touch it.
    CorrePython(R"PY(
import sys, re, zipfile, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
for i in range(1, 40001):
    ws.append([i, 'texto número %d <&>' % i, i / 2])
wb.save(sys.argv[1] + '/grande.xlsx')
with zipfile.ZipFile(sys.argv[1] + '/grande.xlsx') as z, zipfile.ZipFile(sys.argv[1] + '/prefijo.xlsx', 'w') as w:
    for n in z.namelist():
        t = z.read(n)
        if n == 'xl/worksheets/sheet1.xml':
            t = t.decode('utf-8')
            t = re.sub(r'<(/?)([A-Za-z]+)([ >/])', r'<\1x:\2\3', t)
            t = t.replace('<x:worksheet ', '<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main" ', 1)
            t = t.encode('utf-8')
        w.writestr(n, t)
)PY",
                {c.Ruta().native()});
    for (const char* archivo : {"grande.xlsx", "prefijo.xlsx"}) {
        Libro l;
        ASSERT_EQ(AbreLibro(c.Ruta() / archivo, l), "") << archivo;
        const Hoja& h = l.HojaN(0);
        ASSERT_EQ(h.UltimaFila(), 40000) << archivo;
        long long suma = 0;
        for (int f = 1; f <= 40000; ++f) {
            // An assertion rather than an expectation, so that a slice read wrongly stops at its
            // first bad row instead of reporting thousands. The <&> at the end of each text shows
            // that escaped characters survive wherever a slice ends.
            ASSERT_EQ(h.Texto(f, 2), "texto número " + std::to_string(f) + " <&>") << archivo << " " << f;
            suma += static_cast<long long>(h.LeeValor(f, 1).numero);
        }
        // The numbers 1 to 40000 add up to 800,020,000; one number lost or read twice would change
        // the sum.
        EXPECT_EQ(suma, 40000LL * 40001 / 2) << archivo;
        EXPECT_EQ(h.Texto(39999, 3), "19999.5") << archivo;
    }
}

// Shared strings and cells of every form a writer gives them, read alike
// whether the reading takes them at once (the usual <si><t>, <c r><v> and
// <c r><is><t>) or tag by tag, and whether or not they lie across the pieces
// the part inflates in.
TEST(LibroXlsx, TextosYCeldasDeCadaForma) {
    CarpetaPrueba c;
    const fs::path ruta = c.Ruta() / "compartidos.xlsx";
    // Column A: a shared string of each form; column B: a cell of each form.
    const std::vector<std::tuple<std::string, std::string, std::string, std::string>> formas = {
        {"<si><t>llano</t></si>", "llano", "<c r=\"B1\" t=\"inlineStr\"><is><t>en l\xC3\xADnea</t></is></c>", "en línea"},
        {"<si><t xml:space=\"preserve\">  con blancos </t></si>", "  con blancos ",
         "<c r=\"B2\" t=\"inlineStr\"><is><t xml:space=\"preserve\"> blancos </t></is></c>", " blancos "},
        {"<si><t></t></si>", "", "<c r=\"B3\"><v>12.5</v></c>", "12.5"},
        {"<si><t/></si>", "", "<c r=\"B4\" t=\"inlineStr\"><is><r><t>ri</t></r><r><t>ca</t></r></is></c>", "rica"},
        {"<si><t>a &amp; b &lt;c&gt; &#237;\xC3\xB1</t></si>", "a & b <c> íñ", "<c r=\"B5\" t=\"str\"><f>1+1</f><v>2</v></c>", "2"},
        {"<si><r><t>ri</t></r><r><rPr><b/></rPr><t>ca</t></r></si>", "rica", "<c r=\"B6\" s=\"0\"><v>3</v></c>", "3"},
        {"<si><t>x</t><rPh sb=\"0\" eb=\"1\"><t>y</t></rPh></si>", "x", "<c r=\"B7\" t=\"inlineStr\"><is><t></t></is></c>", ""},
        {"<si><t>blanco detr\xC3\xA1s</t> </si>", "blanco detrás", "<c t=\"n\"><v>7</v></c>", "7"},
        {"<x:si><x:t>prefijo</x:t></x:si>", "prefijo", "<c r=\"B9\" t=\"inlineStr\"><is><t>&lt;&amp;&#241;</t></is></c>", "<&ñ"},
        {"<si><t>_x0041_</t></si>", "A", "<c r=\"B10\" t=\"n\"><v></v></c>", ""},
    };
    // Both strings grow in step because a cell names its shared string by position from zero:
    // entry i belongs to cell A(i+1). The eighth row's second cell has no reference and must fall
    // in column B, after A8. The "x" prefix of the ninth shared string is declared nowhere, so the
    // tag has to be known by its local name.
    std::string sst, filas;
    for (size_t i = 0; i < formas.size(); ++i) {
        const std::string f = std::to_string(i + 1);
        sst += std::get<0>(formas[i]);
        filas += "<row r=\"" + f + "\"><c r=\"A" + f + "\" t=\"s\"><v>" + std::to_string(i) + "</v></c>" +
                 std::get<2>(formas[i]) + "</row>";
    }
    // Then enough of them for the parts to come in several pieces.
    constexpr int kMuchas = 30000;
    // Ten forms come first, so text 0 lands in row 11 and is shared string 10. \xC3\xBA is ú in
    // UTF-8, the encoding XML assumes for a part that declares none.
    for (int i = 0; i < kMuchas; ++i) {
        const std::string f = std::to_string(static_cast<int>(formas.size()) + 1 + i);
        sst += "<si><t>texto n\xC3\xBAmero " + std::to_string(i) + "</t></si>";
        filas += "<row r=\"" + f + "\"><c r=\"A" + f + "\" t=\"s\"><v>" + std::to_string(formas.size() + i) +
                 "</v></c><c r=\"B" + f + "\" t=\"inlineStr\"><is><t>en l\xC3\xADnea " + std::to_string(i) +
                 "</t></is></c></row>";
    }
    // Each of the two runs to more than a megabyte, so they reach the script as files and not as
    // arguments.
    EscribeArchivo(c.Ruta() / "sst.xml", "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" + sst + "</sst>");
    EscribeArchivo(c.Ruta() / "filas.xml", filas);
    // openpyxl supplies a valid workbook around the hand-made parts. The rows replace whatever
    // stood between the sheetData tags, and the relationship and content type entries are what tie
    // sharedStrings.xml to the workbook.
    CorrePython(R"PY(
import sys, zipfile, openpyxl
d = sys.argv[1]
wb = openpyxl.Workbook()
wb.active['A1'] = 'x'
wb.save(d + '/base.xlsx')
sst = open(d + '/sst.xml', 'rb').read()
filas = open(d + '/filas.xml', 'rb').read()
with zipfile.ZipFile(d + '/base.xlsx') as z, zipfile.ZipFile(d + '/compartidos.xlsx', 'w', zipfile.ZIP_DEFLATED) as w:
    for n in z.namelist():
        t = z.read(n)
        if n == 'xl/worksheets/sheet1.xml':
            i, j = t.index(b'<sheetData>') + len(b'<sheetData>'), t.index(b'</sheetData>')
            t = t[:i] + filas + t[j:]
        elif n == 'xl/_rels/workbook.xml.rels':
            t = t.replace(b'</Relationships>', b'<Relationship Id="rIdSst" Type="http://schemas.openxmlformats.org/'
                          b'officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>')
        elif n == '[Content_Types].xml':
            t = t.replace(b'</Types>', b'<Override PartName="/xl/sharedStrings.xml" ContentType="application/'
                          b'vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>')
        w.writestr(n, t)
    w.writestr('xl/sharedStrings.xml', sst)
)PY",
                {c.Ruta().native()});
    Libro l;
    ASSERT_EQ(AbreLibro(ruta, l), "");
    const Hoja& h = l.HojaN(0);
    // Column A tests the shared string and column B the cell form. A phonetic run adds nothing to
    // the text, _x0041_ is the escape for "A", and a formula stored with its result shows that
    // result, 2 for B5.
    for (size_t i = 0; i < formas.size(); ++i) {
        EXPECT_EQ(h.Texto(static_cast<int>(i) + 1, 1), std::get<1>(formas[i])) << i;
        EXPECT_EQ(h.Texto(static_cast<int>(i) + 1, 2), std::get<3>(formas[i])) << i;
    }
    for (int i = 0; i < kMuchas; ++i) {
        const int f = static_cast<int>(formas.size()) + 1 + i;
        ASSERT_EQ(h.Texto(f, 1), "texto número " + std::to_string(i)) << i;
        ASSERT_EQ(h.Texto(f, 2), "en línea " + std::to_string(i)) << i;
    }
}

// A workbook whose change the file-size limit cuts short says why, in Spanish,
// and stays as it was.
TEST(LibroXlsx, UnCambioQueNoCabeDiceLaCausa) {
    CarpetaPrueba c;
    const fs::path ruta = c.Ruta() / "libro.xlsx";
    Libro libro;
    libro.AgregaHoja("Hoja").PonTexto(1, 1, "uno");
    ASSERT_EQ(GrabaLibro(libro, ruta), "");
    const std::string antes = LeeTodo(ruta);
    // The limit is declared before the package inside the lambda, so it outlives the package and
    // still holds while that is destroyed. The checks after EnHijo run outside its scope.
    const SalidaHijo r = EnHijo([] {}, [&] {
        LimiteArchivos l(static_cast<unsigned long>(antes.size()) + 2000);
        std::string relleno;
        uint64_t x = 88172645463325252ull;
        // The filler must outgrow the 2000 bytes of room even when deflated. Letters drawn evenly
        // from 26 carry about 4.7 bits each, so 20,000 of them need nearly 12,000 bytes; a
        // repeated letter would shrink to almost nothing and fit. The generator starts from a
        // fixed number, so each run writes the same bytes, and that number cannot be zero or it
        // would stay zero.
        for (int i = 0; i < 20000; ++i) {
            x ^= x << 13, x ^= x >> 7, x ^= x << 17;
            relleno += static_cast<char>('a' + x % 26);
        }
        Paquete p;
        if (std::string e = p.Abre(ruta, true); !e.empty()) return e;
        p.Pon("xl/relleno.txt", relleno);
        return p.Cierra();
    });
    ASSERT_TRUE(r.respondio) << r.como;
    EXPECT_EQ(r.texto, "el archivo no se pudo escribir: El archivo superaría el tamaño máximo permitido");
    // The comparison is byte by byte: a change that fails on closing must leave the earlier
    // workbook in place, not a shortened one.
    EXPECT_EQ(LeeTodo(ruta), antes);
}

// A workbook that cannot be begun in its folder (the folder is missing) says
// so with the folder's name as written, accents and all, from either writer.
TEST(LibroXlsx, UnaCarpetaQueFaltaSeNombraComoEs) {
    CarpetaPrueba c;
    // \xF1 is ñ as a single byte, and the escape ends there because "o" is not a hexadecimal
    // digit. The folder is never created, so beginning a file in it has to fail.
    const fs::path ruta = RutaDeTexto(TextoDeRuta(c.Ruta()) + "/A\xF1o/libro.xlsx");
    const std::string causa = "No se pudo grabar el libro " + TextoExactoDeRuta(ruta) + ": No se pudo crear un archivo en " +
                              TextoExactoDeRuta(ruta.parent_path()) + ": No existe el archivo o la carpeta";
    Libro libro;
    libro.AgregaHoja("Hoja").PonTexto(1, 1, "uno");
    EXPECT_EQ(GrabaLibro(libro, ruta), causa);
    LibroEnFlujo flujo;
    // The streaming writer learns the path in Cierra, so the error comes out there, after the
    // sheet and row have been accepted, and must match the other writer's word for word.
    flujo.AgregaHoja(libro.HojaN(0)).Fila(1);
    EXPECT_EQ(flujo.Cierra(ruta), causa);
}

TEST(LibroXlsx, LeeElXlsDeEjemplo) {
    Libro l;
    ASSERT_EQ(AbreLibro(Fixtures() / "libros" / "diccionario.xls", l), "");
    ASSERT_EQ(l.NumHojas(), 2u);
    const Hoja& h = l.HojaN(0);
    EXPECT_EQ(h.Nombre(), "Frases");
    EXPECT_EQ(h.Texto(1, 1), "Año");
    EXPECT_EQ(h.Texto(1, 2), "Year");
    EXPECT_EQ(h.Texto(2, 1), "Niño");
    EXPECT_EQ(h.Texto(3, 1), "12");
    // Texto alone could not tell the number 12 from the text "12", so the type is checked too.
    EXPECT_EQ(h.LeeValor(3, 1).tipo, TipoValor::Numero);
    EXPECT_EQ(h.Texto(3, 2), "2.5");
    EXPECT_EQ(h.Texto(4, 1), "15/03/2024");
    EXPECT_EQ(l.HojaN(1).Nombre(), "Otra");
}

TEST(LibroXlsx, ArchivosQueNoSonLibros) {
    CarpetaPrueba c;
    Libro l;
    // Here any message will do; the exact wording is checked for the damaged workbooks below.
    EXPECT_NE(AbreLibro(c.Ruta() / "no_existe.xlsx", l), "");
    EscribeArchivo(c.Ruta() / "texto.xlsx", "hola");
    EXPECT_NE(AbreLibro(c.Ruta() / "texto.xlsx", l), "");

    // Damaged workbooks: refused in Spanish, naming the file; the zip library's
    // own (English) texts never reach the user. "cortado" is a workbook of
    // openpyxl cut in half, "ancho" one whose row runs past the last column.
    CorrePython(R"PY(
import sys, zipfile, openpyxl
wb = openpyxl.Workbook()
wb.active['A1'] = 1
wb.save(sys.argv[1] + '/bueno.xlsx')
datos = open(sys.argv[1] + '/bueno.xlsx', 'rb').read()
open(sys.argv[1] + '/cortado.xlsx', 'wb').write(datos[:len(datos) // 2])
with zipfile.ZipFile(sys.argv[1] + '/bueno.xlsx') as z, zipfile.ZipFile(sys.argv[1] + '/ancho.xlsx', 'w') as w:
    for n in z.namelist():
        t = z.read(n)
        if n == 'xl/worksheets/sheet1.xml':
            t = t.replace(b'<sheetData>', b'<sheetData><row r="2">' + b'<c><v>1</v></c>' * 16385 + b'</row>', 1)
        w.writestr(n, t)
# The sheet's entry with its sum, a byte of its deflated data, the size it
# inflates to or the size of its deflated data changed, in both of its headers.
import struct
def danado(nombre, cambia):
    datos = bytearray(open(sys.argv[1] + '/bueno.xlsx', 'rb').read())
    e = zipfile.ZipFile(sys.argv[1] + '/bueno.xlsx').getinfo('xl/worksheets/sheet1.xml')
    local = e.header_offset
    central = datos.find(b'PK\x01\x02')
    while datos[central + 46:central + 46 + len(e.filename)] != e.filename.encode():
        central = datos.find(b'PK\x01\x02', central + 4)
    inicio = local + 30 + len(e.filename) + struct.unpack('<H', datos[local + 28:local + 30])[0]
    cambia(datos, local, central, inicio, e)
    open(sys.argv[1] + '/' + nombre, 'wb').write(datos)
def campo(datos, donde, valor):
    datos[donde:donde + 4] = struct.pack('<I', valor)
danado('suma.xlsx', lambda d, l, c, i, e: (campo(d, l + 14, e.CRC ^ 1), campo(d, c + 16, e.CRC ^ 1)))
danado('byte.xlsx', lambda d, l, c, i, e: d.__setitem__(i + e.compress_size // 2, d[i + e.compress_size // 2] ^ 0x55))
danado('largo.xlsx', lambda d, l, c, i, e: (campo(d, l + 22, e.file_size + 1), campo(d, c + 24, e.file_size + 1)))
danado('corto.xlsx', lambda d, l, c, i, e: (campo(d, l + 18, e.compress_size // 2), campo(d, c + 20, e.compress_size // 2)))
)PY",
                {c.Ruta().native()});
    // suma has one bit of the checksum flipped, byte has one byte in the middle of the deflated
    // data changed, and corto halves the deflated size. Sums and sizes are changed in both the
    // local and the central header, so the two agree and it is the data that contradicts them.
    // Each must end in the same message, with no sheet left in the book.
    for (const char* archivo : {"suma.xlsx", "byte.xlsx", "corto.xlsx"}) {
        const fs::path ruta = c.Ruta() / archivo;
        Libro danado;
        EXPECT_EQ(AbreLibro(ruta, danado), "No se pudo leer el libro " + TextoDeRuta(ruta) +
                                               ": falta o está dañada la hoja xl/worksheets/sheet1.xml") << archivo;
        EXPECT_EQ(danado.NumHojas(), 0u) << archivo;
    }
    // A part that inflates to less than its header says, and sums right, is read.
    ASSERT_EQ(AbreLibro(c.Ruta() / "largo.xlsx", l), "");
    EXPECT_EQ(l.HojaN(0).Texto(1, 1), "1");
    // The workbook just read left a sheet in l. It is emptied so that the zero sheets expected
    // below say that a failed opening added none.
    l = Libro();
    // The text starts with the signature of a zip entry but has no directory at its end, so the
    // first bytes alone must not pass it as a zip. The workbook cut in half lacks that directory
    // too, hence the same reason for both.
    EscribeArchivo(c.Ruta() / "roto.xlsx", "PK\x03\x04 roto");
    const std::vector<std::pair<std::string, std::string>> casos = {
        {"roto.xlsx", "no es un libro .xlsx (no es un archivo zip)"},
        {"cortado.xlsx", "no es un libro .xlsx (no es un archivo zip)"},
    };
    for (const auto& [archivo, motivo] : casos) {
        const fs::path ruta = c.Ruta() / archivo;
        EXPECT_EQ(AbreLibro(ruta, l), "No se pudo leer el libro " + TextoDeRuta(ruta) + ": " + motivo);
        EXPECT_EQ(l.NumHojas(), 0u) << archivo;
    }
    // A cell past the last column is told with its sheet and row.
    const fs::path ancho = c.Ruta() / "ancho.xlsx";
    // The cells of the added row carry no reference, so they count on from column A: 16,384 of
    // them reach XFD and the one after that goes past it. "Sheet" is the title openpyxl gives a
    // first sheet, and the row number comes from the row's own r="2", though it stands first in
    // the sheet data.
    EXPECT_EQ(AbreLibro(ancho, l), "La hoja \"Sheet\" del libro " + TextoDeRuta(ancho) +
                                       " tiene en la fila 2 una celda más allá de la última columna de una hoja (XFD): "
                                       "el archivo está dañado (xl/worksheets/sheet1.xml).");
    // A sheet that fails partway must not stay half read in the book.
    EXPECT_EQ(l.NumHojas(), 0u);
}
