#include <gtest/gtest.h>

#include <sys/stat.h>

#include "comun/prueba.h"
#include "platform/archivos.h"

using namespace orva;
using namespace orva::prueba;

TEST(Archivos, CarpetaTemporalSigueATmpdir) {
    CarpetaPrueba c;
    EXPECT_EQ(CarpetaTemporal(), c.Ruta());
    ::unsetenv("TMPDIR");
    ::setenv("HOME", c.Ruta().c_str(), 1);
    fs::path t = CarpetaTemporal();
    EXPECT_EQ(t, c.Ruta() / ".cache" / "orva-temp");
    struct stat st;
    ASSERT_EQ(::stat(t.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(Archivos, GrabaArchivoSeguroReemplazaEntero) {
    CarpetaPrueba c;
    fs::path r = c.Ruta() / "x.txt";
    EXPECT_EQ(GrabaArchivoSeguro(r, "uno"), "");
    EXPECT_EQ(LeeTodo(r), "uno");
    EXPECT_EQ(GrabaArchivoSeguro(r, "dos"), "");
    EXPECT_EQ(LeeTodo(r), "dos");
    // Nothing left beside it.
    int n = 0;
    for (auto& e : fs::directory_iterator(c.Ruta())) (void)e, ++n;
    EXPECT_EQ(n, 1);
    // A folder that cannot be written keeps the old file whole.
    if (::geteuid() != 0) {
        fs::permissions(c.Ruta(), fs::perms::owner_write, fs::perm_options::remove);
        EXPECT_NE(GrabaArchivoSeguro(r, "tres"), "");
        fs::permissions(c.Ruta(), fs::perms::owner_write, fs::perm_options::add);
        EXPECT_EQ(LeeTodo(r), "dos");
    }
}

TEST(Archivos, LecturaVeLaEscrituraAnterior) {
    CarpetaPrueba c;
    ArchivoBinario f;
    ASSERT_EQ(f.Abre(c.Ruta() / "d.bin"), "");
    std::string datos(3000, 'a');
    f.Escribe(0, datos.data(), datos.size());
    char b[10] = {};
    EXPECT_EQ(f.Lee(100, b, 10), 10u);  // fills the window
    f.Escribe(105, "ZZ", 2);
    EXPECT_EQ(f.Lee(100, b, 10), 10u);
    EXPECT_EQ(std::string(b, 10), "aaaaaZZaaa");
    EXPECT_EQ(f.Lee(2995, b, 10), 5u);  // short at the end
    f.Escribe(3000, "bb", 2);           // grows past the window
    EXPECT_EQ(f.Lee(2998, b, 4), 4u);
    EXPECT_EQ(std::string(b, 4), "aabb");
}

TEST(Archivos, CandadoYBusquedaSinMayusculas) {
    CarpetaPrueba c;
    fs::path r = c.Ruta() / "EnUso.lck";
    EXPECT_FALSE(Candado::EstaTomado(r));
    {
        Candado k;
        ASSERT_TRUE(k.Toma(r));
        EXPECT_TRUE(Candado::EstaTomado(r));
        Candado otro;
        EXPECT_FALSE(otro.Toma(r));
    }
    EXPECT_FALSE(Candado::EstaTomado(r));
    EscribeArchivo(c.Ruta() / "ABCDEt.qdx", "x");
    EXPECT_EQ(BuscaSinMayusculas(c.Ruta(), "abcdeT.QDX").filename(), "ABCDEt.qdx");
}
