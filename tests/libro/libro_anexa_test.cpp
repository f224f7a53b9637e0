// Appending a table sheet to a history workbook that the user keeps and edits.
#include <gtest/gtest.h>

#include "comun/prueba.h"
#include "libro/libro_archivos.h"
#include "libro/libro_paquete.h"
#include "platform/fallas.h"
#include "platform/openpyxl.h"
#include "platform/rutas.h"

using namespace orva;
using namespace orva::prueba;

namespace {

// A table sheet as the table output leaves it.
Hoja HojaTabla(const std::string& nombre) {
    Libro l;
    Hoja& h = l.AgregaHoja(nombre);
    h.PonTexto(2, 2, "Total");
    h.PonNumero(2, 3, 40);
    h.PonNumero(3, 3, 60);
    h.PonFormulaR1C1(4, 3, "=AVERAGE(R[-2]C:R[-1]C)");
    h.PonTexto(5, 2, "Año");
    h.PonNumero(5, 3, 7);
    h.Formatea(Rango::Celda(2, 3), [](Estilo& e) {
        e.colorFondo = 65535;
        e.negrita = true;
        e.TodosLosBordes(LineaBorde::Fina);
    });
    h.Formatea(Rango::Celda(5, 3), [](Estilo& e) { e.formatoNumero = "000"; });
    h.Combina({1, 2, 1, 4});
    h.PonTexto(1, 2, "Título");
    h.pagina.filaTitulo1 = 1;
    h.pagina.filaTitulo2 = 2;
    return h;
}

// Every part of the package with its bytes.
std::map<std::string, std::string> Partes(const fs::path& ruta) {
    Paquete p;
    EXPECT_EQ(p.Abre(ruta), "");
    std::map<std::string, std::string> m;
    for (const auto& n : p.Partes()) p.Lee(n, m[n]);
    return m;
}

} // namespace

TEST(LibroAnexa, LasHojasAnterioresQuedanIntactas) {
    CarpetaPrueba c;
    const fs::path ruta = c.Ruta() / "historial.xlsx";
    // The user's workbook: two sheets edited by hand, a chart, a number format, print titles on the second sheet.
    CorrePython(R"PY(
import sys, openpyxl
from openpyxl.chart import BarChart, Reference
wb = openpyxl.Workbook()
a = wb.active
a.title = 'Notas'
a['A1'] = 'escrito a mano'
a['B2'] = 3.25
a['B2'].number_format = '0.000'
b = wb.create_sheet('P5.')
for i in range(1, 5):
    b.cell(row=i, column=1, value=i * 10)
ch = BarChart()
ch.add_data(Reference(b, min_col=1, min_row=1, max_row=4))
b.add_chart(ch, 'C2')
b.print_title_rows = '1:1'
wb.save(sys.argv[1])
)PY",
                {ruta.native()});
    const auto antes = Partes(ruta);
    std::string nombre;
    ASSERT_EQ(AnexaHojaALibro(ruta, HojaTabla("P5."), "@@@@@", &nombre), "");
    EXPECT_EQ(nombre, "P5. (2)");
    const auto despues = Partes(ruta);
    // Every part but the ones that list the sheets and the styles is byte for byte the same.
    for (const auto& [parte, bytes] : antes) {
        if (parte == "xl/workbook.xml" || parte == "xl/_rels/workbook.xml.rels" || parte == "[Content_Types].xml" ||
            parte == "xl/styles.xml" || parte == "xl/worksheets/sheet1.xml")
            continue;
        ASSERT_TRUE(despues.count(parte)) << parte;
        EXPECT_EQ(despues.at(parte), bytes) << parte;
    }
    auto m = CorrePython(R"PY(
import sys, openpyxl
sys.stdout.reconfigure(encoding='utf-8')
wb = openpyxl.load_workbook(sys.argv[1])
print('hojas=' + '|'.join(wb.sheetnames))
print('activa=' + wb.active.title)
a = wb['Notas']
print('notas=%s|%s|%s' % (a['A1'].value, a['B2'].value, a['B2'].number_format))
b = wb['P5.']
print('p5=' + ','.join(str(b.cell(row=i, column=1).value) for i in range(1, 5)))
print('graficos=%d' % len(b._charts))
print('titulos.p5=%s' % b.print_title_rows)
n = wb['P5. (2)']
print('nueva=%s|%s|%s|%s|%s' % (n['B1'].value, n['C2'].value, n['C4'].value, n['B5'].value, n['C5'].number_format))
print('estilo=%s|%s|%s' % (n['C2'].fill.fgColor.rgb, n['C2'].font.b, n['C2'].border.left.style))
print('combinadas=' + ','.join(str(r) for r in n.merged_cells.ranges))
print('titulos.nueva=%s' % n.print_title_rows)
print('seleccionadas=%d' % sum(1 for ws in wb.worksheets if ws.sheet_view.tabSelected))
)PY",
                         {ruta.native()});
    EXPECT_EQ(m["hojas"], "Notas|P5.|P5. (2)");
    EXPECT_EQ(m["activa"], "P5. (2)");
    EXPECT_EQ(m["notas"], "escrito a mano|3.25|0.000");
    EXPECT_EQ(m["p5"], "10,20,30,40");
    EXPECT_EQ(m["graficos"], "1");
    EXPECT_EQ(m["titulos.p5"], "1:1");  // as openpyxl wrote it
    EXPECT_EQ(m["nueva"], "Título|40|=AVERAGE(C2:C3)|Año|000");
    EXPECT_EQ(m["estilo"], "FFFFFF00|True|thin");
    EXPECT_EQ(m["combinadas"], "B1:D1");
    EXPECT_EQ(m["titulos.nueva"], "$1:$2");
    EXPECT_EQ(m["seleccionadas"], "1");

    // Our reader reads the appended sheet (its strings are inline) as shown.
    Libro l;
    ASSERT_EQ(AbreLibro(ruta, l), "");
    ASSERT_EQ(l.NumHojas(), 3u);
    EXPECT_EQ(l.hojaActiva, 2u);
    EXPECT_EQ(l.HojaN(2).Texto(5, 2), "Año");
    EXPECT_EQ(l.HojaN(2).Texto(5, 3), "007");
    EXPECT_EQ(l.HojaN(0).Texto(2, 2), "3.250");
}

