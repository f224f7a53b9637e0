// The translation dictionary: workbooks written by openpyxl and a 97-2003
// fixture, the rows that stop the loading (the dictionary in use stays whole),
// the lists shown by Mostrar and Completar, and their use by the translation.
#include <gtest/gtest.h>

#include "comun/hijo.h"
#include "comun/numeros_extremos.h"
#include "comun/prueba.h"
#include "mainwindow/diccionario.h"
#include "mainwindow/procesos.h"
#include "platform/openpyxl.h"
#include "platform/rutas.h"
#include "project/traduccion.h"

namespace orva::prueba {
namespace {

// Writes a one-sheet workbook; each row is a Python tuple (None for an empty cell).
fs::path LibroOpenpyxl(const fs::path& ruta, const std::string& filas, int hojas = 1) {
    CorrePython(R"PY(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
for fila in )PY" + filas + R"PY(:
    ws.append(list(fila))
for i in range(1, int(sys.argv[2])):
    wb.create_sheet('Otra%d' % i)
wb.save(sys.argv[1])
)PY",
                {ruta.native(), std::to_string(hojas)});
    return ruta;
}

class Diccionario : public ConSesion {
protected:
    void SetUp() override {
        s.Proyecto.Carpetas.CarpetaTrabajo = carpeta.Ruta() / "Trabajo";
        fs::create_directories(s.Proyecto.Carpetas.CarpetaTrabajo);
    }
    const std::vector<std::string>& Frases() const { return s.Ventana.Diccionario[0]; }
    const std::vector<std::string>& Traducciones() const { return s.Ventana.Diccionario[1]; }
    std::string UltimoMensaje() const { return ui.mensajes.empty() ? "" : ui.mensajes.back().texto; }
};

TEST_F(Diccionario, LibroDeOpenpyxlSeCargaYTraduce) {
    const fs::path libro = LibroOpenpyxl(carpeta.Ruta() / "dic.xlsx", R"PY([
  ('Total', 'Total general'),
  (None, None),
  ('  Marca ', ' Brand '),
  ('"Citado"', 'Con ""comillas""'),
  ('Sin traducción', None),
  (12, 'doce'),
])PY");
    ASSERT_TRUE(CargaDiccionario(s, libro)) << UltimoMensaje();
    EXPECT_EQ(Frases(), (std::vector<std::string>{"", "Total", "Marca", "\"Citado\"", "12"}));
    // The cells are read as the sheet holds them: quotes are part of the text.
    EXPECT_EQ(Traducciones(), (std::vector<std::string>{"", "Total general", "Brand", "Con \"\"comillas\"\"", "doce"}));
    EXPECT_EQ(s.Ventana.FrasesSinTraduccion, (std::vector<std::string>{"", "Sin traducción"}));

    EXPECT_EQ(TraduceTexto(s, "  total"), "  Total general");
    EXPECT_EQ(TraduceTexto(s, "Marca @neto"), "Brand @neto");
    EXPECT_EQ(TraduceTexto(s, "sin TRADUCCIÓN"), "sin TRADUCCIÓN");
    EXPECT_EQ(TraduceTexto(s, "Mujeres"), "Mujeres");

    std::string texto;
    ASSERT_TRUE(TextoFrasesFaltantes(s, texto));
    EXPECT_EQ(texto, "\r\nMujeres");
    ASSERT_TRUE(TextoDiccionario(s, texto));
    const std::string raya(35, '-');
    EXPECT_EQ(texto, "\r\n" + raya + "\r\nFrases SÍ traducidas\r\n" + raya + "\r\n\r\n" +
                         "Total > Total general\r\nMarca > Brand\r\n\"Citado\" > Con \"\"comillas\"\"\r\n12 > doce\r\n" +
                         "\r\n" + raya + "\r\nFrases NO traducidas\r\n" + raya + "\r\n\r\nSin traducción\r\n");
}

