#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>

#include "comun/copias_ajenas.h"
#include "comun/fallas_prueba.h"
#include "comun/hijo.h"
#include "comun/prueba.h"
#include "libro/libro_archivos.h"
#include "libro/libro_flujo.h"
#include "platform/archivos.h"
#include "platform/fallas.h"
#include "platform/rutas.h"

using namespace orva;
using namespace orva::prueba;

TEST(Archivos, CarpetaTemporalSigueATmpdir) {
    CarpetaPrueba c;
    EXPECT_EQ(CarpetaTemporal(), c.Ruta());
    prueba::FijaEntorno("TMPDIR", nullptr);
    prueba::FijaEntorno("HOME", c.Ruta().c_str());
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

namespace {

// Every way the program puts a file in place after writing it aside.
struct Grabador {
    const char* nombre;
    std::function<std::string(const fs::path&)> graba;
};

std::vector<Grabador> Grabadores(const fs::path& otra) {
    static const Hoja hoja = [] {
        Hoja h("Datos");
        h.PonNumero(1, 1, 7);
        return h;
    }();
    return {
        {"GrabaArchivoSeguro", [](const fs::path& r) { return GrabaArchivoSeguro(r, "texto"); }},
        {"GrabaLibro",
         [](const fs::path& r) {
             Libro l;
             l.InsertaHoja(Hoja(hoja));
             return GrabaLibro(l, r);
         }},
        {"LibroEnFlujo",
         [](const fs::path& r) {
             LibroEnFlujo l;
             l.CopiaHoja(hoja);
             return l.Cierra(r);
         }},
        {"MueveArchivo",
         [otra](const fs::path& r) {
             const fs::path t = ArchivoTemporalUnico(otra, "bajado");
             return MueveArchivo(t, r);
         }},
    };
}

// Those that first clear what saves of the file cut short left beside it.
std::vector<Grabador> GrabadoresQueLimpian(const fs::path& otra) {
    const std::vector<Grabador> todos = Grabadores(otra);
    return {{"GrabaArchivoAvisando", [](const fs::path& r) { return GrabaArchivoAvisando(nullptr, r, "texto"); }},
            todos[1], todos[2]};
}

mode_t Modo(const fs::path& r) {
    struct stat st;
    return ::stat(r.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

} // namespace

// A file the program makes gets what a plain create gives it (0666 less the
// umask), so colleagues reading a shared folder can read it; one it replaces
// keeps its mode.
TEST(Archivos, LoGrabadoAparteTomaElModoDeUnaCreacion) {
    CarpetaPrueba c;
    const fs::path otra = c.Ruta() / "otra";
    fs::create_directories(otra);
    const mode_t umask = ::umask(027);
    for (const Grabador& g : Grabadores(otra)) {
        const fs::path nuevo = c.Ruta() / (std::string(g.nombre) + ".nuevo");
        ASSERT_EQ(g.graba(nuevo), "") << g.nombre;
        EXPECT_EQ(Modo(nuevo), 0640u) << g.nombre;
        const fs::path viejo = c.Ruta() / (std::string(g.nombre) + ".viejo");
        EscribeArchivo(viejo, "antes");
        ::chmod(viejo.c_str(), 0604);
        ASSERT_EQ(g.graba(viejo), "") << g.nombre;
        EXPECT_EQ(Modo(viejo), 0604u) << g.nombre;
        EXPECT_NE(LeeTodo(viejo), "antes") << g.nombre;
    }
    ::umask(umask);
}

// A final rename that fails (here the name is taken by a folder) leaves nothing
// hidden beside it.
TEST(Archivos, UnReemplazoQueFallaNoDejaNadaAlLado) {
    CarpetaPrueba c;
    const fs::path otra = c.Ruta() / "otra";
    for (const Grabador& g : Grabadores(otra)) {
        const fs::path carpeta = c.Ruta() / g.nombre;
        fs::create_directories(carpeta / "libro.xlsx" / "ocupado");
        fs::create_directories(otra);
        EXPECT_NE(g.graba(carpeta / "libro.xlsx"), "") << g.nombre;
        std::vector<std::string> hay;
        for (const auto& e : fs::directory_iterator(carpeta)) hay.push_back(e.path().filename().native());
        EXPECT_EQ(hay, std::vector<std::string>{"libro.xlsx"}) << g.nombre;
        fs::remove_all(otra);
    }
}

// A move into another file system (the rename refused as the system refuses it
// across disks) copies the file beside its destination: a copy that the disk
// or the file-size limit cuts short says the system's cause, leaves nothing
// beside the destination and the file where it was; a whole one takes its place.
TEST(Archivos, UnTrasladoAOtroDiscoQueNoCabeDiceLaCausa) {
    CarpetaPrueba c;
    const fs::path origen = c.Ruta() / "bajado" / "datos.txt", destino = c.Ruta() / "cache" / "DATOS.TXT";
    std::string contenido;
    for (int i = 0; contenido.size() < 20000; ++i) contenido += std::to_string(i) + "\n";
    EscribeArchivo(origen, contenido);
    fs::create_directories(destino.parent_path());
    // The rename fails across disks; writes fail past `bytes` with `error`.
    const auto mueve = [&](int64_t bytes, int error) {
        PlanFallas plan;
        plan.bytesHastaFalla = bytes;
        plan.errorEscritura = error;
        plan.fallaEnLlamada = 1;
        plan.errorLlamada = EXDEV;
        InyeccionFallas inyeccion(plan);
        return MueveArchivo(origen, destino);
    };
    const std::string grabar = "No se pudo grabar " + TextoExactoDeRuta(destino) + ": ";
    const SalidaHijo limite = EnHijo([] {}, [&] {
        LimiteArchivos l(6000);
        return mueve(-1, 0);
    });
    ASSERT_TRUE(limite.respondio) << limite.como;
    EXPECT_EQ(limite.texto, grabar + "El archivo superaría el tamaño máximo permitido");
    for (const int64_t bytes : {0, 4096}) EXPECT_EQ(mueve(bytes, ENOSPC), grabar + "No queda espacio en el disco") << bytes;
    EXPECT_TRUE(fs::is_empty(destino.parent_path()));
    EXPECT_EQ(LeeTodo(origen), contenido);
    EXPECT_EQ(mueve(-1, 0), "");
    EXPECT_EQ(LeeTodo(destino), contenido);
    EXPECT_FALSE(fs::exists(origen));
}

namespace {

std::vector<std::string> Listado(const fs::path& carpeta) {
    std::vector<std::string> r;
    for (const auto& e : fs::directory_iterator(carpeta)) r.push_back(e.path().filename().native());
    std::sort(r.begin(), r.end());
    return r;
}

} // namespace

// A save cut short by a kill leaves its hidden copy beside the file; the next
// save of that file removes what such saves left (the zip library's file beside
// a copy too) and nothing else: not the copy of a save under way, nor another
// file's, nor a link, nor a name that only looks like one.
TEST(Archivos, LaGrabacionSiguienteBorraLoQueDejaronLasCortadas) {
    CarpetaPrueba c;
    const std::vector<Grabador> grabadores = GrabadoresQueLimpian(c.Ruta() / "otra");
    const auto muereAlRenombrar = [](PlanFallas& plan) {
        plan.alLlamar = [](Llamada llamada, std::string_view) {
            if (llamada == Llamada::Renombra) MuereHijo();
        };
    };
    for (const Grabador& g : grabadores) {
        const fs::path carpeta = c.Ruta() / g.nombre, ruta = carpeta / "libro.xlsx";
        fs::create_directories(carpeta);
        ASSERT_EQ(g.graba(ruta), "") << g.nombre;
        for (const char* n : {"otro.xlsx", ".otro.xlsx.abc123.tmp", ".libro.xlsx.abc12", ".libro.xlsx.abc123.txt",
                              "libro.xlsx.abc123", ".libro.xlsx.ab-123", ".libro.xlsx.abc123.tmp.ab"})
            EscribeArchivo(carpeta / n, "ajeno");
        fs::create_symlink("otro.xlsx", carpeta / ".libro.xlsx.enlace.tmp");
        fs::create_symlink("otro.xlsx", carpeta / ".libro.xlsx.Enlace");
        // A save under way holds its copy; the zip library's file beside it lives with it.
        Candado enCurso;
        const fs::path viva = CopiaOcultaTomada(ruta, ".tmp", enCurso);
        EscribeArchivo(carpeta / (viva.filename().native() + ".zzzzzz"), "de la biblioteca");
        const std::vector<std::string> quedan = Listado(carpeta);
        // A save killed at its rename, and a zip library's file whose copy is gone.
        EXPECT_TRUE(CorreEnHijo(muereAlRenombrar, [&] { g.graba(ruta); })) << g.nombre;
        EscribeArchivo(carpeta / ".libro.xlsx.~orvawin.Muerta.tmp.q1w2e3", "de la biblioteca");
        ASSERT_EQ(Listado(carpeta).size(), quedan.size() + 2) << g.nombre;

        ASSERT_EQ(g.graba(ruta), "") << g.nombre;
        EXPECT_EQ(Listado(carpeta), quedan) << g.nombre;
        EXPECT_TRUE(enCurso.Sobre(viva));
    }
}

// Each save that clears what cut saves left beside its file removes only the
// copies that bear the program's mark and nobody holds: a user's backups, an
// rsync temporary and a marked copy under another program's record lock stay.
TEST(Archivos, LaLimpiezaSoloBorraLasCopiasDelPrograma) {
    CarpetaPrueba c;
    const std::vector<Grabador> grabadores = GrabadoresQueLimpian(c.Ruta() / "otra");
    for (const Grabador& g : grabadores) {
        const fs::path carpeta = c.Ruta() / g.nombre, ruta = carpeta / "historial.xlsx";
        fs::create_directories(carpeta);
        ASSERT_EQ(g.graba(ruta), "") << g.nombre;
        CopiasAjenas ajenas(ruta);
        ASSERT_EQ(g.graba(ruta), "") << g.nombre;
        EXPECT_EQ(ajenas.Revisa(), "") << g.nombre;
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

TEST(Archivos, VentanaDeUnArchivoPequenoCreceConElArchivo) {
    CarpetaPrueba c;
    ArchivoBinario f;
    ASSERT_EQ(f.Abre(c.Ruta() / "d.bin"), "");
    f.Escribe(0, "0123456789", 10);
    const char* v = f.Ventana(2, 3);   // a window the size of a small file
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(std::string(v, 3), "234");
    EXPECT_EQ(f.Ventana(8, 5), nullptr);  // past the end
    std::string mucho(3 << 20, 'x');
    for (size_t i = 0; i < mucho.size(); ++i) mucho[i] = static_cast<char>('a' + i % 26);
    f.Escribe(10, mucho.data(), mucho.size());
    // The whole window again once the file holds it.
    const size_t todo = ArchivoBinario::CapacidadVentana();
    v = f.Ventana(10 + 1000, todo);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(std::string(v, todo), mucho.substr(1000, todo));
    char b[6] = {};
    EXPECT_EQ(f.Lee(10 + mucho.size() - 3, b, 6), 3u);
    EXPECT_EQ(std::string(b, 3), mucho.substr(mucho.size() - 3));
}

TEST(Archivos, EscriturasAcumuladas) {
    CarpetaPrueba c;
    fs::path r = c.Ruta() / "d.bin";
    ArchivoBinario f;
    ASSERT_EQ(f.Abre(r), "");
    f.Escribe(0, "aaaaaaaaaa", 10);
    char b[10] = {};
    EXPECT_EQ(f.Lee(0, b, 10), 10u);   // the window holds the file
    f.AcumulaEscrituras(true);
    f.Escribe(2, "XY", 2);
    f.Escribe(4, "Z", 1);               // follows the last write: gathered
    EXPECT_EQ(LeeTodo(r), "aaaaaaaaaa");
    EXPECT_EQ(f.Lee(0, b, 10), 10u);   // reads see what is gathered
    EXPECT_EQ(std::string(b, 10), "aaXYZaaaaa");
    f.Escribe(8, "Q", 1);               // does not follow: the gathered bytes go first
    EXPECT_EQ(LeeTodo(r), "aaXYZaaaaa");
    f.Escribe(10, "RS", 2);             // past the end of the file
    EXPECT_EQ(f.Tamano(), 12u);         // a look at the file writes what is gathered
    f.Escribe(0, "0", 1);
    f.AcumulaEscrituras(false);
    EXPECT_EQ(LeeTodo(r), "0aXYZaaaQaRS");
    f.Escribe(1, "1", 1);               // at once again
    EXPECT_EQ(LeeTodo(r), "01XYZaaaQaRS");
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
