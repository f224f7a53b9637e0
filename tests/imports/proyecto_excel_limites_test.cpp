// PROYECTO > Excel on sheets that openpyxl writes at the sizes of real surveys:
// hundreds of letters that Windows-1252 lacks (Chinese answers) are told as a
// few dozen and a count; thousands of variables give a tables syntax that the
// open of the new project reads back, and the notice says what it left out.
#include <cstdio>

#include "libro_proyecto_prueba.h"
#include "platform/archivos.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "syntax/archivo_sintaxis.h"

namespace orva {
namespace limites_excel {

class ProyectoExcelLimites : public prueba::ImportaLibroProyecto {
protected:
    std::vector<std::string> Lineas(const std::string& texto) { return Divide(texto, "\n"); }
};

// 30 answers of 10 Chinese letters each, 300 distinct, after a Polish one: the
// notice names the first two dozen in the order met and counts the rest.
TEST_F(ProyectoExcelLimites, CientosDeLetrasAjenasSeCuentan) {
    Importa("chino.xlsx", R"PY(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
for f in [['texto'], ['Respuesta'], [None], ['A'], ['\u0141\u00f3d\u017a']]:
    ws.append(f)
for r in range(30):
    ws.append([''.join(chr(0x4E00 + r * 10 + k) for k in range(10))])
wb.save(sys.argv[1])
)PY");
    ASSERT_EQ(s.Proyecto.NumCasos, 31) << ui.UltimoMensaje();
    const std::vector<std::string> lineas = Lineas(ui.UltimoMensaje());
    ASSERT_EQ(lineas.size(), 26u) << ui.UltimoMensaje();
    EXPECT_EQ(lineas[0], "La importación terminó con estos cambios:");
    const std::string letra = "Carácter que Windows-1252 no tiene, leído como su letra más cercana: ";
    EXPECT_EQ(lineas[1], letra + "U+0141 por L");
    EXPECT_EQ(lineas[2], letra + "U+017A por z");
    for (size_t i = 3; i < 25; ++i) {
        char esperado[16];
        std::snprintf(esperado, sizeof esperado, "U+%04X por ?", static_cast<unsigned>(0x4E00 + i - 3));
        EXPECT_EQ(lineas[i], letra + esperado) << i;
    }
    EXPECT_EQ(lineas[25], "... y 278 caracteres más que Windows-1252 no tiene, leídos como su letra más cercana");
}

// 3,000 variables need more than the 32,000 bytes that the open reads from a
// syntax file: the tables syntax holds the lines that fit, the open loads it,
// and the notice says how many variables it lists.
TEST_F(ProyectoExcelLimites, LaSintaxisDeTablasDeMilesDeVariablesSeAbre) {
    Importa("ancha.xlsx", R"PY(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
n = 3000
ws.append(['v%d' % (c + 1) for c in range(n)])
ws.append([])
ws.append([])
ws.append([])
ws.append([1 + c % 9 for c in range(n)])
wb.save(sys.argv[1])
)PY");
    ASSERT_EQ(s.Proyecto.NumCasos, 1) << ui.UltimoMensaje();
    for (const MensajeMostrado& m : ui.mensajes) EXPECT_EQ(m.texto.find("ARCHIVO MAYOR DE 32K"), std::string::npos);
    const fs::path tablas = s.Proyecto.CarpetaProyecto / (s.Proyecto.CodigoProyecto + ".tab");
    std::string archivo;
    ASSERT_TRUE(LeeArchivo(tablas, archivo));
    EXPECT_LE(archivo.size(), 32000u);
    // The box holds what the file holds: the two fixed lines and one line a variable, from the first.
    const std::string& caja = s.Ventana.Cajas[1].Text;
    EXPECT_TRUE(FormatoSintaxis(caja) == archivo) << "the box holds " << caja.size() << " characters";
    const std::vector<std::string> lineas = Divide(caja, "\r\n");
    ASSERT_GT(lineas.size(), 2000u);
    EXPECT_EQ(lineas[0], "test 0; avh 1; bmd 2");
    EXPECT_EQ(lineas[2], " y   1,");
    const size_t listadas = lineas.size() - 3;   // the last line ends with CR LF
    EXPECT_EQ(lineas[listadas + 1], " y   " + std::to_string(listadas) + ",");
    // A line more would not fit.
    EXPECT_GT(archivo.size() + (" y   " + std::to_string(listadas + 1) + ",\r\n").size(), 32000u);
    const std::vector<std::string> aviso = Lineas(ui.UltimoMensaje());
    ASSERT_GE(aviso.size(), 2u) << ui.UltimoMensaje();
    EXPECT_EQ(aviso[1], "La sintaxis de tablas " + TextoExactoDeRuta(tablas) + " lista solo las primeras " +
                            std::to_string(listadas) + " de las 3000 variables: un archivo de sintaxis de más de "
                            "32000 bytes no se abre");
}

} // namespace limites_excel
} // namespace orva