// A cell of line breaks or tabs holds no phrase and no translation, as a
// blank one: its row is skipped, or its phrase has no translation.
TEST_F(Diccionario, UnaCeldaDeSaltosDeLineaEsBlanca) {
    const fs::path libro = LibroOpenpyxl(carpeta.Ruta() / "saltos.xlsx",
                                         R"PY([('Total', 'Total general'), ('\n', '\t'), ('Nada', '\r\n'), (' \n', None)])PY");
    ASSERT_TRUE(CargaDiccionario(s, libro)) << UltimoMensaje();
    EXPECT_EQ(Frases(), (std::vector<std::string>{"", "Total"}));
    EXPECT_EQ(Traducciones(), (std::vector<std::string>{"", "Total general"}));
    EXPECT_EQ(s.Ventana.FrasesSinTraduccion, (std::vector<std::string>{"", "Nada"}));
}

// A number in a Text ("@") cell is a phrase or a translation, as the sheet shows it.
TEST_F(Diccionario, UnNumeroConFormatoDeTextoEsUnaFrase) {
    const fs::path libro = carpeta.Ruta() / "numeros.xlsx";
    CorrePython("import sys, openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\n"
                "for fila in [[12, 'doce'], ['trece', 13], [1.5, 2]]: ws.append(fila)\n"
                "for fila in ws.iter_rows():\n"
                "    for c in fila:\n"
                "        if not isinstance(c.value, str): c.number_format = '@'\n"
                "wb.save(sys.argv[1])\n",
                {libro.native()});
    ASSERT_TRUE(CargaDiccionario(s, libro)) << UltimoMensaje();
    EXPECT_EQ(Frases(), (std::vector<std::string>{"", "12", "trece", "1.5"}));
    EXPECT_EQ(Traducciones(), (std::vector<std::string>{"", "doce", "13", "2"}));
}

// Numbers that their format takes past the largest double or below its
// smallest step are phrases and translations as the sheet shows them.
TEST_F(Diccionario, NumerosExtremosConSuFormatoSonFrases) {
    const fs::path libro = carpeta.Ruta() / "extremos.xlsx";
    CorrePython("import sys, openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\n" + CeldasExtremasEnPython(1, 1) +
                    CeldasExtremasEnPython(1, 2) + "wb.save(sys.argv[1])\n",
                {libro.native()});
    ASSERT_TRUE(CargaDiccionario(s, libro)) << UltimoMensaje();
    std::vector<std::string> mostrados = {""};
    for (const CeldaExtrema& c : CeldasExtremas()) mostrados.push_back(c.mostrado);
    EXPECT_EQ(Frases(), mostrados);
    EXPECT_EQ(Traducciones(), mostrados);
}

