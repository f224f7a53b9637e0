// The searches: the word in a CR LF syntax box from the caret, without wrapping
// around; the word in a grid's labels; and the title search over a tree of
// project files written by the test.
#include <gtest/gtest.h>

#include "comun/prueba.h"
#include "mainwindow/busqueda.h"
#include "mainwindow/busqueda_titulos.h"
#include "platform/rutas.h"

namespace orva::prueba {
namespace {

class Palabra : public ConSesion {};

TEST_F(Palabra, EnUnaCajaDesdeElCaretSinDarLaVuelta) {
    // Offsets count CR LF as two characters, as the engine's boxes do.
    s.Ventana.Cajas[1] = CajaSintaxis{"uno\r\ndos Unos\r\nUNO", 0, 3};
    s.Ventana.PalabraBuscada = "uno";
    struct Paso {
        int16_t index;
        bool hallada;
        long caret;
    } pasos[] = {
        {0, true, 0},    // a match that begins at the caret itself; the selection goes
        {1, true, 9},    // one character further: the next one, inside a longer word
        {0, true, 9},    // the same again from the caret
        {1, true, 15},
        {1, false, 15},  // the end: no wrapping around, the caret stays
    };
    for (const Paso& p : pasos) {
        ui.mensajes.clear();
        EXPECT_EQ(BuscarEnTexto(s, 1, p.index), p.hallada);
        EXPECT_EQ(s.Ventana.Cajas[1].SelStart, p.caret);
        EXPECT_EQ(s.Ventana.Cajas[1].SelLength, p.hallada ? 0 : s.Ventana.Cajas[1].SelLength);
        EXPECT_EQ(ui.UltimoMensaje(), p.hallada ? "" : "NO SE ENCUENTRA \"uno\"");
    }
    // An empty word is found where the search starts.
    s.Ventana.PalabraBuscada.clear();
    s.Ventana.Cajas[1].SelStart = 4;
    EXPECT_TRUE(BuscarEnTexto(s, 1, 0));
    EXPECT_EQ(s.Ventana.Cajas[1].SelStart, 4);
    // Accented letters are compared without regard to case too.
    s.Ventana.Cajas[1] = CajaSintaxis{"edad\r\nEDICIÓN", 0, 0};
    s.Ventana.PalabraBuscada = "edición";
    EXPECT_TRUE(BuscarEnTexto(s, 1, 1));
    EXPECT_EQ(s.Ventana.Cajas[1].SelStart, 6);
}

TEST_F(Palabra, LaPreguntaGuardaLaPalabra) {
    s.Ventana.PalabraBuscada = "previa";
    ui.textos = {"marca"};
    PidePalabraBuscada(s);
    EXPECT_EQ(s.Ventana.PalabraBuscada, "marca");
    EXPECT_EQ(ui.preguntasTexto.back(), "Buscar");
    ui.cancelaciones = {true};
    PidePalabraBuscada(s);
    EXPECT_EQ(s.Ventana.PalabraBuscada, "");
}

TEST_F(Palabra, EnLasEtiquetasDeUnaGrilla) {
    const std::vector<std::string> filas{"", " Sexo", " Edad", " Marca conocida", " Marca preferida"};
    s.Ventana.PalabraBuscada = "marca";
    EXPECT_EQ(BuscarEnGrilla(s, filas, 0, 0), 3);
    EXPECT_EQ(BuscarEnGrilla(s, filas, 3, 0), 3);   // the current row again
    EXPECT_EQ(BuscarEnGrilla(s, filas, 3, 1), 4);   // then the row after it
    EXPECT_TRUE(ui.mensajes.empty());
    EXPECT_EQ(BuscarEnGrilla(s, filas, 4, 1), -1);
    EXPECT_EQ(ui.UltimoMensaje(), "NO SE ENCUENTRA \"marca\"");
    s.Ventana.PalabraBuscada = "";
    EXPECT_EQ(BuscarEnGrilla(s, filas, 2, 1), 3);
    EXPECT_EQ(ColumnaEtiquetasGrilla(3), 1);
    EXPECT_EQ(ColumnaEtiquetasGrilla(5), 0);
}

class Titulos : public ConSesion {
protected:
    fs::path raiz;
    void SetUp() override {
        // A folder named with an accent, as users name them.
        raiz = carpeta.Ruta() / RutaDeTexto("Estudios de años");
        const fs::path& carpeta = raiz;
        EscribeArchivo(carpeta / "ENCUER.QDX", "-0 Estudio de Ventas 2024\r\n-1 Sexo\r\n");
        EscribeArchivo(carpeta / "ENCUES.QDX", "-0 ESTUDIO DE VENTAS 2024\r\n");
        EscribeArchivo(carpeta / "autosr.qdx", "-0 Ventas de autos\r\n");
        EscribeArchivo(carpeta / "ENCUED.QDX", "-0 Ventas en los datos\r\n");      // not a structure file
        EscribeArchivo(carpeta / "notas.txt", "-0 ventas\r\n");
        EscribeArchivo(carpeta / "FINALR.QDX", "-1 Sexo\r\n-0 Ventas sin fin de línea");
        EscribeArchivo(carpeta / "COMENR.QDX", "' nota -0 ventas en un comentario\r\n-0 Otra cosa\r\n");
        EscribeArchivo(carpeta / "OTROSR.QDX", "-0 Compras\r\n");
        EscribeArchivo(carpeta / "sub" / "SUBPRR.QDX", "-0 Ventas\r\n");     // sub-folders are not searched
    }
};

TEST_F(Titulos, BuscaEnLosArchivosDeEstructuraDeLaCarpeta) {
    EXPECT_EQ(BuscaTitulos(s, raiz, "VENTAS"),
              "autosr Ventas de autos\r\n"
              "COMENR ventas en un comentario\r\n"
              "ENCUER Estudio de Ventas 2024\r\n"
              "ENCUES ESTUDIO DE VENTAS 2024\r\n");
    EXPECT_EQ(ui.paneles[3], "Buscando");
    EXPECT_EQ(ui.paneles[4], "100");
    EXPECT_EQ(BuscaTitulos(s, raiz / "sub" / "vacia", "VENTAS"), "");
}

TEST_F(Titulos, LaPreguntaSeRepiteHastaQueCarpetaYFraseSirven) {
    s.Proyecto.CarpetaProyecto = raiz / "sub";
    const std::string texto = TextoDeRuta(raiz);
    ui.textos = {texto, "/no/existe = ventas", "/no/existe", texto + " = compras "};
    MnuBuscarTitulo(s);
    ASSERT_EQ(ui.mensajes.size(), 4u);
    EXPECT_EQ(ui.mensajes[0].texto, "No se especificó una frase");
    EXPECT_EQ(ui.mensajes[1].texto, "No existe la carpeta /no/existe");
    EXPECT_EQ(ui.mensajes[2].texto, "No existe la carpeta /no/existe");
    EXPECT_EQ(ui.mensajes[3].texto, "No se especificó una frase");
    // Each question proposes the values refused last.
    EXPECT_EQ(ui.defectosTexto, (std::vector<std::string>{TextoDeRuta(raiz / "sub") + " = ", texto + " = ",
                                                          "/no/existe = VENTAS", "/no/existe = "}));
    ASSERT_EQ(ui.titulosMostrados, std::vector<std::string>{"Proyectos encontrados"});
    EXPECT_EQ(ui.textosMostrados[0], "OTROSR Compras\r\n");
    EXPECT_EQ(s.Ventana.FraseBuscaTitulo, "COMPRAS");
    EXPECT_EQ(s.Ventana.CarpetaBuscaTitulo, texto);
    // The next question starts from the last answer; an empty answer ends it.
    ui.textos = {""};
    MnuBuscarTitulo(s);
    EXPECT_EQ(ui.defectosTexto.back(), texto + " = COMPRAS");
    EXPECT_EQ(ui.textosMostrados.size(), 1u);
    EXPECT_EQ(ui.preguntasTexto.back().substr(0, 23), "Ingrese CARPETA = FRASE");
}

} // namespace
} // namespace orva::prueba
