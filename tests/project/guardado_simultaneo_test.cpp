// Two program windows, two processes, write one new code in one folder at the
// same time (two saves of their projects as that code, or a save and an export
// to the DOS format): the first is held at each system call of its command in
// turn while the second runs. Whatever the point, the code holds whole what one
// of them wrote, every success told is true, the window whose files are not
// there was told, and nothing hidden is left.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include "comun/fallas_prueba.h"
#include "platform/fallas.h"
#include "platform/rutas.h"
#include "exports/proyecto_dos.h"
#include "project/guarda_proyecto.h"
#include "proyecto_comun.h"

using namespace orva;
using namespace orva::prueba;

namespace {

class GuardadoSimultaneoTest : public ConVentana {
protected:
    // Two windows, each with a project of its own: AAAAA of 3,000 cases here,
    // BBBBB of 500 in the other.
    void SetUp() override {
        ConVentana::SetUp();
        a = ProyectoDeCasos("AAAAA", 3000);
        b = ProyectoDeCasos("BBBBB", 500);
        datosA = LeeTodo(a / "AAAAAD.QDX");
        datosB = LeeTodo(b / "BBBBBD.QDX");
        destino = carpeta.Ruta() / "destino";
        ASSERT_TRUE(IniciaCarpetasSesion(otra));
    }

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

    // An empty destination, and each window with its project open.
    void NuevaCarrera() {
        fs::remove_all(destino);
        fs::create_directories(destino);
        Abre(a, "AAAAA");
        ASSERT_EQ(s.MensajeError, "");
        Abre(otra, b, "BBBBB");
        ASSERT_EQ(otra.MensajeError, "");
    }

    // What a third window's open of NUEVP gave: its refusal, the cases it read.
    struct Apertura {
        std::string error;
        float casos = 0;
    };
    // Both windows leave the code (a copy's marker may be in this process's
    // folder, where a child made it); a third window opens it, then leaves it.
    Apertura AbreEnTercera() {
        AbreProyecto(s, 1);
        AbreProyecto(otra, 1);
        InteraccionGuion ui3;
        Sesion tercera{ui3};
        if (!IniciaCarpetasSesion(tercera)) return {tercera.MensajeError};
        Abre(tercera, destino, "NUEVP");
        const Apertura hecha{tercera.MensajeError, tercera.Proyecto.NumCasos};
        AbreProyecto(tercera, 1);
        return hecha;
    }