TEST_F(Diccionario, UnaFilaMalaDejaElDiccionarioAnterior) {
    ASSERT_TRUE(CargaDiccionario(s, LibroOpenpyxl(carpeta.Ruta() / "bueno.xlsx", "[('Total', 'Total general'), ('Hombre', None)]")));
    EXPECT_EQ(TraduceTexto(s, "Mujeres"), "Mujeres");   // collected
    const auto diccionario = s.Ventana.Diccionario;
    const auto sinTraduccion = s.Ventana.FrasesSinTraduccion;
    const auto faltantes = s.Ventana.FrasesFaltantes;

    struct Caso {
        const char* filas;
        std::string mensaje;
    } casos[] = {
        {"[('Sexo', 'Sex'), ('Edad', 'Age', 'Alter'), ('Zona', 'Area')]",
         "Edad\nAge\nAlter\nEl diccionario tiene que tener a lo sumo dos columnas"},
        {"[('Sexo', 'Sex'), (None, 'Age')]", "\nAge\nNo puede haber una frase nula con traducción"},
        {"[('Sexo', 'Sex'), ('Edad', None, None, 'x')]",
         "Edad\n\nx\nEl diccionario tiene que tener a lo sumo dos columnas"},
        // One value in the sheet's last cell (XFD1048576): found without walking every cell before it.
        {"[('Sexo', 'Sex')] + [()] * 1048574 + [(None,) * 16383 + ('x',)]",
         "\n\nx\nEl diccionario tiene que tener a lo sumo dos columnas"},
    };
    int n = 0;
    for (const Caso& c : casos) {
        const fs::path malo = LibroOpenpyxl(carpeta.Ruta() / ("malo" + std::to_string(++n) + ".xlsx"), c.filas);
        EXPECT_FALSE(CargaDiccionario(s, malo)) << c.filas;
        EXPECT_EQ(UltimoMensaje(), c.mensaje) << c.filas;
        // Nothing of the bad workbook is in use: the previous dictionary stays whole.
        EXPECT_EQ(s.Ventana.Diccionario, diccionario) << c.filas;
        EXPECT_EQ(s.Ventana.FrasesSinTraduccion, sinTraduccion);
        EXPECT_EQ(s.Ventana.FrasesFaltantes, faltantes);
    }
    EXPECT_EQ(TraduceTexto(s, "Total"), "Total general");
    EXPECT_EQ(TraduceTexto(s, "Sexo"), "Sexo");

    // Several sheets are refused before anything changes.
    EXPECT_FALSE(CargaDiccionario(s, LibroOpenpyxl(carpeta.Ruta() / "dos.xlsx", "[('Sexo', 'Sex')]", 2)));
    EXPECT_EQ(UltimoMensaje(), "El diccionario tiene que tener sólo una hoja");
    EXPECT_FALSE(CargaDiccionario(s, Fixtures() / "libros" / "diccionario.xls"));
    EXPECT_EQ(UltimoMensaje(), "El diccionario tiene que tener sólo una hoja");
    EXPECT_EQ(s.Ventana.Diccionario, diccionario);
}

// A refusal quotes at most a line of each cell: a third column of 30,000
// characters is cut to its first 200 and "...".
TEST_F(Diccionario, LaNegativaCitaUnaLineaDeCadaCelda) {
    const fs::path libro =
        LibroOpenpyxl(carpeta.Ruta() / "larga.xlsx", "[('Sexo', 'Sex'), ('Edad', 'Age', 'x' * 30000)]");
    EXPECT_FALSE(CargaDiccionario(s, libro));
    EXPECT_EQ(UltimoMensaje(), "Edad\nAge\n" + std::string(200, 'x') + "...\nEl diccionario tiene que tener a lo sumo dos columnas");
}

// The project's own diccionario.xls with one byte changed (0x6AD, 0x05 to
// 0x08) made the reading library read out of bounds and end the program: the
// file is read where such a fault cannot reach the program, and it is refused
// naming it. (Run in a child, so that a fault would fail the test, not end it.)
TEST_F(Diccionario, UnXlsDanadoSeRehusaNombrandoElArchivo) {
    std::string bytes = LeeTodo(Fixtures() / "libros" / "diccionario.xls");
    ASSERT_EQ(bytes.size(), 5632u);
    ASSERT_EQ(bytes[0x6AD], '\x05');
    bytes[0x6AD] = '\x08';
    const fs::path danado = carpeta.Ruta() / "diccionario.xls";
    EscribeArchivo(danado, bytes);
    const SalidaHijo r = EnHijo([] {}, [&] {
        const bool cargado = CargaDiccionario(s, danado);
        return std::string(cargado ? "cargado" : "") + "|" + UltimoMensaje();
    });
    ASSERT_TRUE(r.respondio) << r.como;
    EXPECT_EQ(r.texto.rfind("|No se pudo leer el libro " + TextoDeRuta(danado) + ": ", 0), 0u) << r.texto;
}

