#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

#include "comun/prueba.h"
#include "exports/apostrofes.h"
#include "project/editor_externo.h"
#include "platform/colores.h"
#include "platform/programas.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "project/parametros.h"

using namespace orva;
using namespace orva::prueba;

TEST(Texto, Utf8YCp1252IdaYVuelta) {
    // Every byte but NUL survives Windows-1252 -> UTF-8 -> Windows-1252.
    std::string todos;
    for (int b = 1; b < 256; ++b) todos.push_back(static_cast<char>(b));
    EXPECT_EQ(Utf8ACp1252(Cp1252AUtf8(todos)), todos);
    EXPECT_EQ(Cp1252AUtf8("Año €"), "A\xC3\xB1o \xE2\x82\xAC");
    // Bad sequences, overlong forms and characters Windows-1252 lacks.
    EXPECT_EQ(Utf8ACp1252("a\xC3"), "a?");
    EXPECT_EQ(Utf8ACp1252("\xC0\xAF"), "??");
    EXPECT_EQ(Utf8ACp1252("\xE4\xB8\xAD"), "?");
    EXPECT_EQ(Utf8ACp1252("\xF0\x9F\x98\x80x"), "?x");
}

TEST(Texto, BytesDeLosPrimerosCaracteres) {
    // Counted as Utf8ACp1252 counts them: a sequence is one character, a bad byte too.
    const std::tuple<std::string, size_t, size_t> casos[] = {
        {"ENCUE_x", 5, 5},
        {"\xCE\xB1\xCE\xB2" "CDE_x", 5, 7},
        {"A\xC3x\xE2\x82\xACyz", 4, 6},
        {"abc", 5, 3},
        {"\xF0\x9F\x98\x80", 1, 4},
    };
    for (const auto& [texto, caracteres, bytes] : casos) {
        EXPECT_EQ(BytesDeCaracteresUtf8(texto, caracteres), bytes) << texto;
        EXPECT_EQ(Utf8ACp1252(texto.substr(0, bytes)).size(), std::min(caracteres, Utf8ACp1252(texto).size())) << texto;
    }
}

TEST(Rutas, CarpetaConAcentosVaYVuelve) {
    CarpetaPrueba c;
    fs::path p = c.Ruta() / RutaDeTexto("Encuestas Año 2024");
    fs::create_directories(p);
    EXPECT_TRUE(fs::is_directory(c.Ruta() / "Encuestas A\xC3\xB1o 2024"));
    EXPECT_EQ(TextoDeRuta(p.filename()), "Encuestas Año 2024");
}

TEST(Rutas, TextoExactoNombraLaMismaRuta) {
    // The file system's UTF-8 bytes and the text: Greek letters, a "%" beside them,
    // a byte that starts no character, a leading "?".
    const std::pair<std::string, std::string> casos[] = {
        {"/datos/A\xC3\xB1o 2024/ENCUE_x.VAR", "/datos/Año 2024/ENCUE_x.VAR"},   // as TextoDeRuta writes it
        {"/datos/100%/ENCUE_x.VAR", "/datos/100%/ENCUE_x.VAR"},
        {"/datos/ENCUE_\xCE\xB1\xCE\xB2.VAR", "?/datos/ENCUE_%CE%B1%CE%B2.VAR"},
        {"/d/\xCE\xB3%\xC3\xB1.VAR", "?/d/%CE%B3%25ñ.VAR"},
        {"/d/a\xFF" "b", "?/d/a%FFb"},
        {"?raro/x", "??raro/x"},
        // A line feed in a name is escaped too, so that the text is one line.
        {"/d/ENCUE x\n\xCE\xB2.TAB", "?/d/ENCUE x%0A%CE%B2.TAB"},
        {"/d/ENCUE x\n.TAB", "?/d/ENCUE x%0A.TAB"},
    };
    for (const auto& [nativo, texto] : casos) {
        SCOPED_TRACE(texto);
        EXPECT_EQ(TextoExactoDeRuta(fs::path(nativo)), texto);
        EXPECT_EQ(RutaDeTextoExacto(texto).native(), nativo);
        // A message names it by that text too.
        EXPECT_EQ(TextoVisibleDeRuta(texto), texto);
    }
    // ... and a name written with question marks as itself, apart from the Greek one.
    EXPECT_EQ(TextoVisibleDeRuta("/datos/ENCUE_??.VAR"), "/datos/ENCUE_??.VAR");
    // Two names that TextoDeRuta writes alike stay apart.
    const fs::path alfa("/d/\xCE\xB1\xCE\xB2"), gamma("/d/\xCE\xB3\xCE\xB4");
    EXPECT_EQ(TextoDeRuta(alfa), TextoDeRuta(gamma));
    EXPECT_NE(TextoExactoDeRuta(alfa), TextoExactoDeRuta(gamma));
}

