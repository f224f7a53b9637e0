// Saving the open project under another folder and code: the refusals, the
// questions of each conflict, the copy and the opening of the copy, and
// failures part-way that leave the old destination whole and the project open.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <stdexcept>
#include <system_error>

#include "comun/copias_ajenas.h"
#include "comun/falla_cada_llamada.h"
#include "comun/fallas_prueba.h"
#include "platform/fallas.h"
#include "platform/rutas.h"
#include "exports/proyecto_dos.h"
#include "project/guarda_proyecto.h"
#include "records/archivos_proyecto.h"
#include "proyecto_comun.h"

using namespace orva;
using namespace orva::prueba;

namespace {

class GuardaProyectoTest : public ConVentana {
protected:
    void SetUp() override {
        ConVentana::SetUp();
        origen = CopiaFixture("ENCUE");
        Abre(origen);
        ASSERT_EQ(s.MensajeError, "");
        EscribeArchivo(origen / "ENCUE_marcas.VAR", "variable adicional");
        EscribeArchivo(origen / "ENCUEsps.exp", "especificacion");
        destino = carpeta.Ruta() / "destino";
        fs::create_directories(destino);
    }

    // The names in a folder, hidden ones included, in order.
    static std::vector<std::string> Nombres(const fs::path& c) {
        std::vector<std::string> n;
        for (const auto& e : fs::directory_iterator(c)) n.push_back(e.path().filename().string());
        std::sort(n.begin(), n.end());
        return n;
    }

    // An older project ABCDE in the destination, with an additional variable when asked.
    void ProyectoViejo(bool conVariable) {
        EscribeArchivo(destino / "ABCDET.QDX", "cabecera vieja");
        EscribeArchivo(destino / "ABCDED.QDX", "datos viejos");
        EscribeArchivo(destino / "ABCDER.QDX", "-0 Viejo\r\n");
        if (conVariable) EscribeArchivo(destino / "abcde_edad.var", "variable vieja");
    }

    void EsperaSinCambios(const std::vector<std::string>& antes) {
        EXPECT_EQ(Nombres(destino), antes);
        EXPECT_EQ(s.Proyecto.CodigoProyecto, "ENCUE");
        EXPECT_EQ(s.Proyecto.CarpetaProyecto, origen);
        EXPECT_TRUE(s.Proyecto.Datos.Abierto());
    }