TEST(LibroAnexa, ElMarcadorDeUnHistorialNuevoSeQuita) {
    CarpetaPrueba c;
    const fs::path ruta = c.Ruta() / "nuevo.xlsx";
    Libro nuevo;
    nuevo.AgregaHoja("@@@@@");
    ASSERT_EQ(GrabaLibro(nuevo, ruta), "");
    ASSERT_EQ(AnexaHojaALibro(ruta, HojaTabla("P1."), "@@@@@"), "");
    ASSERT_EQ(AnexaHojaALibro(ruta, HojaTabla("P2."), "@@@@@"), "");
    auto m = CorrePython(R"PY(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print('hojas=' + '|'.join(wb.sheetnames))
print('activa=' + wb.active.title)
print('titulos=' + '|'.join(str(ws.print_title_rows) for ws in wb.worksheets))
)PY",
                         {ruta.native()});
    EXPECT_EQ(m["hojas"], "P1.|P2.");
    EXPECT_EQ(m["activa"], "P2.");
    EXPECT_EQ(m["titulos"], "$1:$2|$1:$2");  // the print titles moved with the sheets
    EXPECT_FALSE(Paquete().Abre(ruta).size());
}

TEST(LibroAnexa, RehusaLoQueNoPuedeLlevar) {
    CarpetaPrueba c;
    const Hoja h = HojaTabla("T");
    EXPECT_NE(AnexaHojaALibro(c.Ruta() / "falta.xlsx", h), "");
    // A 97-2003 workbook is refused with a way out, and left untouched.
    const fs::path xls = c.Ruta() / "viejo.xls";
    fs::copy_file(Fixtures() / "libros" / "diccionario.xls", xls);
    const std::string antes = LeeTodo(xls);
    const std::string e = AnexaHojaALibro(xls, h);
    EXPECT_NE(e.find(".xlsx"), std::string::npos) << e;
    EXPECT_EQ(LeeTodo(xls), antes);
    // A damaged package: the file stays as it was, and nothing is left beside it.
    const fs::path roto = c.Ruta() / "roto.xlsx";
    EscribeArchivo(roto, "PK\x03\x04 no es un zip");
    EXPECT_NE(AnexaHojaALibro(roto, h), "");
    EXPECT_EQ(LeeTodo(roto), "PK\x03\x04 no es un zip");
    int archivos = 0;
    for (const auto& x : fs::directory_iterator(c.Ruta())) (void)x, ++archivos;
    EXPECT_EQ(archivos, 2);
    // A sheet with a link to another file cannot be carried.
    const fs::path bueno = c.Ruta() / "bueno.xlsx";
    Libro l;
    l.AgregaHoja("Uno");
    ASSERT_EQ(GrabaLibro(l, bueno), "");
    Hoja externa("Ext");
    externa.PonTexto(1, 1, "web");
    externa.Hipervinculo(1, 1, "https://ejemplo.com/");
    EXPECT_NE(AnexaHojaALibro(bueno, externa).find("vínculos"), std::string::npos);
}

// A workbook in a folder named with accents whose disk fails the copy beside it:
// the message names the folder as it is, with the system's cause in Spanish.
TEST(LibroAnexa, UnaFallaDelDiscoNombraLaCarpetaComoEs) {
    CarpetaPrueba c;
    const fs::path carpeta = RutaDeTexto(TextoDeRuta(c.Ruta()) + "/A\xF1o");
    fs::create_directories(carpeta);
    const fs::path ruta = carpeta / "historial.xlsx";
    Libro l;
    l.AgregaHoja("Uno");
    ASSERT_EQ(GrabaLibro(l, ruta), "");
    PlanFallas plan;
    plan.alLlamar = [&plan](Llamada llamada, std::string_view nombre) {
        if (llamada == Llamada::Crea && nombre.starts_with(".historial.xlsx."))
            plan.fallaEnLlamada = static_cast<int64_t>(plan.llamadas.size());   // this very call
    };
    std::string e;
    {
        InyeccionFallas inyeccion(plan);
        e = AnexaHojaALibro(ruta, HojaTabla("T"));
    }
    EXPECT_NE(e.find("No se pudo crear un archivo en " + TextoExactoDeRuta(carpeta) + ": Error de entrada/salida del disco"),
              std::string::npos)
        << e;
    EXPECT_EQ(e.find('?'), std::string::npos) << e;
}
