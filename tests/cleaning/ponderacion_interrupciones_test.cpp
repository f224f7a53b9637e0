// The weighting of the fixture project ENCUE (three cases weighing 1.5, nothing
// and 2; half the weight to the two men, half to the woman) interrupted while it
// stores the weights: the process ended at each step and in the middle of each
// write, as a kill would, and a full disk at chosen bytes. The next open finds
// every case with its old weight or every case with its new one, says so when it
// completed the change, and leaves no hidden file behind.
#include <gtest/gtest.h>

#include "cleaning/ponderacion.h"
#include "comun/falla_cada_llamada.h"
#include "comun/fallas_prueba.h"
#include "project/proyecto_comun.h"

namespace orva::prueba {
namespace {

constexpr const char* kCompletado =
    "El proyecto ENCUE tenía sin terminar un cambio de pesos de la ponderación, que se completó al abrirlo";

// The data file and the header's counts.
std::string Estado(const fs::path& q) { return LeeTodo(q / "ENCUED.QDX") + LeeTodo(q / "ENCUET.QDX").substr(129, 16); }

class PonderacionInterrumpida : public ConVentana {
protected:
    std::string viejo, nuevo;

    void SetUp() override {
        ConVentana::SetUp();
        const fs::path q = Nueva();
        viejo = Estado(q);
        Pondera();
        ASSERT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
        nuevo = Estado(q);
        ASSERT_NE(nuevo, viejo);
    }

    fs::path Nueva() { return CopiaEncueAbierta(); }

    void Pondera() {
        s.Ventana.ProcesoActual = 10;
        s.Ventana.Cajas[7].Text = "Y (SEXO=1)(SEXO=2),E 1 1";
        Ponderar(s);
    }

    // The next open: the old weights or the new ones, the completion told only when
    // this open carried it out, nothing hidden left. True when it found the new ones.
    bool Reabre(const fs::path& q, const std::string& donde) {
        ui.mensajes.clear();
        Abre(q);
        EXPECT_EQ(s.MensajeError, "") << donde;
        const std::string e = Estado(q);
        EXPECT_TRUE(e == viejo || e == nuevo) << donde << ": some weights old and some new";
        for (const auto& f : fs::directory_iterator(q))
            EXPECT_NE(f.path().filename().string()[0], '.') << donde << ": " << f.path().filename();
        EXPECT_FALSE(fs::exists(q / "ENCUECAMBIO.QDX")) << donde;
        for (const MensajeMostrado& m : ui.mensajes) EXPECT_EQ(m.texto, kCompletado) << donde;
        return e == nuevo;
    }
};

TEST_F(PonderacionInterrumpida, MuertaEnCadaPasoYEnMedioDeCadaEscritura) {
    int pasos = 0, viejos = 0, nuevos = 0;
    for (int n = 1; n < 50; ++n) {
        const fs::path q = Nueva();
        const bool muerta = CorreEnHijo(MuereEnPaso(n), [this] { Pondera(); });
        const bool esNuevo = Reabre(q, "killed at step " + std::to_string(n));
        if (!muerta) break;
        ++pasos;
        (esNuevo ? nuevos : viejos)++;
    }
    // The records aside, the journal, the rename, the header, the journal's removal.
    EXPECT_EQ(pasos, 5);
    EXPECT_GT(viejos, 0);
    EXPECT_GT(nuevos, 0);

    PlanFallas medida;
    {
        Nueva();
        InyeccionFallas inyeccion(medida);
        Pondera();
    }
    ASSERT_GT(medida.bytesEscritos, 0);
    for (int64_t b = 0; b < medida.bytesEscritos; b += 2) {
        const fs::path q = Nueva();
        ASSERT_TRUE(CorreEnHijo(MuereEnByte(b), [this] { Pondera(); })) << b;
        Reabre(q, "killed at byte " + std::to_string(b));
    }
}

TEST_F(PonderacionInterrumpida, ElDiscoLlenoDejaLosPesosViejosOLosCompletaAlAbrir) {
    PlanFallas medida;
    {
        Nueva();
        InyeccionFallas inyeccion(medida);
        Pondera();
    }
    int viejos = 0, pendientes = 0;
    for (int64_t b = 0; b < medida.bytesEscritos; b += 3) {
        const std::string donde = "disk full at byte " + std::to_string(b);
        const fs::path q = Nueva();
        PlanFallas plan;
        plan.bytesHastaFalla = b;
        {
            InyeccionFallas inyeccion(plan);
            Pondera();
        }
        ASSERT_EQ(ui.mensajes.size(), 1u) << donde;
        const std::string m = ui.mensajes[0].texto;
        EXPECT_EQ(m.rfind("No se pudieron grabar los pesos (", 0), 0u) << donde << ": " << m;
        EXPECT_NE(m.find("No queda espacio en el disco"), std::string::npos) << donde << ": " << m;
        if (m.find("se completará al abrir el proyecto de nuevo") != std::string::npos) {
            // Failed once decided: nothing reads the files until the next open completes it.
            ++pendientes;
            EXPECT_EQ(s.Proyecto.NumCasos, 0) << donde;
            EXPECT_TRUE(Reabre(q, donde)) << donde;
        } else {
            ++viejos;
            EXPECT_TRUE(m.ends_with("Los pesos grabados quedaron como estaban.")) << donde << ": " << m;
            EXPECT_EQ(Estado(q), viejo) << donde;
            EXPECT_FALSE(Reabre(q, donde)) << donde;
            EXPECT_TRUE(ui.mensajes.empty()) << donde;
        }
    }
    EXPECT_GT(viejos, 0);
    EXPECT_GT(pendientes, 0);
}

// Each system call of the storing of the weights failing in turn
// (comun/falla_cada_llamada.h).
TEST_F(PonderacionInterrumpida, CadaLlamadaQueFallaDejaLosPesosViejosOLosNuevosYLoDice) {
    CambioBajoFallas c;
    c.nueva = [this] { return Nueva(); };
    c.cambia = [this] { Pondera(); };
    c.estado = Estado;
    c.reabre = [this](const fs::path& q) { Abre(q); };
    c.nadaCambio = "Los pesos grabados quedaron como estaban.";
    c.completado = "cambio de pesos de la ponderación";
    FallaCadaLlamada(s, ui, c);
}

} // namespace
} // namespace orva::prueba