    fs::path origen, destino;
};

// Which names are the project DESTI's, as the open compares them (case aside).
TEST(ArchivosDelProyecto, SuCodigoConSusSufijosSusCopiasOcultasYSuDiario) {
    struct Caso {
        const char* nombre;
        bool suyo, copia, diario;
    } casos[] = {
        {"DESTIT.QDX", true, false, false},       {"destid.qdx", true, false, false},
        {"DESTIR_ANTERIOR.QDX", true, false, false}, {"DESTICAMBIO.QDX", true, false, true},
        {"DESTIcambio.qdx", true, false, true},   {"DESTI.uno", true, false, false},
        {"DESTI.LIM", true, false, false},        {"DESTIedad.tab", true, false, false},
        {"DESTI_marcas.VAR", true, false, false}, {"DESTIexport_sps.exp", true, false, false},
        {"DESTI.INGRESO", true, false, false},    {".DESTID.QDX.~orvawin.a1B2c3", false, true, false},
        // The DOS structure files an export writes beside the header and the data.
        {"DESTIN.QDX", true, false, false},       {"destie.qdx", true, false, false},
        {"DESTIL.QDX", true, false, false},       {".DESTIN.QDX.~orvawin.a1B2c3", false, true, false},
        // Another project whose code begins with DESTI, the user's documents, half names.
        {"DESTIXT.QDX", false, false, false},     {"DESTIXCAMBIO.QDX", false, false, false},
        {"DESTI informe.docx", false, false, false}, {"DESTInotas.txt", false, false, false},
        {"DESTI", false, false, false},           {"DESTI.VAR", false, false, false},
        {".DESTIXD.QDX.~orvawin.a1b2c3", false, false, false}, {".DESTID.QDX.~orvawin.a1b2c", false, false, false},
        // Shaped like a copy, without the program's mark: a user's backup, another program's temporary.
        {".DESTID.QDX.a1B2c3", false, false, false}, {".DESTID.QDX.backup", false, false, false},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(EsArchivoDelProyecto(c.nombre, "DESTI"), c.suyo) << c.nombre;
        EXPECT_EQ(EsCopiaOcultaDelProyecto(c.nombre, "DESTI"), c.copia) << c.nombre;
        EXPECT_EQ(EsDiarioDelProyecto(c.nombre, "DESTI"), c.diario) << c.nombre;
    }
}

// The save of a copy clears, under the new code's claim and at the copy's open,
// what cut saves of that code left, and nothing that only looks like it.
TEST_F(GuardaProyectoTest, LasCopiasQueNoSonDelProgramaQuedanJuntoALaCopia) {
    CopiasAjenas datos(destino / "ABCDED.QDX"), cabecera(destino / "abcdeT.QDX");
    ASSERT_TRUE(GuardaProyectoComo(s, destino, "abcde")) << ui.UltimoMensaje();
    EXPECT_EQ(s.Proyecto.CarpetaProyecto, destino);
    EXPECT_EQ(datos.Revisa(), "");
    EXPECT_EQ(cabecera.Revisa(), "");
}

TEST_F(GuardaProyectoTest, LaCopiaLlevaCadaArchivoConElCodigoNuevoYSeAbre) {
    const std::string datos = LeeTodo(origen / "ENCUED.QDX");
    ASSERT_TRUE(GuardaProyectoComo(s, destino, "abcde"));
    EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    EXPECT_EQ(Nombres(destino), (std::vector<std::string>{"abcdeD.QDX", "abcdeR.QDX", "abcdeT.QDX", "abcde_marcas.VAR",
                                                           "abcdesps.exp"}));
    EXPECT_EQ(LeeTodo(destino / "abcdeD.QDX"), datos);
    EXPECT_EQ(LeeTodo(destino / "abcde_marcas.VAR"), "variable adicional");
    EXPECT_EQ(s.Proyecto.CodigoProyecto, "abcde");
    EXPECT_EQ(s.Proyecto.CarpetaProyecto, destino);
    EXPECT_EQ(s.Proyecto.CarpetaLocal, destino);
    EXPECT_EQ(s.Proyecto.NumCasos, 3);
    const fs::path parametros = s.Proyecto.Carpetas.CarpetaParametros;
    EXPECT_EQ(LeeTodo(parametros / "Orvawin_CodigoEncuesta.ini"), "abcde\r\n");
    EXPECT_EQ(LeeTodo(parametros / "Orvawin_CarpetaEncuesta.ini"), TextoDeRuta(destino) + "\r\n");
    // The original stays as it was.
    EXPECT_EQ(LeeTodo(origen / "ENCUED.QDX"), datos);
}

TEST_F(GuardaProyectoTest, CodigosRechazados) {
    fs::create_directory_symlink(origen, carpeta.Ruta() / "enlace");
    struct Caso {
        fs::path carpeta;
        std::string codigo, mensaje;
    } casos[] = {
        {destino, "abcd", "ABCD no tiene 5 caracteres"},
        {destino, "abcdef", "ABCDEF no tiene 5 caracteres"},
        {destino, "../..", "El código ../.. no es un nombre de archivo válido"},
        {destino, "ab/cd", "El código ab/cd no es un nombre de archivo válido"},
        {destino, "ab\x01" "cd", "El código ab?cd no es un nombre de archivo válido"},
        {destino, "ab:cd", "El código ab:cd no es un nombre de archivo válido"},
        {origen, "encue", "El proyecto no se puede copiar sobre sí mismo"},
        // The same folder through another path is the same folder.
        {carpeta.Ruta() / "enlace", "ENCUE", "El proyecto no se puede copiar sobre sí mismo"},
        {carpeta.Ruta() / "proyectos" / ".." / "proyectos" / "ENCUE" / "", "Encue",
         "El proyecto no se puede copiar sobre sí mismo"},
    };
    const auto antes = Nombres(destino);
    for (const Caso& c : casos) {
        ui.mensajes.clear();
        EXPECT_FALSE(GuardaProyectoComo(s, c.carpeta, c.codigo)) << c.codigo;
        ASSERT_EQ(ui.mensajes.size(), 1u) << c.codigo;
        EXPECT_EQ(ui.mensajes[0].texto.substr(0, c.mensaje.size()), c.mensaje);
        EsperaSinCambios(antes);
    }
    EXPECT_EQ(Nombres(origen).size(), 5u);
}

TEST_F(GuardaProyectoTest, CadaConflictoPreguntaConSuBotonPorDefecto) {
    const std::string reemplazar = "Ya existe un proyecto con ese nombre\n¿ Desea reemplazarlo ?\n";
    const std::string conservar = "Existen variables adicionales de ese proyecto\n¿ Desea conservarlas ?\n";
    const std::string aviso = "El proyecto " + TextoDeRuta(fs::canonical(destino) / "") + "ABCDE\nserá reemplazado ";
    struct Caso {
        bool variable;
        std::vector<Respuesta> respuestas;
        std::vector<std::string> textos;
        std::vector<int> defectos;
        bool guardado;
    } casos[] = {
        {false, {Respuesta::No}, {reemplazar}, {1}, false},
        {false, {Respuesta::Si, Respuesta::Cancelar}, {reemplazar, aviso}, {1, 1}, false},
        {false, {Respuesta::Si, Respuesta::Aceptar}, {reemplazar, aviso}, {1, 1}, true},
        {true, {Respuesta::Si, Respuesta::Si},
         {reemplazar, conservar, "Transfiera las variables adicionales a otra carpeta y vuelva a intentar"}, {1, 0, 0},
         false},
        {true, {Respuesta::Si, Respuesta::No, Respuesta::Aceptar},
         {reemplazar, conservar, aviso + "y se perderán las variables adicionales existentes"}, {1, 0, 1}, true},
    };
    for (const Caso& c : casos) {
        fs::remove_all(destino);
        fs::create_directories(destino);
        ProyectoViejo(c.variable);
        Abre(origen);
        ASSERT_EQ(s.MensajeError, "");
        const auto antes = Nombres(destino);
        ui.mensajes.clear();
        ui.respuestas.assign(c.respuestas.begin(), c.respuestas.end());
        EXPECT_EQ(GuardaProyectoComo(s, destino, "ABCDE"), c.guardado);
        std::vector<std::string> textos;
        std::vector<int> defectos;
        for (const MensajeMostrado& m : ui.mensajes) {
            textos.push_back(m.texto);
            defectos.push_back(m.defecto);
        }
        EXPECT_EQ(textos, c.textos);
        EXPECT_EQ(defectos, c.defectos);
        if (!c.guardado) {
            EsperaSinCambios(antes);
            continue;
        }
        // Every file of the old code went, whatever its case.
        EXPECT_EQ(Nombres(destino), (std::vector<std::string>{"ABCDED.QDX", "ABCDER.QDX", "ABCDET.QDX",
                                                               "ABCDE_marcas.VAR", "ABCDEsps.exp"}));
        EXPECT_EQ(LeeTodo(destino / "ABCDER.QDX"), LeeTodo(origen / "ENCUER.QDX"));
        EXPECT_EQ(s.Proyecto.CodigoProyecto, "ABCDE");
    }
}

// A folder holds, beside an older project of the new code, another project
// whose code begins with it and a document of the user's named after it: the
// older project is replaced, the rest stays byte for byte; alone, they are no
// project of that code to ask about. The source's own document is not copied.
TEST_F(GuardaProyectoTest, SoloSeReemplazanLosArchivosDelProyectoDeEseCodigo) {
    const std::map<std::string, std::string> ajenos = {{"DESTIXT.QDX", "cabecera de DESTIX"},
                                                       {"DESTIXD.QDX", "datos de DESTIX"},
                                                       {"DESTIXR.QDX", "-0 Otro proyecto\r\n"},
                                                       {"DESTI informe.docx", "documento del usuario"}};
    for (const auto& [nombre, contenido] : ajenos) EscribeArchivo(destino / nombre, contenido);
    EscribeArchivo(origen / "ENCUE informe.docx", "documento del origen");
    auto esperaAjenos = [&] {
        for (const auto& [nombre, contenido] : ajenos) EXPECT_EQ(LeeTodo(destino / nombre), contenido) << nombre;
    };
    const std::vector<std::string> despues = {"DESTI informe.docx", "DESTID.QDX", "DESTIR.QDX", "DESTIT.QDX",
                                              "DESTIXD.QDX", "DESTIXR.QDX", "DESTIXT.QDX", "DESTI_marcas.VAR",
                                              "DESTIsps.exp"};
    ASSERT_TRUE(GuardaProyectoComo(s, destino, "DESTI")) << ui.UltimoMensaje();
    EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    esperaAjenos();
    EXPECT_EQ(Nombres(destino), despues);

    // Over an older DESTI, after the questions.
    EscribeArchivo(destino / "DESTID.QDX", "datos viejos");
    EscribeArchivo(destino / "DESTI.lim", "limpieza vieja");
    Abre(origen);
    ASSERT_EQ(s.MensajeError, "");
    ui.mensajes.clear();
    ui.respuestas = {Respuesta::Si, Respuesta::No, Respuesta::Aceptar};
    ASSERT_TRUE(GuardaProyectoComo(s, destino, "DESTI")) << ui.UltimoMensaje();
    EXPECT_EQ(ui.mensajes.size(), 3u);
    esperaAjenos();
    EXPECT_EQ(Nombres(destino), despues);
    EXPECT_EQ(LeeTodo(destino / "DESTID.QDX"), LeeTodo(origen / "ENCUED.QDX"));
}

TEST_F(GuardaProyectoTest, ElProyectoAbiertoEnOtraVentanaNoSeReemplaza) {
    ProyectoViejo(false);
    const auto antes = Nombres(destino);
    Candado otraVentana;   // the lock another window holds on the header of its open project
    ASSERT_EQ(otraVentana.TomaExistente(destino / "ABCDET.QDX"), Candado::Resultado::Tomado);
    ui.respuestas = {Respuesta::Si, Respuesta::Aceptar};
    EXPECT_FALSE(GuardaProyectoComo(s, destino, "ABCDE"));
    EXPECT_EQ(ui.UltimoMensaje(), "El proyecto ABCDE no se puede reemplazar porque está abierto en otra ventana de ORVAwin");
    EsperaSinCambios(antes);
}

TEST_F(GuardaProyectoTest, UnaFallaAMitadDejaElDestinoViejoEnteroYElProyectoAbierto) {
    ProyectoViejo(false);
    const auto antes = Nombres(destino);
    const std::string cabeceraVieja = LeeTodo(destino / "ABCDET.QDX");
    struct Caso {
        const char* nombre;
        std::function<void(PlanFallas&)> prepara;
    } casos[] = {
        // A destination that refuses writes, after the first bytes.
        {"destino de solo lectura",
         [](PlanFallas& p) {
             p.bytesHastaFalla = 100;
             p.errorEscritura = EROFS;
         }},
        // A source file that cannot be read, at the third file.
        {"origen ilegible",
         [](PlanFallas& p) {
             p.alPaso = [k = 0](std::string_view paso) mutable {
                 if (paso == "copia" && ++k == 3) throw std::system_error(EACCES, std::generic_category());
             };
         }},
        // The journal cannot be written: the change is not decided.
        {"sin diario",
         [this](PlanFallas& p) {
             // The disk fills a few bytes into the journal, after the copies.
             p.bytesHastaFalla = 10;
             for (const auto& e : fs::directory_iterator(origen)) p.bytesHastaFalla += static_cast<int64_t>(e.file_size());
         }},
    };
    for (const Caso& c : casos) {
        ui.mensajes.clear();
        ui.respuestas = {Respuesta::Si, Respuesta::Aceptar};
        PlanFallas plan;
        c.prepara(plan);
        {
            InyeccionFallas falla(plan);
            EXPECT_FALSE(GuardaProyectoComo(s, destino, "ABCDE")) << c.nombre;
        }
        ASSERT_FALSE(ui.mensajes.empty());
        EXPECT_EQ(ui.mensajes.back().texto.substr(0, 30), "No se pudo guardar el proyecto") << c.nombre;
        EsperaSinCambios(antes);
        EXPECT_EQ(LeeTodo(destino / "ABCDET.QDX"), cabeceraVieja) << c.nombre;
        // The open project still reads and writes.
        EXPECT_EQ(s.Proyecto.NumCasos, 3);
    }
}

// A project whose change was cut off holds a journal of its own folder (found,
// as the open finds it, whatever its letters' case): it is never copied over
// the journal of the copy, which is refused whole.
TEST_F(GuardaProyectoTest, UnProyectoConUnCambioSinTerminarNoSeCopia) {
    for (const char* diario : {"ENCUECAMBIO.QDX", "ENCUEcambio.qdx"}) {
        SCOPED_TRACE(diario);
        const fs::path remoto = CopiaFixture("ENCUE", carpeta.Ruta() / "remoto" / diario);
        EscribeArchivo(remoto / diario, "diario de otra carpeta");
        std::vector<fs::path> origenes, nombres;
        for (const fs::path& a : ArchivosDelProyecto(remoto, "ENCUE")) {
            origenes.push_back(a);
            nombres.push_back(a.filename());
        }
        const std::string falla =
            CopiaArchivosProyecto(origenes, destino, nombres, {}, "ENCUE", nullptr, nullptr, nullptr);
        EXPECT_NE(falla.find("tiene un cambio sin terminar (" + std::string(diario) + ")"), std::string::npos) << falla;
        EXPECT_NE(falla.find("No se copió ningún archivo"), std::string::npos) << falla;
        EXPECT_TRUE(Nombres(destino).empty());
    }
    // Through save-as, under another code: a copy named DESTIcambio.qdx would be one that the copy cannot open.
    EscribeArchivo(origen / "ENCUEcambio.qdx", "diario sin terminar");
    ui.mensajes.clear();
    EXPECT_FALSE(GuardaProyectoComo(s, destino, "DESTI"));
    EXPECT_NE(ui.UltimoMensaje().find("tiene un cambio sin terminar (ENCUEcambio.qdx)"), std::string::npos)
        << ui.UltimoMensaje();
    EXPECT_TRUE(Nombres(destino).empty());
    EXPECT_EQ(s.Proyecto.CodigoProyecto, "ENCUE");
}

// The open project's folder, or a main file of it, removed under the program:
// nothing is copied, the save says why, and the window keeps its project.
TEST_F(GuardaProyectoTest, SinLosArchivosDelProyectoNoSeCopiaYLoDice) {
    struct Caso {
        std::function<void()> quita;
        std::string porque;
    } casos[] = {
        {[&] { fs::remove_all(origen); }, "No existe la carpeta del proyecto " + TextoDeRuta(origen)},
        {[&] { fs::remove(origen / "ENCUED.QDX"); }, "No existe " + TextoDeRuta(origen / "ENCUED.QDX")},
    };
    for (const Caso& c : casos) {
        fs::remove_all(origen);
        CopiaFixture("ENCUE", origen);
        Abre(origen);
        ASSERT_EQ(s.MensajeError, "");
        c.quita();
        ui.mensajes.clear();
        EXPECT_FALSE(GuardaProyectoComo(s, destino, "COPIA"));
        EXPECT_EQ(ui.UltimoMensaje(), "No se pudo guardar el proyecto\n" + c.porque + "\nNo se copió ningún archivo");
        EsperaSinCambios({});
        EXPECT_EQ(s.Proyecto.NumCasos, 3);
    }
}

TEST_F(GuardaProyectoTest, LaCopiaLlevaLosCasosEscritos) {
    // A change written to the open data file, as saving a case does.
    s.Proyecto.Datos.Escribe(6, "XYZ", 3);
    ASSERT_TRUE(GuardaProyectoComo(s, destino, "NUEVA")) << ui.UltimoMensaje();
    EXPECT_EQ(LeeTodo(destino / "NUEVAD.QDX").substr(6, 3), "XYZ");
}

TEST_F(GuardaProyectoTest, UnaFallaTrasDecidirLaCopiaSeCompletaAlAbrirElDestino) {
    ProyectoViejo(true);
    ui.respuestas = {Respuesta::Si, Respuesta::No, Respuesta::Aceptar};
    PlanFallas plan;
    plan.alPaso = [k = 0](std::string_view paso) mutable {
        if (paso.starts_with("renombrado") && ++k == 2) throw std::system_error(EIO, std::generic_category());
    };
    {
        InyeccionFallas falla(plan);
        EXPECT_FALSE(GuardaProyectoComo(s, destino, "ABCDE"));
    }
    EXPECT_NE(ui.UltimoMensaje().find("se completará al abrir el proyecto ABCDE"), std::string::npos)
        << ui.UltimoMensaje();
    EXPECT_EQ(s.Proyecto.CodigoProyecto, "ENCUE");
    EXPECT_TRUE(s.Proyecto.Datos.Abierto());
    ui.mensajes.clear();
    Abre(destino, "ABCDE");
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(ui.UltimoMensaje(), "El proyecto ABCDE tenía sin terminar un reemplazo del proyecto por una copia, "
                                  "que se completó al abrirlo");
    EXPECT_EQ(Nombres(destino), (std::vector<std::string>{"ABCDED.QDX", "ABCDER.QDX", "ABCDET.QDX", "ABCDE_marcas.VAR",
                                                          "ABCDEsps.exp"}));
    EXPECT_EQ(LeeTodo(destino / "ABCDED.QDX"), LeeTodo(origen / "ENCUED.QDX"));
}

// Killed at every step of a copy over an older project: the next open of the
// destination finds the old project or the copy whole, never a mix, and says
// when it completed the copy.
TEST_F(GuardaProyectoTest, MatadaEnCadaPasoElDestinoEsElViejoOLaCopia) {
    auto nombresDe = [](const fs::path& c) {
        std::vector<std::string> n;
        for (const auto& e : fs::directory_iterator(c))
            if (e.path().filename().string()[0] != '.') n.push_back(e.path().filename().string());
        std::sort(n.begin(), n.end());
        return n;
    };
    // Data and structure of each file of the project, and the header's counts.
    auto estado = [&](const fs::path& c) {
        std::string e;
        for (const std::string& n : nombresDe(c))
            e += n + "=" + (n == "DESTIT.QDX" ? LeeTodo(c / n).substr(129, 16) : LeeTodo(c / n)) + "\n";
        return e;
    };
    const fs::path viejo = CopiaFixture("ENCUE", carpeta.Ruta() / "viejo");
    for (const char* f : {"T.QDX", "D.QDX", "R.QDX"}) fs::rename(viejo / ("ENCUE" + std::string(f)), viejo / ("DESTI" + std::string(f)));
    EscribeArchivo(viejo / "DESTID.QDX", std::string(34, '9'));
    EscribeArchivo(viejo / "DESTInotas.txt", "notas viejas");
    Parcha(viejo / "DESTIT.QDX", 130, std::string("\0\0\x80\x3f", 4));   // one case
    const std::string estadoViejo = estado(viejo);
    auto guarda = [this] {
        ui.respuestas = {Respuesta::Si, Respuesta::Aceptar};
        GuardaProyectoComo(s, destino, "DESTI");
    };
    fs::remove_all(destino);
    fs::copy(viejo, destino);
    guarda();
    const std::string estadoNuevo = estado(destino);
    ASSERT_NE(estadoNuevo, estadoViejo);
    ASSERT_EQ(s.Proyecto.CodigoProyecto, "DESTI");

    int pasos = 0, viejos = 0, nuevos = 0;
    for (int n = 1; n < 50; ++n) {
        const std::string donde = "killed at step " + std::to_string(n);
        Abre(origen);
        ASSERT_EQ(s.MensajeError, "");
        fs::remove_all(destino);
        fs::copy(viejo, destino);
        const bool muerto = CorreEnHijo(MuereEnPaso(n), guarda);
        ui.mensajes.clear();
        Abre(destino, "DESTI");
        EXPECT_EQ(s.MensajeError, "") << donde;
        const std::string e = estado(destino);
        EXPECT_TRUE(e == estadoViejo || e == estadoNuevo) << donde << ": neither the old project nor the copy";
        EXPECT_FALSE(fs::exists(destino / "DESTICAMBIO.QDX")) << donde;
        for (const MensajeMostrado& m : ui.mensajes)
            EXPECT_EQ(m.texto, "El proyecto DESTI tenía sin terminar un reemplazo del proyecto por una copia, que se "
                               "completó al abrirlo")
                << donde;
        if (!muerto) break;
        ++pasos;
        (e == estadoNuevo ? nuevos : viejos)++;
    }
    // Five copies, the journal, five renames, the journal's removal (DESTInotas.txt
    // is no file of the project: it stays).
    EXPECT_EQ(pasos, 12);
    EXPECT_GT(viejos, 0);
    EXPECT_GT(nuevos, 0);
}

// Each system call of a copy over an older project failing in turn: the next
// open of the destination finds the old project or the copy, whole, as the
// message said (comun/falla_cada_llamada.h).
TEST_F(GuardaProyectoTest, CadaLlamadaQueFallaDejaElDestinoViejoOLaCopiaYLoDice) {
    const fs::path viejo = CopiaFixture("ENCUE", carpeta.Ruta() / "viejo");
    for (const char* f : {"T.QDX", "D.QDX", "R.QDX"}) fs::rename(viejo / ("ENCUE" + std::string(f)), viejo / ("DESTI" + std::string(f)));
    EscribeArchivo(viejo / "DESTID.QDX", std::string(34, '9'));
    EscribeArchivo(viejo / "DESTInotas.txt", "notas viejas");
    Parcha(viejo / "DESTIT.QDX", 130, std::string("\0\0\x80\x3f", 4));   // one case
    CambioBajoFallas c;
    c.codigo = "DESTI";
    c.nueva = [&] {
        Abre(origen);
        EXPECT_EQ(s.MensajeError, "");
        fs::remove_all(destino);
        fs::copy(viejo, destino);
        return destino;
    };
    c.cambia = [&] {
        ui.respuestas = {Respuesta::Si, Respuesta::Aceptar};
        GuardaProyectoComo(s, destino, "DESTI");
    };
    // Every file of the project with its content, the header's counts only.
    c.estado = [](const fs::path& q) {
        std::string e;
        for (const std::string& n : Nombres(q))
            if (n[0] != '.') e += n + "=" + (n == "DESTIT.QDX" ? LeeTodo(q / n).substr(129, 16) : LeeTodo(q / n)) + "\n";
        return e;
    };
    c.reabre = [&](const fs::path& q) { Abre(q, "DESTI"); };
    c.nadaCambio = "No se copió ningún archivo";
    c.completado = "reemplazo del proyecto por una copia";
    FallaCadaLlamada(s, ui, c);
}

// A copy into a folder without that project, decided and then cut off before
// its header was renamed into place (each of the renames failing in turn): the
// next open completes it rather than refusing the project for its missing files.
TEST_F(GuardaProyectoTest, UnaCopiaNuevaCortadaAntesDeSuCabeceraSeCompletaAlAbrir) {
    PlanFallas medida;
    {
        InyeccionFallas inyeccion(medida);
        ASSERT_TRUE(GuardaProyectoComo(s, destino, "MEDID"));
    }
    for (size_t k = 1; k <= medida.llamadas.size(); ++k) {
        const std::string llamada = medida.llamadas[k - 1];
        if (llamada.rfind("renombra MEDID", 0) != 0 || llamada.find("CAMBIO") != std::string::npos) continue;
        const std::string nombre = "DESTI" + llamada.substr(std::string("renombra MEDID").size());
        Abre(origen);
        ASSERT_EQ(s.MensajeError, "");
        fs::remove_all(destino);
        fs::create_directories(destino);
        ui.mensajes.clear();
        PlanFallas plan;
        plan.fallaEnLlamada = static_cast<int64_t>(k);
        {
            InyeccionFallas inyeccion(plan);
            EXPECT_FALSE(GuardaProyectoComo(s, destino, "DESTI")) << llamada;
        }
        EXPECT_NE(ui.UltimoMensaje().find("se completará al abrir el proyecto DESTI"), std::string::npos)
            << llamada << "\n" << ui.UltimoMensaje();
        ui.mensajes.clear();
        Abre(destino, "DESTI");
        EXPECT_EQ(s.MensajeError, "") << nombre;
        EXPECT_EQ(ui.UltimoMensaje(), "El proyecto DESTI tenía sin terminar un reemplazo del proyecto por una copia, "
                                      "que se completó al abrirlo");
        EXPECT_EQ(LeeTodo(destino / "DESTID.QDX"), LeeTodo(origen / "ENCUED.QDX")) << nombre;
        EXPECT_EQ(s.Proyecto.NumCasos, 3.0f) << nombre;
        EXPECT_FALSE(fs::exists(destino / "DESTICAMBIO.QDX")) << nombre;
    }
}

// Two program windows, two processes: the second opens the destination while
// the first holds its copy between the rename of the header and that of the
// data. The destination stays locked from the first one's check until its copy
// is open: the second is refused and completes nothing, the first opens its copy.
TEST_F(GuardaProyectoTest, OtraVentanaQueAbreElDestinoAMitadDeLaCopiaSeRehusa) {
    const fs::path viejo = CopiaFixture("ENCUE", carpeta.Ruta() / "viejo");
    for (const char* f : {"T.QDX", "D.QDX", "R.QDX"}) fs::rename(viejo / ("ENCUE" + std::string(f)), destino / ("ABCDE" + std::string(f)));
    int retenido[2], sigue[2];
    ASSERT_EQ(::pipe(retenido), 0);
    ASSERT_EQ(::pipe(sigue), 0);
    std::fflush(nullptr);
    const pid_t primera = ::fork();
    if (primera == 0) {
        ::close(retenido[0]);
        ::close(sigue[1]);
        PlanFallas plan;
        plan.alPaso = [&](std::string_view paso) {
            if (paso != "renombrado ABCDET.QDX") return;
            char c = 'r';
            if (::write(retenido[1], &c, 1) != 1 || ::read(sigue[0], &c, 1) != 1) ::_exit(2);
        };
        InyeccionFallas inyeccion(plan);
        ui.respuestas = {Respuesta::Si, Respuesta::Aceptar};
        ui.mensajes.clear();
        const bool guardado = GuardaProyectoComo(s, destino, "ABCDE");
        // Its copy open, with the two questions as its only messages.
        ::_exit(guardado && s.MensajeError.empty() && s.Proyecto.CodigoProyecto == "ABCDE" && ui.mensajes.size() == 2
                    ? 0
                    : 1);
    }
    ::close(retenido[1]);
    ::close(sigue[0]);
    char c = 0;
    ASSERT_EQ(::read(retenido[0], &c, 1), 1) << "the first window never reached the rename of the data";
    ASSERT_TRUE(fs::exists(destino / "ABCDECAMBIO.QDX"));

    InteraccionGuion ui2;
    Sesion segunda{ui2};
    ASSERT_TRUE(IniciaCarpetasSesion(segunda));
    Abre(segunda, destino, "ABCDE");
    EXPECT_EQ(segunda.MensajeError,
              "El proyecto ABCDE no se puede abrir porque ya está abierto en otra ventana de ORVAwin");
    EXPECT_TRUE(ui2.mensajes.empty()) << ui2.UltimoMensaje();
    EXPECT_TRUE(fs::exists(destino / "ABCDECAMBIO.QDX")) << "the second window completed the first one's change";

    c = 's';
    ASSERT_EQ(::write(sigue[1], &c, 1), 1);
    int estado = 0;
    ASSERT_EQ(::waitpid(primera, &estado, 0), primera);
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << "the first window did not open its copy";
    ::close(retenido[0]);
    ::close(sigue[1]);
    // The first window has ended (its marker, in the folder this test's window shares
    // with it, goes): the copy is whole and the second can have it.
    AbreProyecto(s, 1);
    AbreProyecto(segunda, 1);
    Abre(segunda, destino, "ABCDE");
    EXPECT_EQ(segunda.MensajeError, "");
    EXPECT_TRUE(ui2.mensajes.empty()) << ui2.UltimoMensaje();
    EXPECT_EQ(LeeTodo(destino / "ABCDED.QDX"), LeeTodo(origen / "ENCUED.QDX"));
    AbreProyecto(segunda, 1);
}

TEST_F(GuardaProyectoTest, ElDestinoQuedaBloqueadoHastaElFinDeLaCopia) {
    ProyectoViejo(false);
    ui.respuestas = {Respuesta::Si, Respuesta::Aceptar};
    std::vector<bool> bloqueado;
    PlanFallas plan;
    plan.alPaso = [&](std::string_view) { bloqueado.push_back(Candado::EstaTomado(destino / "ABCDET.QDX")); };
    {
        InyeccionFallas falla(plan);
        ASSERT_TRUE(GuardaProyectoComo(s, destino, "ABCDE"));
    }
    // Until the header is replaced by the copy's, the old one is locked at every step.
    ASSERT_GE(bloqueado.size(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_TRUE(bloqueado[i]) << "copy " << i;
}

// Greek letters, which Windows-1252 lacks, as the file system writes them (UTF-8).
#define kAlfaBeta "\xCE\xB1\xCE\xB2"
#define kGammaDelta "\xCE\xB3\xCE\xB4"

TEST_F(GuardaProyectoTest, NombresFueraDeWindows1252SeCopianConSusBytesYLosQueChocanSeRehusan) {
    EscribeArchivo(origen / "ENCUE_" kAlfaBeta ".VAR", "alfa beta");
    EscribeArchivo(origen / "ENCUE_" kGammaDelta ".VAR", "gamma delta");
    ASSERT_TRUE(GuardaProyectoComo(s, destino, "ABCDE"));
    EXPECT_EQ(LeeTodo(destino / "ABCDE_" kAlfaBeta ".VAR"), "alfa beta");
    EXPECT_EQ(LeeTodo(destino / "ABCDE_" kGammaDelta ".VAR"), "gamma delta");

    // Two names that would become one (the blank after the code is trimmed): refused, nothing copied.
    Abre(origen);
    EscribeArchivo(origen / "ENCUE notas.TAB", "una");
    EscribeArchivo(origen / "ENCUEnotas.TAB", "otra");
    const fs::path otro = carpeta.Ruta() / "otro";
    fs::create_directories(otro);
    ui.mensajes.clear();
    EXPECT_FALSE(GuardaProyectoComo(s, otro, "ABCDE"));
    EXPECT_EQ(ui.UltimoMensaje(), "No se pudo guardar el proyecto\nLos archivos ENCUE notas.TAB y ENCUEnotas.TAB se "
                                  "copiarían con el mismo nombre ABCDEnotas.TAB\nNo se copió ningún archivo");
    EXPECT_TRUE(fs::is_empty(otro));
    EXPECT_EQ(s.Proyecto.CodigoProyecto, "ENCUE");
}


// A window (a process of its own) saves NUEVP, opens it and is killed before it
// leaves it: its mark stays in its folder until a later start-up deletes it. A
// window that was already running opens NUEVP all the same, and one that saves
// its own project over it (asked, it replaces) opens its copy.
TEST_F(GuardaProyectoTest, ElProyectoDeUnaVentanaTerminadaSeAbreYSeReemplaza) {
    InteraccionGuion ui3;
    Sesion tercera{ui3};
    ASSERT_TRUE(IniciaCarpetasSesion(tercera));
    const fs::path otro = CopiaFixture("ENCUE", carpeta.Ruta() / "otro");
    for (const char* sufijo : {"T.QDX", "D.QDX", "R.QDX"})
        fs::rename(otro / ("ENCUE" + std::string(sufijo)), otro / ("OTROS" + std::string(sufijo)));

    std::fflush(nullptr);
    const pid_t otraVentana = ::fork();
    if (otraVentana == 0) {
        InteraccionGuion ui2;
        Sesion segunda{ui2};
        if (!IniciaCarpetasSesion(segunda)) ::_exit(2);
        Abre(segunda, otro, "OTROS");
        if (!segunda.MensajeError.empty()) ::_exit(3);
        if (!GuardaProyectoComo(segunda, destino, "NUEVP") || segunda.Proyecto.CodigoProyecto != "NUEVP") ::_exit(4);
        ::raise(SIGKILL);
        ::_exit(5);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(otraVentana, &estado, 0), otraVentana);
    ASSERT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL)
        << "the other window did not save and open NUEVP: " << WEXITSTATUS(estado);
    ASSERT_EQ(CarpetasVentanas(carpeta.Ruta()).size(), 3u) << "the ended window's folder is there";

    Abre(tercera, destino, "NUEVP");
    EXPECT_EQ(tercera.MensajeError, "");
    EXPECT_EQ(tercera.Proyecto.CodigoProyecto, "NUEVP");
    EXPECT_EQ(tercera.Proyecto.NumCasos, 3);
    AbreProyecto(tercera, 1);

    ui.respuestas = {Respuesta::Si, Respuesta::Aceptar};
    ui.mensajes.clear();
    EXPECT_TRUE(GuardaProyectoComo(s, destino, "NUEVP"));
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(s.Proyecto.CodigoProyecto, "NUEVP");
    EXPECT_EQ(ui.mensajes.size(), 2u) << ui.UltimoMensaje();
    EXPECT_EQ(LeeTodo(destino / "NUEVPD.QDX"), LeeTodo(origen / "ENCUED.QDX"));
}

// Something of the user's where the claim of the code goes (a folder, a named
// pipe, a link to a file or to nothing): the save says which file is in the way
// and copies nothing; the export to the DOS format says the same.
TEST_F(GuardaProyectoTest, LoQueOcupaElLugarDeLaReservaSeNombra) {
    const fs::path reserva = destino / ".NUEVPCAMBIO.QDX.TOMADO";
    struct Caso {
        const char* que;
        std::function<void()> pone;
        const char* dicho;
    } casos[] = {
        {"folder", [&] { fs::create_directories(reserva); }, "es una carpeta, no un archivo común"},
        {"fifo", [&] { ASSERT_EQ(::mkfifo(reserva.c_str(), 0600), 0); }, "es una tubería con nombre (FIFO), no un archivo común"},
        {"link", [&] { EscribeArchivo(carpeta.Ruta() / "x", "x"); fs::create_symlink(carpeta.Ruta() / "x", reserva); },
         "es un enlace simbólico a otro archivo"},
        {"dangling link", [&] { fs::create_symlink(carpeta.Ruta() / "nada", reserva); }, "es un enlace simbólico a otro archivo"},
    };
    for (const Caso& c : casos) {
        fs::remove_all(destino);
        fs::create_directories(destino);
        c.pone();
        const std::string enElLugar = TextoDeRuta(reserva) + " " + c.dicho +
                                      ": en su lugar ORVAwin reserva el código NUEVP mientras lo graba; quítelo de "
                                      "la carpeta y vuelva a intentarlo";
        ui.mensajes.clear();
        EXPECT_FALSE(GuardaProyectoComo(s, destino, "nuevp")) << c.que;
        EXPECT_EQ(ui.UltimoMensaje(), "No se pudo guardar el proyecto\n" + enElLugar + "\nNo se copió ningún archivo")
            << c.que;
        EXPECT_EQ(Nombres(destino), std::vector<std::string>{".NUEVPCAMBIO.QDX.TOMADO"}) << c.que;
        EXPECT_EQ(s.Proyecto.CodigoProyecto, "ENCUE") << c.que;

        ui.mensajes.clear();
        EXPECT_FALSE(GrabaProyectoDos(s, destino, "NUEVP")) << c.que;
        EXPECT_EQ(ui.UltimoMensaje(), enElLugar + "\nNo se exportó el proyecto: no quedó ningún archivo NUEVP en " +
                                          TextoDeRuta(destino))
            << c.que;
        EXPECT_EQ(Nombres(destino), std::vector<std::string>{".NUEVPCAMBIO.QDX.TOMADO"}) << c.que;
    }
}

} // namespace
