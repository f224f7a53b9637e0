// The main window's commands on the project: the PROYECTO menu's refresh (the
// first BASE statement of Inicio, the export definition), Nuevo, Local,
// Listas de Variables, Restaurar Parámetros and the outside programs.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "comun/prueba.h"
#include "mainwindow/comandos_proyecto.h"
#include "platform/rutas.h"
#include "project/carpetas.h"
#include "project/parametros.h"
#include "syntax/archivo_sintaxis.h"

using namespace orva;
using namespace orva::prueba;

namespace {

// Each test starts with the project ENCUE open. The path is kept apart in proyecto because
// commands such as Nuevo move CarpetaProyecto elsewhere, while the tests still add, remove and
// compare files in the original folder.
class ComandosProyecto : public ConSesion {
protected:
    void SetUp() override {
        ASSERT_TRUE(AbreCopiaFixture(s, carpeta.Ruta(), "proyectos/ENCUE", "ENCUE")) << s.MensajeError;
        proyecto = s.Proyecto.CarpetaProyecto;
    }
    fs::path proyecto;
};

// For STG the parameters are the rest of the statement from its first comma, comma included: "BASE
// STG,user juan,org ACME,url x" leaves ",user juan,org ACME,url x". Another kind before a comma
// counts as web and leaves no parameters, so "STG user a" is web, not STG. The kind is compared
// without regard to case or trailing blanks.
TEST_F(ComandosProyecto, ElPrimerBaseDeInicioDecideLaActualizacionDeDatos) {
    struct Caso {
        std::string inicio;
        bool web, tablets;
        std::string parametros;
    } casos[] = {
        {"BASE STG,user juan,org ACME,url x\r\n", false, true, ",user juan,org ACME,url x"},
        {"Y SEXO\r\nBASE WEB,url http://a\r\nBASE STG,user b\r\n", true, false, ""},
        {"BASE STG\r\n", false, false, ""},            // no comma
        {"BASE,STG user\r\n", false, false, ""},       // BASE and a comma at once
        {"BASE STG user a,org b\r\n", true, false, ""},   // the kind runs to the first comma
        {"base stg  ,user a\r\n", false, true, ",user a"},
        {"¡BASE STG,user a\r\nBASE WEB,x\r\n", true, false, ""},   // a comment is not seen
        {"", false, false, ""},
    };
    // All the cases share one session, so a value left by the case before would show: the second
    // row expects empty parameters just after the first has filled them.
    for (const Caso& c : casos) {
        s.Ventana.Cajas[2].Text = c.inicio;
        const EstadoMenuProyecto e = MnuProyecto_Click(s);
        EXPECT_EQ(e.ORVAweb, c.web) << c.inicio;
        EXPECT_EQ(e.STG, c.tablets) << c.inicio;
        EXPECT_EQ(s.Ventana.MeSTGbase, c.parametros) << c.inicio;
        EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    }
}

TEST_F(ComandosProyecto, LaUltimaEspecificacionDeExportacionGanaYUnErrorNoDejaLaAnterior) {
    EXPECT_FALSE(MnuProyecto_Click(s).Exportar);
    // The right ending is not enough: the name must also begin with the project code. The two
    // files written below match in spite of their mixed case.
    EscribeArchivo(proyecto / "OTROSsps.exp", "x");
    EXPECT_FALSE(MnuProyecto_Click(s).Exportar);
    EscribeArchivo(proyecto / "ENCUEa_SPS.EXP", "x");
    EscribeArchivo(proyecto / "encueB_sps.exp", "x");
    EXPECT_TRUE(MnuProyecto_Click(s).Exportar);
    EXPECT_EQ(s.Ventana.MeExportarProyecto, TextoDeRuta(proyecto / "encueB_sps.exp"));

    // A preprocessor error: the message, and nothing of the earlier refresh stays.
    s.Ventana.Cajas[2].Text = "BASE STG,user a\r\nX \x01\r\n";
    // A stale value is planted here, and MeExportarProyecto still holds the path found above. The
    // bad character is in the second line, yet the valid BASE STG of the first is not used either:
    // the error discards the whole refresh.
    s.Ventana.MeSTGbase = ",user a";
    const EstadoMenuProyecto e = MnuProyecto_Click(s);
    EXPECT_FALSE(e.Exportar || e.STG || e.ORVAweb);
    EXPECT_EQ(s.Ventana.MeExportarProyecto, "");
    EXPECT_EQ(s.Ventana.MeSTGbase, "");
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.mensajes[0].texto, "LA SINTAXIS CONTIENE UN CARÁCTER DE CONTROL RESERVADO (CÓDIGO 1)");

    // Opening another project forgets them too.
    s.Ventana.Cajas[2].Text.clear();
    // The refresh with a clean box fills the export path again; without it the check after Nuevo
    // would pass on a value that was already empty.
    MnuProyecto_Click(s);
    ASSERT_FALSE(s.Ventana.MeExportarProyecto.empty());
    MnuProyectoNuevo(s);
    EXPECT_EQ(s.Ventana.MeExportarProyecto, "");
}

