// A named pipe, a socket or a folder where the open, the save-as or an import
// expects a file: refused at once, naming it, and never waited on (a pipe holds
// whoever opens it until someone opens its other end). Each run is made in a
// child that the test releases should it wait on a pipe all the same
// (comun/sin_bloqueo.h): what decides is the message it gave.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "comun/sin_bloqueo.h"
#include "imports/importar_sintaxis.h"
#include "imports/proyecto_sav.h"
#include "platform/rutas.h"
#include "project/guarda_proyecto.h"
#include "proyecto_comun.h"

namespace orva::prueba {
namespace {

// A socket file bound at `ruta` (left in place when the descriptor closes).
void Socket(const fs::path& ruta) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un dir{};
    dir.sun_family = AF_UNIX;
    ASSERT_LT(ruta.native().size(), sizeof dir.sun_path);
    std::strcpy(dir.sun_path, ruta.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&dir), sizeof dir), 0);
    ::close(fd);
}

void Tuberia(const fs::path& ruta) { ASSERT_EQ(::mkfifo(ruta.c_str(), 0600), 0); }

const char* const kTuberia = " es una tubería con nombre (FIFO), no un archivo común";

class ArchivosNoComunes : public ConVentana {
protected:
    // The copy of ENCUE whose file `nombre` is replaced by what `pon` makes.
    fs::path ConArchivo(const std::string& nombre, const std::function<void(const fs::path&)>& pon) {
        const fs::path q = CopiaFixture("ENCUE", carpeta.Ruta() / ("copia" + std::to_string(++copias)) / "ENCUE");
        fs::remove(q / nombre);
        pon(q / nombre);
        return q;
    }
    int copias = 0;
};

TEST_F(ArchivosNoComunes, LaAperturaLosRehusaSinEsperar) {
    const std::string noAplicado = ".\nNo se aplicó y no se cambió ningún archivo: revise ese registro y bórrelo si no "
                                   "corresponde a un cambio de este proyecto";
    struct Caso {
        std::string nombre;
        std::function<void(const fs::path&)> pon;
        std::string motivo;   // what follows the file's path in the refusal
    } casos[] = {
        {"ENCUET.QDX", Tuberia, kTuberia},
        {"ENCUED.QDX", Tuberia, kTuberia},
        {"ENCUER.QDX", Tuberia, kTuberia},
        {"ENCUED.QDX", Socket, " es un socket, no un archivo común"},
        {"ENCUER.QDX", [](const fs::path& r) { fs::create_directory(r); }, " es una carpeta, no un archivo común"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre + c.motivo);
        const fs::path q = ConArchivo(c.nombre, c.pon);
        const SalidaSinBloqueo r = CorreSinBloqueo({q / c.nombre}, [&] {
            Abre(q);
            return s.MensajeError;
        });
        EXPECT_EQ(r.texto, "El proyecto ENCUE no se puede abrir porque:\n" + TextoDeRuta(q / c.nombre) + c.motivo + "\n");
        EXPECT_EQ(r.liberaciones, 0);
    }

    // A journal that is a socket is told as what it is, not as a change left unfinished.
    const fs::path q = ConArchivo("ENCUECAMBIO.QDX", Socket);
    const SalidaSinBloqueo r = CorreSinBloqueo({}, [&] {
        Abre(q);
        return s.MensajeError;
    });
    EXPECT_EQ(r.texto, "El proyecto ENCUE no se puede abrir porque su registro de cambio " +
                           TextoDeRuta(q / "ENCUECAMBIO.QDX") + " no es un archivo común" + noAplicado);
}

TEST_F(ArchivosNoComunes, GuardarComoLosRehusaSinEsperar) {
    const fs::path q = CopiaFixture("ENCUE");
    Abre(q);
    ASSERT_EQ(s.MensajeError, "");
    // An older project whose header is a pipe; then one of the open project's own files.
    const fs::path destino = carpeta.Ruta() / "destino";
    fs::create_directories(destino);
    EscribeArchivo(destino / "OTROSD.QDX", "datos viejos");
    EscribeArchivo(destino / "OTROSR.QDX", "");
    Tuberia(destino / "OTROST.QDX");
    auto guarda = [&](const std::string& codigo, const fs::path& tuberia) {
        SCOPED_TRACE(codigo);
        ui.respuestas = {Respuesta::Si, Respuesta::Aceptar};
        ui.mensajes.clear();
        const SalidaSinBloqueo r = CorreSinBloqueo({tuberia}, [&] {
            GuardaProyectoComo(s, destino, codigo);
            return ui.UltimoMensaje();
        });
        EXPECT_EQ(r.texto, "No se pudo guardar el proyecto\n" + TextoDeRuta(tuberia) + kTuberia +
                               "\nNo se copió ningún archivo");
        EXPECT_EQ(r.liberaciones, 0);
    };
    guarda("OTROS", destino / "OTROST.QDX");
    EXPECT_EQ(LeeTodo(destino / "OTROSD.QDX"), "datos viejos");

    // A pipe among the open project's files is no file of it: the copy goes
    // ahead without it, and without waiting on it.
    Tuberia(q / "ENCUE.lim");
    ui.mensajes.clear();
    const SalidaSinBloqueo r = CorreSinBloqueo({q / "ENCUE.lim"}, [&] {
        GuardaProyectoComo(s, destino, "COPIA");
        return ui.UltimoMensaje() + "|" + s.Proyecto.CodigoProyecto;
    });
    EXPECT_EQ(r.texto, "|COPIA");
    EXPECT_EQ(r.liberaciones, 0);
    EXPECT_TRUE(fs::exists(destino / "COPIAD.QDX"));
    EXPECT_FALSE(fs::exists(destino / "COPIA.lim"));
}

TEST_F(ArchivosNoComunes, LasImportacionesLosRehusanSinEsperar) {
    const fs::path q = CopiaFixture("ENCUE");
    Abre(q);
    ASSERT_EQ(s.MensajeError, "");
    const fs::path texto = carpeta.Ruta() / "casos.txt", sav = carpeta.Ruta() / "datos.sav";
    Tuberia(texto);
    Tuberia(sav);
    const std::string datos = LeeTodo(q / "ENCUED.QDX");

    SalidaSinBloqueo r = CorreSinBloqueo({texto}, [&] {
        s.Ventana.Cajas[5] = {"ENTRADA texto\r\nARCHIVO " + TextoDeRuta(texto) + "\r\nY 1/3=1/3", 0, 0};
        Importar(s);
        return s.MensajeError;
    });
    EXPECT_EQ(r.texto, "El archivo TEXTO de origen " + TextoDeRuta(texto) + kTuberia);
    EXPECT_EQ(r.liberaciones, 0);

    r = CorreSinBloqueo({sav}, [&] {
        ImportaProyectoSav(s, sav, false);
        return s.MensajeError;
    });
    EXPECT_EQ(r.texto, "No se pudo leer el archivo SPSS " + TextoDeRuta(sav) + ":" + kTuberia);
    EXPECT_EQ(r.liberaciones, 0);
    EXPECT_EQ(LeeTodo(q / "ENCUED.QDX"), datos);
}

} // namespace
} // namespace orva::prueba
