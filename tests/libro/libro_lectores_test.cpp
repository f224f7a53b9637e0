// What both workbook writers (the model's GrabaLibro and the streamed one, also
// with every size and offset in ZIP64 records) write, read by the programs that
// read it: openpyxl in its read-only mode (the way large exports are read, each
// sheet sized by its used range), LibreOffice (whose 7.4 reads no ZIP64 record)
// and our own reader. The cells are the ones readers get wrong: whole numbers,
// texts that look like the format's own escapes, a CR inside a text, numbers
// that are not finite, numbers that need 17 digits to read back as themselves,
// a text longer than a cell holds.
#include <gtest/gtest.h>

#include <cmath>

#include "comun/prueba.h"
#include "libro/libreoffice.h"
#include "libro/libro_archivos.h"
#include "libro/libro_filas.h"
#include "libro/libro_flujo.h"
#include "libro/zip_flujo.h"
#include "platform/openpyxl.h"

using namespace orva;
using namespace orva::prueba;

namespace {

Hoja CeldasDificiles() {
    Hoja h("Datos");
    h.PonNumero(2, 2, 100000);
    h.PonNumero(2, 3, -42);
    h.PonNumero(2, 4, 0.5);
    h.PonNumero(2, 5, 1e20);
    h.PonTexto(3, 2, "_x0041_");
    h.PonTexto(3, 3, "_x000D_");
    h.PonTexto(3, 4, "a\rb");
    h.PonTexto(3, 5, "l1\r\nl2");
    h.PonNumero(4, 2, INFINITY);
    h.PonNumero(4, 3, -INFINITY);
    h.PonNumero(4, 4, NAN);
    h.PonNumero(4, 5, 0.1 + 0.2);
    h.PonNumero(5, 2, 1e15 + 0.5);
    h.PonNumero(5, 3, 1.0 / 3);
    h.PonTexto(5, 4, std::string(40000, 'x'));
    return h;
}

const char* kLeeSoloLectura = R"PY(
import sys, os, zipfile, openpyxl
for libro in sys.argv[1:]:
    n = os.path.splitext(os.path.basename(libro))[0]
    ws = openpyxl.load_workbook(libro, read_only=True).active
    print('%s.rango=%s' % (n, ws.calculate_dimension()))
    for fila in ws.iter_rows():
        for c in fila:
            if c.value is not None:
                v = str(c.value)
                v = v if len(v) < 100 else '%d caracteres' % len(v)
                print('%s!%s=%s:%s' % (n, c.coordinate, type(c.value).__name__, v.replace('\r', '<CR>').replace('\n', '<LF>')))
                print('%s!%s.tipo=%s' % (n, c.coordinate, c.data_type))
    print('%s.zip64=%d' % (n, b'PK\x06\x06' in open(libro, 'rb').read()))
    print('%s.crc=%s' % (n, zipfile.ZipFile(libro).testzip()))
)PY";

} // namespace