TEST_F(ComandosProyecto, NuevoBorraLaCarpetaDeLaVentanaYConservaSuCandado) {
    // A reference, so the checks after Nuevo read the session's present folders and lock, not
    // those of before the command.
    const CarpetasSesion& c = s.Proyecto.Carpetas;
    EscribeArchivo(c.CarpetaAuxiliar / "IMPORD.QDX", "datos importados");
    EscribeArchivo(c.CarpetaTrabajo / "trabajo.txt", "x");
    MnuProyectoNuevo(s);
    EXPECT_EQ(s.Proyecto.CodigoProyecto, "NUEVO");
    // The new project lives in the auxiliary folder, which is emptied first: the imported file
    // goes and NUEVOT.QDX appears. The working folder is not part of that cleaning.
    EXPECT_EQ(s.Proyecto.CarpetaProyecto, c.CarpetaAuxiliar);
    EXPECT_FALSE(fs::exists(c.CarpetaAuxiliar / "IMPORD.QDX"));
    EXPECT_TRUE(fs::exists(c.CarpetaTrabajo / "trabajo.txt"));
    EXPECT_TRUE(fs::exists(c.CarpetaAuxiliar / "NUEVOT.QDX"));
    // Another program starting now finds this window alive and leaves its folder.
    EXPECT_TRUE(c.CandadoVentana.Tomado());
    BorraCarpetasAbandonadas(c.CarpetaTemporal);
    EXPECT_TRUE(fs::exists(c.CarpetaAuxiliar / "NUEVOT.QDX"));
    EXPECT_TRUE(fs::exists(c.CandadoEnUso));
}

TEST_F(ComandosProyecto, NuevoPreguntaAntesDePerderCasosSinExportarDeLaCarpetaDeLaVentana) {
    // This first Nuevo moves the project into the window's folder, where the next one would delete
    // it. Together with the cases and the unexported mark set below, that is the situation in
    // which the question is asked.
    MnuProyectoNuevo(s);
    const fs::path aux = s.Proyecto.Carpetas.CarpetaAuxiliar;
    EscribeArchivo(aux / "IMPORT.QDX", "proyecto importado");
    s.Proyecto.NumCasos = 4;   // cases of a project built in this window's folder
    s.Datos.DatosSinExportar = 1;
    ui.respuestas = {Respuesta::No};
    MnuProyectoNuevo(s);
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.mensajes[0].defecto, 1);
    // Answering No must stop the command before it empties the folder; the same command with Si
    // then removes the file.
    EXPECT_TRUE(fs::exists(aux / "IMPORT.QDX"));
    ui.respuestas = {Respuesta::Si};
    MnuProyectoNuevo(s);
    EXPECT_FALSE(fs::exists(aux / "IMPORT.QDX"));
}

TEST_F(ComandosProyecto, LocalRecuerdaElProyectoYUnRechazoDejaElProyectoNuevo) {
    AbreProyectoLocal(s, proyecto, "ENCUE");
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_TRUE(ui.mensajes.empty());
    EXPECT_EQ(s.Proyecto.CodigoLocal, "ENCUE");
    const fs::path parametros = s.Proyecto.Carpetas.CarpetaParametros;
    EXPECT_EQ(LeeTodo(parametros / "Orvawin_CodigoEncuesta.ini"), "ENCUE\r\n");

    // Without this file the project cannot be opened, and the first opening has already succeeded,
    // so the refusal has a previous project to replace.
    fs::remove(proyecto / "ENCUER.QDX");
    AbreProyectoLocal(s, proyecto, "ENCUE");
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_NE(ui.mensajes[0].texto.find("no se puede abrir"), std::string::npos);
    EXPECT_EQ(s.Proyecto.CodigoProyecto, "NUEVO");
    // The session falls back to NUEVO but still remembers the folder of the refused project.
    EXPECT_EQ(s.Proyecto.CarpetaLocal, proyecto);
}

TEST_F(ComandosProyecto, GuardarComoRechazaElProyectoDeIngresoRemoto) {
    // Being in the entry folder is what marks the project as remote; nothing else of the session
    // changes here.
    s.Proyecto.CarpetaProyecto = s.Proyecto.Carpetas.CarpetaIngreso;
    EXPECT_FALSE(PreparaGuardarComo(s));
    EXPECT_EQ(ui.UltimoMensaje(), "Un proyecto de ingreso remoto no puede guardarse en una carpeta local");
}

