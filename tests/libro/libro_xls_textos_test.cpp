// .xls texts that freexl cannot read itself (over three or more records) read
// through a copy whose shared strings hold a mark in their place: texts that
// begin as that mark does, long ones and short ones covering every character
// the mark could take next, written by xlwt and read by LibreOffice, are read
// as LibreOffice reads them.
#include <gtest/gtest.h>

#include "comun/prueba.h"
#include "libreoffice.h"
#include "libro/libro_archivos.h"
#include "platform/openpyxl.h"

using namespace orva;
using namespace orva::prueba;

namespace {

// Column A: `largos` texts of 32,000 characters, bytes 1 and 2, "ORVA", then
// characters of code 1 and a letter of their own; column B: short texts that
// begin the same way, one for every ASCII character after it, so that the
// next character of the mark is taken by some of them whatever it is.
void EscribeXls(const fs::path& ruta, int largos) {
    CorrePython(R"PY(
import sys, xlwt
wb = xlwt.Workbook(); ws = wb.add_sheet('Hoja')
inicio = '\x01\x02ORVA'
for i in range(int(sys.argv[2])):
    ws.write(i, 0, inicio + '\x01' * (32000 - len(inicio) - 1) + chr(ord('a') + i))
for c in range(1, 128):
    ws.write(c - 1, 1, inicio + chr(c) + 'x')
ws.write(0, 2, 'corto')
wb.save(sys.argv[1])
)PY",
                {ruta.native(), std::to_string(largos)});
}

} // namespace

TEST(LibroXlsTextos, TextosLargosQueEmpiezanComoLaMarcaSeLeenComoLosLeeLibreOffice) {
    CarpetaPrueba c;
    const fs::path uno = c.Ruta() / "uno.xls", diez = c.Ruta() / "diez.xls";
    EscribeXls(uno, 1);
    EscribeXls(diez, 10);
    const auto vistos = LeeConLibreOffice({uno, diez});
    for (const auto& [ruta, largos] : {std::pair{uno, 1}, std::pair{diez, 10}}) {
        const std::string nombre = ruta.stem().string();
        SCOPED_TRACE(nombre);
        ASSERT_EQ(vistos.at(nombre + ".hojas"), "1");
        Libro l;
        ASSERT_EQ(AbreLibro(ruta, l), "");
        const Hoja& h = l.HojaN(0);
        size_t celdas = 0;
        for (const auto& [clave, texto] : vistos) {
            const std::string prefijo = nombre + "/Hoja!";
            if (!clave.starts_with(prefijo)) continue;
            const auto celda = LeeRango(clave.substr(prefijo.size()));
            ASSERT_TRUE(celda) << clave;
            // LibreOffice gives a CR in a cell as a line feed.
            EXPECT_EQ(Reemplaza(Reemplaza(h.Texto(celda->fila1, celda->columna1), "\r", "\n"), "\n", "<LF>"), texto)
                << clave;
            ++celdas;
        }
        EXPECT_EQ(celdas, static_cast<size_t>(largos + 127 + 1));
        const std::string largo = std::string("\x01\x02ORVA") + std::string(32000 - 7, '\x01');
        for (int i = 0; i < largos; ++i) EXPECT_EQ(h.Texto(i + 1, 1), largo + static_cast<char>('a' + i)) << i;
        for (int k = 1; k < 128; ++k)
            EXPECT_EQ(h.Texto(k, 2), std::string("\x01\x02ORVA") + static_cast<char>(k) + "x") << k;
        EXPECT_EQ(h.Texto(1, 3), "corto");
    }
}
