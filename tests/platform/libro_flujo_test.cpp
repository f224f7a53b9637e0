// The workbook written as it is made: a sheet of the model written by it and by
// the model's own writer reads the same in openpyxl (values, types, fonts,
// fills, borders, alignment, widths, heights), and so do rows given one by one
// with a height for the rows the model leaves alone.
#include <gtest/gtest.h>

#include "../output/volcado_libro.h"
#include "comun/prueba.h"
#include "platform/libro_archivos.h"
#include "platform/libro_flujo.h"

using namespace orva;
using namespace orva::prueba;

namespace {

// A sheet with every kind of cell and format the writers take.
Hoja Muestra(const std::string& nombre) {
    Hoja h(nombre);
    h.Formatea(Rango::Todo(), [](Estilo& e) {
        e.tamano = 8;
        e.horizontal = AlineacionH::Izquierda;
        e.vertical = AlineacionV::Superior;
        e.ajustaTexto = true;
    });
    h.Formatea(Rango::Filas(1, 1), [](Estilo& e) {
        e.negrita = true;
        e.colorLetra = ColorDeIndice(41);
    });
    h.AnchoColumna(1, 3, 15);
    h.AnchoColumna(5, 5, 0.5);
    h.AltoFila(1, 1, 20);
    h.AltoFila(6, 6, 45);   // a row with a height and no cell
    h.PonTexto(1, 1, "Nombre");
    h.PonTexto(1, 2, "Título & <más>");
    h.PonNumero(2, 1, 25);
    h.PonNumero(2, 2, 0.5);
    h.PonNumero(2, 4, -12);
    h.PonNumero(3, 1, 1e20);
    h.PonTexto(3, 2, "No ");
    h.PonTexto(3, 3, " Señora\nÑuñoa");
    h.PonTexto(3, 5, std::string("a\x02") + "b");
    h.PonTexto(4, 3, std::string(40000, 'x'));
    h.Formatea(Rango::Celda(4, 1), [](Estilo& e) {
        e.colorFondo = 65535;
        e.TodosLosBordes(LineaBorde::Fina, 255);
        e.bordes[BordeInferior] = {LineaBorde::Doble, kSinColor};
        e.cursiva = true;
        e.subrayado = true;
        e.fuente = "Arial";
        e.sangria = 2;
        e.formatoNumero = "0.00";
        e.orientacion = -45;
    });
    h.PonNumero(4, 1, 3.14159);
    h.seleccionFila = 4;
    h.seleccionColumna = 2;
    return h;
}

} // namespace

TEST(LibroEnFlujo, UnaHojaDelModeloSeLeeComoLaDelEscritorDelModelo) {
    CarpetaPrueba c;
    Libro modelo;
    modelo.InsertaHoja(Muestra("Datos"));
    ASSERT_EQ(GrabaLibro(modelo, c.Ruta() / "modelo.xlsx"), "");
    const Hoja muestra = Muestra("Datos");
    LibroEnFlujo flujo;
    flujo.CopiaHoja(muestra);
    ASSERT_EQ(flujo.Cierra(c.Ruta() / "flujo.xlsx"), "");
    const auto a = VuelcaLibro(c.Ruta() / "modelo.xlsx");
    const auto b = VuelcaLibro(c.Ruta() / "flujo.xlsx");
    ASSERT_FALSE(a.empty());
    for (const auto& [k, v] : a) EXPECT_EQ(b.count(k) ? b.at(k) : "<nada>", v) << k;
    for (const auto& [k, v] : b) EXPECT_TRUE(a.count(k)) << k << "=" << v;
    // And the program's own reader takes it.
    Libro leido;
    ASSERT_EQ(AbreLibro(c.Ruta() / "flujo.xlsx", leido), "");
    EXPECT_EQ(leido.HojaN(0).Texto(3, 3), " Señora\nÑuñoa");
    EXPECT_EQ(leido.HojaN(0).Texto(3, 5), std::string("a\x02") + "b");
    EXPECT_EQ(leido.HojaN(0).Texto(4, 3).size(), 32767u);
}

TEST(LibroEnFlujo, FilasUnaAUnaEnVariasHojasYNombresUnicos) {
    CarpetaPrueba c;
    Hoja modelo("Lista");
    modelo.Formatea(Rango::Filas(1, 1), [](Estilo& e) { e.negrita = true; });
    modelo.AltoFila(1, 1, 20);
    LibroEnFlujo flujo;
    HojaEnFlujo& a = flujo.AgregaHoja(modelo, 14);
    HojaEnFlujo& b = flujo.AgregaHoja(modelo, 14);
    EXPECT_EQ(b.Nombre(), "Lista (2)");
    // The rows of two sheets interleaved; a gap of rows and of columns.
    for (int f = 1; f <= 3; ++f) {
        a.Fila(f);
        a.PonTexto(1, "a" + std::to_string(f));
        b.Fila(2 * f);
        b.PonNumero(3, f);
    }
    ASSERT_EQ(flujo.Cierra(c.Ruta() / "filas.xlsx"), "");
    const auto v = VuelcaLibro(c.Ruta() / "filas.xlsx");
    EXPECT_EQ(v.at("hojas"), "Lista,Lista (2)");
    EXPECT_EQ(v.at("Lista!A1"), "str:a1");
    EXPECT_EQ(v.at("Lista!A1.negrita"), "1");
    EXPECT_EQ(v.at("Lista!A3"), "str:a3");
    EXPECT_EQ(v.at("Lista (2)!C4"), "int:2");
    EXPECT_EQ(v.at("Lista (2)!C6"), "int:3");
    EXPECT_EQ(v.count("Lista (2)!C1"), 0u);
    EXPECT_EQ(v.at("Lista.alto1"), "20.0");
    // A workbook without sheets is refused, and nothing is left at its path.
    LibroEnFlujo vacio;
    EXPECT_NE(vacio.Cierra(c.Ruta() / "vacio.xlsx"), "");
    EXPECT_FALSE(fs::exists(c.Ruta() / "vacio.xlsx"));
}