TEST(Rutas, ListaCarpetaOrdenaSinMayusculas) {
    CarpetaPrueba c;
    for (const char* n : {"b.TAB", "A.tab", "c.txt", ".oculto.tab", "Ñu.tab", "a2.tab"})
        EscribeArchivo(c.Ruta() / RutaDeTexto(n), "x");
    fs::create_directories(c.Ruta() / "sub.tab");
    std::vector<std::string> nombres;
    for (auto& p : ListaCarpeta(c.Ruta(), "*.TAB")) nombres.push_back(TextoDeRuta(p.filename()));
    EXPECT_EQ(nombres, (std::vector<std::string>{"A.tab", "a2.tab", "b.TAB", "Ñu.tab"}));
    auto carpetas = ListaCarpeta(c.Ruta(), "", TipoEntrada::Carpetas);
    ASSERT_EQ(carpetas.size(), 1u);
    EXPECT_EQ(carpetas[0].filename(), "sub.tab");
    EXPECT_TRUE(ListaCarpeta(c.Ruta() / "no-existe").empty());
}

TEST(Rutas, PatronesYNombres) {
    struct Caso { const char* nombre; const char* patron; bool coincide; };
    for (const Caso& k : std::vector<Caso>{{"ENCUET.QDX", "*t.qdx", true}, {"ENCUE", "EN?UE", true},
                                           {"ENCUE", "EN?E", false}, {"abc", "*", true},
                                           {"abc", "a*c*", true}, {"abc", "*d", false}, {"", "*", true}})
        EXPECT_EQ(CoincidePatron(k.nombre, k.patron), k.coincide) << k.nombre << " " << k.patron;
    for (const char* malo : {"", ".", "..", "a/b", "a\\b", "c:", "a*", "a?", "a\"", "<", ">", "|", "a\tb"})
        EXPECT_FALSE(EsNombreArchivoValido(malo)) << malo;
    EXPECT_TRUE(EsNombreArchivoValido("ENCUE"));
    EXPECT_TRUE(EsNombreArchivoValido("Año..x"));
}

TEST(Colores, NumeroWindowsARgb) {
    EXPECT_EQ(RgbDeColorWindows(255), (ColorRgb{255, 0, 0}));
    EXPECT_EQ(RgbDeColorWindows(65280), (ColorRgb{0, 255, 0}));
    EXPECT_EQ(RgbDeColorWindows(16711680), (ColorRgb{0, 0, 255}));
    EXPECT_EQ(RgbDeColorWindows(0x80C0FFL), (ColorRgb{0xFF, 0xC0, 0x80}));
    EXPECT_EQ(ColorWindowsDeRgb({0xFF, 0xC0, 0x80}), 0x80C0FFL);
}

TEST(Apostrofes, SeDuplican) {
    struct Caso { std::string entrada, salida; };
    for (Caso k : std::vector<Caso>{{"", ""}, {"sin", "sin"}, {"Don't", "Don''t"}, {"''", "''''"}, {"a'", "a''"}}) {
        DuplicaApostrofes(k.entrada);
        EXPECT_EQ(k.entrada, k.salida);
    }
}

namespace {

// A stand-in program: a shell script that writes its arguments, one per line, and its input.
fs::path ScriptEco(const fs::path& carpeta) {
    fs::path p = carpeta / "eco prueba.sh";
    EscribeArchivo(p, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >\"$(dirname \"$0\")/args.txt\"\n"
                      "cat > \"$(dirname \"$0\")/entrada.txt\"\necho salida; echo error >&2; exit 3\n");
    fs::permissions(p, fs::perms::owner_all);
    return p;
}

} // namespace

