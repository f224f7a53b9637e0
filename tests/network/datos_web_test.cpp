// The check of a web-data response: the framing, the record lengths and the
// TRAILER's count, total and sums, over responses built by hand.
#include <gtest/gtest.h>

#include <string>

#include "network/datos_web.h"

namespace orva {
namespace {

// "TRAILER" and four numbers in fields of 20 characters.
std::string Cola(int64_t lineas, int64_t total, int64_t impares, int64_t pares) {
    std::string t = "TRAILER";
    for (int64_t v : {lineas, total, impares, pares}) {
        const std::string n = std::to_string(v);
        t += std::string(20 - n.size(), ' ') + n;
    }
    return t + "\r\n";
}

// Two records of 10: "000001ABCD" and "000002abcd".
//   odd positions:  '0','0','0','A','C' = 48*3+65+67 = 276 ; '0','0','0','a','c' = 144+97+99 = 340
//   even positions: '0','0','1','B','D' = 48*2+49+66+68 = 279 ; '0','0','2','b','d' = 96+50+98+100 = 344
const std::string kCabecera = "HEADER0000000010\r\n";
const std::string kDatos = "000001ABCD\r\n000002abcd\r\n";

TEST(DatosWeb, CodigosDeLaVerificacion) {
    struct Caso {
        std::string respuesta;
        int32_t codigo;
    };
    const Caso casos[] = {
        {"", SinCabecera},
        {"<html><body>Error</body></html>\r\n", RespuestaHtml},
        {"Servicio no disponible\r\n", SinCabecera},
        {kCabecera + kDatos + Cola(2, 20, 616, 623), VerificacionCorrecta},
        {kCabecera + kDatos + Cola(2, 20, 616, 623) + "TIEMPOS 12\r\nlo que sea\r\n", VerificacionCorrecta},
        {"HEADER        10\n000001ABCD\n000002abcd\n" + Cola(2, 20, 616, 623), VerificacionCorrecta},
        {kCabecera + kDatos + Cola(3, 20, 616, 623), CuentaDeLineas},
        {kCabecera + kDatos + Cola(2, 30, 616, 623), TotalDeCaracteres},
        {kCabecera + kDatos + Cola(2, 20, 617, 623), SumaImpares},
        {kCabecera + kDatos + Cola(2, 20, 616, 622), SumaPares},
        {kCabecera + "000001ABC\r\n", LargoDeLinea},
        {kCabecera + kDatos + "FIN\r\n", LineaDesconocida},
        // Without its TRAILER the count of lines is not proved: refused.
        {kCabecera + kDatos, CuentaDeLineas},
        {kCabecera + kDatos + "TIEMPOS 1\r\n", CuentaDeLineas},
        // Nothing may follow the TRAILER but TIEMPOS.
        {kCabecera + kDatos + Cola(2, 20, 616, 623) + "000003xxxx\r\n", LineaDesconocida},
        // Numbers that do not read.
        {"HEADERdiez      \r\n" + kDatos, SinCabecera},
        {kCabecera + kDatos + "TRAILER dos\r\n", CuentaDeLineas},
    };
    for (const Caso& c : casos) EXPECT_EQ(VerificaDatosWeb(c.respuesta), c.codigo) << c.respuesta;
}

// Sums past 32 bits are added and compared in 64.
TEST(DatosWeb, SumasDeMasDe32Bits) {
    const std::string linea = "000001" + std::string(9994, '\xFF');
    std::string r = "HEADER     10000\r\n";
    const int64_t n = 2000;
    for (int64_t i = 0; i < n; ++i) r += linea + "\r\n";
    const int64_t impares = n * (48 * 3 + 4997LL * 255), pares = n * (48 * 2 + 49 + 4997LL * 255);
    ASSERT_GT(impares, int64_t{1} << 31);
    EXPECT_EQ(VerificaDatosWeb(r + Cola(n, n * 10000, impares, pares)), VerificacionCorrecta);
    EXPECT_EQ(VerificaDatosWeb(r + Cola(n, n * 10000, impares - (1LL << 32), pares)), SumaImpares);
}

TEST(DatosWeb, CancelarDetieneLaVerificacion) {
    int cesiones = 0;
    VerificaDatosWeb(kCabecera + kDatos + Cola(2, 20, 616, 623), [&cesiones] { return ++cesiones == 2; });
    EXPECT_EQ(cesiones, 2);
}

} // namespace
} // namespace orva
