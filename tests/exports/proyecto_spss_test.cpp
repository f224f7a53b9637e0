// PROYECTO > Exportar Proyecto over the project EXPOR: the definition found in
// the project folder, the choice of the .SPS file, the pair written and run by
// PSPP from its folder, and the rotation when the definition has no ROTAR.
#include <gtest/gtest.h>

#include "exports/proyecto_spss.h"
#include "platform/estadistica_pspp.h"
#include "platform/rutas.h"
#include "proyecto_exportacion.h"
#include "pspp_csv.h"
#include "syntax/archivo_sintaxis.h"
#include "tables/rotaciones.h"

namespace orva::prueba {
namespace {

class ExportacionProyecto : public ConProyectoExportacion {
protected:
    void Especificacion(const std::string& texto, const std::string& nombre = "EXPORexport_sps.exp") {
        ASSERT_EQ(GrabaArchivoSintaxis(TextoDeRuta(Proyecto() / nombre), Reemplaza(texto, "\n", "\r\n")), "");
    }
    fs::path salida() const { return carpeta.Ruta() / "salida"; }
};

TEST_F(ExportacionProyecto, LaEspecificacionDelProyecto) {
    EXPECT_TRUE(BuscaEspecificacionProyecto(s).empty());
    EscribeArchivo(Proyecto() / "EXPOR.exp", "Y 1");
    EscribeArchivo(Proyecto() / "XEXPOR_SPS.EXP", "Y 1");
    EXPECT_TRUE(BuscaEspecificacionProyecto(s).empty());
    EscribeArchivo(Proyecto() / "EXPORa_sps.exp", "Y 1");
    EscribeArchivo(Proyecto() / "exporB_SPS.EXP", "Y 1");
    EXPECT_EQ(BuscaEspecificacionProyecto(s).filename(), "exporB_SPS.EXP");
}

TEST_F(ExportacionProyecto, EscribeElParQuePsppLeeDesdeSuCarpeta) {
    // Inicio's NOMBRE applies to the definition; its Y statements are not exported.
    s.Ventana.Cajas[2].Text = "NOMBRE VCOL\r\nY 2";
    Especificacion("Y 1,T Sexo, según él\nYB \"USA,NOM marca\nYA CIUDAD,NOM ciudad");
    ASSERT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    fs::create_directories(salida());
    ui.archivosElegidos = {salida() / "estudio.txt", salida() / "estudio.sps"};
    MnuProyectoExportar(s);
    ASSERT_EQ(ui.mensajes.size(), 2u) << ui.UltimoMensaje();
    EXPECT_EQ(ui.mensajes[0].texto, "El archivo de exportación debe tener extensión .SPS");
    const fs::path sps = salida() / "estudio.sps", dat = salida() / "estudio.DAT";
    // The T label is cut at its comma, and the rest of the piece is no clause.
    EXPECT_EQ(ui.mensajes[1].texto.rfind("Se generaron dos archivos", 0), 0u) << ui.mensajes[1].texto;
    EXPECT_NE(LeeTodo(sps).find("variable labels  V1 'Sexo'."), std::string::npos) << LeeTodo(sps);

    Especificacion("Y 1,T Sexo d\\'él\nYB \"USA,NOM marca\nYA CIUDAD,NOM ciudad");
    ui.mensajes.clear();
    ui.archivosElegidos = {salida() / "estudio.sps"};
    ui.respuestas = {Respuesta::Si};
    MnuProyectoExportar(s);
    ASSERT_EQ(ui.mensajes.size(), 2u) << ui.UltimoMensaje();
    EXPECT_EQ(ui.UltimoMensaje(), "Se generaron dos archivos: \r\n" + TextoDeRuta(sps) +
                                      ": que contiene la sintaxis de exportación\r\n" + TextoDeRuta(dat) +
                                      ": que contiene los datos de DATA LIST\r\n");
    EXPECT_EQ(ui.paneles[3], "Preparado");
    EXPECT_EQ(LeeTodo(dat), "111 Córdoba \r\n2 11Ñuñoa   \r\n1   Lima    \r\n21  San José\r\n");
    const std::string sintaxis = LeeTodo(sps);
    EXPECT_EQ(sintaxis.substr(0, sintaxis.find("EXECUTE.")), "SET LOCALE='WINDOWS-1252'.\r\n"
                                                              "DATA LIST FILE='estudio.DAT'/\r\n"
                                                              " V1 1-1 (f)\r\n"
                                                              " marca_1 2-2 (f)\r\n"
                                                              " marca_2 3-3 (f)\r\n"
                                                              " marca_3 4-4 (f)\r\n"
                                                              " ciudad 5-12 (a)\r\n"
                                                              "\r\n"
                                                              ".\r\n");

    EscribeArchivo(salida() / "lista.sps", sintaxis + "LIST.\r\nDISPLAY DICTIONARY.\r\n");
    const ResultadoPspp r = EjecutaSintaxisPspp(salida() / "lista.sps", salida() / "lista.csv");
    ASSERT_EQ(r.error, "") << r.salida;
    const std::string csv = LeeTodo(salida() / "lista.csv");
    EXPECT_EQ(Unidas(TablaCsv(csv, "Data List")),
              (std::vector<std::string>{"V1|marca_1|marca_2|marca_3|ciudad", "1|1|1|.|Córdoba", "2|.|1|1|Ñuñoa",
                                        "1|.|.|.|Lima", "2|1|.|.|San José"}))
        << csv;
    const auto etiquetas = Unidas(TablaCsv(csv, "Value Labels"));
    EXPECT_EQ(std::count(etiquetas.begin(), etiquetas.end(), "Sexo d'él|1|Hombre"), 1) << csv;
}

TEST_F(ExportacionProyecto, LosNombresDelUsuarioAntesQueLosDeLasVariablesEspeciales) {
    // The names of NOM clauses keep theirs; @W and @N take free names.
    Especificacion("Y @W\nY SEXO,NOM Peso\nY @N\nY EDAD,NOM caso");
    fs::create_directories(salida());
    ui.archivosElegidos = {salida() / "estudio.sps"};
    MnuProyectoExportar(s);
    ASSERT_EQ(ui.mensajes.size(), 1u);
    ASSERT_EQ(ui.UltimoMensaje().rfind("Se generaron dos archivos", 0), 0u) << ui.UltimoMensaje();
    EscribeArchivo(salida() / "lista.sps", LeeTodo(salida() / "estudio.sps") + "LIST.\r\n");
    const ResultadoPspp r = EjecutaSintaxisPspp(salida() / "lista.sps", salida() / "lista.csv");
    ASSERT_EQ(r.error, "") << r.salida;
    const auto filas = Unidas(TablaCsv(LeeTodo(salida() / "lista.csv"), "Data List"));
    ASSERT_EQ(filas.size(), 5u);
    EXPECT_EQ(filas[0], "Peso_2|Peso|Caso_2|caso");
    EXPECT_EQ(filas[2], "2|2|2|40");
}

TEST_F(ExportacionProyecto, LaPreguntaAntesDeSobreescribir) {
    Especificacion("Y 1");
    fs::create_directories(salida());
    const fs::path sps = salida() / "estudio.sps", dat = salida() / "estudio.DAT";
    // The line "y" goes with the data file: it stands only when that file is there.
    const struct {
        bool sintaxis, datos;
        std::string lista;
    } casos[] = {
        {false, true, "y\r\n" + TextoDeRuta(dat) + "\r\n"},
        {true, false, TextoDeRuta(sps) + "\r\n"},
        {true, true, TextoDeRuta(sps) + "\r\ny\r\n" + TextoDeRuta(dat) + "\r\n"},
    };
    for (const auto& c : casos) {
        fs::remove(sps);
        fs::remove(dat);
        if (c.sintaxis) EscribeArchivo(sps, "sintaxis anterior");
        if (c.datos) EscribeArchivo(dat, "anterior");
        ui.mensajes.clear();
        ui.selectores.clear();
        ui.archivosElegidos = {sps};
        ui.respuestas = {Respuesta::No};
        MnuProyectoExportar(s);
        ASSERT_EQ(ui.mensajes.size(), 1u);
        EXPECT_EQ(ui.mensajes[0].texto, "Se va a sobreescribir: \r\n" + c.lista + "¿ Continúa ?\r\n");
        EXPECT_EQ(ui.mensajes[0].defecto, 1);
        // No brings the dialog back, whose cancel ends the command.
        EXPECT_EQ(ui.selectores.size(), 2u);
        if (c.datos) {
            EXPECT_EQ(LeeTodo(dat), "anterior");
        }
        if (c.sintaxis) {
            EXPECT_EQ(LeeTodo(sps), "sintaxis anterior");
        }
        EXPECT_EQ(fs::exists(sps), c.sintaxis);
    }
}

TEST_F(ExportacionProyecto, SinRotarCorreSobreUnaSolaRotacion) {
    // A table left two rotations behind: the project export does not run over them.
    ASSERT_TRUE(ConstruyeRotaciones(s, "A (16 17) B (18 19)", false));
    Especificacion("Y 16");
    fs::create_directories(salida());
    ui.archivosElegidos = {salida() / "estudio.sps"};
    MnuProyectoExportar(s);
    EXPECT_EQ(LeeTodo(salida() / "estudio.DAT"), "1\r\n2\r\n1\r\n2\r\n");
}

} // namespace
} // namespace orva::prueba
