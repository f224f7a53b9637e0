/*
 * Checks when the open project may be left, and how remote-entry data found on disk is recovered
 * or dropped. The tests queue replies in ui.respuestas, call ConfirmaSalidaProyecto or
 * RecuperaProyectoIngreso on the session, and then read the boxes gathered in ui.mensajes, the
 * session fields and the folder. Unsaved syntax leads to a question, while unexported remote cases
 * are refused outright. Leaving a remote project or declining its recovery deletes the entry
 * folder.
 */
#include <gtest/gtest.h>

#include "project/salida_proyecto.h"
#include "proyecto_comun.h"

using namespace orva;
using namespace orva::prueba;

namespace {

class Salida : public ConVentana {};

TEST_F(Salida, PreguntaPorCadaSintaxisSinGuardarEnOrden) {
    AbreProyecto(s, 1);
    s.Ventana.SintaxisModificada[2] = true;
    s.Ventana.ArchivoSintaxis[2] = "/p/ENCUE.uno";
    s.Ventana.SintaxisModificada[4] = true;   // never saved: no file name

    // One No is enough: the first refusal ends the round, so a single queued reply covers two
    // modified boxes.
    ui.respuestas = {Respuesta::No};
    EXPECT_FALSE(ConfirmaSalidaProyecto(s));
    ASSERT_EQ(ui.mensajes.size(), 1u);   // box 4 is not asked
    EXPECT_EQ(ui.mensajes[0].texto, "¿ Acepta perder los cambios de Inicio\r/p/ENCUE.uno ?");
    EXPECT_EQ(ui.mensajes[0].botones, Botones::SiNo);
    EXPECT_EQ(ui.mensajes[0].defecto, 1);   // No is the default
    // Refusing keeps the modified mark, so the same question comes up again below.
    EXPECT_TRUE(s.Ventana.SintaxisModificada[2]);

    ui.mensajes.clear();
    // One reply for each modified box, taken in index order: 2, then 4.
    ui.respuestas = {Respuesta::Si, Respuesta::Si};
    EXPECT_TRUE(ConfirmaSalidaProyecto(s));
    ASSERT_EQ(ui.mensajes.size(), 2u);
    EXPECT_EQ(ui.mensajes[1].texto, "¿ Acepta perder los cambios de Edición ?");
    EXPECT_TRUE(s.Proyecto.Cabecera.Abierto());   // an ordinary project is left as it is
}

TEST_F(Salida, ProyectoDeIngresoRemoto) {
    // Copied before the project is opened, because the path is still needed to look for the folder
    // after leaving has closed the project.
    fs::path ingreso = s.Proyecto.Carpetas.CarpetaIngreso;
    CopiaFixture("ENCUE", ingreso);
    Abre(ingreso);
    ASSERT_EQ(s.MensajeError, "");
    // Cases typed and not exported: no command may leave it.
    s.Proyecto.NumCasos = 2;
    s.Datos.DatosSinExportar = 1;
    EXPECT_FALSE(ConfirmaSalidaProyecto(s));
    EXPECT_EQ(ui.UltimoMensaje(), "No fueron guardados los últimos cambios en los datos.\n"
                                  "Vuelva a DATOS y exporte la base completa.");
    EXPECT_TRUE(fs::exists(ingreso / "ENCUED.QDX"));
    // After a full export it may go, and its folder goes with it.
    s.Datos.DatosSinExportar = 0;
    EXPECT_TRUE(ConfirmaSalidaProyecto(s));
    EXPECT_FALSE(fs::exists(ingreso));
    EXPECT_FALSE(s.Proyecto.Cabecera.Abierto());
    EXPECT_FALSE(s.Proyecto.Datos.Abierto());
}

TEST_F(Salida, UnIngresoRemotoSinCasosSiempreSePuedeDejar) {
    fs::path ingreso = s.Proyecto.Carpetas.CarpetaIngreso;
    CopiaFixture("ENCUE", ingreso);
    Abre(ingreso);
    // The same mark that blocks leaving in the test above has no effect while NumCasos is 0.
    s.Datos.DatosSinExportar = 1;
    EXPECT_EQ(s.Proyecto.NumCasos, 0);
    EXPECT_TRUE(ConfirmaSalidaProyecto(s));
    EXPECT_FALSE(fs::exists(ingreso));
}

TEST_F(Salida, RecuperarElIngresoRemotoConservaSusCasos) {
    fs::path ingreso = s.Proyecto.Carpetas.CarpetaIngreso;
    CopiaFixture("ENCUE", ingreso);
    ui.respuestas = {Respuesta::Si};
    EXPECT_TRUE(RecuperaProyectoIngreso(s));
    ASSERT_FALSE(ui.mensajes.empty());
    EXPECT_EQ(ui.mensajes.front().texto,
              "ORVAwin se cerró incorrectamente mientras estaba abierto un proyecto de ingreso remoto\n"
              "¿ Desea intentar recuperarlo ?");
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(s.Proyecto.CodigoProyecto, "ENCUE");
    // The same fixture opens with zero cases in the test above, so the three come from the
    // recovery and not from the stored header.
    EXPECT_EQ(s.Proyecto.NumCasos, 3);
    // The recovered count is also written to the header file, as a four-byte real at offset 129.
    EXPECT_EQ(LeeTodo(ingreso / "ENCUET.QDX").substr(129, 4), BytesReal(3));
    // The recovered cases are protected until they are exported.
    ui.respuestas.clear();
    EXPECT_FALSE(ConfirmaSalidaProyecto(s));
    EXPECT_TRUE(fs::exists(ingreso / "ENCUED.QDX"));
}

TEST_F(Salida, RehusarLaRecuperacionBorraLaCarpeta) {
    fs::path ingreso = s.Proyecto.Carpetas.CarpetaIngreso;
    CopiaFixture("ENCUE", ingreso);
    ui.respuestas = {Respuesta::No};
    // True means that leftover data was found and dealt with, not that a project was recovered.
    EXPECT_TRUE(RecuperaProyectoIngreso(s));
    EXPECT_FALSE(fs::exists(ingreso));
    EXPECT_EQ(s.Proyecto.CodigoProyecto, "NUEVO");

    // A recovery that fails to open ends the same way, after saying so.
    CopiaFixture("ENCUE", ingreso);
    fs::remove(ingreso / "ENCUER.QDX");
    ui.respuestas = {Respuesta::Si};
    EXPECT_TRUE(RecuperaProyectoIngreso(s));
    EXPECT_EQ(ui.UltimoMensaje(), "No se pudo recuperar el proyecto");
    EXPECT_FALSE(fs::exists(ingreso));
    EXPECT_EQ(s.Proyecto.CodigoProyecto, "NUEVO");
    // The failure has already been shown in a box, so no error text stays behind in the session.
    EXPECT_EQ(s.MensajeError, "");
}

TEST_F(Salida, SinRecuperacionMientrasCorreOtraVentana) {
    fs::path ingreso = s.Proyecto.Carpetas.CarpetaIngreso;
    CopiaFixture("ENCUE", ingreso);
    InteraccionGuion ui2;
    Sesion otra{ui2};
    // Starting the second session's folders takes its window lock, which is what holds the
    // recovery back below.
    ASSERT_TRUE(IniciaCarpetasSesion(otra));
    EXPECT_FALSE(RecuperaProyectoIngreso(s));
    EXPECT_TRUE(ui.mensajes.empty());
    EXPECT_TRUE(fs::exists(ingreso));
    // Nothing to recover at all.
    fs::remove_all(ingreso);
    // The other window has to be gone here too, or the false below could come from its lock and
    // not from the absent folder.
    otra.Proyecto.Carpetas.CandadoVentana.Suelta();
    fs::remove_all(otra.Proyecto.Carpetas.CarpetaAuxiliar);
    EXPECT_FALSE(RecuperaProyectoIngreso(s));
}

} // namespace