TEST_F(ComandosProyecto, LaListaElegidaVaALaCajaDeTablas) {
    const fs::path lista = proyecto / "ENCUE_marcas.TAB";
    // The writer returns the error text, so an empty string means the list was saved.
    ASSERT_EQ(GrabaArchivoSintaxis(TextoDeRuta(lista), "Y SEXO\r\n"), "");
    s.Proyecto.ListaElegida = lista;

    // With changes in the box: No keeps them.
    s.Ventana.Cajas[1].Text = "cambiado";
    s.Ventana.SintaxisModificada[1] = true;
    ui.respuestas = {Respuesta::No};
    CargaListaElegida(s);
    EXPECT_EQ(s.Ventana.Cajas[1].Text, "cambiado");
    EXPECT_EQ(ui.mensajes.back().defecto, 1);

    // The box is still marked as changed after the No, so the question comes again. Si replaces
    // the text, clears the mark and ties the box to the list's file.
    ui.respuestas = {Respuesta::Si};
    CargaListaElegida(s);
    EXPECT_EQ(s.Ventana.Cajas[1].Text, "Y SEXO\r\n");
    EXPECT_FALSE(s.Ventana.SintaxisModificada[1]);
    EXPECT_EQ(s.Ventana.ArchivoSintaxis[1], TextoDeRuta(lista));

    // Too big: the error, the box unchanged.
    EscribeArchivo(lista, "\t" + std::string(33000, 'x'));
    // The box is now unmodified and the earlier messages are cleared, so a message found below is
    // the error of the loading and not the question about losing changes.
    ui.mensajes.clear();
    CargaListaElegida(s);
    ASSERT_FALSE(ui.mensajes.empty());
    EXPECT_EQ(s.Ventana.Cajas[1].Text, "Y SEXO\r\n");
}

TEST_F(ComandosProyecto, RestaurarParametrosBorraLosAjustesSoloSiSeAcepta) {
    // Puts at least one setting in the parameters folder, so that finding it occupied after
    // Cancelar and empty after Aceptar means something.
    ASSERT_EQ(GrabaParametro(s, "Orvawin_MostrarBotones", "0"), "");
    ui.respuestas = {Respuesta::Cancelar};
    MnuAyudaRestaurarParametros(s);
    EXPECT_EQ(ui.mensajes.back().defecto, 1);
    EXPECT_FALSE(ListaCarpeta(s.Proyecto.Carpetas.CarpetaParametros).empty());
    ui.respuestas = {Respuesta::Aceptar};
    MnuAyudaRestaurarParametros(s);
    EXPECT_TRUE(ListaCarpeta(s.Proyecto.Carpetas.CarpetaParametros).empty());
}

TEST_F(ComandosProyecto, UnErrorEnLaSentenciaBaseNoMuestraLaClave) {
    // A quote followed by "&" in the password opens a list constant that is never closed.
    s.Ventana.Cajas[2].Text = "BASE STG,user juan,pass se'&creto,org ACME\r\nBASE STG, PASS  otra'&clave\r\n";
    const EstadoMenuProyecto e = MnuProyecto_Click(s);
    EXPECT_FALSE(e.STG);
    ASSERT_EQ(ui.mensajes.size(), 1u);
    const std::string& m = ui.mensajes[0].texto;
    // Neither password may appear, not even in part: "creto" and "clave" are the pieces that
    // follow the "&", where a cut at the quote would leave them in view.
    EXPECT_EQ(m.find("creto"), std::string::npos) << m;
    EXPECT_EQ(m.find("clave"), std::string::npos) << m;
    // The message quotes only the statement that failed. The password is masked up to the next
    // comma, so "pass se'&creto" reads "pass ****" and the organisation after it stays legible.
    EXPECT_EQ(m, "BASE STG,user juan,pass ****,org ACME : Lista generadora no cerrada");
}

TEST_F(ComandosProyecto, ElProgramaExternoDebeExistirYSerEjecutable) {
    const fs::path texto = carpeta.Ruta() / "leame.txt";
    const fs::path programa = carpeta.Ruta() / "editor";
    EscribeArchivo(texto, "x");
    EscribeArchivo(programa, "#!/bin/sh\n");
    ::chmod(programa.c_str(), 0755);
    // The value before the refused choices is read rather than assumed, since the setting must end
    // up just as it was.
    std::string antes;
    LeeParametro(s, "Orvawin_EditorTextoExterno", antes);

    // A missing path and a file without execute permission each give a message and the chooser
    // again; the nullopt then cancels. Three choices therefore leave two messages and no change to
    // the setting.
    ui.archivosElegidos = {carpeta.Ruta() / "no existe", texto, std::nullopt};
    EligeAplicacionExterna(s, "Orvawin_EditorTextoExterno", "Seleccione el editor de texto que desea utilizar");
    ASSERT_EQ(ui.mensajes.size(), 2u);
    EXPECT_EQ(ui.mensajes[0].texto, "No existe " + TextoDeRuta(carpeta.Ruta() / "no existe"));
    EXPECT_EQ(ui.mensajes[1].texto, TextoDeRuta(texto) + " no es un programa ejecutable");
    std::string valor;
    LeeParametro(s, "Orvawin_EditorTextoExterno", valor);
    EXPECT_EQ(valor, antes);

    // The execute permission given above is enough to accept the file; its path is stored under
    // the key received, and the title received heads the chooser.
    ui.archivosElegidos = {programa};
    EligeAplicacionExterna(s, "Orvawin_GeneradorPresentaciones", "Seleccione el generador de presentaciones");
    LeeParametro(s, "Orvawin_GeneradorPresentaciones", valor);
    EXPECT_EQ(valor, TextoDeRuta(programa));
    EXPECT_EQ(ui.selectores.back().titulo, "Seleccione el generador de presentaciones");
}

} // namespace