    fs::path a, b, destino;
    std::string datosA, datosB;
    InteraccionGuion ui2;
    Sesion otra{ui2};
};

// What a window's command gave: whether it said it was done, and what it showed.
struct Resultado {
    bool hecho = false;
    std::vector<std::string> mensajes;
    // Told that its files are not there: refused, with a message past the questions.
    bool Avisado() const {
        return !hecho && !mensajes.empty() && mensajes.back().find("¿") == std::string::npos &&
               mensajes.back().find("será reemplazado") == std::string::npos;
    }
    bool Pregunto(const std::string& texto) const {
        for (const std::string& m : mensajes)
            if (m.find(texto) != std::string::npos) return true;
        return false;
    }
    std::string Texto() const {
        std::string t = hecho ? "hecho" : "no hecho";
        for (const std::string& m : mensajes) t += "\n  [" + m + "]";
        return t;
    }
};

Resultado GuardaComoVentana(Sesion& ses, InteraccionGuion& gui, const fs::path& destino) {
    gui.mensajes.clear();
    gui.respuestas = {Respuesta::Si, Respuesta::Aceptar};
    Resultado r;
    r.hecho = GuardaProyectoComo(ses, destino, "NUEVP") && ses.Proyecto.CodigoProyecto == "NUEVP";
    for (const MensajeMostrado& m : gui.mensajes) r.mensajes.push_back(m.texto);
    return r;
}

// UTILITARIOS > Exportar a Orva DOS to NUEVP: no message closes it when it is done;
// a code already there brings the chooser back, which the user cancels.
Resultado ExportaDosVentana(Sesion& ses, InteraccionGuion& gui, const fs::path& destino) {
    gui.mensajes.clear();
    gui.archivosElegidos = {destino / "NUEVP", std::nullopt};
    MnuOpcionesUtilExportarDOS(ses);
    Resultado r;
    r.hecho = gui.mensajes.empty() && ses.MensajeError.empty();
    for (const MensajeMostrado& m : gui.mensajes) r.mensajes.push_back(m.texto);
    return r;
}

// One point of a race: `primera` runs in a child process held at its k-th system
// call while `segunda` runs here; `retenida` false when `primera` made fewer calls
// (it then ran alone, to its end).
struct Carrera {
    bool retenida = false;
    Resultado primera, segunda;
};

void Corre(int k, const std::function<Resultado()>& primera, const std::function<Resultado()>& segunda,
           Carrera& c) {
    int retenida[2], sigue[2], informe[2];
    ASSERT_EQ(::pipe(retenida), 0);
    ASSERT_EQ(::pipe(sigue), 0);
    ASSERT_EQ(::pipe(informe), 0);
    std::fflush(nullptr);
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        ::close(retenida[0]);
        ::close(sigue[1]);
        ::close(informe[0]);
        PlanFallas plan;
        plan.alLlamar = [&, n = 0](Llamada, std::string_view) mutable {
            if (++n != k) return;
            char ch = 'r';
            if (::write(retenida[1], &ch, 1) != 1 || ::read(sigue[0], &ch, 1) != 1) ::_exit(2);
        };
        Resultado r;
        {
            InyeccionFallas inyeccion(plan);
            r = primera();
        }
        std::string t = r.hecho ? "1" : "0";
        for (const std::string& m : r.mensajes) t += m + '\0';
        const bool escrito = ::write(informe[1], t.data(), t.size()) == static_cast<ssize_t>(t.size());
        ::_exit(escrito ? 0 : 3);
    }
    ::close(retenida[1]);
    ::close(sigue[0]);
    ::close(informe[1]);
    char ch = 0;
    c.retenida = ::read(retenida[0], &ch, 1) == 1;
    if (c.retenida) c.segunda = segunda();
    ch = 's';
    if (c.retenida) {
        ASSERT_EQ(::write(sigue[1], &ch, 1), 1);
    }
    std::string t;
    char bloque[4096];
    for (ssize_t n; (n = ::read(informe[0], bloque, sizeof bloque)) > 0;) t.append(bloque, static_cast<size_t>(n));
    int estado = 0;
    ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    for (int f : {retenida[0], sigue[1], informe[0]}) ::close(f);
    ASSERT_FALSE(t.empty());
    c.primera.hecho = t[0] == '1';
    for (size_t i = 1; i < t.size();) {
        const size_t fin = t.find('\0', i);
        c.primera.mensajes.push_back(t.substr(i, fin - i));
        i = fin + 1;
    }
}

// What keeps NUEVP from being the export of BBBBB (500 cases): "" when it is:
// its header and data copied, its N, E and L, and no structure text of a copy.
std::string NoEsLaExportacion(const fs::path& destino, const std::string& datosB) {
    if (LeeTodo(destino / "NUEVPD.QDX") != datosB) return "its data are not BBBBB's";
    const std::string cabecera = LeeTodo(destino / "NUEVPT.QDX");
    float casos = 0;
    if (cabecera.size() >= 133) std::memcpy(&casos, cabecera.data() + 129, 4);
    if (casos != 500.0f) return "its header does not count BBBBB's 500 cases";
    for (const char* sufijo : {"N.QDX", "E.QDX", "L.QDX"})
        if (!fs::exists(destino / ("NUEVP" + std::string(sufijo)))) return std::string("it has no ") + sufijo;
    if (fs::exists(destino / "NUEVPR.QDX")) return "a copy's structure text is beside it";
    return "";
}

// The DOS files of an export that a save replaced and left beside its copy.
std::string ArchivosDosQueQuedan(const fs::path& destino) {
    std::string quedan;
    for (const char* sufijo : {"N.QDX", "E.QDX", "L.QDX"})
        if (fs::exists(destino / ("NUEVP" + std::string(sufijo)))) quedan += std::string(" NUEVP") + sufijo;
    return quedan;
}

// Neither command left anything beside the code: no journal, no hidden file.
void SinRestos(const fs::path& destino, const std::string& donde) {
    for (const auto& e : fs::directory_iterator(destino)) {
        const std::string n = e.path().filename().string();
        EXPECT_TRUE(n[0] != '.' && n.find("CAMBIO") == std::string::npos) << donde << ": " << n << " left behind";
    }
}

