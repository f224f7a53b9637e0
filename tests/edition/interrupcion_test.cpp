// An edition run that a full disk or a kill interrupts: a case is marked computed
// only once its record is on file, a failed write makes the next run start over
// instead of reporting success, and a killed run is reported by the next open.
#include <gtest/gtest.h>

#include "comun/fallas_prueba.h"
#include "platform/rutas.h"
#include "project/carpetas.h"
#include "project/proyecto.h"
#include "proyecto_edicion.h"

namespace orva::prueba {
namespace {

// 200 cases; column 1 is 1 in the odd ones, column 3 holds 5. The program puts
// the code of column 3 into column 2 of the odd cases: one record in two is
// written back, so every write reaches the file on its own.
class Interrupcion : public ConProyectoEdicion {
protected:
    static constexpr const char* kPrograma = "F 1=1\r\n2,AGR 3\r\nF";
    static constexpr int64_t kMarca = 34;       // the bytes of the run's mark on disk
    static constexpr int64_t kRegistro = 14;    // 10 columns and the weight

    void SetUp() override {
        std::vector<std::string> casos;
        for (int c = 1; c <= 200; ++c) casos.push_back(c % 2 ? "1 5" : "2 5");
        Crea(10, casos, {{"A", 1, 1, ""}, {"B", 2, 1, ""}, {"C", 3, 1, ""}});
    }
    bool Editado(int c) { return Caso(c).substr(0, 3) == (c % 2 ? "155" : "2 5"); }
    fs::path Marca() { return carpeta.Ruta() / "PRUEBEDICION.QDX"; }
};

TEST_F(Interrupcion, UnaEscrituraFallidaNoDejaMarcadosLosCasosQueNoLlegaronAlArchivo) {
    PlanFallas plan;
    // The 41st record written back (case 81) finds the disk full after 3 bytes.
    plan.bytesHastaFalla = kMarca + 40 * kRegistro + 3;
    {
        InyeccionFallas inyeccion(plan);
        Corre(kPrograma);
    }
    EXPECT_EQ(s.MensajeError, "No se pudo escribir " + TextoDeRuta(datos_) + ": No queda espacio en el disco");
    EXPECT_EQ(s.Proyecto.EdicionDesactualizada, -1);
    const auto& calculado = s.Sintaxis.Temp.CasoCalculado;
    for (int c = 1; c <= 200; c += 2) EXPECT_FALSE(calculado[static_cast<size_t>(c)]) << c;
    EXPECT_TRUE(Editado(79));
    EXPECT_FALSE(Editado(81));
    EXPECT_FALSE(fs::exists(Marca()));

    // The same run again edits what never reached the file and only then reports success.
    Corre(kPrograma);
    EXPECT_EQ(s.MensajeError, "");
    for (int c = 1; c <= 200; ++c) EXPECT_TRUE(Editado(c)) << c;
    EXPECT_EQ(ui.paneles[3], "Preparado");
}

TEST_F(Interrupcion, UnaCorridaSinCambiosNoEscribeNiSuMarca) {
    Corre(kPrograma);
    ASSERT_EQ(s.MensajeError, "");
    PlanFallas plan;
    InyeccionFallas inyeccion(plan);
    Corre(kPrograma);
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(plan.bytesEscritos, 0);
    EXPECT_FALSE(fs::exists(Marca()));
}

TEST_F(Interrupcion, UnaCorridaInterrumpidaSeAvisaAlAbrirElProyecto) {
    // Killed while writing case 21's record back.
    ASSERT_TRUE(CorreEnHijo(MuereEnByte(kMarca + 10 * kRegistro + 5), [this] { Corre(kPrograma); }));
    EXPECT_TRUE(fs::exists(Marca()));
    EXPECT_TRUE(Editado(19));
    EXPECT_FALSE(Editado(23));

    // The next open of the project (by a window of its own) tells the user.
    s.Proyecto.Datos.Cierra();
    s.Proyecto.Cabecera.Cierra();
    EscribeArchivo(carpeta.Ruta() / "PRUEBR.QDX", "");
    s.Ventana.VersionPrograma = "6.12.48";
    ASSERT_TRUE(IniciaCarpetasSesion(s));
    ui.mensajes.clear();
    AbreProyecto(s, 0);
    ASSERT_EQ(s.MensajeError, "");
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.mensajes[0].texto,
              "La última ejecución de la edición del proyecto PRUEB no terminó: el programa se cerró mientras "
              "grababa los datos.\nLos datos pueden haber quedado editados en parte. Restaure una copia de los "
              "datos antes de volver a ejecutar la edición, o las instrucciones se aplicarían dos veces a los "
              "casos ya editados.");
    EXPECT_FALSE(fs::exists(Marca()));
    // Told once.
    ui.mensajes.clear();
    AbreProyecto(s, 0);
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_TRUE(ui.mensajes.empty());
}

} // namespace
} // namespace orva::prueba
