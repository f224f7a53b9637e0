// The IMS export over the project EXPOR from a navigation list written for the
// test (headings, flag and numeric fields, the data lines), and the two IMS
// utilities: the outline check and the hole count.
#include <gtest/gtest.h>

#include "exports/ims.h"
#include "records/registros.h"
#include "platform/rutas.h"
#include "proyecto_exportacion.h"

namespace orva::prueba {
namespace {

// Compares whole records and fixed offsets, so a shift of one character in a layout shows up as a
// failure. The export test builds the three texts in memory first and then uses them as the
// expected contents of the files written to disk. The utility tests do likewise: a literal check
// of the text function comes first, then its result is what the menu command must write.
class ExportacionIms : public ConProyectoExportacion {};

TEST_F(ExportacionIms, CodebookEstructuraYDatos) {
    // The row with an empty statement adds no codebook line, and the leading asterisk puts Parte B
    // beside the first Sexo, as 001.002, so the row after it becomes 001.002.001.
    s.Tablas.Navegacion = {FilaNavegacion{"Estudio", "T", -1, -1, false, 0},
                           FilaNavegacion{"Sexo", "YN SEXO,E 1 10 2 5", -1, -1, false, 0},
                           FilaNavegacion{"Nota", "", -1, -1, false, 0},
                           FilaNavegacion{"*Parte B", "T", -1, -1, false, 0},
                           FilaNavegacion{"Sexo otra vez", "YN SEXO", -1, -1, false, 0}};
    ArchivosIms r;
    ASSERT_TRUE(ArmaArchivosIms(s, r)) << ui.UltimoMensaje();
    const std::vector<std::string> codebook = Divide(r.Codebook, "\r\n");
    ASSERT_GE(codebook.size(), 9u) << r.Codebook;
    EXPECT_EQ(codebook[0], "001" + std::string(8, ' ') + "   H    Estudio");
    EXPECT_EQ(codebook[1], "001.001    " "   H    Sexo");
    // Flags: Hombre (cases 1 and 3) at 1, Mujer at 2; the E row at 3-4.
    EXPECT_EQ(codebook[2].substr(0, 19), std::string(14, ' ') + "B    ");
    // Offset 92 (19 + 61 + 12) is where the position starts, the same place the numeric row
    // reaches with 19 + 60 + 13.
    EXPECT_EQ(codebook[2].substr(19 + 61 + 12), "00001.1 000000000002.00 000000000002.00");
    EXPECT_EQ(codebook[4], std::string(14, ' ') + "N    " + RellenaTexto("NUMERIC", 60) + RellenaTexto("00", 13) +
                               "00003,2");
    EXPECT_EQ(codebook[5], "001.002    " "   H    Parte B");
    EXPECT_EQ(codebook[6], "001.002.001" "   H    Sexo otra vez");
    EXPECT_EQ(codebook[7].substr(19 + 61 + 12, 7), "00005.1");
    // Six characters per case: flags at 1-2, the number at 3-4, flags again at 5-6. Case 2 is
    // Mujer, so it gives " 1", then 5 padded to "05", then " 1".
    EXPECT_EQ(r.Datos, "1 101 \r\n 105 1\r\n1 101 \r\n 105 1\r\n");
    const std::vector<std::string> estructura = Divide(r.Estructura, "\r\n");
    EXPECT_EQ(estructura[2], "-3 NUM  ; lon 2");
    EXPECT_EQ(estructura[0].substr(0, 3), "-1 ");
    EXPECT_EQ(s.Tablas.FilaNavegacionActual, 4);

    // The three files in the folder the user chooses.
    ui.archivosElegidos = {carpeta.Ruta()};
    ExportaIMS(s);
    EXPECT_EQ(LeeTodo(carpeta.Ruta() / "EXPOR_data.txt"), r.Datos);
    EXPECT_EQ(LeeTodo(carpeta.Ruta() / "EXPOR_codebook.txt"), r.Codebook);
    EXPECT_EQ(LeeTodo(carpeta.Ruta() / "EXPORR.txt"), r.Estructura);
}

TEST_F(ExportacionIms, EsquemaNumerado) {
    const std::string esquema = RellenaTexto("001", 15) + "H Uno\r\n" + RellenaTexto("001.001", 15) + "H Dos\r\n" +
                                RellenaTexto("001.002", 15) + "H Tres\r\n" + std::string(15, ' ') + " texto\r\n" +
                                RellenaTexto("002", 15) + "H Cuatro\r\n" + RellenaTexto("002.002", 15) + "X Cinco\r\n";
    // One asterisk per part of the number; a line without a number goes one level below the
    // heading before it.
    EXPECT_EQ(SimulaIms(s, esquema), "*H Uno\r\n**H Dos\r\n**H Tres\r\n*** texto\r\n*H Cuatro\r\n**X Cinco\r\n");
    std::vector<std::string> mensajes;
    for (const auto& m : ui.mensajes) mensajes.push_back(m.texto);
    // 002.002 straight after 002 skips 002.001, so the line and the two numbers are reported, yet
    // the line stays in the outline.
    EXPECT_EQ(mensajes, (std::vector<std::string>{RellenaTexto("002.002", 15) + "X Cinco", "002 002.002"}));

    // The utility: the layout chosen, the outline beside it, shown.
    EscribeArchivo(carpeta.Ruta() / "esquema.txt", esquema);
    ui.archivosElegidos = {carpeta.Ruta() / "esquema.txt"};
    MnuUtilSimulaIMS(s);
    EXPECT_EQ(LeeTodo(carpeta.Ruta() / "esquema_ver.txt"), SimulaIms(s, esquema));
    ASSERT_FALSE(ui.textosMostrados.empty());
}

TEST_F(ExportacionIms, CuentaDePerforaciones) {
    // After the column number come the counts of digits 0 to 9; here the blank falls in the
    // twelfth count and the point in the thirteenth. The short second record adds nothing to
    // columns 3 and 4.
    EXPECT_EQ(CuentaPerforaciones("1 .9\r\n22\r\n"), "1,0,1,1,0,0,0,0,0,0,0,0,0,0,\r\n"
                                                     "2,0,0,1,0,0,0,0,0,0,0,0,1,0,\r\n"
                                                     "3,0,0,0,0,0,0,0,0,0,0,0,0,1,\r\n"
                                                     "4,0,0,0,0,0,0,0,0,0,1,0,0,0,\r\n");
    EscribeArchivo(carpeta.Ruta() / "datos.txt", "12\r\n");
    // The input is chosen first, the output second.
    ui.archivosElegidos = {carpeta.Ruta() / "datos.txt", carpeta.Ruta() / "cuenta.txt"};
    MnuUtilHolecount(s);
    EXPECT_EQ(LeeTodo(carpeta.Ruta() / "cuenta.txt"), CuentaPerforaciones("12"));
}

} // namespace
} // namespace orva::prueba
