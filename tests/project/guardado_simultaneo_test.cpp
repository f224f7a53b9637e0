// Two program windows, two processes, save their open projects as one new code
// in one folder at the same time: the first is held at each system call of its
// save in turn while the second saves. Whatever the point, the code opens
// whole, as the copy of one of them, and the window whose copy is not there was
// told that its save did not happen.
#include <gtest/gtest.h>

#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/fallas.h"
#include "project/guarda_proyecto.h"
#include "proyecto_comun.h"

using namespace orva;
using namespace orva::prueba;

namespace {

class GuardadoSimultaneoTest : public ConVentana {
protected:
    // A copy of ENCUE under `codigo` whose data are its three records repeated to
    // `casos`, with the header counting them.
    fs::path ProyectoDeCasos(const std::string& codigo, int casos) {
        const fs::path q = CopiaFixture("ENCUE", carpeta.Ruta() / codigo);
        for (const char* sufijo : {"T.QDX", "D.QDX", "R.QDX"})
            fs::rename(q / ("ENCUE" + std::string(sufijo)), q / (codigo + sufijo));
        const std::string registros = LeeTodo(q / (codigo + "D.QDX"));
        const size_t largo = registros.size() / 3;
        std::string datos;
        for (int i = 0; i < casos; ++i) datos += registros.substr(static_cast<size_t>(i % 3) * largo, largo);
        EscribeArchivo(q / (codigo + "D.QDX"), datos);
        const float cuenta = static_cast<float>(casos);
        std::string bytes(4, '\0');
        std::memcpy(bytes.data(), &cuenta, 4);
        Parcha(q / (codigo + "T.QDX"), 130, bytes);
        return q;
    }
};

// What a window's save gave: whether it said it saved, and what it showed.
struct Resultado {
    bool guardado = false;
    std::vector<std::string> mensajes;
    // Told that its copy is not there: the save said no, with a message past the questions.
    bool Avisado() const {
        return !guardado && !mensajes.empty() && mensajes.back().find("¿") == std::string::npos &&
               mensajes.back().find("será reemplazado") == std::string::npos;
    }
    std::string Texto() const {
        std::string t = guardado ? "guardado" : "no guardado";
        for (const std::string& m : mensajes) t += "\n  [" + m + "]";
        return t;
    }
};

Resultado GuardaComoVentana(Sesion& ses, InteraccionGuion& gui, const fs::path& destino) {
    gui.mensajes.clear();
    gui.respuestas = {Respuesta::Si, Respuesta::Aceptar};
    Resultado r;
    r.guardado = GuardaProyectoComo(ses, destino, "NUEVP") && ses.Proyecto.CodigoProyecto == "NUEVP";
    for (const MensajeMostrado& m : gui.mensajes) r.mensajes.push_back(m.texto);
    return r;
}

TEST_F(GuardadoSimultaneoTest, DosVentanasGuardanElMismoCodigoNuevo) {
    const fs::path a = ProyectoDeCasos("AAAAA", 3000), b = ProyectoDeCasos("BBBBB", 500);
    const std::string datosA = LeeTodo(a / "AAAAAD.QDX"), datosB = LeeTodo(b / "BBBBBD.QDX");
    const fs::path destino = carpeta.Ruta() / "destino";
    InteraccionGuion ui2;
    Sesion segunda{ui2};
    ASSERT_TRUE(IniciaCarpetasSesion(segunda));

    int puntos = 0, deA = 0, deB = 0;
    for (int k = 1; k < 200; ++k) {
        const std::string donde = "first window held at call " + std::to_string(k);
        fs::remove_all(destino);
        fs::create_directories(destino);
        Abre(a, "AAAAA");
        ASSERT_EQ(s.MensajeError, "");
        Abre(segunda, b, "BBBBB");
        ASSERT_EQ(segunda.MensajeError, "");

        int retenida[2], sigue[2], informe[2];
        ASSERT_EQ(::pipe(retenida), 0);
        ASSERT_EQ(::pipe(sigue), 0);
        ASSERT_EQ(::pipe(informe), 0);
        std::fflush(nullptr);
        const pid_t primera = ::fork();
        if (primera == 0) {
            ::close(retenida[0]);
            ::close(sigue[1]);
            ::close(informe[0]);
            PlanFallas plan;
            plan.alLlamar = [&, n = 0](Llamada, std::string_view) mutable {
                if (++n != k) return;
                char c = 'r';
                if (::write(retenida[1], &c, 1) != 1 || ::read(sigue[0], &c, 1) != 1) ::_exit(2);
            };
            Resultado r;
            {
                InyeccionFallas inyeccion(plan);
                r = GuardaComoVentana(s, ui, destino);
            }
            std::string t = r.guardado ? "1" : "0";
            for (const std::string& m : r.mensajes) t += m + '\0';
            const bool escrito = ::write(informe[1], t.data(), t.size()) == static_cast<ssize_t>(t.size());
            ::_exit(escrito ? 0 : 3);
        }
        ::close(retenida[1]);
        ::close(sigue[0]);
        ::close(informe[1]);
        char c = 0;
        const bool retenidaAhi = ::read(retenida[0], &c, 1) == 1;
        Resultado deLaSegunda;
        if (retenidaAhi) deLaSegunda = GuardaComoVentana(segunda, ui2, destino);
        c = 's';
        if (retenidaAhi) {
            ASSERT_EQ(::write(sigue[1], &c, 1), 1);
        }
        std::string t;
        char bloque[4096];
        for (ssize_t n; (n = ::read(informe[0], bloque, sizeof bloque)) > 0;) t.append(bloque, static_cast<size_t>(n));
        int estado = 0;
        ASSERT_EQ(::waitpid(primera, &estado, 0), primera);
        ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << donde;
        for (int f : {retenida[0], sigue[1], informe[0]}) ::close(f);
        ASSERT_FALSE(t.empty()) << donde;
        Resultado deLaPrimera;
        deLaPrimera.guardado = t[0] == '1';
        for (size_t i = 1; i < t.size();) {
            const size_t fin = t.find('\0', i);
            deLaPrimera.mensajes.push_back(t.substr(i, fin - i));
            i = fin + 1;
        }
        // Neither left anything beside the project: no journal, no hidden file.
        for (const auto& e : fs::directory_iterator(destino)) {
            const std::string n = e.path().filename().string();
            EXPECT_TRUE(n[0] != '.' && n.find("CAMBIO") == std::string::npos) << donde << ": " << n << " left behind";
        }
        // Both windows leave the code (the first one's marker is in this
        // process's folder); a third opens it.
        AbreProyecto(s, 1);
        AbreProyecto(segunda, 1);
        InteraccionGuion ui3;
        Sesion tercera{ui3};
        ASSERT_TRUE(IniciaCarpetasSesion(tercera));
        Abre(tercera, destino, "NUEVP");
        const std::string ambas = donde + "\nfirst: " + deLaPrimera.Texto() + "\nsecond: " + deLaSegunda.Texto();
        EXPECT_EQ(tercera.MensajeError, "") << ambas;
        const std::string datos = LeeTodo(destino / "NUEVPD.QDX");
        const bool esA = datos == datosA && tercera.Proyecto.NumCasos == 3000;
        const bool esB = datos == datosB && tercera.Proyecto.NumCasos == 500;
        EXPECT_TRUE(esA || esB) << ambas << "\nNUEVP is neither window's copy";
        AbreProyecto(tercera, 1);
        if (!retenidaAhi) {
            // Past its last call: the first saved alone.
            EXPECT_TRUE(deLaPrimera.guardado && esA) << ambas;
            break;
        }
        ++puntos;
        if (esA) {
            ++deA;
            EXPECT_TRUE(deLaSegunda.Avisado()) << ambas << "\nthe second's copy is not there and it was not told";
        }
        if (esB) {
            ++deB;
            EXPECT_TRUE(deLaPrimera.Avisado()) << ambas << "\nthe first's copy is not there and it was not told";
        }
    }
    EXPECT_GT(puntos, 20);
    EXPECT_GT(deA, 0);
    EXPECT_GT(deB, 0);
}

} // namespace
