// A .sav written by PSPP, made a project (PROYECTO > SPSS) and written back:
// the missing values come back as the source declared them (PSPP's DISPLAY
// DICTIONARY of both files), those of long texts among them, the long names that
// the reading library refuses are read as PSPP reads them, and SALIDA EXCEL
// writes every digit of a number.
#include <gtest/gtest.h>

#include "../exports/pspp_csv.h"
#include "../platform/openpyxl.h"
#include "comun/columna_excel.h"
#include "comun/prueba.h"
#include "exports/excel.h"
#include "exports/spss.h"
#include "imports/proyecto_sav.h"
#include "platform/estadistica.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "sav_pspp_prueba.h"

namespace orva::sav_vuelta {

using prueba::EscribeArchivo;
using prueba::LeeTodo;

class SavDeVuelta : public prueba::ImportaSavDePspp {
protected:
    // The .sav that PSPP saves of `datos` (a DATA LIST and what follows it).
    fs::path Sav(const std::string& datos) {
        Pspp(datos + "SAVE OUTFILE='fuente.sav'.\n");
        return carpeta.Ruta() / "fuente.sav";
    }
    // Each variable of a .sav with what PSPP's DISPLAY DICTIONARY says of its missing values.
    std::vector<std::string> PerdidosPspp(const fs::path& sav) {
        std::vector<std::string> r;
        const auto tabla = prueba::TablaCsv(Pspp("GET FILE='" + sav.native() + "'.\nDISPLAY DICTIONARY.\n"), "Variables");
        if (tabla.empty()) return r;
        const auto columna = std::find(tabla[0].begin(), tabla[0].end(), "Missing Values") - tabla[0].begin();
        for (size_t i = 1; i < tabla.size(); ++i)
            r.push_back(tabla[i][0] + ": " + (static_cast<size_t>(columna) < tabla[i].size() ? tabla[i][columna] : ""));
        return r;
    }
    // SALIDA SPSS of `variables` (Y statements, one a line) into `archivo` of the project's folder.
    fs::path ExportaSpss(const std::string& variables, const std::string& archivo) {
        s.Ventana.ProcesoActual = 3;
        s.Ventana.Cajas[2].Text.clear();
        s.Ventana.Cajas[3].Text = "SALIDA SPSS\r\nARCHIVO " + archivo + "\r\n" + Reemplaza(variables, "\n", "\r\n");
        s.Ventana.Cajas[3].SelStart = s.Ventana.Cajas[3].SelLength = 0;
        ui.mensajes.clear();
        ExportarSPSS(s);
        const fs::path ruta = s.Proyecto.CarpetaProyecto / archivo;
        EXPECT_EQ(ui.UltimoMensaje(), "PSPP guardó los datos en " + TextoDeRuta(ruta));
        return ruta;
    }
};

// Ranges (closed, from the lowest value, to the highest, every value), a range
// and a value, and the missing values of text variables: one longer than its
// values; two and three of texts wider than 8 bytes (9, 12, 20 and 300), whose
// record PSPP writes with a length before each value; one that the project
// cannot keep. .sav -> project -> .sav keeps them as declared (the one not kept
// aside), and the notice tells each variable's once, as kept. A group read
// beside a variable named as its head would be takes a name none of its members has.
TEST_F(SavDeVuelta, LosValoresPerdidosVuelvenComoSeDeclararon) {
    const fs::path fuente =
        Sav("DATA LIST LIST /q (F2.0) bajo (F2.0) alto (F4.0) m (F2.0) s (A4) todo (F2.0) v (A12) w (A9) x (A20) "
            "y (A300) t (A4) p5 (F1.0) p5_1 (F1.0) p5_2 (F1.0) p5_3 (F1.0).\nBEGIN DATA\n"
            "8 0 1000 1 na 1 uno a p r si 1 1 2 1\n9 -5 2000 3 x 2 dos b q s no 2 2 1 1\n"
            "1 -1 5 99 si 3 x c pp t na 1 1 1 2\n2 3 7 6 no 4 tres d qq u x 2 2 2 2\nEND DATA.\n"
            "MISSING VALUES q (8 THRU 9) /bajo (LO THRU 0) /alto (1000 THRU HI) /m (1 THRU 5, 99)"
            " /s ('na', 'x', 'nsnc') /todo (LO THRU HI) /v ('x', 'y') /w ('a', 'b', 'c') /x ('p', 'q')"
            " /y ('r', 's', 't') /t ('a b', 'na').\nVALUE LABELS p5_1 p5_2 p5_3 1 'Si' 2 'No'.\n");
    std::vector<std::string> declarados = PerdidosPspp(fuente);
    ASSERT_EQ(declarados.size(), 15u);
    declarados.resize(11);
    ASSERT_EQ(declarados, (std::vector<std::string>{"q: 8 THRU 9", "bajo: LOWEST THRU 0", "alto: 1000 THRU HIGHEST",
                                                     "m: 1 THRU 5; 99", "s: \"na  \"; \"x   \"; \"nsnc\"",
                                                     "todo: LOWEST THRU 1.797693134862316e+308", "v: \"x       \"; \"y       \"",
                                                     "w: \"a       \"; \"b       \"; \"c       \"",
                                                     "x: \"p       \"; \"q       \"",
                                                     "y: \"r       \"; \"s       \"; \"t       \"",
                                                     "t: \"a b \"; \"na  \""}));
    EXPECT_FALSE(ListaVariablesSav(s, fuente).empty()) << ui.UltimoMensaje();
    ImportaProyectoSav(s, fuente, true);
    ASSERT_EQ(s.Proyecto.NumCasos, 4) << ui.UltimoMensaje();
    const std::string texto = "se cuentan como los demás en las tablas (una variable de texto no tiene estadísticas); ";
    const std::vector<std::string> avisos = Divide(ui.UltimoMensaje(), "\n");
    for (const std::string& aviso : std::vector<std::string>{
             "Variable todo: los valores perdidos del archivo SPSS (todos los valores) quedan fuera de las estadísticas de "
          "las tablas; SALIDA SPS y SPSS los declaran perdidos",
          "Variable w: los valores perdidos del archivo SPSS ('a', 'b', 'c') " + texto + "SALIDA SPS y SPSS los declaran perdidos",
          "Variable t: los valores perdidos del archivo SPSS ('a b', 'na') " + texto +
              "SALIDA SPS y SPSS declaran perdidos solo 'na': 'a b' no se puede guardar en el proyecto",
          "Variable p5: se llama p5_4 en el proyecto, porque la estructura leería su nombre como otro"})
        EXPECT_NE(std::find(avisos.begin(), avisos.end(), aviso), avisos.end()) << aviso << "\n" << ui.UltimoMensaje();
    EXPECT_EQ(std::count_if(avisos.begin(), avisos.end(), [](const std::string& a) { return a.rfind("Variable t:", 0) == 0; }),
              1) << ui.UltimoMensaje();
    const auto& e = s.Proyecto.Estructura;
    std::vector<std::string> nombres;
    for (size_t i = 1; i < e.ColumnasConNombre.size(); ++i) nombres.push_back(e.NombreColumna[static_cast<size_t>(e.ColumnasConNombre[i])]);
    EXPECT_EQ(nombres, (std::vector<std::string>{"q", "bajo", "alto", "m", "s", "todo", "v", "w", "x", "y", "t", "p5", "p5_4"}));

    // The texts as values, whatever the width of the variable that pads them.
    const auto valores = [](std::vector<std::string> perdidos) {
        for (std::string& p : perdidos)
            for (size_t i; (i = p.find(" \"")) != std::string::npos;) p.erase(i, 1);
        return perdidos;
    };
    declarados.back() = "t: \"na\"";
    EXPECT_EQ(valores(PerdidosPspp(ExportaSpss("Y q\nY bajo\nY alto\nY m\nYA s\nY todo\nYA v\nYA w\nYA x\nYA y\nYA t",
                                               "vuelta.sav"))),
              valores(declarados));
}

// The .sav `bytes` with its long-names record holding `nombres` ("KEY=name"
// items parted by tabs), its length with it.
std::string ConNombresLargos(std::string bytes, const std::string& nombres) {
    const std::string cabecera("\x07\0\0\0\x0d\0\0\0\x01\0\0\0", 12);
    const size_t i = bytes.find(cabecera);
    EXPECT_NE(i, std::string::npos);
    if (i == std::string::npos) return bytes;
    uint32_t largo = 0;
    for (size_t k = 0; k < 4; ++k) largo |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 12 + k])) << (8 * k);
    std::string cuenta(4, '\0');
    for (size_t k = 0; k < 4; ++k) cuenta[k] = static_cast<char>(nombres.size() >> (8 * k) & 0xFF);
    return bytes.replace(i + 12, 4 + largo, cuenta + nombres);
}

