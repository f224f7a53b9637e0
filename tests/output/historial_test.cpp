// The history workbook: chosen or created by Tabla > Historial > Excel > Abrir,
// appended to by Tabla > Excel keeping its earlier sheets, and forgotten by
// Cerrar; the history presentation's path for the generator's script.
#include "output/historial.h"

#include "output/comandos_salida.h"
#include "output/libro_salida.h"
#include "output/salida_prueba.h"
#include "platform/rutas.h"
#include "project/proyecto.h"

namespace orva::prueba {
namespace {

class Historial : public ConSalida {};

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
