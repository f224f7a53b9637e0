// The history workbook: chosen or created by Tabla > Historial > Excel > Abrir,
// appended to by Tabla > Excel keeping its earlier sheets, and forgotten by
// Cerrar; the history presentation's path for the generator's script.
#include "output/historial.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "output/comandos_salida.h"
#include "output/libro_salida.h"
#include "output/salida_prueba.h"
#include "comun/copias_ajenas.h"
#include "comun/fallas_prueba.h"
#include "comun/hijo.h"
#include "platform/fallas.h"
#include "platform/rutas.h"
#include "project/proyecto.h"

namespace orva::prueba {
namespace {

class Historial : public ConSalida {
protected:
    // A history workbook in a folder of its own, holding `tablas` tables already.
    fs::path HistorialConTablas(int tablas) {
        const fs::path ruta = carpeta.Ruta() / "libros" / "historial.xlsx";
        fs::create_directories(ruta.parent_path());
        ui.archivosElegidos = {ruta};
        ui.respuestas = {Respuesta::Si, Respuesta::Si};
        MnuTablaHistorialExcelAbrir_Click(s);
        EXPECT_EQ(s.Salida.HistorialExcel, TextoDeRuta(ruta));
        Tabla("T,XN 1,YN 2");
        for (int i = 0; i < tablas; ++i) EXPECT_TRUE(MnuTablaExcel_Click(s).completa) << ui.UltimoMensaje();
        ui.mensajes.clear();
        return ruta;
    }
    // What the folder of the history holds besides it.
    static std::vector<std::string> AlLado(const fs::path& ruta) {
        std::vector<std::string> r;
        for (const auto& e : fs::directory_iterator(ruta.parent_path()))
            if (e.path() != ruta) r.push_back(e.path().filename().string());
        return r;
    }
    // The message of a table that could not go into the history for `causa`.
    std::string NoSeAgrego(const fs::path& ruta, const std::string& causa) {
        return "No se pudo agregar la tabla al historial " + TextoDeRuta(ruta) + "\nNo se pudo agregar la hoja al libro " +
               TextoExactoDeRuta(ruta) + ": " + causa + "\nLa tabla quedó grabada en " +
               TextoExactoDeRuta(RutaSalida(s, 1));
    }
};

TEST_F(Historial, SeCreaSeAnexaConservandoLasHojasYSeCierra) {
    const fs::path elegido = carpeta.Ruta() / "historial";
    ui.archivosElegidos = {elegido};
    ui.respuestas = {Respuesta::Si, Respuesta::Si};
    MnuTablaHistorialExcelAbrir_Click(s);
    const fs::path ruta = carpeta.Ruta() / "historial.xlsx";
    ASSERT_EQ(ui.mensajes.size(), 2u);
    EXPECT_EQ(ui.mensajes[0].texto, "No existe " + TextoDeRuta(ruta) + "\nDesea crearlo ?");
    EXPECT_EQ(ui.mensajes[1].texto, "La nueva planilla historial es \n" + TextoDeRuta(ruta));
    EXPECT_EQ(ui.selectores.at(0).titulo, "Establecer Planilla Historial");
    EXPECT_EQ(s.Salida.HistorialExcel, TextoDeRuta(ruta));
    EXPECT_EQ(VuelcaLibro(ruta).at("hojas"), "@@@@@");

    Tabla("T,XN 1,YN 2");
    ResultadoSalida r = MnuTablaExcel_Click(s);
    ASSERT_TRUE(r.completa) << ui.UltimoMensaje();
    EXPECT_EQ(r.archivo, ruta);
    Tabla("T,XN 1,YN 3");
    ASSERT_TRUE(MnuTablaExcel_Click(s).completa) << ui.UltimoMensaje();
    Tabla("T,XN 1,YN 2");
    ASSERT_TRUE(MnuTablaExcel_Click(s).completa) << ui.UltimoMensaje();
    const auto v = VuelcaLibro(ruta);
    // The placeholder goes with the first table; a name already there is made unique.
    EXPECT_EQ(v.at("hojas"), "Edad,Conoce,Edad (2)");
    EXPECT_EQ(v.at("Edad!C5"), "float:41.7");
    EXPECT_EQ(v.at("Edad!D1.negrita"), "1");
    EXPECT_EQ(v.at("Edad.papel"), "5");
    EXPECT_EQ(v.at("Conoce!B4"), "str:Conoce marca A");
    // The table's own workbook stays as saved, its sheet named 1; the history is what is shown.
    EXPECT_EQ(VuelcaLibro(RutaSalida(s, 1)).at("hojas"), "1");
    EXPECT_NE(Abiertos().find(ruta.native() + "\n"), std::string::npos);

    ui.mensajes.clear();
    MnuTablaHistorialExcelCerrar_Click(s);
    MnuTablaHistorialExcelCerrar_Click(s);
    ASSERT_EQ(ui.mensajes.size(), 2u);
    EXPECT_EQ(ui.mensajes[0].texto, "Se cerró el historial " + TextoDeRuta(ruta));
    EXPECT_EQ(ui.mensajes[1].texto, "No hay historial abierto");
    EXPECT_EQ(s.Salida.HistorialExcel, "");
}

TEST_F(Historial, AbiertoEnOtroProgramaPreguntaAntesDeAgregar) {
    const fs::path ruta = carpeta.Ruta() / "historial.xlsx";
    ui.archivosElegidos = {ruta};
    ui.respuestas = {Respuesta::Si, Respuesta::Si};
    MnuTablaHistorialExcelAbrir_Click(s);
    EscribeArchivo(carpeta.Ruta() / ".~lock.historial.xlsx#", "x");
    ui.mensajes.clear();
    ui.respuestas = {Respuesta::No};
    Tabla("T,XN 1,YN 2");
    EXPECT_FALSE(MnuTablaExcel_Click(s).completa);
    ASSERT_EQ(ui.mensajes.size(), 2u);
    EXPECT_EQ(ui.mensajes[0].texto, "El historial " + TextoDeRuta(ruta) +
                                        " parece abierto en otro programa.\n¿ Desea agregarle la tabla de todos modos ?");
    EXPECT_EQ(ui.mensajes[0].defecto, 1);
    EXPECT_EQ(ui.mensajes[1].texto, "La tabla quedó grabada en " + TextoDeRuta(RutaSalida(s, 1)));
    EXPECT_EQ(VuelcaLibro(ruta).at("hojas"), "@@@@@");

    ui.respuestas = {Respuesta::Si};
    ASSERT_TRUE(MnuTablaExcel_Click(s).completa) << ui.UltimoMensaje();
    EXPECT_EQ(VuelcaLibro(ruta).at("hojas"), "Edad");
}

// A history that the file-size limit stops from growing, wherever the append
// meets the limit (the copy beside it, the package written again), tells the
// system's cause as the other workbook writers do, keeps its content and leaves
// nothing beside it.
TEST_F(Historial, UnHistorialQueNoCabeDiceLaCausaYNoDejaNadaAlLado) {
    const fs::path ruta = HistorialConTablas(8);
    const std::string antes = LeeTodo(ruta);
    const uint64_t tabla = fs::file_size(RutaSalida(s, 1));
    ASSERT_TRUE(MnuTablaExcel_Click(s).completa) << ui.UltimoMensaje();
    const uint64_t despues = fs::file_size(ruta);
    EscribeArchivo(ruta, antes);
    ASSERT_LT(tabla + 100, antes.size());
    const std::string esperado = NoSeAgrego(ruta, "el archivo no se pudo escribir: El archivo superaría el tamaño máximo permitido");
    for (const uint64_t limite : {tabla + 100, uint64_t{4096}, antes.size() - 1, antes.size(), antes.size() + 100,
                                  (antes.size() + despues) / 2, despues - 1}) {
        if (limite <= tabla) continue;   // the table's own workbook must fit
        const SalidaHijo r = EnHijo([] {}, [&] {
            LimiteArchivos l(static_cast<unsigned long>(limite));
            ui.mensajes.clear();
            const bool completa = MnuTablaExcel_Click(s).completa;
            return (completa ? "completa\n" : "") + ui.UltimoMensaje();
        });
        ASSERT_TRUE(r.respondio) << r.como;
        EXPECT_EQ(r.texto, esperado) << limite;
        EXPECT_EQ(LeeTodo(ruta), antes) << limite;
        EXPECT_EQ(AlLado(ruta), std::vector<std::string>{}) << limite;
    }
}

// A disk that fills at any call of the append that touches the history (the
// copy beside it made, opened or written, the copy flushed or put in place)
// tells that cause, names the history once in its line, leaves nothing beside it
// and the history as it was.
TEST_F(Historial, UnDiscoLlenoEnCualquierPasoDiceLaCausaYNoDejaNadaAlLado) {
    const fs::path ruta = HistorialConTablas(2);
    const std::string antes = LeeTodo(ruta);
    // The calls of the append that name the history, its copy beside it or their folder.
    std::vector<int64_t> llamadas;
    std::vector<std::string> todas;
    {
        PlanFallas plan;
        InyeccionFallas inyeccion(plan);
        ASSERT_TRUE(MnuTablaExcel_Click(s).completa) << ui.UltimoMensaje();
        todas = plan.llamadas;
        for (size_t i = 0; i < plan.llamadas.size(); ++i)
            if (plan.llamadas[i].find("historial.xlsx") != std::string::npos ||
                plan.llamadas[i] == "sincroniza carpeta libros")
                llamadas.push_back(static_cast<int64_t>(i) + 1);
    }
    EscribeArchivo(ruta, antes);
    ASSERT_GE(llamadas.size(), 4u) << ::testing::PrintToString(todas);
    const std::string nombre = TextoExactoDeRuta(ruta);
    const auto veces = [](const std::string& t, const std::string& que) {
        size_t n = 0;
        for (size_t i = t.find(que); i != std::string::npos; i = t.find(que, i + 1)) ++n;
        return n;
    };
    const auto prueba = [&](PlanFallas& plan, const std::string& donde) {
        ui.mensajes.clear();
        bool completa;
        {
            InyeccionFallas inyeccion(plan);
            completa = MnuTablaExcel_Click(s).completa;
        }
        const std::string m = ui.UltimoMensaje();
        EXPECT_NE(m.find("No queda espacio en el disco"), std::string::npos) << donde << "\n" << m;
        EXPECT_EQ(m.find(".historial.xlsx"), std::string::npos) << donde << "\n" << m;
        EXPECT_EQ(AlLado(ruta), std::vector<std::string>{}) << donde;
        if (plan.llamadas.back().starts_with("sincroniza carpeta")) {
            // The copy took its place: the history holds the table, which is told
            // as done with the cause (told as a failure, a retry added it twice).
            EXPECT_TRUE(completa) << donde;
            EXPECT_EQ(m, "Sincronización de " + TextoExactoDeRuta(ruta.parent_path()) +
                             ": No queda espacio en el disco\n" + nombre +
                             " se grabó, aunque el disco no confirmó que quedara grabado")
                << donde;
            EXPECT_EQ(VuelcaLibro(ruta).at("hojas"), "Edad,Edad (2),Edad (3)") << donde;
        } else {
            // Its first line names the history, the line of the cause once more.
            EXPECT_FALSE(completa) << donde;
            EXPECT_EQ(veces(m, nombre), 2u) << donde << "\n" << m;
            EXPECT_EQ(LeeTodo(ruta), antes) << donde;
        }
        EscribeArchivo(ruta, antes);
    };
    for (const int64_t k : llamadas) {
        PlanFallas plan;
        plan.fallaEnLlamada = k;
        plan.errorLlamada = ENOSPC;
        prueba(plan, "llamada " + std::to_string(k));
    }
    // The disk fills while the copy is written: at once (an empty copy) or after a page.
    for (const int64_t bytes : {0, 4096}) {
        PlanFallas plan;
        plan.alLlamar = [&plan, bytes](Llamada llamada, std::string_view n) {
            if (llamada == Llamada::Crea && n.starts_with(".historial.xlsx.")) plan.bytesHastaFalla = plan.bytesEscritos + bytes;
        };
        prueba(plan, std::to_string(bytes) + " bytes");
        EXPECT_EQ(ui.UltimoMensaje(), NoSeAgrego(ruta, "el archivo no se pudo escribir: No queda espacio en el disco"));
    }
}

// An append killed anywhere (at each of its calls that touch the history or its
// copy, and while the zip library writes its own file beside the copy) leaves
// what it wrote beside the history; the next append takes the table, removes
// all of it and leaves nothing else.
TEST_F(Historial, LoQueDejaUnAgregadoCortadoSeBorraEnElSiguiente) {
    const fs::path ruta = HistorialConTablas(2);
    const std::string antes = LeeTodo(ruta);
    // The calls of an append that name the history or its copy.
    const auto delHistorial = [](std::string_view nombre) { return nombre.find("historial.xlsx") != nombre.npos; };
    int llamadas = 0;
    {
        PlanFallas plan;
        InyeccionFallas inyeccion(plan);
        ASSERT_TRUE(MnuTablaExcel_Click(s).completa) << ui.UltimoMensaje();
        for (const std::string& l : plan.llamadas) llamadas += delHistorial(l);
    }
    const uint64_t despues = fs::file_size(ruta);
    EscribeArchivo(ruta, antes);
    ASSERT_GE(llamadas, 4);
    size_t dejados = 0;
    const auto siguiente = [&](const std::string& donde) {
        dejados += AlLado(ruta).size();
        ui.mensajes.clear();
        EXPECT_TRUE(MnuTablaExcel_Click(s).completa) << donde << ": " << ui.UltimoMensaje();
        EXPECT_EQ(AlLado(ruta), std::vector<std::string>{}) << donde;
        const std::string hojas = VuelcaLibro(ruta).at("hojas");
        EXPECT_TRUE(hojas.ends_with(",Edad (3)") || hojas.ends_with(",Edad (4)")) << donde << ": " << hojas;
        EscribeArchivo(ruta, antes);
    };
    for (int k = 1; k <= llamadas; ++k) {
        const bool muerto = CorreEnHijo(
            [&](PlanFallas& plan) {
                plan.alLlamar = [&, n = 0](Llamada, std::string_view nombre) mutable {
                    if (delHistorial(nombre) && ++n == k) MuereHijo();
                };
            },
            [&] { MnuTablaExcel_Click(s); });
        ASSERT_TRUE(muerto) << k;
        siguiente("llamada " + std::to_string(k));
    }
    // Killed before it made its copy, an append leaves nothing.
    EXPECT_EQ(dejados, static_cast<size_t>(llamadas - 1));
    // The file-size limit ends the process inside the zip library's write.
    for (const uint64_t limite : {antes.size() + 100, (antes.size() + despues) / 2}) {
        const SalidaHijo r = EnHijo([] {}, [&] {
            LimiteArchivos l(static_cast<unsigned long>(limite));
            std::signal(SIGXFSZ, [](int) { MuereHijo(); });
            MnuTablaExcel_Click(s);
            return std::string("terminó");
        });
        ASSERT_FALSE(r.respondio) << limite;
        // The copy and the library's file beside it.
        EXPECT_EQ(AlLado(ruta).size(), 2u) << limite;
        siguiente(std::to_string(limite) + " bytes");
    }
}

// Tabla > Excel with a history: beside the table's own workbook and beside the
// history, the files that only look like the hidden copies of a cut save (a
// user's backups, an rsync temporary, a marked copy under another program's
// record lock) stay; only the copy a cut save of the program left goes.
TEST_F(Historial, LasCopiasQueNoSonDelProgramaQuedanJuntoAlHistorial) {
    const fs::path ruta = HistorialConTablas(1);
    CopiasAjenas historial(ruta), salida(RutaSalida(s, 1));
    ASSERT_TRUE(MnuTablaExcel_Click(s).completa) << ui.UltimoMensaje();
    EXPECT_EQ(VuelcaLibro(ruta).at("hojas"), "Edad,Edad (2)");
    EXPECT_EQ(historial.Revisa(), "");
    EXPECT_EQ(salida.Revisa(), "");
}

// Two windows append to one history at once: the second, while the first is
// held inside its append (before its copy is made, while it is written, before
// it takes the history's place), is refused with the reason and keeps its table
// in its own workbook, and it touches nothing of the first, whose table goes in.
TEST_F(Historial, DosVentanasNoAgreganALaVezYNingunaBorraLoDeLaOtra) {
    const fs::path ruta = HistorialConTablas(1);
    const std::string antes = LeeTodo(ruta);
    for (const int punto : {1, 3, 5}) {
        int retenida[2], sigue[2];
        ASSERT_EQ(::pipe(retenida), 0);
        ASSERT_EQ(::pipe(sigue), 0);
        std::fflush(nullptr);
        const pid_t hijo = ::fork();
        if (hijo == 0) {
            PlanFallas plan;
            plan.alLlamar = [&, n = 0](Llamada, std::string_view nombre) mutable {
                if (nombre.find("historial.xlsx") == nombre.npos || ++n != punto) return;
                char c = 'r';
                if (::write(retenida[1], &c, 1) != 1 || ::read(sigue[0], &c, 1) != 1) ::_exit(2);
            };
            InyeccionFallas inyeccion(plan);
            ::_exit(MnuTablaExcel_Click(s).completa ? 0 : 1);
        }
        char c = 0;
        ASSERT_EQ(::read(retenida[0], &c, 1), 1) << punto;
        const std::vector<std::string> suyos = AlLado(ruta);
        ui.mensajes.clear();
        Tabla("T,XN 1,YN 3");   // the second window's table: "Conoce"
        const bool completa = MnuTablaExcel_Click(s).completa;
        Tabla("T,XN 1,YN 2");
        EXPECT_FALSE(completa) << punto;
        EXPECT_EQ(ui.UltimoMensaje(), NoSeAgrego(ruta, "otra ventana de ORVAwin le está agregando una hoja en este "
                                                       "momento: vuelva a intentarlo cuando termine"))
            << punto;
        EXPECT_EQ(AlLado(ruta), suyos) << punto;
        ASSERT_EQ(::write(sigue[1], &c, 1), 1);
        int estado = 0;
        ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
        EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << punto;
        for (int f : {retenida[0], retenida[1], sigue[0], sigue[1]}) ::close(f);
        // Every table told as added is there.
        const std::string hojas = VuelcaLibro(ruta).at("hojas");
        EXPECT_EQ(hojas, "Edad,Edad (2)") << punto;
        if (completa) EXPECT_NE(hojas.find("Conoce"), std::string::npos) << punto << ": told as added, and lost";
        EXPECT_EQ(AlLado(ruta), std::vector<std::string>{}) << punto;
        EscribeArchivo(ruta, antes);
    }
}

TEST(NombreHistorial, PrimeraPalabraDelTitulo) {
    struct Caso {
        std::string titulo, nombre;
    } casos[] = {{"P5. ¿Qué marcas conoce?", "P5."}, {" P5. con un blanco delante", "Tabla"}, {"", "Tabla"}, {"Edad", "Edad"}};
    for (const Caso& c : casos) {
        Hoja h;
        h.PonTexto(4, 2, c.titulo);
        EXPECT_EQ(NombreHojaHistorial(h), c.nombre) << c.titulo;
    }
}

TEST_F(Historial, UnLibroExistenteSeUsaSinPreguntarYUnoIlegibleEsUnError) {
    const fs::path ruta = carpeta.Ruta() / "roto.xlsx";
    EscribeArchivo(ruta, "no es un libro");
    ui.archivosElegidos = {ruta};
    MnuTablaHistorialExcelAbrir_Click(s);
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.mensajes[0].texto, "La nueva planilla historial es \n" + TextoDeRuta(ruta));
    ASSERT_EQ(s.Salida.HistorialExcel, TextoDeRuta(ruta));

