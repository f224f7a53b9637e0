// The workbook written as it is made: a sheet of the model written by it and by
// the model's own writer reads the same in openpyxl (values, types, fonts,
// fills, borders, alignment, widths, heights), and so do rows given one by one
// with a height for the rows the model leaves alone.
#include <gtest/gtest.h>

#include "../output/volcado_libro.h"
#include "platform/openpyxl.h"
#include "comun/hijo.h"
#include "comun/prueba.h"
#include "platform/rutas.h"
#include "libro/libro_archivos.h"
#include "libro/libro_flujo.h"

#include <functional>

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

// A workbook that the file-size limit cuts short, whether in a part written
// aside or in the package, says so in Spanish, naming it, and leaves nothing.
TEST(LibroEnFlujo, UnLibroQueNoCabeDiceLaCausa) {
    CarpetaPrueba c;
    const fs::path ruta = c.Ruta() / "grande.xlsx";
    // Two sheets of numbers that deflate cannot shrink much.
    auto graba = [&] {
        Hoja modelo("Datos");
        LibroEnFlujo flujo;
        uint64_t x = 88172645463325252ull;
        for (int i = 0; i < 2; ++i) {
            HojaEnFlujo& h = flujo.AgregaHoja(modelo);
            for (int f = 1; f <= 2000; ++f) {
                h.Fila(f);
                for (int k = 1; k <= 3; ++k) {
                    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
                    h.PonNumero(k, static_cast<double>(x % 1000000007) / 7.0);
                }
            }
        }
        return flujo.Cierra(ruta);
    };
    ASSERT_EQ(graba(), "");
    const auto entero = fs::file_size(ruta);
    fs::remove(ruta);
    // Below one part written aside; above each part, below the package.
    for (const uint64_t limite : {uint64_t{3000}, entero * 3 / 4}) {
        const SalidaHijo r = EnHijo([] {}, [&] {
            LimiteArchivos l(static_cast<unsigned long>(limite));
            return graba();
        });
        ASSERT_TRUE(r.respondio) << r.como;
        EXPECT_EQ(r.texto, "No se pudo grabar el libro " + TextoExactoDeRuta(ruta) +
                               ": El archivo superaría el tamaño máximo permitido") << limite;
        EXPECT_FALSE(fs::exists(ruta));
    }
}

// The writer refuses what no sheet can hold, so that no caller can write it:
// the workbook then fails at Cierra with the reason, and nothing is left at its
// path nor beside it.
TEST(LibroEnFlujo, RehusaLoQueUnaHojaNoTiene) {
    CarpetaPrueba c;
    const Hoja modelo("Datos");
    struct Caso {
        const char* que;
        LimitesLibro limites;
        std::function<void(HojaEnFlujo&)> escribe;
        std::string motivo;
    };
    const LimitesLibro chica{3, 4};
    const Caso casos[] = {
        {"fila 1048577", {}, [](HojaEnFlujo& h) { h.Fila(kFilasHoja + 1); },
         "la fila 1048577 de la hoja \"Datos\" pasa de las 1048576 filas de una hoja"},
        {"columna 16385", {}, [](HojaEnFlujo& h) { h.Fila(1); h.PonNumero(kColumnasHoja + 1, 1); },
         "la columna 16385 de la hoja \"Datos\" pasa de las 16384 columnas de una hoja"},
        {"fila tras el límite", chica, [](HojaEnFlujo& h) { for (int f = 1; f <= 5; ++f) { h.Fila(f); h.PonTexto(1, "x"); } },
         "la fila 5 de la hoja \"Datos\" pasa de las 4 filas de una hoja"},
        {"columna tras el límite", chica, [](HojaEnFlujo& h) { h.Fila(1); h.PonTexto(3, "x"); h.PonTexto(4, "y"); },
         "la columna 4 de la hoja \"Datos\" pasa de las 3 columnas de una hoja"},
        {"fila 0", {}, [](HojaEnFlujo& h) { h.Fila(0); }, "la fila 0 de la hoja \"Datos\" pasa de las 1048576 filas de una hoja"},
        {"fila repetida", {}, [](HojaEnFlujo& h) { h.Fila(2); h.Fila(2); },
         "la fila 2 de la hoja \"Datos\" llega después de la fila 2"},
        {"celda hacia atrás", {}, [](HojaEnFlujo& h) { h.Fila(1); h.PonNumero(3, 1); h.PonNumero(2, 1); },
         "la celda B1 de la hoja \"Datos\" llega después de la celda C1"},
        {"celda sin fila", {}, [](HojaEnFlujo& h) { h.PonNumero(1, 1); }, "una celda de la hoja \"Datos\" no tiene fila"},
    };
    int n = 0;
    for (const Caso& k : casos) {
        const fs::path carpeta = c.Ruta() / std::to_string(++n);
        fs::create_directories(carpeta);
        LibroEnFlujo flujo(k.limites);
        k.escribe(flujo.AgregaHoja(modelo));
        // What comes after a refusal is not written either.
        flujo.AgregaHoja(modelo).Fila(1);
        EXPECT_EQ(flujo.Cierra(carpeta / "libro.xlsx"),
                  "No se pudo grabar el libro " + (carpeta / "libro.xlsx").native() + ": " + k.motivo)
            << k.que;
        EXPECT_TRUE(fs::is_empty(carpeta)) << k.que;
    }
    // Up to the limits is written.
    LibroEnFlujo justo;
    HojaEnFlujo& h = justo.AgregaHoja(modelo);
    h.Fila(kFilasHoja);
    h.PonNumero(kColumnasHoja, 1);
    ASSERT_EQ(justo.Cierra(c.Ruta() / "justo.xlsx"), "");
    auto m = CorrePython(R"PY(
import sys, zipfile
x = zipfile.ZipFile(sys.argv[1]).read('xl/worksheets/sheet1.xml').decode()
print('dimension=' + x.split('<dimension ref="')[1].split('"')[0])
print('celda=%d' % ('<c r="XFD1048576"><v>1</v></c>' in x))
)PY",
                         {(c.Ruta() / "justo.xlsx").native()});
    EXPECT_EQ(m["dimension"], "XFD1048576");
    EXPECT_EQ(m["celda"], "1");
}
