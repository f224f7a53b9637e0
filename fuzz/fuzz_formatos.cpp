// Number formats against the numbers a cell can hold. The input is a format
// code; when its first byte is odd, the eight bytes after it are one more
// number, any bits at all (infinities, NaNs, denormals). Each format shows the
// largest and smallest magnitudes, their negatives, denormals, the edges of
// dates and ordinary numbers, in both counts of dates: nothing may end the
// program, and what it shows is bounded by the format's size.
#include "driver.h"
#include "libro/libro_formato.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

using namespace orva;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    if (largo == 0) return 0;
    std::vector<double> numeros = {DBL_MAX,  -DBL_MAX, 1e308,   -5.4e307, 1e300, 5e-324,   -5e-324,  1e-322,
                                   DBL_MIN,  1e-310,   0.0,     -0.0,     12,    1749560,  0.5,      -2.75,
                                   9.99,     999.96,   1.0 / 3, 45366.75, 60,    2958465.99, 2958466, 1e15 + 0.5,
                                   INFINITY, -INFINITY, NAN};
    size_t inicio = 1;
    if (datos[0] % 2 && largo >= 9) {
        double v;
        std::memcpy(&v, datos + 1, sizeof v);
        numeros.push_back(v);
        inicio = 9;
    }
    const std::string formato = fuzz::Texto(datos + inicio, largo - inicio);
    // Digits of the largest double, two more for each percent, the thousands
    // separators, and a few characters for each character of the format.
    const size_t tope = 1000 + 16 * formato.size();
    for (double v : numeros)
        for (bool fechas1904 : {false, true}) {
            const std::string t = TextoConFormato(v, formato, fechas1904);
            if (t.size() > tope) fuzz::Falla("un formato muestra más de lo que su tamaño permite");
            if ((formato.empty() || formato == "General") && t != TextoGeneral(v))
                fuzz::Falla("el formato General no muestra lo que TextoGeneral");
        }
    return 0;
}