TEST(LibrosYLectores, CeldasComoLasLeenOpenpyxlYLibreOffice) {
    CarpetaPrueba c;
    const Hoja hoja = CeldasDificiles();
    Libro libro;
    libro.InsertaHoja(CeldasDificiles());
    ASSERT_EQ(GrabaLibro(libro, c.Ruta() / "modelo.xlsx"), "");
    // The streamed one plain, with every size and offset past the seam's limit
    // (all in ZIP64 records), and with some past it (the package's records mixed).
    const std::pair<const char*, uint64_t> flujos[] = {{"flujo", kLimiteZip32}, {"zip64", 0}, {"mixto", 1500}};
    for (const auto& [nombre, limite] : flujos) {
        LimitesLibro l;
        l.Zip32 = limite;
        LibroEnFlujo flujo(l);
        flujo.CopiaHoja(hoja);
        ASSERT_EQ(flujo.Cierra(c.Ruta() / (std::string(nombre) + ".xlsx")), "");
    }
    const std::vector<std::string> nombres = {"modelo", "flujo", "zip64", "mixto"};
    std::vector<fs::path> rutas;
    std::vector<std::string> args;
    for (const auto& n : nombres) {
        rutas.push_back(c.Ruta() / (n + ".xlsx"));
        args.push_back(rutas.back().native());
    }

    auto m = CorrePython(kLeeSoloLectura, args);
    EXPECT_EQ(m["modelo.zip64"], "0");
    EXPECT_EQ(m["flujo.zip64"], "0");
    EXPECT_EQ(m["zip64.zip64"], "1");
    EXPECT_EQ(m["mixto.zip64"], "1");
    for (const auto& n : nombres) {
        EXPECT_EQ(m[n + ".crc"], "None") << n;
        EXPECT_EQ(m[n + ".rango"], "B2:E5") << n;
        EXPECT_EQ(m[n + "!B2"], "int:100000") << n;
        EXPECT_EQ(m[n + "!C2"], "int:-42") << n;
        EXPECT_EQ(m[n + "!D2"], "float:0.5") << n;
        EXPECT_EQ(m[n + "!E2"], "float:1e+20") << n;
        // Not finite: the error value, from both writers.
        for (const char* k : {"!B4", "!C4", "!D4"}) {
            EXPECT_EQ(m[n + k], "str:#NUM!") << n << k;
            EXPECT_EQ(m[n + k + ".tipo"], "e") << n << k;
        }
        // The digits a double needs to read back as itself, from both writers.
        EXPECT_EQ(m[n + "!E4"], "float:0.30000000000000004") << n;
        EXPECT_EQ(m[n + "!B5"], "float:1000000000000000.5") << n;
        EXPECT_EQ(m[n + "!C5"], "float:0.3333333333333333") << n;
        EXPECT_EQ(m[n + "!D5"], "str:32767 caracteres") << n;
    }
    // openpyxl keeps a CR written as XML keeps one (it reads the format's own
    // escapes literally, so the model's writer, which escapes it, is left out).
    EXPECT_EQ(m["flujo!D3"], "str:a<CR>b");
    EXPECT_EQ(m["flujo!E3"], "str:l1<CR><LF>l2");

    auto lo = LeeConLibreOffice({rutas[0], rutas[1]});
    for (const std::string n : {"modelo", "flujo"}) {
        const std::string h = n + "/Datos!";
        EXPECT_EQ(lo[n + ".hojas"], "1") << n;
        EXPECT_EQ(lo[h + "B2"], "100000") << n;
        EXPECT_EQ(lo[h + "B3"], "_x0041_") << n;
        EXPECT_EQ(lo[h + "C3"], "_x000D_") << n;
        EXPECT_EQ(lo[h + "D3"], "a<CR>b") << n;
        for (const char* k : {"B4", "C4", "D4"}) EXPECT_EQ(lo[h + k], "#NUM!") << n << k;
    }

    // And the program's own reader.
    for (const auto& r : rutas) {
        Libro leido;
        ASSERT_EQ(AbreLibro(r, leido), "") << r;
        const Hoja& l = leido.HojaN(0);
        EXPECT_EQ(l.Texto(3, 2), "_x0041_") << r;
        EXPECT_EQ(l.Texto(3, 3), "_x000D_") << r;
        EXPECT_EQ(l.Texto(3, 4), "a\rb") << r;
        EXPECT_EQ(l.LeeValor(2, 2).numero, 100000) << r;
        EXPECT_EQ(l.LeeValor(4, 5).numero, 0.1 + 0.2) << r;
        EXPECT_EQ(l.LeeValor(5, 2).numero, 1e15 + 0.5) << r;
    }
}

// Both writers tell what they cut: a text longer than a cell holds is cut to
// it and noted with the first cell, for the run's notice.
TEST(LibrosYLectores, LosEscritoresDicenQueTextosCortaron) {
    CarpetaPrueba c;
    Libro libro;
    Hoja& h = libro.InsertaHoja(CeldasDificiles());
    h.PonTexto(7, 1, std::string(32767, 'y'));  // a cell's whole: not cut
    h.PonTexto(9, 3, std::string(32768, 'z'));
    TextosCortados cortados;
    ASSERT_EQ(GrabaLibro(libro, c.Ruta() / "modelo.xlsx", &cortados), "");
    EXPECT_EQ(cortados.celdas, 2u);
    EXPECT_EQ(cortados.primera, "Datos!D5");
    LibroEnFlujo flujo;
    flujo.CopiaHoja(h);
    ASSERT_EQ(flujo.Cierra(c.Ruta() / "flujo.xlsx"), "");
    EXPECT_EQ(flujo.Cortados().celdas, 2u);
    EXPECT_EQ(flujo.Cortados().primera, "Datos!D5");
    EXPECT_EQ(AvisoTextosCortados(cortados),
              "2 textos de más de 32767 caracteres se cortaron a 32767, lo más que puede tener una celda (el primero "
              "en Datos!D5).");
    EXPECT_EQ(AvisoTextosCortados({1, "Matriz!C3"}),
              "Un texto de más de 32767 caracteres se cortó a 32767, lo más que puede tener una celda (en Matriz!C3).");
    EXPECT_EQ(AvisoTextosCortados({}), "");
}

