// The export process front: the SALIDA statement chooses the exporter, with its
// refusals, and UTILITARIOS > Exportar runs the project's fixed export file.
#include <gtest/gtest.h>

#include "exports/frente_exportacion.h"
#include "platform/rutas.h"
#include "proyecto_exportacion.h"
#include "syntax/archivo_sintaxis.h"

namespace orva::prueba {
namespace {

class FrenteExportacion : public ConProyectoExportacion {
protected:
    // Runs the front over the boxes and tells which exporter ran: "SPS" when the
    // folder chooser of the syntax export was shown, "EXCEL" when a workbook alone was
    // shown, "DATOS" when a text file was opened too, "" when none.
    std::string Corre(const std::string& exportacion, const std::string& inicio = "", const std::string& marca = "",
                      long largo = 0) {
        Cajas(exportacion, inicio, marca, largo);
        ui.selectores.clear();
        std::string ran;
        s.Hooks.MuestraLibro = [&ran](Sesion&, const fs::path&) { ran = "EXCEL"; };
        s.Hooks.AbreEnEditorExterno = [&ran](Sesion&, const std::string&) { ran = ran == "EXCEL" ? "DATOS" : "TEXTO"; };
        Exportar(s);
        return ui.selectores.empty() ? ran : "SPS";
    }
};

TEST_F(FrenteExportacion, LaSalidaEligeLaExportacion) {
    const std::string noValido = "El parámetro del comando SALIDA (Textos) es incorrecto\n\n"
                                 "SALIDA spss  > Exporta a SPSS\n"
                                 "SALIDA excel > Exporta a EXCEL\n"
                                 "SALIDA texto > Exporta a TEXTO cadenas de caracteres\n"
                                 "SALIDA datos > Exporta a TEXTO datos de ORVA, con el correspondiente mapa\n";
    struct Caso {
        const char* exportacion;
        const char* inicio;
        std::string exportador;
        std::vector<std::string> mensajes;
    } casos[] = {
        {"salida sps\nY 1", "", "SPS", {}},
        {"Y 1\nSALIDA SPS", "", "SPS", {}},
        {"Y 1", "", "EXCEL", {}},
        {"SALIDA Datos\nY 1", "", "DATOS", {}},
        {"SALIDA texto\nY 1", "", "TEXTO", {}},
        {"salida Textos\nY 1", "", "", {noValido, "Exportación no realizada"}},
        {"SALIDA SPS\nY 1", "SALIDA SPS", "", {"Comando SALIDA repetido", "Exportación no realizada"}},
        {"SALIDA SPS\nY 1\n}", "", "", {"Bloque llave no abierto", "Exportación no realizada"}},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(Corre(c.exportacion, c.inicio), c.exportador) << c.exportacion;
        std::vector<std::string> mensajes;
        for (const auto& m : ui.mensajes) mensajes.push_back(m.texto);
        EXPECT_EQ(mensajes, c.mensajes) << c.exportacion;
    }
    // A SALIDA outside the selected lines still decides.
    EXPECT_EQ(Corre("SALIDA SPS\nY 1\nY 2", "", "Y 2", 3), "SPS");
}

TEST_F(FrenteExportacion, UtilitariosExportarCorreElArchivoFijo) {
    MnuExportar(s);
    EXPECT_EQ(ui.UltimoMensaje(), "No existe el archivo de exportación " + TextoDeRuta(Proyecto() / "zx193_sps.exp"));

    ASSERT_EQ(GrabaArchivoSintaxis(TextoDeRuta(Proyecto() / "ZX193_SPS.EXP"), "SALIDA Textos\r\nY 1"), "");
    Cajas("Y 2");
    s.Ventana.SintaxisModificada[3] = true;
    // An edited box is kept when the user says so: nothing runs.
    ui.respuestas = {Respuesta::No};
    MnuExportar(s);
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.mensajes[0].texto.rfind("¿ Desea perder los cambios de ", 0), 0u);
    EXPECT_EQ(s.Ventana.Cajas[3].Text, "Y 2");

    // Otherwise the file's text takes its place, also when its SALIDA is refused.
    ui.mensajes.clear();
    ui.respuestas = {Respuesta::Si};
    MnuExportar(s);
    EXPECT_EQ(s.Ventana.Cajas[3].Text, "SALIDA Textos\r\nY 1");
    EXPECT_EQ(s.Ventana.Cajas[3].SelLength, 0);
    EXPECT_EQ(ui.UltimoMensaje(), "Exportación no realizada");

    // A file that exports: the whole file, whatever the box had selected.
    ASSERT_EQ(GrabaArchivoSintaxis(TextoDeRuta(Proyecto() / "ZX193_SPS.EXP"), "SALIDA SPS\r\nY 1\r\nY 2"), "");
    fs::create_directories(carpeta.Ruta() / "salida");
    ui.archivosElegidos = {carpeta.Ruta() / "salida"};
    ui.mensajes.clear();
    ui.respuestas = {Respuesta::Si};
    MnuExportar(s);
    EXPECT_EQ(ui.paneles[3], "Preparado");
    EXPECT_EQ(LeeTodo(carpeta.Ruta() / "salida" / "orva.dat"), "125\r\n240\r\n1  \r\n233\r\n");
}

} // namespace
} // namespace orva::prueba
