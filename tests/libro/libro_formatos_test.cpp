// Number formats as LibreOffice shows them, on one workbook that openpyxl
// writes: General with text around it in every section, with colours,
// currency symbols and conditions that choose the section; fractions of a
// second in every time form, the built-in duration format among them, and a
// time that rounds to the next day.
#include <gtest/gtest.h>

#include "comun/prueba.h"
#include "libro/libreoffice.h"
#include "libro/libro_archivos.h"
#include "platform/openpyxl.h"

using namespace orva;
using namespace orva::prueba;

namespace {

struct CeldaConFormato {
    const char* numero;   // as Python writes it
    const char* formato;
    const char* mostrado;
};

const CeldaConFormato kCeldas[] = {
    // General with text before, after and around it, in each section.
    {"-5", "General;[Red]-General", "-5"},
    {"12.5", "\"$\"General", "$12.5"},
    {"-5", "\"$\"General", "-$5"},
    {"5", "\"Total: \"General", "Total: 5"},
    {"-8.5", "[Blue]General;[Blue](General)", "(8.5)"},
    {"5", "\"a\"General\"b\"", "a5b"},
    {"5", "General\\ \\k\\g", "5 kg"},
    {"5", "\\$General", "$5"},
    {"5", "_(General_)", " 5 "},
    {"-5", "[Red]\"a\"General", "-a5"},
    {"-5", "*x\"a\"General", "-a5"},
    {"0", "0;-0;\"cero \"General", "cero 0"},
    {"-3.5", "\"a\"0.0\"b\";\"c\"General\"d\"", "c3.5d"},
    {"1234567.5", "\"x\"General", "x1234567.5"},
    {"0.25", "\"x\"General%", "x25%"},
    {"-0.25", "General%", "-25%"},
    // Currency symbols in brackets are text; a locale alone shows nothing.
    {"0.1", "[$€-C0A]General", "€0.1"},
    {"1234.5", "#,##0.00 [$€-C0A]", "1,234.50 €"},
    {"3", "[$USD] 0", "USD 3"},
    {"-3", "[$US$-409]#,##0.00;-[$US$-409]#,##0.00", "-US$3.00"},
    // Conditions choose the section; the first alone shows a minus sign, unless
    // its condition is the one for negative numbers; a number that no section
    // takes shows as General.
    {"5", "[>10]\"big \"General;[<0]\"neg \"General;\"mid \"General", "mid 5"},
    {"50", "[>10]\"big \"General;[<0]\"neg \"General;\"mid \"General", "big 50"},
    {"-50", "[>10]\"big \"General;[<0]\"neg \"General;\"mid \"General", "neg 50"},
    {"-5", "[<0]\"neg \"General;General", "neg 5"},
    {"-5", "[>10]\"big \"General;\"other \"General", "other 5"},
    {"1", "[=1]\"Sí\";[=2]\"No\";General", "Sí"},
    {"2", "[=1]\"Sí\";[=2]\"No\";General", "No"},
    {"-3", "[=1]\"Sí\";[=2]\"No\";General", "3"},
    {"-20", "[<-10]\"a\"0;\"b\"0", "-a20"},
    {"-5", "[<-10]\"a\"0;\"b\"0", "b5"},
    {"-5", "[Red][<=0]\"a\"0;\"b\"0", "a5"},
    {"-5", "[<0]\"a\"0.0;[>5]\"b\"0.0;\"c\"0.0", "-a5.0"},
    {"-0.01", "[<0]\"a\"0.0;[>5]\"b\"0.0;\"c\"0.0", "a0.0"},
    {"5", "[<0]\"a\"0.0;[>5]\"b\"0.0;\"c\"0.0", "c5.0"},
    {"5", "[>10]\"a\"0;\"b\"0;\"c\"0", "c5"},
    {"-5", "[>10]\"a\"0;\"b\"0;\"c\"0", "b5"},
    {"50", "[<10]\"a\"0;[>100]\"b\"0", "50"},
    {"-5", "\"a\"0;[<-10]\"b\"0", "-5"},
    // Fractions of a second, rounded to the digits shown.
    {"0.0104", "mm:ss.0", "14:58.6"},
    {"0.0104", "mmss.0", "14:58.6"},   // openpyxl writes it as the built-in format 47
    {"0.0104", "[h]:mm:ss.0", "0:14:58.6"},
    {"0.0104", "hh:mm:ss.00", "00:14:58.56"},
    {"0.0104", "ss.000", "58.560"},
    {"0.0104", "[mm]:ss.00", "14:58.56"},
    {"0.0104", "mm:ss.0000", "14:58.5600"},
    {"0.0104", "\"t\"ss.0\"x\"", "t58.6x"},
    {"0.0104", "mm:ss.0;@", "14:58.6"},
    {"1.0104", "hh:mm:ss.0", "00:14:58.6"},
    {"12.0104", "[h]:mm:ss.0", "288:14:58.6"},
    {"0.00001", "[mm]:ss.000", "00:00.864"},
    {"0.0000011574", "ss.00", "00.10"},
    {"45366.123456789", "yyyy-mm-dd hh:mm:ss.000", "2024-03-15 02:57:46.667"},
    // A day less a moment: an elapsed time rounds up to the whole day, a time
    // with its date to the next day, a time alone stops at the day's last unit.
    {"0.999999", "[h]:mm:ss.0", "23:59:59.9"},
    {"0.99999999", "[h]:mm:ss.00", "24:00:00.00"},
    {"0.99999999", "[mm]:ss.0", "1440:00.0"},
    {"0.99999999", "hh:mm:ss.00", "23:59:59.99"},
    {"0.99999999", "mm:ss.0", "59:59.9"},
    {"1.99999999", "hh:mm:ss", "23:59:59"},
    {"45366.99999999", "dd/mm/yyyy hh:mm:ss", "16/03/2024 00:00:00"},
    {"45366.9999999", "dd/mm/yyyy hh:mm", "16/03/2024 00:00"},
    {"45366.99999999", "dd/mm/yyyy hh:mm:ss.00", "16/03/2024 00:00:00.00"},
    {"45366.999999", "dd/mm/yyyy hh:mm:ss.0", "15/03/2024 23:59:59.9"},
};

std::string LiteralPython(std::string_view t) {
    std::string r = "'";
    for (char c : t) {
        if (c == '\\' || c == '\'') r += '\\';
        r += c;
    }
    return r + "'";
}

} // namespace

TEST(FormatosDeNumero, ComoLosMuestraLibreOffice) {
    CarpetaPrueba c;
    const fs::path ruta = c.Ruta() / "formatos.xlsx";
    std::string programa = "import sys, openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\n";
    int fila = 1;
    for (const CeldaConFormato& k : kCeldas)
        programa += "ws.cell(" + std::to_string(fila++) + ", 1, " + k.numero + ").number_format = " +
                    LiteralPython(k.formato) + "\n";
    programa += "wb.save(sys.argv[1])\n";
    CorrePython(programa, {ruta.native()});

    Libro libro;
    ASSERT_EQ(AbreLibro(ruta, libro), "");
    const Hoja& h = libro.HojaN(0);
    auto lo = LeeConLibreOffice({ruta});
    ASSERT_EQ(lo["formatos.hojas"], "1");
    fila = 1;
    for (const CeldaConFormato& k : kCeldas) {
        const std::string celda = "A" + std::to_string(fila);
        EXPECT_EQ(lo["formatos/Sheet!" + celda], k.mostrado) << k.formato << " " << k.numero;
        EXPECT_EQ(h.Texto(fila++, 1), k.mostrado) << k.formato << " " << k.numero;
    }
}
