// Numbers of a workbook as the spreadsheet shows them: the General display and
// the number formats of cells ("0000" shows 12 as "0012").
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orva {

// General: up to 15 significant digits, no trailing zeros ("1", not "1.0"),
// an exponent only for very large or very small magnitudes ("1E+15").
std::string TextoGeneral(double valor);

// The number through a format code: sections "positive;negative;zero", or
// chosen by conditions ("[>10]"), placeholders 0 # ?, decimal point, thousands
// "," (and trailing "," for thousands scaling), "%", "E+00" (with several
// integer placeholders the exponent is a multiple of their count: "##0.0E+0"
// shows 12345 as "12.3E+3"), fractions ("# ?/?", "?/8"), "General" among text
// ("\"$\"General" shows 12.5 as "$12.5"), literal text in quotes or after
// "\", currency symbols in brackets ("[$€-C0A]"), colours ignored, dates and
// times (d m y h s, elapsed [h] [m] [s], fractions of a second "ss.00", as days
// since 1900 like the spreadsheet, or with `fechas1904` since 1904 as a
// workbook saved so counts them). Any finite number shows, however far a
// percent or an exponent takes it; an infinity or NaN shows as General. "" and
// "General" give TextoGeneral; so does a format of a text section alone ("@",
// the Text format), whose section is never a number's.
std::string TextoConFormato(double valor, std::string_view formato, bool fechas1904 = false);

// The days between the two counts of dates: 1904-01-01 is day 1462 from 1900.
inline constexpr double kDias1904 = 1462;

// The format code of a built-in number format id of the workbook files
// ("" for General or an id that has none).
std::string FormatoIncorporado(int id);

// A date, a time or both written as ISO 8601 text, as cells of type "d" of the
// workbook files hold them ("2026-01-03", "2026-01-03T08:30:00", "08:30:00";
// fractions of a second and a zone, which is not applied, may follow): its
// serial number as the spreadsheet keeps dates, and a format that shows what
// the text gives. nullopt when the text is no such date, or one outside the
// years 1900 to 9999 that a serial number holds.
struct FechaIso {
    double serie = 0;
    std::string formato;
};
std::optional<FechaIso> LeeFechaIso(std::string_view texto);
// The same, its serial number in the count of a workbook whose dates count
// from 1904 when `fechas1904` (a time alone has no day: it does not move);
// nullopt also for a day before that count begins.
std::optional<FechaIso> FechaIsoEnCuenta(std::string_view texto, bool fechas1904);

} // namespace orva
