// Names across the boundary: a sheet written by openpyxl becomes a project
// through PROYECTO > Excel, and every name the import gives (told in its
// notice) goes through SALIDA EXCEL, SALIDA SPS and SALIDA SPSS as it is, PSPP
// reading each variable back under that name with its values. References of
// the categories row name variables as the sheet names them. Naming many
// repeats of one name costs one try each.
#include "comun/columna_excel.h"
#include "comun/prueba.h"
#include "exports/nombres_spss.h"
#include "exports/pspp_csv.h"
#include "exports/spss.h"
#include "exports/spss_archivos.h"
#include "imports/codigos_importados.h"
#include "imports/proyecto_excel.h"
#include "platform/estadistica_pspp.h"
#include "platform/openpyxl.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "project/carpetas.h"
#include "project/etiquetas.h"
#include "syntax/listas.h"
#include "tables/reinicio.h"

namespace orva {
namespace nombres_frontera {

using prueba::EscribeArchivo;
using prueba::LeeTodo;

class NombresFrontera : public prueba::ConSesion {
protected:
    void SetUp() override {
        ASSERT_TRUE(IniciaCarpetasSesion(s)) << s.MensajeError;
        s.Hooks.ReiniciaCasos = ReiniciaCasos;
    }
    // A workbook that openpyxl writes with the rows `filas` (a Python list),
    // chosen in PROYECTO > Excel; `textos`: the row whose cells are text, even
    // those that begin with "=" (as the spreadsheet keeps "'=x").
    void Importa(const std::string& filas, int textos = 0) {
        const fs::path libro = carpeta.Ruta() / "hoja.xlsx";
        std::string guion = "import sys, openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\nfor f in " + filas +
                            ":\n    ws.append(f)\n";
        if (textos) guion += "for c in ws[" + std::to_string(textos) + "]:\n    c.data_type = 's'\n";
        prueba::CorrePython(guion + "wb.save(sys.argv[1])\n", {libro.native()});
        ui.archivosElegidos = {libro};
        MnuProyectoExcel(s);
    }
    // The rows of the table "Data List" that PSPP shows for `orden` (syntax
    // lines, CR LF), run from a file of the test's folder.
    std::vector<std::string> ListaPspp(const std::string& orden) {
        const fs::path sps = carpeta.Ruta() / "lista.sps", csv = carpeta.Ruta() / "lista.csv";
        EscribeArchivo(sps, orden + "LIST.\r\n");
        const ResultadoPspp r = EjecutaSintaxisPspp(sps, csv);
        EXPECT_EQ(r.error, "") << r.salida;
        // PSPP renames a variable whose name it cannot read back, and says so.
        EXPECT_EQ(r.salida.find("Renaming"), std::string::npos) << r.salida;
        return prueba::Unidas(prueba::TablaCsv(LeeTodo(csv), "Data List"));
    }
};

// Headers of 64 letters and its repeat, a digit and 63 letters, 70 letters, a
// final point, a reserved word, a cut that would end in a point, a name
// repeated in another case, names beginning with "#" (which the SPSS exports
// would name by their column), and ß where PSPP's short name would lose it:
// each name the import gives is one that SALIDA EXCEL, SALIDA SPS and SALIDA
// SPSS take as it is, and that PSPP reads back.
TEST_F(NombresFrontera, CadaNombreDadoPasaTalCualPorCadaExportacion) {
    Importa(R"([["a" * 64, "a" * 64, "1" + "b" * 63, "c" * 70, "d.", "to", "e" * 63 + ".f", "x", "X", "#1", "#",
                 "stra\u00dfeabc", "ma\u00dfnahme1", "massnahm", "\u00df" * 5, "\u00df" * 64],
                [], [], []] + [[(j + 1) * 10 + k for j in range(16)] for k in (1, 2, 3)])");
    ASSERT_EQ(s.Proyecto.NumCasos, 3) << ui.UltimoMensaje();
    const std::string a(64, 'a'), b(63, 'b'), c(70, 'c'), e(63, 'e'), ese64(64, '\xDF');
    const std::vector<std::string> nombres = {a,     a.substr(0, 62) + "_2", "v1" + b.substr(0, 62), c.substr(0, 64),
                                              "d",   "vto",                  e,                      "x",
                                              "x_2", "v#1",                  "v#",                   "strasseabc",
                                              "massnahme1", "massnahm",      "ssssssssss",           std::string(64, 's')};
    const auto& est = s.Proyecto.Estructura;
    std::vector<std::string> dados;
    for (size_t i = 1; i < est.ColumnasConNombre.size(); ++i)
        dados.push_back(est.NombreColumna[static_cast<size_t>(est.ColumnasConNombre[i])]);
    EXPECT_EQ(dados, nombres);
    const std::string estructura = " en el proyecto, porque la estructura leería su nombre como otro";
    const std::string spss = " en el proyecto, porque SPSS no acepta su nombre";
    const std::string corto = " en el proyecto, porque su ß no cabe como SS en el nombre corto de ocho bytes de SPSS";
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.UltimoMensaje(), "La importación terminó con estos cambios:\n"
                                  "Variable " + a + ": se llama " + nombres[1] + estructura +
                                  "\nVariable 1" + b + ": se llama " + nombres[2] + estructura + " y SPSS no acepta su nombre" +
                                  "\nVariable " + c + ": se llama " + nombres[3] + spss +
                                  "\nVariable d.: se llama d" + spss + "\nVariable to: se llama vto" + spss +
                                  "\nVariable " + e + ".f: se llama " + e + spss +
                                  "\nVariable x: se llama x_2" + estructura + "\nVariable #1: se llama v#1" + spss +
                                  "\nVariable #: se llama v#" + spss + "\nVariable straßeabc: se llama strasseabc" + corto +
                                  "\nVariable maßnahme1: se llama massnahme1" + corto +
                                  "\nVariable ßßßßß: se llama ssssssssss" + corto + "\nVariable " + ese64 + ": se llama " +
                                  nombres[15] + corto);

    std::string ys, encabezado;
    std::vector<std::string> filas(3);
    for (size_t j = 0; j < nombres.size(); ++j) {
        const std::string valor = std::to_string(j + 1);
        EXPECT_EQ(prueba::ColumnaExcel(s, ui, nombres[j]), (std::vector<std::string>{valor + "1", valor + "2", valor + "3"}))
            << nombres[j];
        ys += "Y " + nombres[j] + "\r\n";
        encabezado += (j ? "|" : "") + nombres[j];
        for (size_t k = 0; k < 3; ++k) filas[k] += (j ? "|" : "") + valor + std::to_string(k + 1);
    }
    std::vector<std::string> tabla = {encabezado};
    tabla.insert(tabla.end(), filas.begin(), filas.end());

    // SALIDA SPS: written without a notice, and PSPP saves and reads back every name.
    const fs::path salida = carpeta.Ruta() / "salida";
    fs::create_directories(salida);
    s.Ventana.Cajas[3] = CajaSintaxis{ys, 0, 0};
    ui.mensajes.clear();
    ui.archivosElegidos = {salida};
    ExportarSPS(s);
    EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    const fs::path copia = salida / "copia.sav";
    EXPECT_EQ(ListaPspp(LeeTodo(salida / "orva.sps") + "SAVE OUTFILE=" + RutaEnSintaxisSpss(copia) + ".\r\nGET FILE=" +
                        RutaEnSintaxisSpss(copia) + ".\r\n"),
              tabla);

    // SALIDA SPSS: the data saved under every name, without a notice.
    const fs::path sav = s.Proyecto.CarpetaProyecto / "datos.sav";
    s.Ventana.Cajas[3] = CajaSintaxis{"ARCHIVO datos.sav\r\n" + ys, 0, 0};
    ui.mensajes.clear();
    ExportarSPSS(s);
    EXPECT_EQ(ui.UltimoMensaje(), "PSPP guardó los datos en " + TextoDeRuta(sav));
    EXPECT_EQ(ListaPspp("GET FILE=" + RutaEnSintaxisSpss(sav) + ".\r\n"), tabla);
}

