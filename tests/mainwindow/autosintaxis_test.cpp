// Automatic syntax over the fixture structure of the example (tests/fixtures/
// autosintaxis): the four texts byte for byte, the edge cases, and every text
// read back by the preprocessor and, as a tables syntax, by the navigation list.
#include <gtest/gtest.h>

#include "comun/prueba.h"
#include "proyecto_auto.h"
#include "mainwindow/autosintaxis.h"
#include "mainwindow/procesos.h"
#include "records/estructura.h"
#include "syntax/preprocesador.h"
#include "tables/navegacion.h"

namespace orva::prueba {
namespace {

class AutosintaxisTest : public ConProyectoAuto {
protected:
    // The statements of a text, marks and empty ones left out; "" in MensajeError when it preprocesses.
    std::vector<std::string> Comandos(const std::string& texto) {
        std::vector<std::string> c, r;
        int16_t m1 = 0, m2 = 0;
        GeneraComandos(s, texto, 0, 0, c, m1, m2);
        for (const std::string& x : c)
            if (!x.empty() && x != "\x01" && x != "\x02") r.push_back(x);
        return r;
    }
};

TEST_F(AutosintaxisTest, ElEjemploByteAByte) {
    EXPECT_EQ(TextoAutosintaxis(s, 1), " y   5\r\n y  '6 7 8'\r\n ys \"9\r\n y   20\r\n");
    EXPECT_EQ(TextoAutosintaxis(s, 2), " y   5,a,b\r\n y  '6 7 8',a,b\r\n y  \"9,a,b\r\n y   20,a,b\r\n");
    EXPECT_EQ(TextoAutosintaxisN(s), " y   EDAD\r\n y   P1\r\n y   P2\r\n y   P3\r\n ys \"MARCAS\r\n y   20\r\n");
    s.Ventana.ProcesoActual = ProcesoSecuenciador;
    EXPECT_EQ(TextoAutosintaxis(s, 1), "  5\r\n  6 7 8 \r\n \"9\r\n  20\r\n");
    EXPECT_EQ(TextoAutosintaxisN(s), "  EDAD\r\n  P1\r\n  P2\r\n  P3\r\n \"MARCAS\r\n  20\r\n");
}

TEST_F(AutosintaxisTest, CadaTextoPasaElPreprocesadorYLaListaDeNavegacion) {
    // Each variable its own Y axis; the multiple's columns in place of its name.
    const std::vector<std::string> ejesPorColumna{"yN   5", "yN  6", "yN  7", "yN  8", "ys 9/12", "yN   20"};
    struct Caso {
        std::string texto;
        size_t tablas;
    } casos[] = {
        {TextoAutosintaxis(s, 1), 6},
        {TextoAutosintaxis(s, 2), 6},
        {TextoAutosintaxisN(s), 6},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(Comandos(c.texto).size(), c.tablas);
        EXPECT_EQ(s.MensajeError, "");
        EXPECT_EQ(Navegacion(c.texto).size(), c.tablas);
    }
    EXPECT_EQ(Navegacion(TextoAutosintaxis(s, 1)), ejesPorColumna);
    s.Ventana.ProcesoActual = ProcesoSecuenciador;
    EXPECT_EQ(Comandos(TextoAutosintaxis(s, 1)).size(), 4u);
    EXPECT_EQ(s.MensajeError, "");
}

TEST_F(AutosintaxisTest, CasosDeBorde) {
    EstructuraColumnas& e = s.Proyecto.Estructura;
    // A multiple right after the continuations of a question, opening none itself:
    // the list of the question is closed before the multiple's line.
    e.InicioPregunta[9] = 0;
    const std::string cerrada = " y   5\r\n y  '6 7 8'\r\n ys \"9\r\n y   20\r\n";
    EXPECT_EQ(TextoAutosintaxis(s, 1), cerrada);
    EXPECT_EQ(Navegacion(cerrada), (std::vector<std::string>{"yN   5", "yN  6", "yN  7", "yN  8", "ys 9/12", "yN   20"}));
    // Left open, the list would run into the multiple's line and the preprocessor refuse the text.
    Comandos(" y   5\r\n y  '6 7 8\r\n ys \"9\r\n y   20\r\n");
    EXPECT_EQ(s.MensajeError, "y  '6 7 8\nLista generadora no cerrada");
    s.Ventana.ProcesoActual = ProcesoSecuenciador;
    EXPECT_EQ(TextoAutosintaxis(s, 1), "  5\r\n  6 7 8 \r\n \"9\r\n  20\r\n");
    s.Ventana.ProcesoActual = ProcesoTablas;
    e.InicioPregunta[9] = 1;

    // The first variable opens no question: no " y " before it, and no apostrophe
    // closes a list that was never opened.
    e.InicioPregunta[5] = 0;
    EXPECT_EQ(TextoAutosintaxis(s, 1), " 5\r\n y  '6 7 8'\r\n ys \"9\r\n y   20\r\n");
    EXPECT_EQ(Comandos(TextoAutosintaxis(s, 1)).size(), 6u);
    EXPECT_EQ(s.MensajeError, "");
    e.InicioPregunta[5] = 1;

    // The first variable is multiple: the text begins with an empty line.
    e.ColumnasConNombre = {0, 9, 20};
    EXPECT_EQ(TextoAutosintaxis(s, 1), "\r\n ys \"9\r\n y   20\r\n");
    EXPECT_EQ(TextoAutosintaxis(s, 2), ",a,b\r\n y  \"9,a,b\r\n y   20,a,b\r\n");
    EXPECT_EQ(Navegacion(TextoAutosintaxis(s, 2)), (std::vector<std::string>{"yN  9/12,a,b", "yN   20,a,b"}));

    // No named variables: one line break, for every variant.
    e.ColumnasConNombre = {0};
    EXPECT_EQ(TextoAutosintaxis(s, 1), "\r\n");
    EXPECT_EQ(TextoAutosintaxis(s, 2), ",a,b\r\n");
    EXPECT_EQ(TextoAutosintaxisN(s), "\r\n");
}

TEST_F(AutosintaxisTest, LosComandosMuestranElTextoConSuTitulo) {
    Autosintaxis(s, 2);
    AutosintaxisN(s);
    Autosintaxis(s, 1);
    EXPECT_EQ(ui.titulosMostrados, (std::vector<std::string>{"Autosintaxis", "Autosintaxis con nombres", "Autosintaxis"}));
    EXPECT_EQ(ui.textosMostrados[2], TextoAutosintaxis(s, 1));
}

} // namespace
} // namespace orva::prueba
