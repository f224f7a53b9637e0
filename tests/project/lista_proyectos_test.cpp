// The lists of the project dialogs: the projects of a folder with their titles,
// the search of the open-local dialog, its written list, and the variable lists.
#include <gtest/gtest.h>

#include "comun/prueba.h"
#include "platform/rutas.h"
#include "project/lista_proyectos.h"
#include "proyecto_comun.h"

using namespace orva;
using namespace orva::prueba;

namespace {

// The order is that of raw bytes, so GAMA1 comes before gama1, and a project without a usable
// title still gets an item, with SIN NOMBRE in its place.
TEST(ListaProyectosTest, UnaCarpetaSeListaEnSuOrdenConSusTitulos) {
    const fs::path carpeta = Fixtures() / "carpeta_proyectos";
    // The literal is cut after \xfa because a hex escape takes in each hex digit that follows, and
    // the b of "blica" is one. The title is 15 + 91 + 4 = 110 characters; the other 6 of the item
    // are the code and a blank.
    const std::string alfa = "ALFA1 Opini\xf3n p\xfa" "blica" + std::string(91, ' ') + "2026";
    const std::vector<std::string> esperados = {alfa, "DELTA Marcas de autos", "GAMA1 SIN NOMBRE", "gama1 Corto"};

    ListaCarpetaProyectos sinLocal = ListaProyectos(carpeta, "");
    EXPECT_EQ(sinLocal.Items, esperados);
    EXPECT_EQ(sinLocal.Items[0].size(), 6u + 110u);
    EXPECT_EQ(sinLocal.Seleccion, 3);   // the last item

    // The last local project is selected; its code compares exactly.
    EXPECT_EQ(ListaProyectos(carpeta, "DELTA").Seleccion, 1);
    EXPECT_EQ(ListaProyectos(carpeta, "GAMA1").Seleccion, 2);
    // A code that matches no item falls back to the last one, just as the empty code does.
    EXPECT_EQ(ListaProyectos(carpeta, "delta").Seleccion, 3);

    ListaCarpetaProyectos vacia = ListaProyectos(carpeta / "no existe", "");
    EXPECT_TRUE(vacia.Items.empty());
    // With no items there is no last one to fall back to, hence -1.
    EXPECT_EQ(vacia.Seleccion, -1);
}

// A title is the first line that starts with "-0 " and ends in CR LF, trimmed of blanks. A line
// without that ending does not count, and an empty title stays empty instead of turning into SIN
// NOMBRE.
TEST(ListaProyectosTest, TitulosDeLaEstructura) {
    struct Caso {
        std::string texto, titulo;
    } casos[] = {
        {"-0 Estudio\r\n", "Estudio"},
        {"-1 Sexo\r\n-0   con blancos   \r\n-0 segundo\r\n", "con blancos"},
        {"-1 Sexo\r\n", "SIN NOMBRE"},
        {"-0 sin fin de linea", "SIN NOMBRE"},
        {"-0 solo LF\n", "SIN NOMBRE"},
        {"", "SIN NOMBRE"},
        {"-0 \r\n", ""},
    };
    for (const Caso& c : casos) EXPECT_EQ(TituloEstructura(c.texto), c.titulo) << c.texto;
}

// The run is resized by whatever the title lacks or exceeds: "Dos   palabras" has 14 characters,
// 96 short, so its 3 blanks become 99. A single blank is not a run to widen.
TEST(ListaProyectosTest, LaCorridaMasLargaDeBlancosLlevaElFinalAlCaracter110) {
    const std::string largo100(100, 'x');
    struct Caso {
        std::string titulo, esperado;
    } casos[] = {
        {"Dos   palabras", "Dos" + std::string(99, ' ') + "palabras"},
        {"Sin doble blanco", "Sin doble blanco"},
        {"a  b    c", "a  b" + std::string(4 + 101, ' ') + "c"},   // the longest run, not the first
        {"a    b    c", "a" + std::string(4 + 99, ' ') + "b    c"},   // the first of equal runs
        // Longer than 110 but shorter than 110 + run: the run shrinks.
        {largo100 + std::string(10, ' ') + "12345", largo100 + std::string(5, ' ') + "12345"},
        // Not shorter than 110 + run: left alone.
        {largo100 + "  " + std::string(10, 'y'), largo100 + "  " + std::string(10, 'y')},
        {"", ""},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(AlineaTitulo(c.titulo), c.esperado) << c.titulo;
        // Titles left as they were may have any length, such as the one of 112, so the width is
        // checked just for the changed ones.
        if (c.esperado != c.titulo) {
            EXPECT_EQ(AlineaTitulo(c.titulo).size(), 110u) << c.titulo;
        }
    }
}

TEST(ListaProyectosTest, LaBusquedaSigueDesdeLaSeleccionSinVolverAlPrincipio) {
    const std::vector<std::string> items = {"AAAAA Uno", "BBBBB Marcas", "CCCCC Otro", "DDDDD MARes", "EEEEE fin"};
    // The third argument is the first index looked at, itself included, so a caller that wants the
    // next match passes its selection plus 1. Letter case is ignored.
    EXPECT_EQ(BuscaEnLista(items, "mar", 0), 1);
    EXPECT_EQ(BuscaEnLista(items, "mar", 1 + 1), 3);   // Ctrl+S from item 1
    EXPECT_EQ(BuscaEnLista(items, "mar", 3 + 1), -1);  // nothing after: the selection stays
    EXPECT_EQ(BuscaEnLista(items, "   ", 0), -1);
    EXPECT_EQ(BuscaEnLista(items, "", 0), -1);
    // A start past the end finds nothing instead of reading outside the list.
    EXPECT_EQ(BuscaEnLista(items, "fin", 9), -1);
}

class ListaEscritaTest : public ConVentana {};

TEST_F(ListaEscritaTest, LaListaVaAlArchivoYAlEditorExterno) {
    std::string abierto;
    // The hook keeps the path it is given, so no editor is started.
    s.Hooks.AbreEnEditorExterno = [&](Sesion&, const std::string& archivo) { abierto = archivo; };
    EscribeListaProyectos(s, {"ALFA1 Uno", "gama1 Corto"});
    EXPECT_EQ(s.MensajeError, "");
    const fs::path archivo = s.Proyecto.Carpetas.CarpetaTrabajo / "Lista de proyectos.txt";
    EXPECT_EQ(LeeTodo(archivo), "ALFA1 Uno\r\ngama1 Corto\r\n");
    EXPECT_EQ(abierto, TextoDeRuta(archivo));
}

TEST_F(ListaEscritaTest, LasListasDeVariablesDelProyecto) {
    const fs::path c = carpeta.Ruta() / "listas";
    // Code and extension match in any letter case. The item is what follows the code, with each
    // underscore turned into a blank: "_marcas_2015" gives " marcas 2015", and nothing after the
    // code gives " Principal".
    for (const char* n : {"ABCDE.tab", "ABCDE_marcas_2015.TAB", "ABCDEX.TAB", "XYZWV.TAB", "ABCDE.txt", "abcdeY.Tab"})
        EscribeArchivo(c / n, "x");
    std::vector<std::string> items;
    std::vector<std::string> nombres;
    for (const ListaVariablesArchivo& l : ListasVariables(c, "ABCDE")) {
        items.push_back(l.Item);
        nombres.push_back(l.Ruta.filename().string());
    }
    EXPECT_EQ(items, (std::vector<std::string>{" Principal", " X", " Y", " marcas 2015"}));
    EXPECT_EQ(nombres, (std::vector<std::string>{"ABCDE.tab", "ABCDEX.TAB", "abcdeY.Tab", "ABCDE_marcas_2015.TAB"}));
}

} // namespace