    Tabla("T,XN 1,YN 2");
    ui.mensajes.clear();
    EXPECT_FALSE(MnuTablaExcel_Click(s).completa);
    EXPECT_EQ(ui.UltimoMensaje().rfind("No se pudo agregar la tabla al historial " + TextoDeRuta(ruta), 0), 0u)
        << ui.UltimoMensaje();
    EXPECT_NE(ui.paneles[3], "Preparado");
    EXPECT_EQ(LeeTodo(ruta), "no es un libro");
    EXPECT_TRUE(fs::exists(RutaSalida(s, 1)));
    EXPECT_EQ(Abiertos(false), "");

    // Declining the confirmation keeps the history in force; cancelling the chooser changes nothing.
    ui.mensajes.clear();
    ui.archivosElegidos = {carpeta.Ruta() / "otro.xlsx"};
    ui.respuestas = {Respuesta::No};
    MnuTablaHistorialExcelAbrir_Click(s);   // "Desea crearlo ?" No: the chooser comes back and is cancelled
    EXPECT_EQ(s.Salida.HistorialExcel, TextoDeRuta(ruta));
    EXPECT_FALSE(fs::exists(carpeta.Ruta() / "otro.xlsx"));
    ASSERT_EQ(ui.selectores.size(), 3u);
}

TEST_F(Historial, LaPresentacionAceptaCualquierRutaYSobreviveAlCambioDeProyecto) {
    const fs::path ruta = carpeta.Ruta() / "nuevo_historial.ppt";
    ui.archivosElegidos = {ruta};
    MnuTablaHistorialPPTAbrir_Click(s);
    EXPECT_EQ(ui.UltimoMensaje(), "El nuevo historial Power Point es \n" + TextoDeRuta(ruta));
    EXPECT_EQ(s.Salida.HistorialPPT, TextoDeRuta(ruta));
    EXPECT_FALSE(fs::exists(ruta));
    s.Salida.HistorialExcel = "algo.xlsx";
    AbreProyecto(s, 0);
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(s.Salida.HistorialExcel, "");
    EXPECT_EQ(s.Salida.HistorialPPT, TextoDeRuta(ruta));
    ui.mensajes.clear();
    MnuTablaHistorialPPTCerrar_Click(s);
    EXPECT_EQ(ui.UltimoMensaje(), "Se cerró el historial " + TextoDeRuta(ruta));
    EXPECT_EQ(s.Salida.HistorialPPT, "");
}

} // namespace
} // namespace orva::prueba
