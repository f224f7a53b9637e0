// An edition run that a full disk or a kill interrupts: the records it changes
// are written together through the journal, so a failure leaves every case as
// it was and none marked computed, a kill leaves the old cases or every one
// edited, and the mark that an earlier version left for a run cut off is still
// reported by the next open.
#include <gtest/gtest.h>

#include "comun/fallas_prueba.h"
#include "platform/rutas.h"
#include "project/carpetas.h"
#include "project/proyecto.h"
#include "proyecto_edicion.h"

namespace orva::prueba {
namespace {

// 200 cases; column 1 is 1 in the odd ones, column 3 holds 5. The program puts
// the code of column 3 into column 2 of the odd cases: one record in two changes.
class Interrupcion : public ConProyectoEdicion {
protected:
    static constexpr const char* kPrograma = "F 1=1\r\n2,AGR 3\r\nF";
    static constexpr int64_t kEntrada = 12 + 14;   // a record kept aside: where it goes, and its 10 columns and weight

    void SetUp() override {
        std::vector<std::string> casos;
        for (int c = 1; c <= 200; ++c) casos.push_back(c % 2 ? "1 5" : "2 5");
        Crea(10, casos, {{"A", 1, 1, ""}, {"B", 2, 1, ""}, {"C", 3, 1, ""}});
    }
    bool Editado(int c) { return Caso(c).substr(0, 3) == (c % 2 ? "155" : "2 5"); }
    // The next open of the project, by a window of its own.
    void Reabre() {
        s.Proyecto.Datos.Cierra();
        s.Proyecto.Cabecera.Cierra();
        EscribeArchivo(carpeta.Ruta() / "PRUEBR.QDX", "");
        s.Ventana.VersionPrograma = "6.12.48";
        if (!ventana_) ASSERT_TRUE(IniciaCarpetasSesion(s));
        ventana_ = true;
        ui.mensajes.clear();
        AbreProyecto(s, 0);
        ASSERT_EQ(s.MensajeError, "");
    }
    fs::path Marca() { return carpeta.Ruta() / "PRUEBEDICION.QDX"; }
    bool ventana_ = false;
};

TEST_F(Interrupcion, UnaEscrituraFallidaDejaLosCasosComoEstabanYNingunoCalculado) {
    PlanFallas plan;
    // The disk fills in the 41st record kept aside (case 81).
    plan.bytesHastaFalla = 40 * kEntrada + 3;
    {
        InyeccionFallas inyeccion(plan);
        Corre(kPrograma);
    }
    EXPECT_EQ(s.MensajeError, "No se pudo escribir " + TextoDeRuta(datos_) +
                                  ": No queda espacio en el disco\nLos datos no cambiaron");
    EXPECT_EQ(s.Proyecto.EdicionDesactualizada, -1);
    const auto& calculado = s.Sintaxis.Temp.CasoCalculado;
    for (int c = 1; c <= 200; c += 2) EXPECT_FALSE(calculado[static_cast<size_t>(c)]) << c;
    for (int c = 1; c <= 200; c += 2) EXPECT_FALSE(Editado(c)) << c;
    for (const auto& e : fs::directory_iterator(carpeta.Ruta()))
        EXPECT_NE(e.path().filename().string()[0], '.') << e.path();

    // The same run again edits every case and only then reports success.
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

TEST_F(Interrupcion, UnaCorridaMuertaDejaLosCasosViejosOTodosEditados) {
    PlanFallas medida;
    {
        InyeccionFallas inyeccion(medida);
        Corre(kPrograma);
    }
    ASSERT_EQ(s.MensajeError, "");
    int viejos = 0, nuevos = 0;
    for (int64_t b = 0; b < medida.bytesEscritos; b += std::max<int64_t>(1, medida.bytesEscritos / 12)) {
        SetUp();
        ASSERT_TRUE(CorreEnHijo(MuereEnByte(b), [this] { Corre(kPrograma); })) << b;
        Reabre();
        int editados = 0;
        for (int c = 1; c <= 200; c += 2) editados += Editado(c);
        EXPECT_TRUE(editados == 0 || editados == 100) << "killed at byte " << b << ": " << editados << " edited";
        (editados == 0 ? viejos : nuevos)++;
    }
    EXPECT_GT(viejos, 0);
    EXPECT_GT(nuevos, 0);
}

TEST_F(Interrupcion, LaMarcaDeUnaCorridaQueUnaVersionAnteriorDejoSeAvisaAlAbrir) {
    EscribeArchivo(Marca(), "Ejecución de la edición en curso\r\n");
    Reabre();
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