// Long names that the reading library refuses, as other programs write them: a
// control byte, bytes that are no UTF-8 (0xFF, 0xFE), 300 bytes, and a blank
// short name. PSPP reads the file under the short names; so does the import,
// each variable under a free name that reaches its own values, the cause told.
TEST_F(SavDeVuelta, NombresLargosQueLaBibliotecaRehusaSeLeenComoLosLeePspp) {
    std::string bytes = LeeTodo(Sav("DATA LIST LIST /a (F1.0) b (F1.0) c (F1.0) d (F1.0) w (F1.0).\nBEGIN DATA\n"
                                    "1 2 3 4 5\n6 7 8 9 1\n2 4 6 8 3\nEND DATA.\n"));
    bytes = ConNombresLargos(bytes, "A=ab\x01\tB=\xFF\xFE" "b\tC=" + std::string(300, 'c') + "\t =d\tW=w");
    const size_t corto = bytes.find("D       ", 176);
    ASSERT_NE(corto, std::string::npos);
    bytes.replace(corto, 8, 8, ' ');
    const fs::path raro = carpeta.Ruta() / "raro.sav";
    EscribeArchivo(raro, bytes);

    ImportaProyectoSav(s, raro, false);
    ASSERT_EQ(s.Proyecto.NumCasos, 3) << ui.UltimoMensaje();
    const std::string largo = " tiene en el archivo un nombre largo que no es un nombre (";
    const std::string corta = "): se leyó con su nombre corto";
    EXPECT_EQ(ui.UltimoMensaje(), "La importación terminó con estos cambios:\n"
                                  "La variable A" + largo + "ab?" + corta + "\n"
                                  "La variable B" + largo + "??b" + corta + "\n"
                                  "La variable C" + largo + std::string(64, 'c') + "..." + corta);
    // Column by column, the values PSPP lists.
    const auto lista = prueba::TablaCsv(Pspp("GET FILE='raro.sav'.\nLIST.\n"), "Data List");
    ASSERT_EQ(lista.size(), 4u);
    EXPECT_EQ(lista[0], (std::vector<std::string>{"A", "B", "C", "VAR001", "w"}));
    const auto& e = s.Proyecto.Estructura;
    ASSERT_EQ(e.ColumnasConNombre.size(), 6u);
    for (size_t i = 0; i < 5; ++i) {
        const std::string nombre = e.NombreColumna[static_cast<size_t>(e.ColumnasConNombre[i + 1])];
        std::vector<std::string> pspp;
        for (size_t f = 1; f < lista.size(); ++f) pspp.push_back(lista[f][i]);
        EXPECT_EQ(prueba::ColumnaExcel(s, ui, nombre), pspp) << nombre;
    }
    // The listing of the file's variables reads it too.
    EXPECT_FALSE(ListaVariablesSav(s, raro).empty()) << ui.UltimoMensaje();
}