TEST_F(Diccionario, LibroXlsReemplazaAlAnterior) {
    ASSERT_TRUE(CargaDiccionario(s, LibroOpenpyxl(carpeta.Ruta() / "a.xlsx", "[('Sexo', 'Sex')]")));
    TraduceTexto(s, "Mujeres");
    ASSERT_TRUE(CargaDiccionario(s, Fixtures() / "libros" / "diccionario_una_hoja.xls")) << UltimoMensaje();
    EXPECT_EQ(Frases(), (std::vector<std::string>{"", "Año", "Niño", "Marca", "Total"}));
    EXPECT_EQ(Traducciones(), (std::vector<std::string>{"", "Year", "Child", "Brand", "Total general"}));
    EXPECT_EQ(s.Ventana.FrasesSinTraduccion, (std::vector<std::string>{"", "Sin traducción"}));
    EXPECT_EQ(s.Ventana.FrasesFaltantes, (std::vector<std::string>{""}));
    EXPECT_EQ(TraduceTexto(s, "AÑO"), "Year");
    EXPECT_EQ(TraduceTexto(s, "Sexo"), "Sexo");
}

TEST_F(Diccionario, SinFilasTraducidasCuentaComoAbierto) {
    ASSERT_TRUE(CargaDiccionario(s, LibroOpenpyxl(carpeta.Ruta() / "v.xlsx", "[('Hombre', None)]")));
    EXPECT_TRUE(HayDiccionario(s));
    std::string texto;
    ASSERT_TRUE(TextoFrasesFaltantes(s, texto));
    EXPECT_EQ(texto, "");   // nothing translated yet
    EXPECT_EQ(TraduceTexto(s, "Mujeres"), "Mujeres");
    ASSERT_TRUE(TextoDiccionario(s, texto));
    EXPECT_NE(texto.find("\r\n\r\n > \r\n\r\n"), std::string::npos) << texto;

    // Cerrar keeps the lists; then the three commands say there is no dictionary.
    MnuDiccionarioCerrar(s);
    EXPECT_FALSE(HayDiccionario(s));
    EXPECT_EQ(s.Ventana.FrasesFaltantes, (std::vector<std::string>{"", "Mujeres"}));
    ui.mensajes.clear();
    MnuDiccionarioCerrar(s);
    EXPECT_FALSE(TextoFrasesFaltantes(s, texto));
    EXPECT_FALSE(TextoDiccionario(s, texto));
    ASSERT_EQ(ui.mensajes.size(), 3u);
    for (const auto& m : ui.mensajes) EXPECT_EQ(m.texto, "No ha abierto ningún diccionario");
}

TEST_F(Diccionario, AbrirPreguntaOtraVezPorUnArchivoQueNoExiste) {
    s.Proyecto.CarpetaProyecto = carpeta.Ruta() / "proyecto";
    ui.archivosElegidos = {carpeta.Ruta() / "no_hay.xls", Fixtures() / "libros" / "diccionario_una_hoja.xls"};
    MnuDiccionarioAbrir(s);
    ASSERT_EQ(ui.selectores.size(), 2u);
    EXPECT_EQ(ui.selectores[0].titulo, "Abrir Diccionario");
    EXPECT_EQ(ui.selectores[0].inicial, s.Proyecto.CarpetaProyecto);
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.mensajes[0].texto, "No existe " + (carpeta.Ruta() / "no_hay.xls").string());
    EXPECT_TRUE(HayDiccionario(s));

    // From this window's own folder the chooser starts beside the last local project.
    s.Proyecto.CarpetaProyecto = s.Proyecto.Carpetas.CarpetaAuxiliar = carpeta.Ruta() / "ventana";
    s.Proyecto.CarpetaLocal = carpeta.Ruta() / "locales" / "ENCUE";
    fs::create_directories(s.Proyecto.CarpetaLocal);
    ui.archivosElegidos = {std::nullopt};
    const auto antes = s.Ventana.Diccionario;
    MnuDiccionarioAbrir(s);
    EXPECT_EQ(ui.selectores.back().inicial, carpeta.Ruta() / "locales");
    EXPECT_EQ(s.Ventana.Diccionario, antes);
}

} // namespace
} // namespace orva::prueba
