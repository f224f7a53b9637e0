// Downloads from a loopback server over HTTP and HTTPS: bodies of 0, 1024 and
// 1025 bytes, an error status, a cut connection and a cancel, each with the
// right outcome, and the old file intact whenever the download fails.
#include <gtest/gtest.h>

#include "comun/prueba.h"
#include "network/descarga.h"
#include "comun/rutas_descarga.h"
#include "platform/rutas.h"

using namespace orva;
using namespace orva::prueba;

namespace {

const std::string kViejo = "contenido anterior, más largo que algunos de los nuevos";

class DescargaTest : public ::testing::TestWithParam<bool> {
protected:
    CarpetaPrueba carpeta;
    InteraccionGuion ui;
    ServidorPrueba sv{GetParam()};
    fs::path destino = carpeta.Ruta() / RutaDeTexto("Encuestas Año 2024") / "archivo.txt";
    std::vector<int> estados;
    std::vector<uint64_t> bloques;

    DescargaTest() {
        PonRutas(sv);
        EscribeArchivo(destino, kViejo);
    }
    ResultadoDescarga Baja(const std::string& ruta, std::vector<std::string> encabezados = {}) {
        PeticionDescarga p{sv.Base() + ruta, destino, std::move(encabezados), "", ServidorPrueba::Certificado()};
        AvisosDescarga a;
        a.estado = [this](int e) { estados.push_back(e); };
        a.bloque = [this](uint64_t n) { bloques.push_back(n); };
        return Descarga(ui, p, a);
    }
    // Nothing but the target file is left in its folder.
    void SoloElDestino() {
        std::vector<fs::path> hay;
        for (auto& e : fs::directory_iterator(destino.parent_path())) hay.push_back(e.path());
        EXPECT_EQ(hay, std::vector<fs::path>{destino});
    }
};

TEST_P(DescargaTest, CuerposCompletosReemplazanElArchivo) {
    struct Caso {
        size_t bytes;
        std::vector<uint64_t> bloques;
    };
    for (const Caso& c : {Caso{0, {}}, Caso{1024, {1}}, Caso{1025, {1, 2}}}) {
        SCOPED_TRACE(c.bytes);
        bloques.clear();
        estados.clear();
        EscribeArchivo(destino, kViejo);
        ResultadoDescarga r = Baja("/b" + std::to_string(c.bytes));
        EXPECT_TRUE(r.Completa()) << r.error;
        EXPECT_EQ(r.codigoHttp, 200);
        EXPECT_EQ(r.bytes, c.bytes);
        EXPECT_EQ(LeeTodo(destino), Cuerpo(c.bytes));
        EXPECT_EQ(bloques, c.bloques);
        ASSERT_FALSE(estados.empty());
        EXPECT_EQ(estados.front(), BuscandoServidor);
        EXPECT_EQ(estados.back(), TransferenciaCompleta);
        EXPECT_TRUE(std::is_sorted(estados.begin(), estados.end()));
        SoloElDestino();
    }
}

TEST_P(DescargaTest, LosFallosDejanElArchivoAnterior) {
    struct Caso {
        const char* ruta;
        long codigo;
        const char* causa;
    };
    for (const Caso& c : {Caso{"/no", 404, "código 404"}, Caso{"/corte", 200, "se cortó"}}) {
        SCOPED_TRACE(c.ruta);
        estados.clear();
        ResultadoDescarga r = Baja(c.ruta);
        EXPECT_EQ(r.fin, FinDescarga::Fallida);
        EXPECT_EQ(r.codigoHttp, c.codigo);
        EXPECT_NE(r.error.find(c.causa), std::string::npos) << r.error;
        EXPECT_NE(r.error.find("No se pudo descargar " + sv.Base() + c.ruta), std::string::npos) << r.error;
        EXPECT_EQ(estados.back(), ErrorTransferencia);
        EXPECT_EQ(LeeTodo(destino), kViejo);
        SoloElDestino();
    }
}

TEST_P(DescargaTest, CancelarDejaElArchivoAnterior) {
    ResultadoDescarga r;
    {
        PeticionDescarga p{sv.Base() + "/lento", destino, {}, "", ServidorPrueba::Certificado()};
        AvisosDescarga a;
        // The user presses Cancelar once the first chunk has arrived.
        a.bloque = [this](uint64_t n) {
            bloques.push_back(n);
            ui.pedirParada = true;
        };
        r = Descarga(ui, p, a);
    }
    EXPECT_EQ(r.fin, FinDescarga::Cancelada);
    EXPECT_EQ(bloques, std::vector<uint64_t>{1});
    EXPECT_EQ(r.bytes, 1024u);
    EXPECT_TRUE(r.error.empty());
    EXPECT_EQ(LeeTodo(destino), kViejo);
    SoloElDestino();
}

TEST_P(DescargaTest, EnviaLosEncabezadosYSigueRedirecciones) {
    ResultadoDescarga r = Baja("/eco", {"KT-AGENT: ORVA12345678901", "KT-TRAXX: CD34"});
    ASSERT_TRUE(r.Completa()) << r.error;
    EXPECT_EQ(LeeTodo(destino), "KT-AGENT=ORVA12345678901;KT-TRAXX=CD34");
    r = Baja("/redirige");
    ASSERT_TRUE(r.Completa()) << r.error;
    EXPECT_EQ(LeeTodo(destino), Cuerpo(10));
}

INSTANTIATE_TEST_SUITE_P(HttpYHttps, DescargaTest, ::testing::Bool(),
                         [](const auto& i) { return i.param ? "Https" : "Http"; });

class DescargaSinServidor : public ConSesion {
protected:
    fs::path destino = carpeta.Ruta() / "archivo.txt";
    ResultadoDescarga Baja(PeticionDescarga p) {
        p.archivo = destino;
        return Descarga(ui, p);
    }
};

TEST_F(DescargaSinServidor, SinElCertificadoDeConfianzaHttpsFalla) {
    ServidorPrueba sv(true);
    PonRutas(sv);
    EscribeArchivo(destino, kViejo);
    ResultadoDescarga r = Baja(PeticionDescarga{sv.Base() + "/b10", {}, {}, "", {}});
    EXPECT_EQ(r.fin, FinDescarga::Fallida);
    EXPECT_NE(r.error.find("certificado"), std::string::npos) << r.error;
    EXPECT_EQ(LeeTodo(destino), kViejo);
}

TEST_F(DescargaSinServidor, ConexionRechazadaYProxyInalcanzable) {
    const std::string cerrado = "127.0.0.1:" + std::to_string(PuertoCerrado());
    ServidorPrueba sv;
    PonRutas(sv);
    for (const PeticionDescarga& p : {PeticionDescarga{cerrado + "/b10", {}, {}, "", {}},
                                      PeticionDescarga{sv.Base() + "/b10", {}, {}, cerrado, {}}}) {
        SCOPED_TRACE(p.url);
        ResultadoDescarga r = Baja(p);
        EXPECT_EQ(r.fin, FinDescarga::Fallida);
        EXPECT_EQ(r.codigoHttp, 0);
        EXPECT_NE(r.error.find("no se pudo conectar"), std::string::npos) << r.error;
        EXPECT_FALSE(fs::exists(destino));
    }
}

TEST_F(DescargaSinServidor, CarpetaInexistenteFallaSinConectar) {
    PeticionDescarga p{"127.0.0.1:1/b10", carpeta.Ruta() / "no" / "archivo.txt", {}, "", {}};
    ResultadoDescarga r = Descarga(ui, p);
    EXPECT_EQ(r.fin, FinDescarga::Fallida);
    EXPECT_NE(r.error.find("No se pudo grabar"), std::string::npos) << r.error;
    EXPECT_EQ(ui.cesiones, 0);
}

} // namespace