TEST_F(GuardadoSimultaneoTest, DosVentanasGuardanElMismoCodigoNuevo) {
    Sesion& segunda = otra;
    int puntos = 0, deA = 0, deB = 0;
    for (int k = 1; k < 200; ++k) {
        const std::string donde = "first window held at call " + std::to_string(k);
        NuevaCarrera();
        ASSERT_FALSE(HasFatalFailure()) << donde;
        Carrera c;
        Corre(
            k, [&] { return GuardaComoVentana(s, ui, destino); },
            [&] { return GuardaComoVentana(segunda, ui2, destino); }, c);
        ASSERT_FALSE(HasFatalFailure()) << donde;
        SinRestos(destino, donde);
        const Apertura tercera = AbreEnTercera();
        const std::string ambas = donde + "\nfirst: " + c.primera.Texto() + "\nsecond: " + c.segunda.Texto();
        EXPECT_EQ(tercera.error, "") << ambas;
        const std::string datos = LeeTodo(destino / "NUEVPD.QDX");
        const bool esA = datos == datosA && tercera.casos == 3000;
        const bool esB = datos == datosB && tercera.casos == 500;
        EXPECT_TRUE(esA || esB) << ambas << "\nNUEVP is neither window's copy";
        if (!c.retenida) {
            // Past its last call: the first saved alone.
            EXPECT_TRUE(c.primera.hecho && esA) << ambas;
            break;
        }
        ++puntos;
        if (esA) {
            ++deA;
            EXPECT_TRUE(c.segunda.Avisado()) << ambas << "\nthe second's copy is not there and it was not told";
        }
        if (esB) {
            ++deB;
            EXPECT_TRUE(c.primera.Avisado()) << ambas << "\nthe first's copy is not there and it was not told";
        }
    }
    EXPECT_GT(puntos, 20);
    EXPECT_GT(deA, 0);
    EXPECT_GT(deB, 0);
}

// A window saves its project AAAAA (3,000 cases) as NUEVP while another exports
// its project BBBBB (500 cases) to the DOS format as NUEVP, each held in turn at
// every system call of its command while the other runs. NUEVP ends as the
// save's copy, which opens whole, or as the export's files; a success told is
// true (a save after the export replaces it only when its user was asked and
// said so); the other window was told; nothing hidden is left.
TEST_F(GuardadoSimultaneoTest, ExportarDosYGuardarComoAlMismoCodigoNuevo) {
    Sesion& exportadora = otra;

    for (const bool exportaRetenida : {true, false}) {
        int puntos = 0, deLaCopia = 0, deLaExportacion = 0;
        for (int k = 1; k < 200; ++k) {
            const std::string donde =
                (exportaRetenida ? "the export held at call " : "the save held at call ") + std::to_string(k);
            NuevaCarrera();
            ASSERT_FALSE(HasFatalFailure()) << donde;
            const auto guarda = [&] { return GuardaComoVentana(s, ui, destino); };
            const auto exporta = [&] { return ExportaDosVentana(exportadora, ui2, destino); };
            Carrera c;
            Corre(k, exportaRetenida ? std::function<Resultado()>(exporta) : guarda,
                  exportaRetenida ? std::function<Resultado()>(guarda) : exporta, c);
            ASSERT_FALSE(HasFatalFailure()) << donde;
            const Resultado& guardado = exportaRetenida ? c.segunda : c.primera;
            const Resultado& exportado = exportaRetenida ? c.primera : c.segunda;
            const std::string ambas = donde + "\nsave: " + guardado.Texto() + "\nexport: " + exportado.Texto();
            SinRestos(destino, ambas);
            const Apertura tercera = AbreEnTercera();
            if (!c.retenida) {
                // Past its last call: it ran alone.
                EXPECT_TRUE(exportaRetenida ? exportado.hecho : guardado.hecho) << ambas;
                break;
            }
            ++puntos;
            EXPECT_TRUE(guardado.hecho || exportado.hecho) << ambas << "\nneither was done";
            if (guardado.hecho) {
                ++deLaCopia;
                EXPECT_EQ(tercera.error, "") << ambas;
                EXPECT_TRUE(LeeTodo(destino / "NUEVPD.QDX") == datosA && tercera.casos == 3000)
                    << ambas << "\nthe save was told done and NUEVP is not its copy";
                EXPECT_EQ(ArchivosDosQueQuedan(destino), "") << ambas << "\nthe save left the export's files";
                if (exportado.hecho)
                    EXPECT_TRUE(guardado.Pregunto("Ya existe un proyecto con ese nombre"))
                        << ambas << "\nthe export was replaced without a word";
                else
                    EXPECT_TRUE(exportado.Avisado()) << ambas << "\nthe export is not there and it was not told";
            } else {
                ++deLaExportacion;
                EXPECT_TRUE(guardado.Avisado()) << ambas << "\nthe copy is not there and the save was not told";
                EXPECT_EQ(NoEsLaExportacion(destino, datosB), "") << ambas << "\nthe export was told done";
            }
        }
        // The save claims the code at its first call: held anywhere, it wins.
        EXPECT_GT(puntos, 20) << exportaRetenida;
        EXPECT_GT(deLaCopia, 0) << exportaRetenida;
        if (exportaRetenida) {
            EXPECT_GT(deLaExportacion, 0);
        }
    }
}

