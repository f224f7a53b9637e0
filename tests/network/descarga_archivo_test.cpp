// The single-file download as its callers use it: the address of a published
// file, the outcome left in the session, the certificate setting and the proxy commands.
#include <gtest/gtest.h>

#include "comun/prueba.h"
#include "network/descarga_archivo.h"
#include "comun/rutas_descarga.h"
#include "platform/rutas.h"
#include "project/parametros.h"

using namespace orva;
using namespace orva::prueba;

namespace {

// Runs the single-file download through the session. A test stores parameters with Fija, puts
// address and target in s.Red, calls DescargaArchivo, then reads the state and error text back
// from that same s.Red. The constructor points the session at a parameter folder inside the test's
// own folder and creates it before any parameter is stored.
class DescargaArchivoTest : public ConSesion {
protected:
    DescargaArchivoTest() {
        s.Proyecto.Carpetas.CarpetaParametros = carpeta.Ruta() / "Orvawin_BDGA";
        fs::create_directories(s.Proyecto.Carpetas.CarpetaParametros);
    }
    // ASSERT_EQ here leaves only this helper: after a failed write the test is marked failed but
    // carries on.
    void Fija(const std::string& clave, const std::string& valor) { ASSERT_EQ(GrabaParametro(s, clave, valor), ""); }
};

TEST_F(DescargaArchivoTest, ArmaUrlDescargaEligeElServidor) {
    Fija("Orvawin_ServidorPrincipal", "principal.ejemplo");
    Fija("Orvawin_ServidorAlternativo", "alterno.ejemplo");
    EXPECT_EQ(ArmaUrlDescarga(s, "usr/ENCUET.QDX.TXT"), "principal.ejemplo/publicos/usr/ENCUET.QDX.TXT");
    // Only a capital "B" selects the alternate server; "A", lowercase "b" and a blank keep the
    // principal one, as does the unset parameter above.
    for (const char* valor : {"A", "b", " "}) {
        Fija("ServidorDescarga", valor);
        EXPECT_EQ(ArmaUrlDescarga(s, "x.TXT"), "principal.ejemplo/publicos/x.TXT") << valor;
    }
    Fija("ServidorDescarga", "B");
    EXPECT_EQ(ArmaUrlDescarga(s, "x.TXT"), "alterno.ejemplo/publicos/x.TXT");
}

TEST_F(DescargaArchivoTest, ElResultadoQuedaEnLaSesion) {
    ServidorPrueba sv;
    PonRutas(sv);
    sv.Rutas().Get("/publicos/usr/ENCUET.QDX.TXT", [](const httplib::Request&, httplib::Response& r) {
        r.set_content(Cuerpo(1500), "text/plain");
    });
    Fija("Orvawin_ServidorPrincipal", sv.Anfitrion());
    const fs::path destino = carpeta.Ruta() / RutaDeTexto("Año") / "ENCUET.QDX";
    // Descarga does not create a missing folder, it fails, so the folder has to exist first.
    fs::create_directories(destino.parent_path());
    s.Red.UrlDescarga = ArmaUrlDescarga(s, "usr/ENCUET.QDX.TXT");
    s.Red.ArchivoDescarga = destino;
    DescargaArchivo(s, "Etiquetas de ENCUE");
    EXPECT_EQ(s.Red.EstadoDescarga, 12);
    EXPECT_EQ(s.Red.ErrorDescarga, "");
    EXPECT_EQ(LeeTodo(destino), Cuerpo(1500));

    // The server's page for a missing file is not the file: nothing is written.
    s.Red.UrlDescarga = sv.Anfitrion() + "/no";
    // A fresh name, since the first download left its file at destino and the check for absence
    // would fail there.
    s.Red.ArchivoDescarga = destino.parent_path() / "ayuda.rtf";
    DescargaArchivo(s);
    EXPECT_EQ(s.Red.EstadoDescarga, 11);
    EXPECT_NE(s.Red.ErrorDescarga.find("404"), std::string::npos);
    EXPECT_FALSE(fs::exists(s.Red.ArchivoDescarga));
}

TEST_F(DescargaArchivoTest, HttpsConfiaEnLosCertificadosDeLaConfiguracion) {
    ServidorPrueba sv(true);
    PonRutas(sv);
    s.Red.UrlDescarga = sv.Base() + "/b10";
    s.Red.ArchivoDescarga = carpeta.Ruta() / "b10";
    DescargaArchivo(s);
    EXPECT_EQ(s.Red.EstadoDescarga, 11);
    // Address and target stay in s.Red after the failed attempt, so this setting is the only
    // difference between state 11 and state 12.
    Fija("Orvawin_CertificadosDescarga", TextoDeRuta(ServidorPrueba::Certificado()));
    DescargaArchivo(s);
    EXPECT_EQ(s.Red.EstadoDescarga, 12) << s.Red.ErrorDescarga;
    EXPECT_EQ(LeeTodo(s.Red.ArchivoDescarga), Cuerpo(10));
}

TEST_F(DescargaArchivoTest, ComandosDelProxy) {
    struct Caso {
        const char* respuesta;
        bool cancela;
        const char* queda;
    };
    s.Red.ProxyDireccion = "antes";
    // Order matters, because each case starts from the address the previous one left: blanks
    // around it are trimmed, an empty answer or a cancel keeps it, and an answer of blanks alone
    // clears it.
    for (const Caso& c : {Caso{" proxy.local ", false, "proxy.local"}, Caso{"", false, "proxy.local"},
                          Caso{"x", true, "proxy.local"}, Caso{"   ", false, ""}}) {
        // A cancelled question queues no answer, so "x" never enters the script.
        if (!c.cancela) ui.textos.push_back(c.respuesta);
        ui.cancelaciones.push_back(c.cancela);
        PideProxyDireccion(s);
        EXPECT_EQ(s.Red.ProxyDireccion, c.queda) << "[" << c.respuesta << "]";
    }
    EXPECT_EQ(ui.preguntasTexto.back(), "Ingrese la dirección del proxy");
    EXPECT_EQ(ProxyDescarga(s), "");
    ui.textos.push_back(" 8080 ");
    PideProxyPuerto(s);
    EXPECT_EQ(ui.preguntasTexto.back(), "Ingrese el puerto del proxy");
    // The address is still empty from the last case, yet the port alone already yields ":8080".
    EXPECT_EQ(ProxyDescarga(s), ":8080");
    s.Red.ProxyDireccion = "proxy.local";
    EXPECT_EQ(ProxyDescarga(s), "proxy.local:8080");
}

TEST(TextoBloques, CaptionBlankNumberAndK) {
    // The separating blank is added even without a caption, so the text starts with a space.
    EXPECT_EQ(TextoBloques("", 1), " 1 K");
    EXPECT_EQ(TextoBloques("Datos de ENCUE", 12), "Datos de ENCUE 12 K");
}

} // namespace
