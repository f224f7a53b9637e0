// The DOS project export, the structure file and the list of variables over the
// project EXPOR: the DOS files against bytes written by hand for three columns,
// the choice of the code, and the list of variables read back by openpyxl.
#include <gtest/gtest.h>

#include "exports/lista_variables.h"
#include "exports/proyecto_dos.h"
#include "libro/libro_archivos.h"
#include "platform/rutas.h"
#include "../platform/openpyxl.h"
#include "proyecto_exportacion.h"

namespace orva::prueba {
namespace {

class ExportacionDos : public ConProyectoExportacion {
protected:
    // Three columns: the first with two labels and a mention list, the second taking
    // the first's definition, the third without labels and 12 wide.
    void TresColumnas() {
        s.Proyecto.NumColumnas = 3;
        EstructuraColumnas& e = s.Proyecto.Estructura;
        e.ColumnaMadre[2] = 1;
        e.LongitudColumna[2] = 2;
        e.TituloColumna[2] = "Edad";
        e.LongitudColumna[3] = 12;
        e.TituloColumna[3] = "Puntos";
        e.CodigosColumna[3].clear();
        e.EtiquetasCodigos[3].clear();
        e.ListaMenciones[1] = "4 5 6";
    }
};

std::string Relleno(const std::string& t, size_t ancho) { return t + std::string(ancho - t.size(), ' '); }

TEST_F(ExportacionDos, TresColumnasComoSeEscribenAMano) {
    TresColumnas();
    ArchivosDos a;
    ASSERT_TRUE(ArmaArchivosDos(s, a)) << s.MensajeError;
    const std::string cero(50, '\0');
    const std::string n = std::string("\x02\x00", 2) + Relleno("Sexo del entrevistado", 96) + std::string("\x01\x00", 2) +
                          Relleno("Hombre", 50) + Relleno("Mujer", 50) + cero +
                          std::string("\x00\x00", 2) + Relleno("Edad", 96) + std::string("\x01\x00", 2) + cero +
                          std::string("\x00\x00", 2) + Relleno("Puntos", 96) + std::string("\x03\x00", 2);
    EXPECT_EQ(a.N.size(), 500u);
    EXPECT_EQ(a.N, n);
    EXPECT_EQ(a.E, std::string("\x03\x01\x01" "121"));
    EXPECT_EQ(a.L, "1 = 4 5 6\r\n");
}

TEST_F(ExportacionDos, CodigoElegidoYArchivosCopiados) {
    const fs::path destino = carpeta.Ruta() / "dos";
    fs::create_directories(destino);
    ui.archivosElegidos = {destino / "ABCD.txt", destino / "ABCDE.dat"};
    MnuOpcionesUtilExportarDOS(s);
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.mensajes[0].texto, "ABCD no tiene 5 caracteres");
    EXPECT_EQ(ui.selectores.at(0).titulo, "CÓDIGO DE 5 CARACTERES DEL PROYECTO");
    EXPECT_EQ(LeeTodo(destino / "ABCDED.QDX"), LeeTodo(Proyecto() / "EXPORD.QDX"));
    EXPECT_EQ(LeeTodo(destino / "ABCDET.QDX"), LeeTodo(Proyecto() / "EXPORT.QDX"));
    EXPECT_EQ(LeeTodo(destino / "ABCDEE.QDX").size(), 44u);
    EXPECT_EQ(LeeTodo(destino / "ABCDEL.QDX"), "4 = 4 5 6\r\n");

    // The code is taken: the chooser comes back, and cancelling ends quietly.
    ui.mensajes.clear();
    ui.archivosElegidos = {destino / "abcde", std::nullopt};
    MnuOpcionesUtilExportarDOS(s);
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.mensajes[0].texto, "Ya existe la encuesta abcde");

    // A folder that cannot be written is reported.
    ui.mensajes.clear();
    ui.archivosElegidos = {carpeta.Ruta() / "no existe" / "FGHIJ"};
    MnuOpcionesUtilExportarDOS(s);
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.mensajes[0].texto.rfind("No se pudo copiar ", 0), 0u);
}

TEST_F(ExportacionDos, ArchivoQuantumYListaDeVariables) {
    GrabaArchivoQuantum(s);
    EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    const std::string estructura = LeeTodo(Proyecto() / "EXPORS.QDX");
    EXPECT_NE(estructura.find("Sexo del entrevistado"), std::string::npos);
    const std::string texto = LeeTodo(Proyecto() / "EXPORR.QDX");
    GrabaArchivoQuantum(s);
    EXPECT_EQ(LeeTodo(Proyecto() / "EXPORS.QDX"), estructura);
    EXPECT_EQ(LeeTodo(Proyecto() / "EXPORR.QDX"), texto);

    // A title row, a highlighted row and a plain one.
    s.Tablas.Navegacion = {FilaNavegacion{"Estudio", "T", -1, s.Ventana.ColorTitulo, true, 0},
                           FilaNavegacion{"  Sexo", "Y SEXO", 16711680, -1, false, 2},
                           FilaNavegacion{"  Edad", "Y EDAD", -1, -1, false, 2}};
    std::vector<fs::path> libros;
    s.Hooks.MuestraLibro = [&libros](Sesion&, const fs::path& r) { libros.push_back(r); };
    ExportaListaVariables(s);
    ASSERT_EQ(libros.size(), 1u);
    EXPECT_EQ(s.Tablas.FilaNavegacionActual, 2);
    auto m = CorrePython(R"PY(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
for r in range(1, 4):
    c = ws.cell(r, 1)
    print("f%d=%s|%s|%s" % (r, c.value, c.fill.fgColor.rgb if c.fill.fill_type else "", c.font.name))
print("ancho=%s" % ws.column_dimensions["A"].width)
)PY", {libros[0].native()});
    EXPECT_EQ(m["f1"], "Estudio|FFAFAFAF|Fixedsys");
    EXPECT_EQ(m["f2"], "  Sexo|FFCCFFFF|Fixedsys");
    EXPECT_EQ(m["f3"], "  Edad||Fixedsys");
    EXPECT_EQ(m["ancho"].substr(0, 3), "150");
}

} // namespace
} // namespace orva::prueba