TEST(Programas, ArgumentosEnterosEntradaYSalida) {
    CarpetaPrueba c;
    fs::path eco = ScriptEco(c.Ruta());
    EXPECT_TRUE(EsEjecutable(eco));
    Programa p;
    p.ejecutable = eco.native();
    p.argumentos = {"un archivo con blancos.txt", "$(rm -rf x); echo", "'"};
    p.entrada = "secreto\n";
    ResultadoPrograma r = EjecutaPrograma(p, true);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.codigo, 3);
    EXPECT_NE(r.salida.find("salida"), std::string::npos);
    EXPECT_NE(r.salida.find("error"), std::string::npos);
    EXPECT_EQ(LeeTodo(c.Ruta() / "args.txt"), "un archivo con blancos.txt\n$(rm -rf x); echo\n'\n");
    EXPECT_EQ(LeeTodo(c.Ruta() / "entrada.txt"), "secreto\n");

    p.ejecutable = (c.Ruta() / "no-existe").native();
    EXPECT_NE(EjecutaPrograma(p, true).error, "");
    EXPECT_NE(EjecutaPrograma(p, false).error, "");
    EXPECT_FALSE(EsEjecutable(c.Ruta() / "args.txt"));
}

TEST(Programas, UnProgramaQueNoArrancaLoDiceEnCastellano) {
    CarpetaPrueba c;
    const fs::path sinPermiso = c.Ruta() / "sin-permiso";
    EscribeArchivo(sinPermiso, "#!/bin/sh\n");
    ::chmod(sinPermiso.c_str(), 0644);
    const std::pair<fs::path, std::string> casos[] = {
        {c.Ruta() / "no-existe", "No existe el archivo o la carpeta"},
        {sinPermiso, "Permiso denegado"},
    };
    for (const auto& [ruta, error] : casos)
        for (bool espera : {true, false}) {
            Programa p;
            p.ejecutable = ruta.native();
            EXPECT_EQ(EjecutaPrograma(p, espera).error, error) << ruta << " " << espera;
        }
}

TEST(Programas, SeparadoRecibeSuEntradaYElFinDeElla) {
    // A detached program gets its input through a pipe that is closed at once:
    // `cat` ends only when it sees the end of its input.
    CarpetaPrueba c;
    Programa p;
    p.ejecutable = "/bin/sh";
    p.argumentos = {"-c", "cat > \"$0/e.tmp\"; mv \"$0/e.tmp\" \"$0/e.txt\"", c.Ruta().native()};
    p.entrada = "clave secreta\n";
    EXPECT_EQ(EjecutaPrograma(p, false).error, "");
    const fs::path f = c.Ruta() / "e.txt";
    for (int i = 0; i < 24000 && !fs::exists(f); ++i) ::usleep(5000);
    EXPECT_EQ(LeeTodo(f), "clave secreta\n");
}

TEST(Programas, VigiladoDaElFinDelPrograma) {
    // The exit status arrives through the pipe once the program ends (read blocks
    // until then); a program that cannot start says so at once.
    CarpetaPrueba c;
    const std::pair<std::string, int> casos[] = {{"exit 0", 0}, {"exit 3", 3}, {"kill -9 $$", -1}};
    for (const auto& [guion, codigo] : casos) {
        Programa p{"/bin/sh", {"-c", guion}, {}, {}};
        std::string error;
        const int fd = LanzaVigilado(p, error);
        ASSERT_GE(fd, 0) << guion << " " << error;
        int leido = 12345;
        EXPECT_EQ(::read(fd, &leido, sizeof leido), static_cast<ssize_t>(sizeof leido)) << guion;
        EXPECT_EQ(leido, codigo) << guion;
        ::close(fd);
    }
    std::string error;
    EXPECT_EQ(LanzaVigilado(Programa{(c.Ruta() / "no-existe").native(), {}, {}, {}}, error), -1);
    EXPECT_EQ(error, "No existe el archivo o la carpeta");
    // The desktop's opener gets the whole path as one argument.
    const Programa abridor = AbridorDelEscritorio(c.Ruta() / "con blancos.xlsx");
    EXPECT_EQ(abridor.ejecutable, "xdg-open");
    EXPECT_EQ(abridor.argumentos, std::vector<std::string>{(c.Ruta() / "con blancos.xlsx").native()});
}

