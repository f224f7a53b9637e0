/*
 * Runs the Archivo menu's save, open and new commands on the text of a process box and checks the
 * file, the box and what the user is asked. No real dialog appears: a test queues the paths to be
 * chosen and the answers to the questions, then passes the chooser built by the fixture to the
 * command. The session ties these together, since the current process decides which box is used:
 * Tablas works on box 1 and Importación on box 5.
 */
#include <gtest/gtest.h>

#include "comun/prueba.h"
#include "mainwindow/comandos_archivo.h"
#include "mainwindow/procesos.h"
#include "platform/rutas.h"

using namespace orva;

namespace {

class Archivo : public prueba::ConSesion {
protected:
    std::vector<DialogoArchivo> dialogos;
    // Choices are handed out front first. A queued nullopt and an empty queue both count as a
    // cancelled dialog, so a command that asks again after the last choice ends instead of
    // looping.
    std::deque<std::optional<fs::path>> elecciones;
    fs::path proyecto;

    // The chooser keeps a pointer to the fixture, not a copy of the queue: it must be used while
    // the test lives, and it sees whatever elecciones holds when the dialog is asked for.
    EligeArchivo Elige() {
        return [this](const DialogoArchivo& d) -> std::optional<fs::path> {
            dialogos.push_back(d);
            if (elecciones.empty()) return std::nullopt;
            auto r = elecciones.front();
            elecciones.pop_front();
            return r;
        };
    }
    void SetUp() override {
        proyecto = carpeta.Ruta() / "proy";
        fs::create_directories(proyecto);
        // The auxiliary and entry folders differ from the project's, so this is an ordinary local
        // project and the dialogs start in its own folder with its code in the filter.
        s.Proyecto.Carpetas.CarpetaAuxiliar = carpeta.Ruta() / "aux";
        s.Proyecto.Carpetas.CarpetaIngreso = carpeta.Ruta() / "ing";
        s.Proyecto.CarpetaProyecto = proyecto;
        s.Proyecto.CodigoProyecto = "ENCUE";
        s.Ventana.ProcesoActual = ProcesoTablas;
    }
};

} // namespace

TEST_F(Archivo, GuardarPreguntaAntesDeSobreescribirYVuelveAlDialogo) {
    s.Ventana.Cajas[1].Text = "t 1\r\n";
    s.Ventana.SintaxisModificada[1] = true;
    s.Ventana.ArchivoSintaxis[1] = (proyecto / "ENCUE.tab").string();
    prueba::EscribeArchivo(proyecto / "ENCUE.tab", std::string(100, 'x'));
    // The same path is chosen twice because the answer No returns to the dialog; the second choice
    // gets Si and is written. That makes two dialogs for one command.
    elecciones = {proyecto / "ENCUE.tab", proyecto / "ENCUE.tab"};
    ui.respuestas = {Respuesta::No, Respuesta::Si};
    MnuArchivoGuardar(s, Elige());
    ASSERT_EQ(dialogos.size(), 2u);
    EXPECT_EQ(dialogos[0].Titulo, "Guardar Sintaxis");
    EXPECT_EQ(dialogos[0].Filtro, "ENCUE*.tab");
    EXPECT_EQ(dialogos[0].CarpetaInicial, proyecto);
    EXPECT_EQ(dialogos[0].NombrePropuesto, (proyecto / "ENCUE.tab").string());
    EXPECT_EQ(ui.mensajes[0].texto, "¿ Desea sobreescribir \r" + (proyecto / "ENCUE.tab").string() + " ?");
    EXPECT_EQ(ui.mensajes[0].defecto, 1);   // No is the default
    // TAB, 4 bytes of integrity value, the text: the longer old file is gone.
    std::string guardado = prueba::LeeTodo(proyecto / "ENCUE.tab");
    // The header takes 1 + 4 = 5 bytes and "t 1\r\n" another 5, so 10 bytes remain of a file that
    // had 100.
    EXPECT_EQ(guardado.size(), 5u + 5u);
    EXPECT_EQ(guardado[0], '\t');
    EXPECT_EQ(guardado.substr(5), "t 1\r\n");
    EXPECT_FALSE(s.Ventana.SintaxisModificada[1]);
}

