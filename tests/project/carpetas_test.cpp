/*
 * Drives the folders and locks that keep several windows apart, with a test directory standing for
 * the root they share. IniciaCarpetasSesion gives a session its own auxiliary folder with a held
 * lock inside, and that lock is what tells a live window's folder from an abandoned one. A second
 * Sesion in the same process plays the other window, so clearing and open-project markers are seen
 * from both sides. A session is started before its markers are made, because they live in its
 * auxiliary folder.
 */
#include <gtest/gtest.h>

#include "comun/prueba.h"
#include "project/carpetas.h"

using namespace orva;
using namespace orva::prueba;

namespace {

class Carpetas : public ConSesion {};

TEST_F(Carpetas, CreaLasCarpetasYTomaElCandado) {
    ASSERT_TRUE(IniciaCarpetasSesion(s)) << s.MensajeError;
    const CarpetasSesion& c = s.Proyecto.Carpetas;
    fs::path t = carpeta.Ruta();
    EXPECT_EQ(c.CarpetaParametros, t / "Orvawin_BDGA");
    EXPECT_EQ(c.CarpetaTempo, t / "Orvawin_TEMPO");
    EXPECT_EQ(c.CarpetaIngreso, t / "Orvawin_INGRESO");
    EXPECT_EQ(c.CarpetaAuxiliar.parent_path(), t);
    // Finding the text at position 0 makes this a prefix test; the rest of the name differs
    // between windows.
    EXPECT_EQ(c.CarpetaAuxiliar.filename().string().rfind("Orvawin_AUXILIAR_", 0), 0u);
    EXPECT_EQ(c.CandadoEnUso, c.CarpetaAuxiliar / "EnUso" / "EnUso");
    EXPECT_EQ(c.CarpetaTrabajo, c.CarpetaAuxiliar / "Trabajo");
    for (const fs::path& p : {c.CarpetaParametros, c.CarpetaTempo, c.CarpetaTrabajo}) EXPECT_TRUE(fs::is_directory(p)) << p;
    // Start-up sets this path but does not make the folder.
    EXPECT_FALSE(fs::exists(c.CarpetaIngreso));
    EXPECT_TRUE(Candado::EstaTomado(c.CandadoEnUso));
}

TEST_F(Carpetas, ElArranqueBorraSoloLasCarpetasDeVentanasTerminadas) {
    fs::path t = carpeta.Ruta();
    // A window that ended: its folder with a lock file nobody holds, and one without EnUso.
    EscribeArchivo(t / "Orvawin_AUXILIAR_11" / "EnUso" / "EnUso", "");
    EscribeArchivo(t / "Orvawin_AUXILIAR_11" / "Abierta" / "ABCDE", "");
    // The lower-case name must be recognised as a window folder too.
    EscribeArchivo(t / "orvawin_auxiliar_12" / "Trabajo" / "x.txt", "x");
    // Not a window folder.
    EscribeArchivo(t / "Otra" / "EnUso" / "EnUso", "");
    // A live window: another session that holds its lock.
    InteraccionGuion ui2;
    Sesion otra{ui2};
    // Started before s, so that its lock is already held when the start-up of s clears folders.
    ASSERT_TRUE(IniciaCarpetasSesion(otra));

    ASSERT_TRUE(IniciaCarpetasSesion(s));
    EXPECT_FALSE(fs::exists(t / "Orvawin_AUXILIAR_11"));
    EXPECT_FALSE(fs::exists(t / "orvawin_auxiliar_12"));
    EXPECT_TRUE(fs::exists(t / "Otra" / "EnUso" / "EnUso"));
    EXPECT_TRUE(fs::is_directory(otra.Proyecto.Carpetas.CarpetaTrabajo));
    EXPECT_NE(otra.Proyecto.Carpetas.CarpetaAuxiliar, s.Proyecto.Carpetas.CarpetaAuxiliar);
    // The two counted are those of s and otra; the folder Otra does not match the name pattern.
    EXPECT_EQ(CarpetasVentanas(t).size(), 2u);

    // Once the other window ends, the next start-up clears its folder.
    otra.Proyecto.Carpetas.CandadoVentana.Suelta();
    BorraCarpetasAbandonadas(t);
    EXPECT_FALSE(fs::exists(otra.Proyecto.Carpetas.CarpetaAuxiliar));
    EXPECT_TRUE(fs::exists(s.Proyecto.Carpetas.CarpetaAuxiliar));
}

TEST_F(Carpetas, MarcasDeProyectoAbierto) {
    InteraccionGuion ui2;
    Sesion otra{ui2};
    ASSERT_TRUE(IniciaCarpetasSesion(s));
    ASSERT_TRUE(IniciaCarpetasSesion(otra));
    EXPECT_FALSE(AbiertoEnOtraVentana(s, "ABCDE"));
    EXPECT_EQ(CreaMarcaAbierto(otra, "ABCDE"), "");
    EXPECT_EQ(CreaMarcaAbierto(otra, "ABCDE"), "");   // taking it again is harmless
    EXPECT_TRUE(fs::exists(otra.Proyecto.Carpetas.CarpetaAuxiliar / "Abierta" / "ABCDE"));
    EXPECT_TRUE(AbiertoEnOtraVentana(s, "ABCDE"));
    EXPECT_TRUE(AbiertoEnOtraVentana(s, "abcde"));    // only the code counts, in any case
    EXPECT_FALSE(AbiertoEnOtraVentana(otra, "ABCDE")); // its own marker does not count
    BorraMarcasAbiertas(otra);
    EXPECT_FALSE(fs::exists(otra.Proyecto.Carpetas.CarpetaAuxiliar / "Abierta"));
    EXPECT_FALSE(AbiertoEnOtraVentana(s, "ABCDE"));
}

TEST_F(Carpetas, ElBloqueoEntreVentanasEsExclusivo) {
    BloqueoVentanas a(carpeta.Ruta());
    ASSERT_TRUE(a.Tomado());
    Candado intento;
    // The lock belongs to the Candado object, not to the process: a second one is refused here
    // while a is in scope.
    EXPECT_FALSE(intento.Toma(carpeta.Ruta() / "Orvawin_BLOQUEO"));
}

TEST(CarpetasRutas, MismaCarpetaIgnoraLaFormaEscrita) {
    CarpetaPrueba c;
    fs::create_directories(c.Ruta() / "a" / "b");
    EXPECT_TRUE(MismaCarpeta(c.Ruta() / "a", c.Ruta() / "a" / "b" / ".."));
    EXPECT_TRUE(MismaCarpeta(c.Ruta() / "a", fs::path(c.Ruta().string() + "/a/")));
    EXPECT_FALSE(MismaCarpeta(c.Ruta() / "a", c.Ruta() / "a" / "b"));
    // An empty path does not match an existing folder.
    EXPECT_FALSE(MismaCarpeta(fs::path(), c.Ruta()));
}

} // namespace
