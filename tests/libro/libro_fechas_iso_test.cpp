// Dates written as ISO text, as .xlsx cells of type "d" hold them (and freexl
// gives .xls dates): the serial number the spreadsheet keeps for them, and the
// cells that hold them read as dates.
#include <gtest/gtest.h>

#include "comun/prueba.h"
#include "libro/libro_archivos.h"
#include "libro/libro_formato.h"
#include "platform/openpyxl.h"

using namespace orva;
using namespace orva::prueba;

TEST(FechaIso, SerieYFormatoDeCadaForma) {
    struct Caso {
        const char* texto;
        double serie;   // -1: no date
        const char* formato;
    };
    const double hora = 1.0 / 24;
    const Caso casos[] = {
        {"2026-01-03", 46025, "yyyy-mm-dd"},
        {"2026-01-03T00:00:00", 46025, "yyyy-mm-dd hh:mm:ss"},
        {"2026-01-03T08:30:00", 46025 + 8.5 * hora, "yyyy-mm-dd hh:mm:ss"},
        {"2026-01-03 08:30", 46025 + 8.5 * hora, "yyyy-mm-dd hh:mm:ss"},
        {"2026-01-03T08:30:00.5Z", 46025 + 8.5 * hora + 0.5 / 86400, "yyyy-mm-dd hh:mm:ss"},
        {"2026-01-03T08:30:00+01:00", 46025 + 8.5 * hora, "yyyy-mm-dd hh:mm:ss"},   // the clock as written
        {"08:30:00", 8.5 * hora, "hh:mm:ss"},
        {"T08:30", 8.5 * hora, "hh:mm:ss"},
        // The spreadsheet counts a 29 February 1900 that never was.
        {"1900-01-01", 1, "yyyy-mm-dd"},
        {"1900-02-28", 59, "yyyy-mm-dd"},
        {"1900-03-01", 61, "yyyy-mm-dd"},
        {"2024-02-29", 45351, "yyyy-mm-dd"},
        {"9999-12-31", 2958465, "yyyy-mm-dd"},
        {"1899-12-31", -1, ""},
        {"2026-02-29", -1, ""},
        {"2026-13-01", -1, ""},
        {"2026-01-03T24:00:00", -1, ""},
        {"2026-01-03T08:30:00x", -1, ""},
        {"2026-1-3", -1, ""},
        {"03/01/2026", -1, ""},
        {"", -1, ""},
    };
    for (const Caso& c : casos) {
        const auto f = LeeFechaIso(c.texto);
        if (c.serie < 0) {
            EXPECT_FALSE(f) << c.texto;
            continue;
        }
        ASSERT_TRUE(f) << c.texto;
        EXPECT_NEAR(f->serie, c.serie, 1e-9) << c.texto;
        EXPECT_EQ(f->formato, c.formato) << c.texto;
    }
}

// Cells of type "d" are the dates they write: numbers shown by their own
// format, or with none as the text gives them; a text that is no date stays text.
TEST(FechaIso, CeldasDeTipoFechaDeUnXlsx) {
    CarpetaPrueba c;
    const fs::path libro = c.Ruta() / "iso.xlsx";
    CorrePython(R"PY(
import sys, datetime, zipfile, openpyxl
wb = openpyxl.Workbook(iso_dates=True)
ws = wb.active
ws['A1'] = datetime.datetime(2026, 1, 3, 8, 30)
ws['A2'] = datetime.datetime(2026, 1, 3, 8, 30)
ws['A2'].number_format = 'General'
ws['A3'] = datetime.time(17, 5)
ws['A4'] = datetime.date(2026, 1, 3)
wb.save(sys.argv[1])
# A cell of type "d" whose text is no date.
z = zipfile.ZipFile(sys.argv[1])
partes = {n: z.read(n) for n in z.namelist()}
z.close()
hoja = 'xl/worksheets/sheet1.xml'
partes[hoja] = partes[hoja].replace(b'</sheetData>', b'<row r="5"><c r="A5" t="d"><v>pronto</v></c></row></sheetData>')
with zipfile.ZipFile(sys.argv[1], 'w') as z:
    for n, b in partes.items():
        z.writestr(n, b)
)PY",
                {libro.native()});
    Libro l;
    ASSERT_EQ(AbreLibro(libro, l), "");
    const Hoja& h = l.HojaN(0);
    const std::pair<const char*, double> fechas[] = {{"2026-01-03 8:30:00", 46025 + 8.5 / 24},
                                                     {"2026-01-03 08:30:00", 46025 + 8.5 / 24},
                                                     {"17:05:00", (17 + 5.0 / 60) / 24},
                                                     {"2026-01-03", 46025}};
    for (int f = 1; f <= 4; ++f) {
        const auto& [texto, serie] = fechas[f - 1];
        EXPECT_EQ(h.TipoCelda(f, 1), TipoValor::Numero) << f;
        EXPECT_NEAR(h.LeeValor(f, 1).numero, serie, 1e-9) << f;
        EXPECT_EQ(h.Texto(f, 1), texto) << f;
    }
    EXPECT_EQ(h.TipoCelda(5, 1), TipoValor::Texto);
    EXPECT_EQ(h.Texto(5, 1), "pronto");
}