// A name renamed for a ß that SPSS's short name cannot hold as SS and for a
// reason of the structure too (a "-" or a µ it cannot hold, the name of
// another variable as SPSS compares it) says both reasons.
TEST_F(NombresFrontera, UnNombreCambiadoPorSuEseDobleYOtroMotivoDiceAmbos) {
    Importa(R"([["stra\u00dfe-abc", "\u00df_\u00b51234567", "STRASSEABC", "stra\u00dfeabc"], [], [], [], [1, 2, 3, 4]])");
    ASSERT_EQ(s.Proyecto.NumCasos, 1) << ui.UltimoMensaje();
    const std::string ambos = " en el proyecto, porque la estructura leería su nombre como otro y su ß no cabe como "
                              "SS en el nombre corto de ocho bytes de SPSS";
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.UltimoMensaje(), "La importación terminó con estos cambios:\n"
                                  "Variable straße-abc: se llama strasse_abc" + ambos +
                                  "\nVariable ß_µ1234567: se llama ss__1234567" + ambos +
                                  "\nVariable straßeabc: se llama strasseabc_2" + ambos);
    EXPECT_EQ(prueba::NombresDeLaEstructura(s),
              (std::vector<std::string>{"strasse_abc", "ss__1234567", "strasseabc", "strasseabc_2"}));
}

