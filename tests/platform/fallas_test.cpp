// The file layer under injected faults: a disk that fills at a chosen byte, a
// file-size limit; what the user reads of them is Spanish.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <new>
#include <sys/resource.h>

#include "comun/fallas_prueba.h"
#include "comun/prueba.h"
#include "platform/archivos.h"
#include "platform/fallas.h"
#include "platform/rutas.h"

using namespace orva;
using namespace orva::prueba;

namespace {

int Archivos(const fs::path& carpeta) {
    int n = 0;
    for (auto& e : fs::directory_iterator(carpeta)) (void)e, ++n;
    return n;
}

TEST(Fallas, ConElDiscoLlenoEnCualquierByteElArchivoQuedaComoEstaba) {
    CarpetaPrueba c;
    const fs::path r = c.Ruta() / "sintaxis.tab";
    const std::string viejo = "el texto de antes\r\n", nuevo(300, 'n');
    ASSERT_EQ(GrabaArchivoSeguro(r, viejo), "");
    for (int64_t b = 0; b < static_cast<int64_t>(nuevo.size()); b += 7) {
        PlanFallas plan;
        plan.bytesHastaFalla = b;
        InyeccionFallas inyeccion(plan);
        EXPECT_EQ(GrabaArchivoSeguro(r, nuevo),
                  "No se pudo escribir " + TextoDeRuta(r) + ": No queda espacio en el disco")
            << b;
        EXPECT_EQ(LeeTodo(r), viejo) << b;
        EXPECT_EQ(Archivos(c.Ruta()), 1) << b;
    }
    PlanFallas plan;
    plan.bytesHastaFalla = static_cast<int64_t>(nuevo.size());
    InyeccionFallas inyeccion(plan);
    EXPECT_EQ(GrabaArchivoSeguro(r, nuevo), "");
    EXPECT_EQ(LeeTodo(r), nuevo);
}

TEST(Fallas, UnaEscrituraPosicionadaFallaConSuTextoYEscribeHastaDondePudo) {
    CarpetaPrueba c;
    const fs::path r = c.Ruta() / "datos";
    ArchivoBinario f;
    ASSERT_EQ(f.Abre(r), "");
    PlanFallas plan;
    plan.bytesHastaFalla = 5;
    plan.errorEscritura = EDQUOT;
    InyeccionFallas inyeccion(plan);
    try {
        f.Escribe(0, "0123456789", 10);
        FAIL() << "the write did not fail";
    } catch (const std::system_error& e) {
        EXPECT_EQ(std::string(e.what()), "No se pudo escribir " + TextoDeRuta(r) + ": Se agotó la cuota de disco del usuario");
    }
    f.Cierra();
    EXPECT_EQ(LeeTodo(r), "01234");
}

// Each call of a safe save failing in turn: the file the user knows is named,
// and the old content stays unless the new one already took its place (then
// only the folder's flush failed, and the caller is told so).
TEST(Fallas, CadaLlamadaDeUnaGrabacionSeguraPuedeFallar) {
    CarpetaPrueba c;
    const fs::path r = c.Ruta() / "sintaxis.tab";
    const std::string viejo = "antes", nuevo = "despues";
    const std::string carpeta = c.Ruta().filename().string();
    struct Caso {
        std::string llamada, mensaje;
        bool reemplazado;
    } casos[] = {
        {"crea .sintaxis.tab.~orvawin.XXXXXX", "No se pudo grabar " + TextoDeRuta(r), false},
        {"abre .sintaxis.tab.", "No se pudo grabar " + TextoDeRuta(r), false},
        {"escritura sintaxis.tab", "No se pudo escribir " + TextoDeRuta(r), false},
        {"sincroniza archivo sintaxis.tab", "No se pudo grabar " + TextoDeRuta(r), false},
        {"renombra sintaxis.tab", "No se pudo grabar " + TextoDeRuta(r), false},
        {"sincroniza carpeta " + carpeta, "Sincronización de " + TextoDeRuta(c.Ruta()), true},
    };
    for (size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(casos[i].llamada);
        ASSERT_EQ(GrabaArchivoSeguro(r, viejo), "");
        PlanFallas plan;
        plan.fallaEnLlamada = static_cast<int64_t>(i + 1);
        bool reemplazado = !casos[i].reemplazado;
        {
            InyeccionFallas inyeccion(plan);
            EXPECT_EQ(GrabaArchivoSeguro(r, nuevo, &reemplazado), casos[i].mensaje + ": Error de entrada/salida del disco");
        }
        // The hidden name is made when the file is: its start only.
        EXPECT_EQ(plan.llamadas[i].substr(0, casos[i].llamada.size()), casos[i].llamada);
        EXPECT_EQ(reemplazado, casos[i].reemplazado);
        EXPECT_EQ(LeeTodo(r), casos[i].reemplazado ? nuevo : viejo);
        EXPECT_EQ(Archivos(c.Ruta()), 1);
    }
    // Shortening a file and removing one fail the same way.
    ArchivoBinario f;
    ASSERT_EQ(f.Abre(r), "");
    PlanFallas plan;
    plan.fallaEnLlamada = 1;
    plan.errorLlamada = EROFS;
    InyeccionFallas inyeccion(plan);
    EXPECT_THROW(f.Trunca(1), std::system_error);
    plan.fallaEnLlamada = 2;
    EXPECT_EQ(BorraArchivo(r), "No se pudo borrar " + TextoDeRuta(r) + ": El disco es de sólo lectura");
    EXPECT_EQ(plan.llamadas, (std::vector<std::string>{"trunca sintaxis.tab", "borra sintaxis.tab"}));
    plan.fallaEnLlamada = 0;
    f.Cierra();
    EXPECT_EQ(LeeTodo(r), nuevo);
    EXPECT_EQ(BorraArchivo(r), "");
    EXPECT_EQ(BorraArchivo(r), "");   // already gone
}

// A rename or a removal that a network file system carries out and then
// reports failed: what is on disk decides, so the save is made and the file is
// gone. One that was not carried out still fails.
TEST(Fallas, UnaLlamadaHechaQueSeInformaFallidaCuentaPorLoQueHayEnElDisco) {
    CarpetaPrueba c;
    const fs::path r = c.Ruta() / "sintaxis.tab";
    ASSERT_EQ(GrabaArchivoSeguro(r, "antes"), "");
    auto falla = [](PlanFallas& plan, Llamada cual, bool hecha) {
        plan.llamadaHecha = hecha;
        plan.alLlamar = [&plan, cual](Llamada llamada, std::string_view) {
            if (llamada == cual && plan.fallaEnLlamada == 0) plan.fallaEnLlamada = static_cast<int64_t>(plan.llamadas.size());
        };
    };
    for (bool hecha : {true, false}) {
        SCOPED_TRACE(hecha);
        PlanFallas plan;
        falla(plan, Llamada::Renombra, hecha);
        bool reemplazado = false;
        std::string e;
        {
            InyeccionFallas inyeccion(plan);
            e = GrabaArchivoSeguro(r, hecha ? "hecho" : "no hecho", &reemplazado);
        }
        EXPECT_EQ(e, hecha ? "" : "No se pudo grabar " + TextoDeRuta(r) + ": Error de entrada/salida del disco");
        EXPECT_EQ(reemplazado, hecha);
        EXPECT_EQ(LeeTodo(r), "hecho");   // the first run made it, the second changed nothing
        EXPECT_EQ(Archivos(c.Ruta()), 1);
    }
    for (bool hecha : {false, true}) {
        SCOPED_TRACE(hecha);
        PlanFallas plan;
        falla(plan, Llamada::Borra, hecha);
        InyeccionFallas inyeccion(plan);
        EXPECT_EQ(BorraArchivo(r), hecha ? "" : "No se pudo borrar " + TextoDeRuta(r) + ": Error de entrada/salida del disco");
        EXPECT_EQ(fs::exists(r), !hecha);
    }
}

TEST(Fallas, LosTextosDeLaBibliotecaLleganEnCastellano) {
    EXPECT_EQ(TextoExcepcion(std::bad_alloc()), "No hay memoria suficiente para esta operación");
    EXPECT_EQ(TextoExcepcion(std::length_error("cannot create std::vector larger than max_size()")),
              "No hay memoria suficiente para esta operación");
    try {
        (void)fs::file_size("/no/existe/esto");
        FAIL();
    } catch (const fs::filesystem_error& e) {
        EXPECT_EQ(TextoExcepcion(e), "/no/existe/esto: No existe el archivo o la carpeta");
    }
    EXPECT_EQ(TextoExcepcion(std::system_error(ENOSPC, std::generic_category(), "Escritura")),
              "Escritura: No queda espacio en el disco");
}

TEST(Fallas, UnLimiteDeTamanoEsUnErrorDeEscrituraYNoTerminaElPrograma) {
    CarpetaPrueba c;
    const fs::path r = c.Ruta() / "grande";
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The signal as a fresh program has it, then the start-up's setting.
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit corto{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &corto);
        IgnoraLimiteTamano();
        const std::string e = GrabaArchivoSeguro(r, std::string(5000, 'x'));
        ::_exit(e == "No se pudo escribir " + TextoDeRuta(r) + ": El archivo superaría el tamaño máximo permitido" ? 0 : 1);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(pid, &estado, 0), pid);
    ASSERT_TRUE(WIFEXITED(estado)) << "ended by signal " << WTERMSIG(estado);
    EXPECT_EQ(WEXITSTATUS(estado), 0);
    EXPECT_FALSE(fs::exists(r));
    EXPECT_EQ(Archivos(c.Ruta()), 0);
}

} // namespace