namespace {

// Groups of formats, each over the numbers of its Python list, one row a
// format, as openpyxl writes them: the model and the reading by rows show every
// cell as LibreOffice shows it (one run of LibreOffice reads them all).
struct GrupoFormatos {
    std::vector<std::string> formatos;
    std::string numeros;
};
void MuestraComoLibreOffice(const std::vector<GrupoFormatos>& grupos) {
    CarpetaPrueba c;
    const fs::path ruta = c.Ruta() / "formatos.xlsx";
    std::vector<std::string> args = {ruta.native()}, formatos;
    for (const GrupoFormatos& g : grupos) {
        args.push_back(g.numeros);
        args.push_back(std::to_string(g.formatos.size()));
        args.insert(args.end(), g.formatos.begin(), g.formatos.end());
        formatos.insert(formatos.end(), g.formatos.begin(), g.formatos.end());
    }
    CorrePython("import sys, openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\nk, i = 2, 1\n"
                "while k < len(sys.argv):\n"
                "    numeros, n = eval(sys.argv[k]), int(sys.argv[k + 1])\n"
                "    for f in sys.argv[k + 2:k + 2 + n]:\n"
                "        for j, v in enumerate(numeros, 1):\n"
                "            ws.cell(i, j, v).number_format = f\n"
                "        i += 1\n"
                "    k += 2 + n\n"
                "wb.save(sys.argv[1])\n",
                args);
    auto lo = LeeConLibreOffice({ruta});
    ASSERT_EQ(lo["formatos.hojas"], "1");
    Libro modelo;
    ASSERT_EQ(AbreLibro(ruta, modelo), "");
    std::map<std::string, std::string> filas;
    LibroPorFilas l;
    ASSERT_EQ(l.Abre(ruta), "");
    ASSERT_EQ(l.Recorre(0, [&](const FilaLeida& f) {
        std::string numero;
        for (const CeldaLeida& k : f.celdas) filas[NombreCelda(f.numero, k.columna)] = k.Mostrado(numero);
        return true;
    }), "");
    const int columnas = modelo.HojaN(0).UltimaColumna();
    for (int f = 1; f <= static_cast<int>(formatos.size()); ++f)
        for (int k = 1; k <= columnas; ++k) {
            const std::string celda = NombreCelda(f, k);
            const std::string muestra = lo["formatos/Sheet!" + celda];
            EXPECT_EQ(modelo.HojaN(0).Texto(f, k), muestra) << formatos[static_cast<size_t>(f - 1)] << " " << celda;
            EXPECT_EQ(filas[celda], muestra) << formatos[static_cast<size_t>(f - 1)] << " " << celda;
        }
}

} // namespace

// Numbers in cells whose format has a text section (the Text format "@" among
// them), as openpyxl writes them: the model and the reading by rows show each
// as LibreOffice shows it (a number the Text format holds is shown, never
// nothing; a format that hides it hides it).
TEST(LibrosYLectores, NumerosConFormatoDeTextoComoLosMuestraLibreOffice) {
    MuestraComoLibreOffice({{{"@", "\"x\"@", "@\" u\"", "0;@", "0.0;-0.0;@", "0.00;-0.00;0.00;@", "\"a\"0;@;\"c\"",
                              "General;@", "#,##0;-#,##0;", ";;;"},
                             "[12, -3, 0, 1.5, 0.25]"}});
}

// Numbers through the formats whose work passes what a double holds or rounds
// up to the next power of ten (scientific, engineering, percent, thousands
// scaling, fractions), the largest and smallest magnitudes through those that
// LibreOffice shows them in, elapsed times and colours: as LibreOffice shows
// them.
TEST(LibrosYLectores, FormatosDeNumerosComoLosMuestraLibreOffice) {
    MuestraComoLibreOffice(
        {{{"##0.0E+0", "0.0E+00", "00.0E+0", "0.000E-00", "0E+0", "0.00e+00", "0.0E+00\" m\"", "0%", "0.00%", "#,##0,",
           "0.0,,", "#,##0.00", ".00", ".0%", "# ?/?", "# ?\?/?\?", "?/?", "# ?/8", "0 ?/100", "0 #/#"},
          "[1749560, 12, 9.99, 999.96, 0.000123, 1234, 0.5, 99999.5, -0.0001, 1/3, -2.75, 3.14159265, 123456.789, 0, "
          "0.999, 12345.678, 1e-310]"},
         {{"##0.0E+0", "0.00E+00", "0.00", "#,##0", "0,", "0.0,,"},
          "[1e300, 1e308, -5.4e307, 1.7976931348623157e308 / 2, 2.2250738585072014e-308, 1e-310]"},
         {{"[h]:mm", "[mm]:ss", "[hh]:mm:ss", "[s]", "[Magenta]0.00", "[Red]0.0;[Blue]-0.0"},
          "[1.5, 0.0104, 100.75, 0, 2.25]"}});
}
