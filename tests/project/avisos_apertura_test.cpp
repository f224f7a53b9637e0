// The boxes an open shows wait for the user: another window, a process of its
// own, is held at each box of an open in turn, while this one starts and opens
// the same code. The windows' lock is free at every box, so nothing waits for
// it, and the held window's marker is already made, so the code it opens is
// refused from any folder.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "comun/fallas_prueba.h"
#include "project/guarda_proyecto.h"
#include "project/marca_edicion.h"
#include "proyecto_comun.h"

using namespace orva;
using namespace orva::prueba;

namespace {

// Shows its boxes as the scripted interaction does, but stops at the
// `enCual`-th: its text goes to `aviso`, and it waits for a byte from `sigue`.
class InteraccionQueSeDetiene : public InteraccionGuion {
public:
    int enCual = 0, aviso = -1, sigue = -1;

    Respuesta Mensaje(const std::string& texto, Botones botones, Icono icono, int defecto,
                      const std::string& titulo) override {
        if (static_cast<int>(mensajes.size()) + 1 == enCual) {
            const std::string t = texto + '\0';
            char c = 0;
            if (::write(aviso, t.data(), t.size()) != static_cast<ssize_t>(t.size()) || ::read(sigue, &c, 1) != 1)
                ::_exit(2);
        }
        return InteraccionGuion::Mensaje(texto, botones, icono, defecto, titulo);
    }
};

class AvisosDeApertura : public ConVentana {
protected:
    // ENCUE of a newer version, copied over an older ENCUE in `cortada` by a save
    // killed once its journal was in place, and an edition run's mark left
    // there: its open has three boxes to show. Nobody holds ENCUE afterwards.
    void ProyectoConAvisos() {
        origen = carpeta.Ruta() / "origen";
        cortada = carpeta.Ruta() / "cortada";
        fs::remove_all(origen);
        fs::remove_all(cortada);
        CopiaFixture("ENCUE", origen);
        CopiaFixture("ENCUE", cortada);
        Parcha(origen / "ENCUET.QDX", 146, CampoHecho("6.13.1"));
        Abre(origen);
        ASSERT_EQ(s.MensajeError, "");
        ASSERT_TRUE(CorreEnHijo(
            [](PlanFallas& plan) {
                plan.alPaso = [](std::string_view paso) {
                    if (paso == "diario grabado") MuereHijo();
                };
            },
            [this] {
                ui.respuestas = {Respuesta::Si, Respuesta::Aceptar};
                GuardaProyectoComo(s, cortada, "ENCUE");
            }));
        AbreProyecto(s, 1);
        EscribeArchivo(ArchivoMarcaEdicion(cortada / "ENCUE"), "Ejecución de la edición en curso\r\n");
    }

    fs::path origen, cortada;
};

TEST_F(AvisosDeApertura, OtraVentanaNoEsperaNiAbreElCodigoMientrasUnAvisoEspera) {
    InteraccionQueSeDetiene ui2;
    Sesion otra{ui2};
    ASSERT_TRUE(IniciaCarpetasSesion(otra));
    const std::string enOtra = "El proyecto ENCUE no se puede abrir porque ya está abierto en otra ventana de ORVAwin";
    std::vector<std::string> avisos;
    for (int b = 1; b < 10; ++b) {
        ProyectoConAvisos();
        ASSERT_FALSE(HasFatalFailure());
        int aviso[2], sigue[2];
        ASSERT_EQ(::pipe(aviso), 0);
        ASSERT_EQ(::pipe(sigue), 0);
        std::fflush(nullptr);
        const pid_t hijo = ::fork();
        if (hijo == 0) {
            ::close(aviso[0]);
            ::close(sigue[1]);
            ui2.enCual = b;
            ui2.aviso = aviso[1];
            ui2.sigue = sigue[0];
            Abre(otra, cortada, "ENCUE");
            ::_exit(otra.MensajeError.empty() && otra.Proyecto.NumCasos == 3 ? 0 : 3);
        }
        ::close(aviso[1]);
        ::close(sigue[0]);
        std::string texto;
        char c = 0;
        while (::read(aviso[0], &c, 1) == 1 && c != '\0') texto += c;
        const bool retenida = !texto.empty();
        if (retenida) {
            avisos.push_back(texto);
            const std::string donde = "the other window at its box " + std::to_string(b) + ": " + texto;
            EXPECT_FALSE(Candado::EstaTomado(carpeta.Ruta() / "Orvawin_BLOQUEO")) << donde;
            // A window that starts now, and its opens of ENCUE from either folder.
            InteraccionGuion ui3;
            Sesion tercera{ui3};
            ASSERT_TRUE(IniciaCarpetasSesion(tercera)) << donde;
            for (const fs::path& q : {origen, cortada}) {
                Abre(tercera, q, "ENCUE");
                EXPECT_EQ(tercera.MensajeError, enOtra) << donde << "\nopened from " << q;
            }
            ASSERT_EQ(::write(sigue[1], "s", 1), 1);
        }
        int estado = 0;
        ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
        ::close(aviso[0]);
        ::close(sigue[1]);
        // Its marker stays in its folder, which this process keeps alive.
        BorraMarcasAbiertas(otra);
        EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << "the held window's open, box " << b;
        if (!retenida) break;
    }
    ASSERT_EQ(avisos.size(), 3u);
    EXPECT_EQ(avisos[0], "El proyecto ENCUE tenía sin terminar un reemplazo del proyecto por una copia, que se "
                         "completó al abrirlo");
    EXPECT_EQ(avisos[1].rfind("La última ejecución de la edición del proyecto ENCUE no terminó", 0), 0u) << avisos[1];
    EXPECT_EQ(avisos[2].rfind("Este proyecto debe abrirse con ORVAwin version 6.13 o superior\n", 0), 0u) << avisos[2];
}

} // namespace
