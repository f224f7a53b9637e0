// The help file and section per mode, and the remote assistance with a good and
// a bad digest.
#include <gtest/gtest.h>

#include <atomic>
#include <sys/stat.h>

#include "comun/prueba.h"
#include "comun/rutas_descarga.h"
#include "mainwindow/ayuda_menu.h"
#include "mainwindow/procesos.h"
#include "platform/resumen.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "project/parametros.h"

namespace orva::prueba {
namespace {

// Help lookup is checked as a plain mapping from the current mode to a section and a file name.
// Remote assistance is run end to end: settings name an address and a digest, a local server hands
// out a small shell script, and the test looks at messages, request count, the file on disk and
// the mark the script leaves. The stages share one session, so settings stored in one stage stay
// in force until a later one overwrites them.
class AyudaMenu : public ConSesion {
protected:
    void SetUp() override {
        s.Proyecto.Carpetas.CarpetaTrabajo = carpeta.Ruta() / "Trabajo";
        s.Proyecto.Carpetas.CarpetaParametros = carpeta.Ruta() / "Parametros";
        fs::create_directories(s.Proyecto.Carpetas.CarpetaTrabajo);
        fs::create_directories(s.Proyecto.Carpetas.CarpetaParametros);
    }
    // A failed ASSERT returns from this helper only; the test that called it carries on, although
    // it is marked as failed.
    void Fija(const std::string& clave, const std::string& valor) { ASSERT_EQ(GrabaParametro(s, clave, valor), ""); }
    std::vector<std::string> Mensajes() const {
        std::vector<std::string> m;
        for (const auto& x : ui.mensajes) m.push_back(x.texto);
        return m;
    }
};

TEST_F(AyudaMenu, ArchivoYSeccionPorModo) {
    struct {
        int16_t modo;
        const char* seccion;
    } secciones[] = {{ProcesoTablas, "* Tablas"},         {ProcesoExportacion, "* Exportar"},
                     {ProcesoEdicion, "* Edición"},       {ProcesoLimpieza, "* Limpieza de datos"},
                     {ProcesoImportacion, "* Importar"},  {ProcesoPonderacion, "* Ponderación"},
                     {ProcesoSecuenciador, "* Secuenciador"}, {ProcesoInicio, "* Novedades"},
                     {ProcesoNavegacion, "* Novedades"},  {ProcesoMultivariados, "* Novedades"},
                     {ProcesoNinguno, "* Novedades"}};
    for (const auto& c : secciones) EXPECT_EQ(SeccionAyuda(c.modo), c.seccion) << c.modo;
    s.Ventana.ProcesoActual = ProcesoTablas;
    // In tables mode the flag makes no difference, whereas in navigation mode below it selects
    // between two files.
    EXPECT_EQ(ArchivoAyudaMenu(s, false), ArchivoAyudaMenu(s, true));
    EXPECT_EQ(ArchivoAyudaMenu(s, false).rfind("orvawin_ayuda_", 0), 0u);
    s.Ventana.ProcesoActual = ProcesoNavegacion;
    EXPECT_EQ(ArchivoAyudaMenu(s, false), "orvawin_ayuda_tablas.rtf");
    EXPECT_EQ(ArchivoAyudaMenu(s, true), "orvawin_ayuda_tablas_v6_10_16.rtf");
}

class AsistenciaRemota : public AyudaMenu {
protected:
    // Written aside and renamed into place: the test never reads it half written.
    const std::string programa = "#!/bin/sh\necho corrio > \"$0.tmp\" && mv \"$0.tmp\" \"$0.corrio\"\n";
    // Where the command leaves its download. The script builds its mark's name from $0, its own
    // path, so the mark appears in the same folder as tw.exe.corrio.
    const fs::path local() const { return s.Proyecto.Carpetas.CarpetaTrabajo / "tw.exe"; }
};

TEST_F(AsistenciaRemota, SoloCorreElProgramaConSuDigesto) {
    ServidorPrueba sv(true);
    // Atomic because the handler runs on a server thread while the test reads the count.
    std::atomic<int> pedidos{0};
    sv.Rutas().Get("/tw", [&](const httplib::Request&, httplib::Response& res) {
        ++pedidos;
        res.set_content(programa, "application/octet-stream");
    });
    Fija("Orvawin_CertificadosDescarga", TextoDeRuta(ServidorPrueba::Certificado()));

    // Without the settings the command is not available; Cancel asks nothing more.
    ui.respuestas = {Respuesta::Aceptar};
    MnuAyudaAsistencia(s);
    ASSERT_EQ(ui.mensajes.size(), 2u);
    EXPECT_EQ(ui.mensajes[0].texto, "Antes de utilizar esta opción comuníquese con Soporte ORVA");
    EXPECT_EQ(ui.mensajes[0].botones, Botones::AceptarCancelar);
    EXPECT_EQ(ui.mensajes[0].defecto, 1);
    EXPECT_NE(ui.mensajes[1].texto.find("no está disponible"), std::string::npos);

    Fija("Orvawin_AsistenciaRemota", sv.Base() + "/tw");
    // The address and digest are both valid before the cancel, so a count of zero can only come
    // from the answer and not from a missing setting.
    Fija("Orvawin_AsistenciaRemotaSha256", Sha256Hex(programa));
    ui.mensajes.clear();
    ui.respuestas = {Respuesta::Cancelar};
    MnuAyudaAsistencia(s);
    EXPECT_EQ(pedidos.load(), 0);

    // A bad digest: the download is deleted and never run.
    Fija("Orvawin_AsistenciaRemotaSha256", Sha256Hex(programa + " "));
    ui.respuestas = {Respuesta::Aceptar};
    MnuAyudaAsistencia(s);
    // The count shows that the program was really fetched before being refused. The digest stored
    // above is well formed but belongs to a text one space longer, so it is the comparison that
    // fails, not the format.
    EXPECT_EQ(pedidos.load(), 1);
    EXPECT_FALSE(fs::exists(local()));

    // Plain HTTP is not accepted for a program.
    ServidorPrueba http;
    http.Rutas().Get("/tw", [&](const httplib::Request&, httplib::Response& res) { res.set_content(programa, "text/plain"); });
    Fija("Orvawin_AsistenciaRemota", http.Base() + "/tw");
    // The digest matches this time, which leaves the plain address as the only reason for the
    // refusal.
    Fija("Orvawin_AsistenciaRemotaSha256", Sha256Hex(programa));
    ui.respuestas = {Respuesta::Aceptar};
    MnuAyudaAsistencia(s);
    EXPECT_FALSE(fs::exists(local()));

    // The good digest (in capitals too): made executable for this user only and started.
    Fija("Orvawin_AsistenciaRemota", sv.Base() + "/tw");
    Fija("Orvawin_AsistenciaRemotaSha256", Mayusculas(Sha256Hex(programa)));
    ui.respuestas = {Respuesta::Aceptar};
    ui.mensajes.clear();
    MnuAyudaAsistencia(s);
    ASSERT_TRUE(fs::exists(local()));
    struct stat st {};
    ASSERT_EQ(::stat(local().c_str(), &st), 0);
    // The mask drops the file type bits that stat also returns in st_mode.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The one message is the opening warning; a second would report a failure.
    EXPECT_EQ(ui.mensajes.size(), 1u);
    // The program runs on its own; it leaves its mark beside itself.
    const fs::path marca = local().string() + ".corrio";
    // Waits up to 6000 x 10 ms, one minute, since the command does not wait for the program to
    // finish. If the mark never appears, the comparison below fails instead of the test hanging.
    for (int i = 0; i < 6000 && !fs::exists(marca); ++i) ::usleep(10000);
    EXPECT_EQ(LeeTodo(marca), "corrio\n");
}

} // namespace
} // namespace orva::prueba
