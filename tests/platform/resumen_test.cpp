// SHA-256 against the published test vectors and the system's sha256sum.
#include <gtest/gtest.h>

#include "comun/prueba.h"
#include "platform/programas.h"
#include "platform/resumen.h"

namespace orva::prueba {
namespace {

TEST(Resumen, VectoresConocidos) {
    struct {
        std::string datos;
        const char* hex;
    } casos[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : casos) EXPECT_EQ(Sha256Hex(c.datos), c.hex) << c.datos.size();
}

TEST(Resumen, ArchivoComoSha256sum) {
    CarpetaPrueba c;
    // Lengths around the block and padding edges, and bytes of every value.
    for (size_t n : {55u, 56u, 63u, 64u, 65u, 70000u}) {
        std::string datos(n, '\0');
        for (size_t i = 0; i < n; ++i) datos[i] = static_cast<char>((i * 7 + 3) & 0xFF);
        const fs::path ruta = c.Ruta() / ("d" + std::to_string(n));
        EscribeArchivo(ruta, datos);
        std::string hex;
        ASSERT_TRUE(Sha256Archivo(ruta, hex));
        const ResultadoPrograma r = EjecutaPrograma({"sha256sum", {ruta.native()}, {}, {}}, true);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        EXPECT_EQ(hex, r.salida.substr(0, 64)) << n;
    }
    std::string hex;
    EXPECT_FALSE(Sha256Archivo(c.Ruta() / "no_existe", hex));
}

} // namespace
} // namespace orva::prueba
