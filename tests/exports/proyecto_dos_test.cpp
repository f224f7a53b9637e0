// The DOS project export, the structure file and the list of variables over the
// project EXPOR: the DOS files against bytes written by hand for three columns,
// the choice of the code, and the list of variables read back by openpyxl.
#include <gtest/gtest.h>

#include "comun/copias_ajenas.h"
#include "comun/fallas_prueba.h"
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
    EXPECT_EQ(ui.mensajes[0].texto.rfind("No se pudo grabar ", 0), 0u);
    EXPECT_TRUE(ui.mensajes[0].texto.ends_with("no quedó ningún archivo FGHIJ en " +
                                               TextoDeRuta(carpeta.Ruta() / "no existe")));
}

// The export interrupted anywhere (killed in the middle of a write, each of its
// disk calls failing, every call failing from one on): no file of the new code
// stays in the folder, the message says so, and the next export to the same code
// goes ahead; or the export is whole.
TEST_F(ExportacionDos, UnaExportacionInterrumpidaNoDejaArchivosDelCodigo) {
    const fs::path destino = carpeta.Ruta() / "dos";
    fs::create_directories(destino);
    const auto vacia = [&] {
        for (const auto& e : fs::directory_iterator(destino)) fs::remove(e.path());
    };
    const auto delCodigo = [&] { return ListaCarpeta(destino, "ABCDE?.QDX").size(); };
    const auto todos = [&] { return static_cast<size_t>(std::distance(fs::directory_iterator(destino), {})); };
    const std::string datos = LeeTodo(Proyecto() / "EXPORD.QDX"), cabecera = LeeTodo(Proyecto() / "EXPORT.QDX");
    const auto entera = [&](const std::string& donde) {
        EXPECT_EQ(delCodigo(), 5u) << donde;
        EXPECT_EQ(LeeTodo(destino / "ABCDED.QDX"), datos) << donde;
        EXPECT_EQ(LeeTodo(destino / "ABCDET.QDX"), cabecera) << donde;
    };
    PlanFallas medida;
    {
        InyeccionFallas inyeccion(medida);
        ASSERT_TRUE(GrabaProyectoDos(s, destino, "ABCDE"));
    }
    entera("uninterrupted");
    const std::string noQuedo = "\nNo se exportó el proyecto: no quedó ningún archivo ABCDE en " + TextoDeRuta(destino);

    for (int64_t b = 0; b < medida.bytesEscritos; b += std::max<int64_t>(1, medida.bytesEscritos / 16)) {
        vacia();
        ASSERT_TRUE(CorreEnHijo(MuereEnByte(b), [&] { GrabaProyectoDos(s, destino, "ABCDE"); })) << b;
        EXPECT_EQ(delCodigo(), 0u) << "killed at byte " << b;
    }
    // The next export to the code is not refused, and leaves no hidden file: the
    // claim that a killed one left is taken over, and goes with it, and so do
    // the hidden copies it left.
    ASSERT_GT(todos(), 0u);
    ui.mensajes.clear();
    ui.archivosElegidos = {destino / "ABCDE"};
    MnuOpcionesUtilExportarDOS(s);
    EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    entera("after a kill");
    EXPECT_EQ(todos(), 5u);

    int fallidas = 0;
    for (bool persiste : {false, true}) {
        for (size_t i = 1; i <= medida.llamadas.size(); ++i) {
            // A failure that stays on matters once files are put in place.
            if (persiste && !medida.llamadas[i - 1].starts_with("renombra ") &&
                !medida.llamadas[i - 1].starts_with("sincroniza carpeta "))
                continue;
            const std::string donde = "call " + std::to_string(i) + " (" + medida.llamadas[i - 1] + ")" +
                                      (persiste ? " and every later one failing" : " failing");
            vacia();
            ui.mensajes.clear();
            PlanFallas plan;
            plan.fallaEnLlamada = static_cast<int64_t>(i);
            if (persiste) FallanDesde(plan, static_cast<int64_t>(i));
            bool hecha = false;
            {
                InyeccionFallas inyeccion(plan);
                hecha = GrabaProyectoDos(s, destino, "ABCDE");
            }
            if (hecha) {
                entera(donde);
                continue;
            }
            ++fallidas;
            const std::string dicho = ui.UltimoMensaje();
            if (!persiste) {
                EXPECT_TRUE(dicho.ends_with(noQuedo)) << donde << ": " << dicho;
                EXPECT_EQ(todos(), 0u) << donde;
                continue;
            }
            // What could not be removed is named; hidden files a full failure leaves are no project's.
            const std::vector<fs::path> quedan = ListaCarpeta(destino, "ABCDE?.QDX");
            if (quedan.empty()) {
                EXPECT_TRUE(dicho.ends_with(noQuedo)) << donde << ": " << dicho;
            } else {
                EXPECT_NE(dicho.find("Quedaron estos archivos"), std::string::npos) << donde << ": " << dicho;
                for (const fs::path& a : quedan)
                    EXPECT_NE(dicho.find("\n" + TextoDeRuta(a)), std::string::npos) << donde << ": " << dicho;
            }
        }
    }
    EXPECT_GT(fallidas, 0);
}

// The claim of a code clears what a cut save or export of that code left, and
// nothing that only looks like it, whether the export is then refused (the
// code is taken) or done.
TEST_F(ExportacionDos, LasCopiasQueNoSonDelProgramaQuedanAunqueSeRechaceElCodigo) {
    const fs::path destino = carpeta.Ruta() / "dos";
    fs::create_directories(destino);
    for (const char* n : {"RELPAT.QDX", "RELPAD.QDX", "RELPAR.QDX"}) EscribeArchivo(destino / n, n);
    {
        CopiasAjenas datos(destino / "RELPAD.QDX"), cabecera(destino / "RELPAT.QDX");
        ui.archivosElegidos = {destino / "RELPA", std::nullopt};
        MnuOpcionesUtilExportarDOS(s);
        EXPECT_EQ(ui.UltimoMensaje(), "Ya existe la encuesta RELPA");
        EXPECT_EQ(datos.Revisa(), "");
        EXPECT_EQ(cabecera.Revisa(), "");
    }
    CopiasAjenas nuevo(destino / "NUEVOD.QDX");
    ui.mensajes.clear();
    ui.archivosElegidos = {destino / "NUEVO"};
    MnuOpcionesUtilExportarDOS(s);
    EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    EXPECT_EQ(LeeTodo(destino / "NUEVOD.QDX"), LeeTodo(Proyecto() / "EXPORD.QDX"));
    EXPECT_EQ(nuevo.Revisa(), "");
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
                           FilaNavegacion{"  Sexo", "Y SEXO", 16711680, -1, false, 0},
                           FilaNavegacion{"  Edad", "Y EDAD", -1, -1, false, 0}};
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