TEST_F(Archivo, UnNombreQueWindows1252NoEscribeEsElArchivoElegido) {
    // Two names that Windows-1252 writes alike ("ENCUE_??.tab"): each is its own file.
    const fs::path alfa = proyecto / "ENCUE_\xCE\xB1\xCE\xB2.tab", gamma = proyecto / "ENCUE_\xCE\xB3\xCE\xB4.tab";
    // This content has no TAB header, and the opening below must still give it whole, as plain
    // text.
    prueba::EscribeArchivo(gamma, "otra");
    s.Ventana.Cajas[1].Text = "t 1\r\n";
    elecciones = {alfa};
    MnuArchivoGuardar(s, Elige());
    EXPECT_EQ(prueba::LeeTodo(alfa).substr(5), "t 1\r\n");
    EXPECT_EQ(prueba::LeeTodo(gamma), "otra");
    // Saved again: the question names it by its exact text, which no other name
    // reads the same ("ENCUE_??.tab" would), and the same file is proposed.
    s.Ventana.Cajas[1].Text = "t 2\r\n";
    elecciones = {alfa};
    ui.respuestas = {Respuesta::Si};
    MnuArchivoGuardar(s, Elige());
    // The proposed name is text, so it is turned back into a path before comparing; a lossy text
    // could not give alfa back.
    EXPECT_EQ(RutaDeTextoExacto(dialogos.back().NombrePropuesto), alfa);
    EXPECT_EQ(ui.UltimoMensaje(), "¿ Desea sobreescribir \r" + TextoExactoDeRuta(alfa) + " ?");
    EXPECT_EQ(prueba::LeeTodo(alfa).substr(5), "t 2\r\n");
    // Abrir the other one: its own text.
    elecciones = {gamma};
    MnuArchivoAbrir(s, Elige());
    EXPECT_EQ(s.Ventana.Cajas[1].Text, "otra");
    EXPECT_EQ(RutaDeTextoExacto(s.Ventana.ArchivoSintaxis[1]), gamma);
}

TEST_F(Archivo, GuardarCajaEnBlancoOCancelado) {
    s.Ventana.Cajas[1].Text = "   ";
    MnuArchivoGuardar(s, Elige());
    EXPECT_EQ(ui.UltimoMensaje(), "El archivo está vacío");
    EXPECT_TRUE(dialogos.empty());
    // No choice is queued, so this second save reaches the dialog and is cancelled there. The
    // message count of 1 is the one left by the blank box.
    s.Ventana.Cajas[1].Text = "\r\n";   // a line break is text
    MnuArchivoGuardar(s, Elige());      // cancelled: nothing more is said
    EXPECT_EQ(dialogos.size(), 1u);
    EXPECT_EQ(ui.mensajes.size(), 1u);
}

TEST_F(Archivo, AbrirUnArchivoQueNoExisteYProyectoNuevo) {
    // A project in the window's own folder has no place the user would look in: the filter loses
    // the project code and the dialog starts in the parent of CarpetaLocal, here the parent of
    // "proy".
    s.Proyecto.CarpetaProyecto = s.Proyecto.Carpetas.CarpetaAuxiliar;
    s.Proyecto.CarpetaLocal = proyecto;
    s.Ventana.ProcesoActual = ProcesoImportacion;
    prueba::EscribeArchivo(proyecto / "x.imp", "ENTRADA a\r\n");
    elecciones = {proyecto / "falta.imp", proyecto / "x.imp"};
    MnuArchivoAbrir(s, Elige());
    ASSERT_EQ(dialogos.size(), 2u);
    EXPECT_EQ(dialogos[0].Titulo, "Abrir sintaxis");
    EXPECT_EQ(dialogos[0].Filtro, "*.imp");
    EXPECT_EQ(dialogos[0].CarpetaInicial, carpeta.Ruta());
    EXPECT_EQ(ui.mensajes.at(0).texto, "No existe " + (proyecto / "falta.imp").string());
    EXPECT_EQ(s.Ventana.Cajas[5].Text, "ENTRADA a\r\n");
    EXPECT_EQ(s.Ventana.ArchivoSintaxis[5], (proyecto / "x.imp").string());
    EXPECT_FALSE(s.Ventana.SintaxisModificada[5]);

    // Nuevo on a changed box keeps it when the answer is the default.
    s.Ventana.SintaxisModificada[5] = true;
    // The refusal is reported to the caller as "Cancelar" in MensajeError, with the text left in
    // place.
    ui.respuestas = {Respuesta::No};
    MnuArchivoNuevo(s);
    EXPECT_EQ(s.Ventana.Cajas[5].Text, "ENTRADA a\r\n");
    EXPECT_EQ(s.MensajeError, "Cancelar");
}
