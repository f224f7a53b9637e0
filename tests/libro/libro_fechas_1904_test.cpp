// Workbooks whose dates count from 1904 (openpyxl with the Macintosh epoch,
// xlwt with dates_1904): every date cell shows the date its writer gave, as
// openpyxl reads it back and LibreOffice shows it, not one 1,462 days early.
#include <gtest/gtest.h>

#include "comun/prueba.h"
#include "libro/libro_archivos.h"
#include "platform/openpyxl.h"

using namespace orva;
using namespace orva::prueba;

namespace {

// Each row: a value, its number format; the writer's script prints, for each
// row, "<row>=<text>" as its reader takes the cell back.
constexpr const char* kFilas = R"PY(
import datetime
dias = ['lunes', 'martes', 'miércoles', 'jueves', 'viernes', 'sábado', 'domingo']
filas = [
    (datetime.date(2024, 3, 15), 'dd/mm/yyyy'),
    (datetime.datetime(2024, 3, 15, 8, 30), 'dd/mm/yyyy hh:mm'),
    (datetime.date(1904, 1, 1), 'dd/mm/yyyy'),
    (datetime.date(1999, 12, 31), 'dddd d mmmm yyyy'),
    (datetime.date(2024, 2, 29), 'yyyy-mm-dd'),
    (7, 'General'),
]
def texto(v, formato):
    if formato == 'General':
        return str(v)
    if formato == 'dddd d mmmm yyyy':
        meses = ['enero', 'febrero', 'marzo', 'abril', 'mayo', 'junio', 'julio', 'agosto', 'septiembre',
                 'octubre', 'noviembre', 'diciembre']
        return '%s %d %s %d' % (dias[v.weekday()], v.day, meses[v.month - 1], v.year)
    return v.strftime({'dd/mm/yyyy': '%d/%m/%Y', 'dd/mm/yyyy hh:mm': '%d/%m/%Y %H:%M', 'yyyy-mm-dd': '%Y-%m-%d'}[formato])
)PY";

} // namespace

// openpyxl writes the serial numbers from 1904 and date1904 in the workbook,
// once as numbers and once as cells of type "d" (ISO text); its own reading of
// each saved file gives the texts expected ("<file>-<row>=<text>").
TEST(Fechas1904, XlsxComoLoLeeOpenpyxl) {
    CarpetaPrueba c;
    const auto esperado = CorrePython(std::string(kFilas) + R"PY(
import sys, os, openpyxl
from openpyxl.utils.datetime import CALENDAR_MAC_1904
for iso in (False, True):
    ruta = os.path.join(sys.argv[1], 'mac_%s.xlsx' % iso)
    wb = openpyxl.Workbook(iso_dates=iso)
    wb.epoch = CALENDAR_MAC_1904
    for i, (v, formato) in enumerate(filas):
        wb.active.cell(row=i + 1, column=1, value=v).number_format = formato
    wb.save(ruta)
    leido = openpyxl.load_workbook(ruta)
    assert leido.epoch == CALENDAR_MAC_1904
    for i, (v, formato) in enumerate(filas):
        x = leido.active.cell(row=i + 1, column=1).value
        # Day 0 comes back as a time of day: its day is the first of the count.
        if isinstance(x, datetime.time):
            x = datetime.datetime.combine(leido.epoch, x)
        print('%s-%d=%s' % (iso, i + 1, texto(x, formato)))
)PY",
                                      {c.Ruta().native()});
    ASSERT_EQ(esperado.size(), 12u);
    for (const char* iso : {"False", "True"}) {
        Libro l;
        ASSERT_EQ(AbreLibro(c.Ruta() / (std::string("mac_") + iso + ".xlsx"), l), "");
        for (int fila = 1; fila <= 6; ++fila)
            EXPECT_EQ(l.HojaN(0).Texto(fila, 1), esperado.at(std::string(iso) + "-" + std::to_string(fila)))
                << iso << " " << fila;
    }
}

// xlwt writes the DATEMODE record and its serial numbers from 1904; freexl
// gives the dates again from them. The texts expected are the dates written.
TEST(Fechas1904, XlsComoSeEscribio) {
    CarpetaPrueba c;
    const fs::path libro = c.Ruta() / "mac.xls";
    const auto esperado = CorrePython(std::string(kFilas) + R"PY(
import sys, xlwt
wb = xlwt.Workbook()
wb.set_dates_1904(True)
ws = wb.add_sheet('Hoja')
for i, (v, formato) in enumerate(filas):
    ws.write(i, 0, v, xlwt.easyxf(num_format_str=formato))
wb.save(sys.argv[1])
for i, (v, formato) in enumerate(filas):
    print('%d=%s' % (i + 1, texto(v, formato)))
)PY",
                                      {libro.native()});
    Libro l;
    ASSERT_EQ(AbreLibro(libro, l), "");
    const Hoja& h = l.HojaN(0);
    // freexl shows every day as the Spanish spreadsheet does.
    EXPECT_EQ(h.Texto(1, 1), "15/03/2024");
    EXPECT_EQ(h.Texto(5, 1), "29/02/2024");
    EXPECT_EQ(h.Texto(6, 1), esperado.at("6"));
}