// The watcher runs on without exec: it holds none of the caller's files, so a
// lock (flock) the caller held ends with the caller, not with the program.
TEST(Programas, ElVigilanteNoRetieneLosArchivosDelQueLoLanza) {
    CarpetaPrueba c;
    const fs::path candado = c.Ruta() / "candado", tubo = c.Ruta() / "tubo";
    ASSERT_EQ(::mkfifo(tubo.c_str(), 0600), 0);
    const int fd = ::open(candado.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    // The program waits until the test writes a line into the pipe.
    std::string error;
    const int estado = LanzaVigilado(Programa{"/bin/sh", {"-c", "read l < \"$0\"", tubo.native()}, {}, {}}, error);
    ASSERT_GE(estado, 0) << error;
    ::close(fd);   // the caller ends without unlocking, as a killed program does
    const int otro = ::open(candado.c_str(), O_RDWR | O_CLOEXEC);
    EXPECT_EQ(::flock(otro, LOCK_EX | LOCK_NB), 0) << "the watcher still holds the lock";
    ::close(otro);
    const int escritura = ::open(tubo.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_EQ(::write(escritura, "\n", 1), 1);
    ::close(escritura);
    int leido = 12345;
    EXPECT_EQ(::read(estado, &leido, sizeof leido), static_cast<ssize_t>(sizeof leido));
    EXPECT_EQ(leido, 0);
    ::close(estado);
}

class EditorExterno : public ConSesion {};

TEST_F(EditorExterno, ArchivoConBlancosYTextoEnMensaje) {
    // The stand-in editor copies its arguments beside itself; the detached start
    // returns before it ends, so wait for its file (bounded by a count, not a clock).
    fs::path trabajo = carpeta.Ruta() / "trabajo";
    fs::create_directories(trabajo);
    s.Proyecto.Carpetas.CarpetaTrabajo = trabajo;
    fs::create_directories(carpeta.Ruta() / "ed");
    fs::path ed = carpeta.Ruta() / "ed" / "editor.sh";
    EscribeArchivo(ed, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >\"$(dirname \"$0\")/a.tmp\"\n"
                       "mv \"$(dirname \"$0\")/a.tmp\" \"$(dirname \"$0\")/args.txt\"\n");
    fs::permissions(ed, fs::perms::owner_all);
    s.Proyecto.Carpetas.CarpetaParametros = carpeta.Ruta();
    ASSERT_EQ(GrabaParametro(s, "Orvawin_EditorTextoExterno", TextoDeRuta(ed)), "");

    auto espera = [&](const fs::path& f) {
        for (int i = 0; i < 24000 && !fs::exists(f); ++i) ::usleep(5000);
        return LeeTodo(f);
    };
    fs::path informe = trabajo / RutaDeTexto("Informe de columnas ñ.txt");
    EscribeArchivo(informe, "x");
    AbreEnEditorExterno(s, TextoDeRuta(informe));
    EXPECT_EQ(espera(carpeta.Ruta() / "ed" / "args.txt"), informe.native() + "\n");
    fs::remove(carpeta.Ruta() / "ed" / "args.txt");
    // A name that Windows-1252 cannot write: that very file, not a note naming it.
    const fs::path griego = trabajo / "Informe \xCE\xB1\xCE\xB2.txt";
    EscribeArchivo(griego, "x");
    AbreEnEditorExterno(s, TextoExactoDeRuta(griego));
    EXPECT_EQ(espera(carpeta.Ruta() / "ed" / "args.txt"), griego.native() + "\n");
    fs::remove(carpeta.Ruta() / "ed" / "args.txt");

    AbreEnEditorExterno(s, "Texto con acento: á");
    EXPECT_EQ(espera(carpeta.Ruta() / "ed" / "args.txt"), (trabajo / "mensaje.txt").native() + "\n");
    EXPECT_EQ(LeeTodo(trabajo / "mensaje.txt"), "Texto con acento: \xC3\xA1");
    EXPECT_TRUE(ui.mensajes.empty());

    ASSERT_EQ(GrabaParametro(s, "Orvawin_EditorTextoExterno", "/no/existe/editor"), "");
    AbreEnEditorExterno(s, "otro");
    EXPECT_EQ(ui.UltimoMensaje(), "El Editor de Texto Externo no está definido");
}