// A window's save of AAAAA (3,000 cases) as NUEVP, or another's export of
// BBBBB (500 cases) to NUEVP, killed at each system call of its command; then
// the other command runs, and a third window opens NUEVP. NUEVP is what was
// last told done: the save's copy, whole, with no file of the export beside it;
// or the export's five files alone (a DOS project, which no window opens for
// want of its structure text). An export is refused only for a save the kill
// left decided, which the open completes. Nothing hidden is left.
TEST_F(GuardadoSimultaneoTest, MuertaEnCadaLlamadaLuegoLaOtraYUnaAperturaDejanLoUltimoHecho) {
    Sesion& exportadora = otra;
    const std::string noSeAbre = "El proyecto NUEVP no se puede abrir porque:\nNo existe " +
                                 TextoDeRuta(destino / "NUEVPR.QDX") + "\n";
    for (const bool muereExportacion : {true, false}) {
        int puntos = 0, deLaCopia = 0, deLaExportacion = 0;
        for (int k = 1; k < 200; ++k) {
            const std::string donde =
                (muereExportacion ? "the export killed at call " : "the save killed at call ") + std::to_string(k);
            NuevaCarrera();
            ASSERT_FALSE(HasFatalFailure()) << donde;
            const auto guarda = [&] { return GuardaComoVentana(s, ui, destino); };
            const auto exporta = [&] { return ExportaDosVentana(exportadora, ui2, destino); };
            const bool muerta = CorreEnHijo(MuereEnLlamada(k), [&] { muereExportacion ? exporta() : guarda(); });
            const Resultado otraOrden = muereExportacion ? guarda() : exporta();
            const Apertura tercera = AbreEnTercera();
            const std::string dicho = donde + "\n" + (muereExportacion ? "save: " : "export: ") + otraOrden.Texto() +
                                      "\nthe open: " + tercera.error;
            SinRestos(destino, dicho);
            const bool esLaCopia =
                tercera.error.empty() && tercera.casos == 3000 && LeeTodo(destino / "NUEVPD.QDX") == datosA;
            if (esLaCopia) {
                ++deLaCopia;
                EXPECT_EQ(ArchivosDosQueQuedan(destino), "") << dicho << "\nthe export's files are beside the copy";
                // The export is refused only for a save that the kill left decided.
                if (!muereExportacion) {
                    EXPECT_TRUE(!otraOrden.hecho && otraOrden.Avisado()) << dicho;
                }
            } else {
                ++deLaExportacion;
                EXPECT_TRUE(!muereExportacion && otraOrden.hecho) << dicho << "\nNUEVP is neither the copy nor the export";
                EXPECT_EQ(NoEsLaExportacion(destino, datosB), "") << dicho;
                EXPECT_EQ(tercera.error, noSeAbre) << dicho;
            }
            // The save replaces whatever a killed export left, asking when it left files.
            if (muereExportacion) {
                EXPECT_TRUE(otraOrden.hecho) << dicho;
            }
            if (!muerta) break;
            ++puntos;
        }
        EXPECT_GT(puntos, 20) << muereExportacion;
        EXPECT_GT(deLaCopia, 0) << muereExportacion;
        if (!muereExportacion) {
            EXPECT_GT(deLaExportacion, 0);
        }
    }
}

} // namespace