// "=12" and "=p-1" in the categories row name the variables the sheet calls 12
// and p-1 (the project calls them v12 and p_1), in any case; "=x" the first of
// two named x.
TEST_F(NombresFrontera, LasReferenciasNombranComoLaHoja) {
    Importa(R"([["12", "p-1", "x", "x", "a", "b", "c"],
                [],
                ["1 Uno;2 Dos", "1 S\u00ed;2 No", "1 Equis", "1 Otra", "=12", "=P-1", "=x"],
                [],
                [1, 2, 1, 1, 2, 1, 1],
                [2, 1, 1, 1, 1, 2, 1]])",
            3);
    ASSERT_EQ(s.Proyecto.NumCasos, 2) << ui.UltimoMensaje();
    const auto etiquetas = [&](const std::string& nombre) {
        std::vector<double> lista;
        LeeLista(s, 1, nombre, lista);
        EXPECT_EQ(lista.size(), 2u) << nombre << ": " << s.MensajeError;
        if (lista.size() != 2) return std::string();
        std::vector<std::string> e;
        EtiquetasColumna(s, 1, static_cast<int16_t>(lista[1]), e);
        std::string r;
        for (size_t k = 1; k < e.size(); ++k)
            if (!Recorta(e[k]).empty()) r += (r.empty() ? "" : ";") + std::to_string(k) + " " + Recorta(e[k]);
        return r;
    };
    EXPECT_EQ(etiquetas("a"), "1 Uno;2 Dos");
    EXPECT_EQ(etiquetas("b"), "1 Sí;2 No");
    EXPECT_EQ(etiquetas("c"), "1 Equis");
}

// Many repeats of one name: each free suffix is found where the last one was
// left, never by starting again from "_2" (16,000 columns named x took 26 s),
// also when names that the suffixes would give are already held.
TEST(NombresLibresRepetidos, CadaRepeticionCuestaUnIntento) {
    constexpr size_t kRepetidos = 16000;
    struct Caso {
        std::vector<std::string> ocupados;
        size_t intentos;   // at most
    };
    const Caso casos[] = {
        {{}, kRepetidos},
        {{"x_2", "X_3", "x_5"}, kRepetidos + 2 * 3},
    };
    for (const Caso& c : casos) {
        std::vector<std::string> nombres(kRepetidos, "x"), avisos;
        NombresPropios(" ", nombres, avisos, c.ocupados);
        std::set<std::string> distintos;
        for (const std::string& n : nombres) distintos.insert(Mayusculas(n));
        EXPECT_EQ(distintos.size(), kRepetidos);
        for (const std::string& n : c.ocupados) EXPECT_EQ(distintos.count(Mayusculas(n)), 0u) << n;
        EXPECT_EQ(nombres[0], "x");
        EXPECT_EQ(nombres[1], c.ocupados.empty() ? "x_2" : "x_4");
        EXPECT_EQ(avisos.size(), kRepetidos - 1);

        NombresLibres libres;
        for (const std::string& n : c.ocupados) libres.Toma(n);
        libres.Toma("x");
        for (size_t i = 1; i < kRepetidos; ++i) libres.Libre("x");
        EXPECT_LE(libres.Intentos(), c.intentos + c.ocupados.size());
    }
}

} // namespace nombres_frontera
} // namespace orva
