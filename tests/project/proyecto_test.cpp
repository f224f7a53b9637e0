/*
 * Runs AbreProyecto against real files in a test folder and checks what it leaves on the disk, in
 * the session and among the messages. With 1 it opens the new project in the auxiliary folder;
 * with 0, the project whose folder and code the Abre helpers put in the session. A refusal comes
 * back in MensajeError, while a warning that lets the open go on lands in ui.mensajes. An opened
 * project has a marker under Abierta until the session opens another, so several tests call
 * AbreProyecto(s, 1) to let go of a code.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <thread>
#include <sys/fsuid.h>
#include <unistd.h>

#include "platform/fallas.h"
#include "platform/rutas.h"
#include "project/salida_proyecto.h"
#include "syntax/archivo_sintaxis.h"
#include "proyecto_comun.h"

using namespace orva;
using namespace orva::prueba;

namespace {

class AbreProyectoTest : public ConVentana {};

TEST_F(AbreProyectoTest, UnProyectoNuevoEscribeSusArchivosByteAByte) {
    std::vector<int> secuencias;
    int reinicios = 0;
    // The hook answers through MensajeError. Type 1 fails and type 2 succeeds, so the open has to
    // try them in that order and stop there, which is the {1, 2} expected below.
    s.Hooks.GeneraSecuencia = [&](Sesion& ses, int tipo) {
        secuencias.push_back(tipo);
        ses.MensajeError = tipo == 1 ? "No hay secuenciador" : "";
    };
    s.Hooks.ReiniciaCasos = [&](Sesion&) { ++reinicios; };
    s.MensajeError.clear();
    AbreProyecto(s, 1);
    ASSERT_EQ(s.MensajeError, "");

    const fs::path aux = s.Proyecto.Carpetas.CarpetaAuxiliar;
    EXPECT_EQ(s.Proyecto.CarpetaProyecto, aux);
    EXPECT_EQ(s.Proyecto.CodigoProyecto, "NUEVO");
    // The positions at the right count from 1. The pieces add up to 79 + 47 + 3 + 16 + 30 + 5 =
    // 180 bytes, which holds only if the accented letter of the version is a single byte: 15
    // characters and 15 blanks fill its field of 30. The four-byte pieces are built with an
    // explicit length, as a literal with zero bytes would otherwise end at the first one. Numbers
    // are little-endian, so 00 00 C8 42 is the real 100.
    std::string esperada = "Proyecto Nuevo" + std::string(65, ' ')   // 1-79
                           + std::string(47, '\0')                    // 80-126
                           + "WIN"                                    // 127-129
                           + std::string("\x00\x00\x00\x00", 4)       // 130 NumCasos 0
                           + std::string("\x00\x00\xC8\x42", 4)       // 134 NumColumnas 100
                           + std::string("\x00\x00\x00\x00", 4)       // 138 LongitudExtra 0
                           + std::string("\x01\x00\x00\x00", 4)       // 142 identifier 1
                           + "Versión 6.12.48" + std::string(15, ' ') // 146-175
                           + std::string(5, '\0');                    // 176-180 never written
    std::string cabecera = LeeTodo(aux / "NUEVOT.QDX");
    ASSERT_EQ(cabecera.size(), 188u);
    EXPECT_EQ(cabecera.substr(0, 180), esperada);
    // The two stamps that close the 188 bytes have no fixed value to expect, so they are compared
    // with the session's and then held to the range from 1 to 1000000.
    EXPECT_EQ(cabecera.substr(180, 4), Entero(s.Proyecto.SelloDatos));
    EXPECT_EQ(cabecera.substr(184, 4), Entero(s.Proyecto.SelloEstructura));
    for (int32_t sello : {s.Proyecto.SelloDatos, s.Proyecto.SelloEstructura}) {
        EXPECT_GE(sello, 1);
        EXPECT_LE(sello, 1000000);
    }
    EXPECT_TRUE(fs::exists(aux / "NUEVOD.QDX"));
    EXPECT_EQ(fs::file_size(aux / "NUEVOD.QDX"), 0u);
    EXPECT_TRUE(fs::exists(aux / "NUEVOR.QDX"));
    EXPECT_EQ(fs::file_size(aux / "NUEVOR.QDX"), 0u);
    EXPECT_FALSE(fs::exists(aux / "Abierta"));   // no marker for a new project

    EXPECT_EQ(s.Proyecto.NumColumnas, 100);
    EXPECT_EQ(s.Proyecto.NumCasos, 0);
    EXPECT_EQ(s.Proyecto.VersionProyecto, "6.12.48");
    EXPECT_TRUE(s.Proyecto.Cabecera.Abierto());
    EXPECT_TRUE(s.Proyecto.Datos.Abierto());
    EXPECT_EQ(secuencias, (std::vector<int>{1, 2}));
    EXPECT_TRUE(ui.mensajes.empty());   // "No hay secuenciador" is not shown
    EXPECT_EQ(reinicios, 1);
    EXPECT_EQ(s.Ventana.ProcesoActual, 1);
}

TEST_F(AbreProyectoTest, AbreUnProyectoYLoSella) {
    fs::path p = CopiaFixture("ENCUE");
    // These values are planted to tell what an open resets from what it leaves: the history is
    // emptied and the editor goes back to case 1, but the dictionary and the missing phrases keep
    // their entry.
    s.Salida.HistorialExcel = "historial.xlsx";
    s.Ventana.Width = 15000;
    s.Ventana.Diccionario[0].push_back("hola");
    s.Ventana.FrasesFaltantes.push_back("x");
    s.Datos.CasoEditor = 3;
    Abre(p);
    ASSERT_EQ(s.MensajeError, "");
    const EstadoProyecto& e = s.Proyecto;
    EXPECT_EQ(e.TituloEstudio, "Encuesta de prueba");   // the structure's title, once compiled
    EXPECT_EQ(e.Estructura.ColumnasConNombre, (std::vector<int16_t>{0, 1, 2, 4, 10}));
    EXPECT_EQ(e.NumCasos, 3);
    EXPECT_EQ(e.NumColumnas, 30);
    EXPECT_EQ(e.LongitudExtra, 0);
    EXPECT_EQ(e.ColumnaIdentificador, 20);
    EXPECT_EQ(e.VersionProyecto, "6.12.48");
    std::string cabecera = LeeTodo(p / "ENCUET.QDX");
    // substr counts from 0, so 145, 180 and 184 are the header positions 146, 181 and 185.
    EXPECT_EQ(cabecera.substr(145, 30), CampoHecho("6.12.48"));
    EXPECT_EQ(cabecera.substr(180, 4), Entero(e.SelloDatos));
    EXPECT_EQ(cabecera.substr(184, 4), Entero(e.SelloEstructura));
    EXPECT_TRUE(fs::exists(s.Proyecto.Carpetas.CarpetaAuxiliar / "Abierta" / "ENCUE"));
    EXPECT_EQ(s.Salida.HistorialExcel, "");
    // Half of the width of 15000 set above.
    EXPECT_EQ(s.Ventana.PosicionDivisorVertical, 7500);
    EXPECT_EQ(s.Ventana.Diccionario[0].size(), 1u);
    EXPECT_EQ(s.Ventana.FrasesFaltantes.size(), 1u);
    EXPECT_EQ(e.EdicionDesactualizada, -1);
    EXPECT_EQ(e.LimpiezaDesactualizada, -1);
    EXPECT_EQ(s.Datos.CasoEditor, 1);
    // The current column starts at the identifier column read from the header.
    EXPECT_EQ(s.Datos.ColumnaActual, 20);

    // Opening another project drops the marker of this one.
    AbreProyecto(s, 1);
    // The whole Abierta folder goes, not just the marker in it.
    EXPECT_FALSE(fs::exists(s.Proyecto.Carpetas.CarpetaAuxiliar / "Abierta"));
}

TEST_F(AbreProyectoTest, ArchivosFaltantes) {
    struct Caso {
        std::vector<const char*> borrar;
        std::string lineas;
    };
    fs::path p = CopiaFixture("ENCUE");
    // Leaves known files open, so the loop can tell that a refusal does not close them.
    AbreProyecto(s, 1);   // the previous project
    const Caso casos[] = {
        {{"ENCUED.QDX", "ENCUER.QDX"}, "No existe " + (p / "ENCUED.QDX").string() + "\nNo existe " +
                                           (p / "ENCUER.QDX").string() + "\n"},
        {{"ENCUET.QDX"}, "No existe " + (p / "ENCUET.QDX").string() + "\n"},
    };
    // Each case works on a fresh copy in q, since the one before had files removed. The expected
    // lines were written with the path of p, which is swapped for that of q.
    for (const Caso& c : casos) {
        fs::path q = carpeta.Ruta() / "falta";
        fs::remove_all(q);
        CopiaFixture("ENCUE", q);
        for (const char* b : c.borrar) fs::remove(q / b);
        Abre(q);
        std::string lineas = Reemplaza(c.lineas, p.string(), q.string());
        EXPECT_EQ(s.MensajeError, "El proyecto ENCUE no se puede abrir porque:\n" + lineas);
        // The previous project's files stay open; the identity names the refused one.
        EXPECT_EQ(s.Proyecto.Cabecera.Ruta(), s.Proyecto.Carpetas.CarpetaAuxiliar / "NUEVOT.QDX");
        EXPECT_EQ(s.Proyecto.CarpetaProyecto, q);
        EXPECT_FALSE(fs::exists(s.Proyecto.Carpetas.CarpetaAuxiliar / "Abierta" / "ENCUE"));
    }
    // File names are found in any case.
    fs::path m = carpeta.Ruta() / "minusculas";
    CopiaFixture("ENCUE", m);
    for (const char* n : {"ENCUET.QDX", "ENCUED.QDX", "ENCUER.QDX"})
        fs::rename(m / n, m / Minusculas(n));
    Abre(m);
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(s.Proyecto.NumCasos, 3);
    // The open must use the lower-case files it found. An upper-case header here would mean that
    // it had made a second one beside them.
    EXPECT_FALSE(fs::exists(m / "ENCUET.QDX"));
}

TEST_F(AbreProyectoTest, OtraVentanaTieneElCodigoAbierto) {
    // A second session with its own interaction object stands for the other window.
    InteraccionGuion ui2;
    Sesion otra{ui2};
    ASSERT_TRUE(IniciaCarpetasSesion(otra));
    Abre(otra, CopiaFixture("ENCUE", carpeta.Ruta() / "uno"), "ENCUE");
    ASSERT_EQ(otra.MensajeError, "");

    // Another copy of the same code in another folder: refused all the same.
    Abre(CopiaFixture("ENCUE", carpeta.Ruta() / "dos"), "encue");
    // The marker is matched without regard to letter case, so "encue" collides with ENCUE, but the
    // message repeats the code as it was given.
    EXPECT_EQ(s.MensajeError, "El proyecto encue no se puede abrir porque ya está abierto en otra ventana de ORVAwin");
    // This session had nothing open before, so a closed header shows that the refused project's
    // files are not left open.
    EXPECT_FALSE(s.Proyecto.Cabecera.Abierto());

    // Once the other window leaves it, it opens.
    AbreProyecto(otra, 1);
    Abre(carpeta.Ruta() / "dos");
    EXPECT_EQ(s.MensajeError, "");
}

TEST_F(AbreProyectoTest, CasosDeVersion) {
    struct Caso {
        std::string campo;      // the 30 characters at 146 before the open
        std::string requerida;  // the version named by the message, "" for none
        std::string despues;    // the field after the open
        std::string enMemoria;  // VersionProyecto
    };
    // The running version is 6.12.48. A project newer in its first or second number brings the
    // message, which names the version only that far: 7 for 7.0.0, 6.13 for 6.13.1. A higher third
    // number alone, 6.12.50, passes in silence, but with a fourth number it is named as 6.12.50. A
    // newer field is kept on the disk, and the others are rewritten with the running version while
    // memory keeps what was read. A blank field reads as 2.1.1.
    const Caso casos[] = {
        {CampoHecho("6.13.1"), "6.13", CampoHecho("6.13.1"), "6.13.1"},
        {CampoHecho("6.12.50"), "", CampoHecho("6.12.50"), "6.12.50"},
        {CampoHecho("6.12.50.1"), "6.12.50", CampoHecho("6.12.50.1"), "6.12.50.1"},
        {CampoHecho("6.10.5.1"), "", CampoHecho("6.12.48"), "6.10.5.1"},
        {CampoHecho("5.20.1"), "", CampoHecho("6.12.48"), "5.20.1"},
        {CampoHecho("7.0.0"), "7", CampoHecho("7.0.0"), "7.0.0"},
        {"VERSIÓN 6.12.48" + std::string(15, ' '), "", CampoHecho("6.12.48"), "6.12.48"},
        {std::string(30, ' '), "", CampoHecho("6.12.48"), "2.1.1"},
    };
    int i = 0;
    for (const Caso& c : casos) {
        // The open rewrites the header, so each case has its own folder. The session still holds
        // ENCUE from the previous round, which does not stop it from opening the same code again.
        fs::path p = CopiaFixture("ENCUE", carpeta.Ruta() / ("v" + std::to_string(i++)));
        Parcha(p / "ENCUET.QDX", 146, c.campo);
        ui.mensajes.clear();
        Abre(p);
        SCOPED_TRACE(c.enMemoria);
        // The version message is a warning: even 7.0.0 opens.
        EXPECT_EQ(s.MensajeError, "");
        EXPECT_EQ(LeeTodo(p / "ENCUET.QDX").substr(145, 30), c.despues);
        EXPECT_EQ(s.Proyecto.VersionProyecto, c.enMemoria);
        if (c.requerida.empty()) {
            EXPECT_TRUE(ui.mensajes.empty());
        } else {
            ASSERT_EQ(ui.mensajes.size(), 1u);
            EXPECT_EQ(ui.mensajes[0].texto, "Este proyecto debe abrirse con ORVAwin version " + c.requerida +
                                                " o superior\ny Ud. está trabajando con ORVAwin version 6.12.48\n"
                                                "Ingrese a ORVAred para descargar la nueva versión");
            EXPECT_EQ(ui.mensajes[0].botones, Botones::Aceptar);
        }
    }
}

TEST_F(AbreProyectoTest, ColumnaIdentificadorFueraDeRango) {
    // Zero, a negative number and one past the 30 columns of ENCUE. All become column 1, in the
    // session and in the file.
    for (int32_t id : {0, -4, 31}) {
        fs::path p = CopiaFixture("ENCUE", carpeta.Ruta() / ("id" + std::to_string(id)));
        // Parcha takes the position counted from 1, while the substr below reads the same bytes
        // from 141.
        Parcha(p / "ENCUET.QDX", 142, Entero(id));
        Abre(p);
        EXPECT_EQ(s.MensajeError, "");
        EXPECT_EQ(s.Proyecto.ColumnaIdentificador, 1) << id;
        EXPECT_EQ(LeeTodo(p / "ENCUET.QDX").substr(141, 4), Entero(1)) << id;
        EXPECT_EQ(s.Datos.ColumnaActual, 1);
    }
}

// Makes the header read-only for this process, also when it runs as root: file
// checks then run as an unprivileged user that owns the test folder.
class SoloLectura {
public:
    // Removing the write permission is enough for an ordinary user, so the constructor stops
    // there. Root ignores permission bits and has to switch the identity used for file checks as
    // well.
    SoloLectura(const fs::path& raiz, const fs::path& archivo) {
        fs::permissions(archivo, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        if (::geteuid() != 0) return;
        // The owner must change while the process still acts as root, before the identity is
        // switched. lchown acts on a link itself and not on its target.
        for (auto& e : fs::recursive_directory_iterator(raiz)) (void)::lchown(e.path().c_str(), 65534, 65534);
        (void)::lchown(raiz.c_str(), 65534, 65534);
        ::setfsgid(65534);
        ::setfsuid(65534);
        // The switched identity belongs to the calling thread, so the object must be destroyed in
        // the thread that made it.
        cambiado_ = true;
    }
    // Restores only the identity; the owner and the permissions set by the constructor stay as
    // they are.
    ~SoloLectura() {
        if (!cambiado_) return;
        ::setfsuid(0);
        ::setfsgid(0);
    }
    // Tries a real open because access() checks with the real user and would miss the switched
    // identity. Without O_CREAT or O_TRUNC the attempt leaves the file as it was.
    static bool Escribible(const fs::path& archivo) {
        int fd = ::open(archivo.c_str(), O_RDWR);
        if (fd >= 0) ::close(fd);
        return fd >= 0;
    }

private:
    // True only when the constructor switched the identity, so that the destructor does not touch
    // it for an ordinary user.
    bool cambiado_ = false;
};

TEST_F(AbreProyectoTest, UnaCabeceraDeSoloLecturaSeRechaza) {
    fs::path p = CopiaFixture("ENCUE");
    std::string antes = LeeTodo(p / "ENCUET.QDX");
    {
        SoloLectura ro(carpeta.Ruta(), p / "ENCUET.QDX");
        // Without this check, a system where the file stays writable would fail the test for a
        // reason that has nothing to do with the open.
        if (SoloLectura::Escribible(p / "ENCUET.QDX")) GTEST_SKIP() << "cannot make a file read-only here";
        Abre(p);
        EXPECT_EQ(s.MensajeError, "Este proyecto no se puede abrir porque está protegido contra escritura");
        // The files are the refused project's, its marker is made, nothing of it is loaded.
        EXPECT_EQ(s.Proyecto.Cabecera.Ruta(), p / "ENCUET.QDX");
        EXPECT_TRUE(fs::exists(s.Proyecto.Carpetas.CarpetaAuxiliar / "Abierta" / "ENCUE"));
        // The header says 3 cases, so 0 shows that its counts did not reach the session.
        EXPECT_EQ(s.Proyecto.NumCasos, 0);
        // The caller's fall-back still works.
        s.MensajeError.clear();
        // Still inside the block, so the new project has to open under the same restricted
        // identity.
        AbreProyecto(s, 1);
        EXPECT_EQ(s.MensajeError, "");
    }
    // Read once the identity is back. Equal bytes mean that neither the version nor the stamps
    // were written.
    EXPECT_EQ(LeeTodo(p / "ENCUET.QDX"), antes);
}

TEST_F(AbreProyectoTest, UnDiscoLlenoAlAbrirDiceQueElDiscoEstaLleno) {
    fs::path p = CopiaFixture("ENCUE");
    const std::string antes = LeeTodo(p / "ENCUET.QDX");
    PlanFallas plan;
    // No byte may be written before the failure, so the first write already finds the disk full.
    plan.bytesHastaFalla = 0;
    {
        // The injection lasts for this block only, so the checks after it read the files normally.
        InyeccionFallas inyeccion(plan);
        Abre(p);
    }
    EXPECT_EQ(s.MensajeError, "Este proyecto no se puede abrir porque no se pudo grabar su cabecera:\n"
                              "No se pudo escribir " + TextoDeRuta(p / "ENCUET.QDX") + ": No queda espacio en el disco");
    EXPECT_EQ(LeeTodo(p / "ENCUET.QDX"), antes);
}

// A header or data file that cannot be opened for writing for any reason but a
// write protection (an I/O error, a full disk) is refused saying what happened.
TEST_F(AbreProyectoTest, UnaFallaAlAbrirParaGrabarNoEsUnaProteccion) {
    struct Caso {
        const char* archivo;
        int error;
        const char* texto;
    } casos[] = {
        {"ENCUET.QDX", EIO, "Error de entrada/salida del disco"},
        {"ENCUET.QDX", ENOSPC, "No queda espacio en el disco"},
        {"ENCUED.QDX", EIO, "Error de entrada/salida del disco"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.archivo) + " " + c.texto);
        // The error number is part of the path because ENCUET.QDX appears with two errors and each
        // case needs a clean copy.
        const fs::path p = CopiaFixture("ENCUE", carpeta.Ruta() / std::to_string(c.error) / c.archivo);
        const std::string datos = LeeTodo(p / "ENCUED.QDX"), cabecera = LeeTodo(p / "ENCUET.QDX");
        PlanFallas plan;
        plan.errorLlamada = c.error;
        // Picks the call to fail while the open is running: when the file of the case is about to
        // be opened, the number of calls so far becomes the one that fails. The test against 0
        // keeps the first match, so later openings of the same file do not move it.
        plan.alLlamar = [&plan, &c](Llamada llamada, std::string_view nombre) {
            if (llamada == Llamada::Abre && nombre == c.archivo && plan.fallaEnLlamada == 0)
                plan.fallaEnLlamada = static_cast<int64_t>(plan.llamadas.size());
        };
        {
            InyeccionFallas inyeccion(plan);
            Abre(p);
        }
        // Proves that the open reached the file; otherwise the error would not have been injected
        // at all.
        ASSERT_NE(plan.fallaEnLlamada, 0);
        EXPECT_EQ(s.MensajeError, "Este proyecto no se puede abrir:\nNo se pudo abrir " + TextoDeRuta(p / c.archivo) +
                                      ": " + c.texto);
        EXPECT_EQ(LeeTodo(p / "ENCUED.QDX"), datos);
        EXPECT_EQ(LeeTodo(p / "ENCUET.QDX"), cabecera);
        // Goes back to the new project, outside the injection, before the next case.
        AbreProyecto(s, 1);
    }
}

TEST_F(AbreProyectoTest, ElProyectoDeIngresoRemotoAbreSinCasos) {
    fs::path ingreso = s.Proyecto.Carpetas.CarpetaIngreso;
    CopiaFixture("ENCUE", ingreso);
    // The slash at the end checks that the remote entry folder is recognised in that form too.
    Abre(fs::path(ingreso.string() + "/"));
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(s.Proyecto.NumCasos, 0);
    // The zero is also written to the header, as the real at position 130.
    EXPECT_EQ(LeeTodo(ingreso / "ENCUET.QDX").substr(129, 4), BytesReal(0));
    // Three records of 34 bytes.
    EXPECT_EQ(fs::file_size(ingreso / "ENCUED.QDX"), 102u);   // the records stay in the file
}

} // namespace

namespace {

TEST_F(AbreProyectoTest, SecuenciaDeIngreso) {
    fs::path p = CopiaFixture("ENCUE");
    std::vector<int> tipos;
    std::vector<int16_t> modos;
    // The sequencer syntax fails and so does the structure order: natural order follows.
    s.Hooks.GeneraSecuencia = [&](Sesion& ses, int tipo) {
        tipos.push_back(tipo);
        // Notes the process in force during each call: it is 11 while the sequences are made and
        // back to 1 when the open ends.
        modos.push_back(ses.Ventana.ProcesoActual);
        ses.MensajeError = tipo == 3 ? "" : "FALTA ALGO";
    };
    Abre(p);
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(tipos, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(modos, (std::vector<int16_t>{11, 11, 11}));
    // Only the failure of type 1 is shown. That of type 2 moves on to type 3 in silence, and the
    // success of type 3 leaves MensajeError empty.
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.mensajes[0].texto, "Problema en el secuenciador\n\nFALTA ALGO\n\nSe carga la secuencia de estructura");
    EXPECT_EQ(s.Ventana.ProcesoActual, 1);
}

} // namespace

namespace {

// Two windows that open the same code at the same moment: exactly one gets it.
TEST_F(AbreProyectoTest, DosVentanasNoTomanElMismoCodigoALaVez) {
    InteraccionGuion ui2;
    Sesion otra{ui2};
    ASSERT_TRUE(IniciaCarpetasSesion(otra));
    fs::path uno = CopiaFixture("ENCUE", carpeta.Ruta() / "uno"), dos = CopiaFixture("ENCUE", carpeta.Ruta() / "dos");
    // One round may miss the moment when both windows look for the marker, so the race is run many
    // times.
    for (int vuelta = 0; vuelta < 100; ++vuelta) {
        // Each thread has its own session and its own copy of the project; what they compete for
        // is the code.
        std::thread a([&] { Abre(s, uno, "ENCUE"); });
        std::thread b([&] { Abre(otra, dos, "ENCUE"); });
        a.join();
        b.join();
        // Each empty message counts as 1. A sum of 2 means that both windows took the code, and 0
        // that they refused each other.
        int abiertos = s.MensajeError.empty() + otra.MensajeError.empty();
        ASSERT_EQ(abiertos, 1) << "vuelta " << vuelta << ": " << s.MensajeError << " / " << otra.MensajeError;
        // Both sessions leave ENCUE, or the next round would start with the code already taken.
        AbreProyecto(s, 1);
        AbreProyecto(otra, 1);
    }
}

} // namespace

namespace {

TEST_F(AbreProyectoTest, CargaLasNueveSintaxis) {
    fs::path p = CopiaFixture("ENCUE");
    // The same text goes to two files, so the different outcome depends on the box and not on the
    // content.
    const std::string grande(32001, 'x');
    EscribeArchivo(p / "ENCUE.uno", FormatoSintaxis(grande));             // Inicio may be large
    EscribeArchivo(p / "ENCUE.exp", FormatoSintaxis(grande));             // the others may not
    EscribeArchivo(p / "encue.EDO", FormatoSintaxis("T1 = 1\r\n"));       // any letter case
    EscribeArchivo(p / "ENCUE.lim", "plain text\r\n");                    // no stored form: warned, loaded
    EscribeArchivo(p / "ENCUEZ.TAB", FormatoSintaxis("Z\r\n"));           // no ENCUE.TAB: the first by name
    EscribeArchivo(p / "ENCUEA.tab", FormatoSintaxis("A\r\n"));
    // What the previous project left in the boxes goes.
    s.Ventana.Cajas[8].Text = "viejo";
    s.Ventana.ArchivoSintaxis[8] = "/viejo.scd";
    s.Ventana.SintaxisModificada[8] = true;
    Abre(p);
    ASSERT_EQ(s.MensajeError, "");
    const auto& v = s.Ventana;
    EXPECT_EQ(v.Cajas[1].Text, "A\r\n");
    EXPECT_EQ(v.ArchivoSintaxis[1], (p / "ENCUEA.tab").string());
    EXPECT_EQ(v.Cajas[2].Text, grande);
    EXPECT_EQ(v.ArchivoSintaxis[2], (p / "ENCUE.uno").string());
    // A refused file leaves its box without text and without a path, as if it did not exist.
    EXPECT_EQ(v.Cajas[3].Text, "");
    EXPECT_EQ(v.ArchivoSintaxis[3], "");
    EXPECT_EQ(v.Cajas[4].Text, "T1 = 1\r\n");
    EXPECT_EQ(v.ArchivoSintaxis[4], (p / "encue.EDO").string());
    EXPECT_EQ(v.Cajas[6].Text, "plain text\r\n");
    EXPECT_EQ(v.Cajas[8].Text, "");
    EXPECT_EQ(v.ArchivoSintaxis[8], "");
    // Filling a box must not count as an edit by the user.
    for (int i = 1; i <= 9; ++i) EXPECT_FALSE(v.SintaxisModificada[static_cast<size_t>(i)]) << i;
    // The size refusal and the integrity warning were shown; the open went on.
    ASSERT_EQ(ui.mensajes.size(), 2u);
    // The messages follow the order of the boxes: the .exp of box 3 comes before the .lim of box
    // 6.
    EXPECT_EQ(ui.mensajes[0].texto, "ARCHIVO MAYOR DE 32K\n" + (p / "ENCUE.exp").string());
    EXPECT_NE(ui.mensajes[1].texto.find("fue modificado con un editor externo"), std::string::npos);

    // <code>.TAB wins over the others.
    EscribeArchivo(p / "ENCUE.TAB", FormatoSintaxis("T\r\n"));
    // Leaves the project and opens it again, as the syntax files are picked during the open.
    AbreProyecto(s, 1);
    Abre(p);
    EXPECT_EQ(s.Ventana.Cajas[1].Text, "T\r\n");
}

} // namespace