// A long text variable named with "ÿ" (the byte 0xFF of a Windows-1252 file):
// the records of its value labels and missing values name it by that name,
// and are read with it.
TEST_F(SavDeVuelta, LosTextosLargosConYConservanEtiquetasYPerdidos) {
    const fs::path sav = Sav("SET LOCALE='WINDOWS-1252'.\nDATA LIST LIST /ÿtexto (A12) n (F1.0).\nBEGIN DATA\n"
                             "uno 1\ndos 2\nEND DATA.\nVALUE LABELS ÿtexto 'uno' 'Primero'.\n"
                             "MISSING VALUES ÿtexto ('dos').\n");
    DiccionarioSav d;
    ASSERT_EQ(LeeSav(sav, d), "");
    ASSERT_EQ(d.variables.size(), 2u);
    EXPECT_EQ(d.variables[0].nombre, "ÿtexto");
    ASSERT_EQ(d.variables[0].etiquetasValor.size(), 1u);
    EXPECT_EQ(d.variables[0].etiquetasValor[0].etiqueta, "Primero");
    EXPECT_EQ(TextoPerdidosSav(d.variables[0].perdidos, true), "'dos'");
}

// A number of a field keeps in the Matriz of SALIDA EXCEL every digit that
// makes it the same double, as openpyxl reads the workbook.
TEST_F(SavDeVuelta, ExcelEscribeLosNumerosConTodasSusCifras) {
    ImportaProyectoSav(s, Sav("DATA LIST LIST /x (F20.0) y (F20.16) z (F20.8).\nBEGIN DATA\n"
                              "12345678901234568 0.30000000000000004 123456789.12345679\nEND DATA.\n"),
                       false);
    ASSERT_EQ(s.Proyecto.NumCasos, 1) << ui.UltimoMensaje();
    std::vector<fs::path> libros;
    s.Hooks.MuestraLibro = [&libros](Sesion&, const fs::path& ruta) { libros.push_back(ruta); };
    s.Ventana.ProcesoActual = 3;
    s.Ventana.Cajas[3].Text = "Y x\r\nY y\r\nY z";
    ui.mensajes.clear();
    ExportarExcel(s);
    ASSERT_EQ(libros.size(), 1u) << ui.UltimoMensaje();
    auto m = prueba::CorrePython("import sys, openpyxl\nws = openpyxl.load_workbook(sys.argv[1])['Matriz']\n"
                                 "for c in ws[4]: print('%s=%r' % (c.coordinate, c.value))\n",
                                 {libros[0].native()});
    EXPECT_EQ(m["A4"], "12345678901234568");
    EXPECT_EQ(m["B4"], "0.30000000000000004");
    EXPECT_EQ(m["C4"], "123456789.12345679");
}

} // namespace orva::sav_vuelta
