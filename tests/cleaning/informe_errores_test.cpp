// The error report: a project with planted faults whose workbook, read by
// openpyxl, lists exactly those, with the texts of the data kept as texts.
#include "../platform/openpyxl.h"
#include "cleaning/informe_errores.h"
#include "platform/rutas.h"
#include "dataeditor/pantalla.h"
#include "limpieza_prueba.h"

namespace orva::prueba {
namespace {

const char* kLeeInforme = R"PY(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.active
print("filas=%d" % ws.max_row)
print("columnas=%d" % ws.max_column)
for fila in ws.iter_rows():
    for c in fila:
        if c.value is not None:
            print("%s=%s|%s" % (c.coordinate, type(c.value).__name__, str(c.value).replace("\t", "<TAB>")))
)PY";

class InformeLimpieza : public ConLimpieza {
protected:
    fs::path libro;
    void SetUp() override {
        Proyecto({"0121     1", "013      1", "1-23", "0\t4", "015"});
        s.Proyecto.Carpetas.CarpetaSalidas = carpeta.Ruta() / "Salidas";
        fs::create_directories(s.Proyecto.Carpetas.CarpetaSalidas);
        Sintaxis("Y 4\r\nY 10@mQ vacía@m");
        s.Limpieza.MuestraInforme = [this](const fs::path& ruta) {
            libro = ruta;
            return std::string();
        };
        s.Datos.CasoEditor = 2;
        s.Datos.BufferEdicion.clear();
        MuestraDatos(s);
    }
};

TEST_F(InformeLimpieza, ListaExactamenteLasFallasSembradas) {
    uiLimpieza.textos.push_back("1 4");
    MnuInformeErrores(s);
    ASSERT_FALSE(libro.empty()) << uiLimpieza.UltimoMensaje();
    EXPECT_EQ(uiLimpieza.preguntasTexto.at(0), "Escriba las columnas que desea listar junto con los errores");
    EXPECT_EQ(uiLimpieza.defectosTexto.at(0), " ");
    EXPECT_TRUE(uiLimpieza.mensajes.empty()) << uiLimpieza.UltimoMensaje();
    // Kept where the start-up clean-up does not reach, named after the project,
    // and named in the status bar.
    EXPECT_EQ(libro, s.Proyecto.Carpetas.CarpetaSalidas / "NUEVO Errores.xlsx");
    EXPECT_EQ(uiLimpieza.paneles[3], "Informe grabado en " + libro.native());
    EXPECT_FALSE(fs::exists(s.Proyecto.Carpetas.CarpetaTrabajo / "Observaciones.Txt"));
    EXPECT_EQ(s.Datos.CasoEditor, 2);
    EXPECT_EQ(s.Ventana.ProcesoActual, 11);

    auto m = CorrePython(kLeeInforme, {libro.native()});
    EXPECT_EQ(m["filas"], "8");
    EXPECT_EQ(m["columnas"], "8");
    const std::vector<std::pair<std::string, std::string>> esperado = {
        {"A1", "str|Cuestionario"}, {"B1", "str|Columna"}, {"C1", "str|Nombre"}, {"D1", "str|Título"},
        {"E1", "str|Observación"}, {"F1", "str|Sintaxis"}, {"G1", "str|c1"}, {"H1", "str|c4"},
        // case 2: P1 missing
        {"A2", "int|13"}, {"B2", "int|4"}, {"C2", "str|P1"}, {"D2", "str|Primera pregunta"},
        {"E2", "str|Falta respuesta"}, {"F2", "str|Y 4"}, {"G2", "str|013"}, {"H2", "str| "},
        // case 3: P1 out of its codes, Q missing; its identifier is no number: as written, with the case
        {"A3", "str|1-2 (caso 3)"}, {"B3", "int|4"}, {"E3", "str|3 : Código no válido"}, {"G3", "str|1-2"}, {"H3", "str|3"},
        {"A4", "str|1-2 (caso 3)"}, {"B4", "int|10"}, {"C4", "str|Q"}, {"E4", "str|Q vacía. Falta respuesta"},
        {"F4", "str|Y 10"}, {"G4", "str|1-2"},
        // case 4: a TAB inside the data stays inside its cell
        {"A5", "str|0<TAB>4 (caso 4)"}, {"E5", "str|Falta respuesta"}, {"G5", "str|0<TAB>4"},
        {"A6", "str|0<TAB>4 (caso 4)"}, {"B6", "int|10"}, {"G6", "str|0<TAB>4"},
        {"A7", "int|15"}, {"B7", "int|4"}, {"G7", "str|015"},
        {"A8", "int|15"}, {"B8", "int|10"},
    };
    for (const auto& [celda, valor] : esperado) EXPECT_EQ(m[celda], valor) << celda;
    EXPECT_EQ(m.count("C3"), 1u);
    EXPECT_EQ(m.count("D4"), 0u);   // Q has no title
}

// A case typed in without its identifier: the report names it by its number,
// never by the empty-value marker the user could not look for.
TEST_F(InformeLimpieza, UnIdentificadorEnBlancoLlevaElNumeroDelCaso) {
    Graba(2, "   ");
    s.Datos.BufferEdicion.clear();
    MuestraDatos(s);
    uiLimpieza.textos.push_back("");
    MnuInformeErrores(s);
    ASSERT_FALSE(libro.empty()) << uiLimpieza.UltimoMensaje();
    auto m = CorrePython(kLeeInforme, {libro.native()});
    // Case 1 passes; case 2 fails twice (P1 and Q).
    EXPECT_EQ(m["A2"], "str|(caso 2)");
    EXPECT_EQ(m["E2"], "str|Falta respuesta");
    EXPECT_EQ(m["A3"], "str|(caso 2)");
    EXPECT_EQ(m["B3"], "int|10");
    for (const auto& [celda, valor] : m)
        EXPECT_EQ(valor.find("10000001"), std::string::npos) << celda << " " << valor;
}

TEST_F(InformeLimpieza, SinFallasSoloLaCabeceraYSinAviso) {
    Sintaxis("Y 4,B,V 3");
    uiLimpieza.textos.push_back("");
    MnuInformeErrores(s);
    ASSERT_FALSE(libro.empty());
    EXPECT_TRUE(uiLimpieza.mensajes.empty()) << uiLimpieza.UltimoMensaje();
    auto m = CorrePython(kLeeInforme, {libro.native()});
    EXPECT_EQ(m["filas"], "1");
    EXPECT_EQ(m["columnas"], "6");
}

TEST_F(InformeLimpieza, ColumnasRechazadas) {
    std::string muchas;
    // 1/12 steps over the fields: 9 columns each time.
    for (int i = 0; i < 25; ++i) muchas += "1/12 ";
    struct Caso {
        std::string respuesta, mensaje;
    };
    for (const Caso& c : {Caso{muchas, "Hasta 220 columnas"}, Caso{"4 0 20", "0 columna fuera de rango"},
                          // Past a 4-byte real, past a double (read as 0): told as written.
                          Caso{"4 99999999999", "99999999999 columna fuera de rango"},
                          Caso{"4 1E400", "1E400 columna fuera de rango"}}) {
        uiLimpieza.mensajes.clear();
        uiLimpieza.textos.push_back(c.respuesta);
        MnuInformeErrores(s);
        EXPECT_EQ(uiLimpieza.UltimoMensaje(), c.mensaje) << c.respuesta;
        EXPECT_TRUE(libro.empty());
    }
    // 220 columns are accepted.
    std::string justas;
    for (int i = 0; i < 24; ++i) justas += "1/12 ";
    justas += "1 4 5 7";
    uiLimpieza.textos.push_back(justas);
    MnuInformeErrores(s);
    EXPECT_FALSE(libro.empty());
}

TEST_F(InformeLimpieza, MasFallasQueFilasDeUnaHojaSiguenEnOtrasHojas) {
    // Sheets of three rows: the header and two failures each (the rows go to
    // the workbook as the failures come). Read as large reports are read, each
    // sheet sized by its used range.
    InformeErrores informe(s, {0}, LimitesLibro{kColumnasHoja, 3});
    ASSERT_EQ(informe.Abre(), "");
    s.Datos.ColumnaActual = 4;
    for (int i = 1; i <= 5; ++i) {
        s.Datos.MensajesEditor = "Falla " + std::to_string(i) + "\nY 4";
        informe.Linea();
    }
    ASSERT_EQ(informe.Termina(), "");
    auto m = CorrePython(R"PY(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1], read_only=True)
print("hojas=" + "|".join(wb.sheetnames))
for ws in wb.worksheets:
    print("%s=%s" % (ws.title, "|".join(str(f[4]) for f in ws.iter_rows(values_only=True))))
    print("%s.rango=%s" % (ws.title, ws.calculate_dimension()))
)PY",
                         {libro.native()});
    EXPECT_EQ(m["hojas"], "Observaciones|Observaciones (2)|Observaciones (3)");
    EXPECT_EQ(m["Observaciones"], "Observación|Falla 1|Falla 2");
    EXPECT_EQ(m["Observaciones (2)"], "Observación|Falla 3|Falla 4");
    EXPECT_EQ(m["Observaciones (3)"], "Observación|Falla 5");
    EXPECT_EQ(m["Observaciones (2).rango"], "A1:F3");
    EXPECT_FALSE(fs::exists(s.Proyecto.Carpetas.CarpetaTrabajo / "Observaciones.Txt"));
}

TEST_F(InformeLimpieza, UnLibroQueNoSeGrabaDiceDondeQuedanLasObservaciones) {
    InformeErrores informe(s, {0});
    ASSERT_EQ(informe.Abre(), "");
    const fs::path texto = s.Proyecto.Carpetas.CarpetaTrabajo / "Observaciones.Txt";
    // The folder of the workbook is gone by the end of the run.
    s.Proyecto.Carpetas.CarpetaSalidas = carpeta.Ruta() / "no-existe";
    const std::string e = informe.Termina();
    ASSERT_NE(e, "");
    EXPECT_NE(e.find("\nLas observaciones quedan en " + TextoDeRuta(texto)), std::string::npos) << e;
    EXPECT_TRUE(fs::exists(texto));
}

TEST_F(InformeLimpieza, NombresDeLibroNuevos) {
    // Named after the project; a report already there is kept.
    s.Proyecto.CodigoProyecto = "ENCUÑA";
    std::vector<fs::path> libros;
    for (int i = 0; i < 3; ++i) {
        uiLimpieza.textos.push_back("");
        MnuInformeErrores(s);
        libros.push_back(libro);
    }
    const fs::path salidas = s.Proyecto.Carpetas.CarpetaSalidas;
    EXPECT_EQ(libros, (std::vector<fs::path>{salidas / RutaDeTexto("ENCUÑA Errores.xlsx"),
                                             salidas / RutaDeTexto("ENCUÑA Errores (2).xlsx"),
                                             salidas / RutaDeTexto("ENCUÑA Errores (3).xlsx")}));
    for (const auto& l : libros) EXPECT_GT(fs::file_size(l), 0u) << l;
}

// A session whose folders were never made writes nothing into the current
// folder: the text file and the workbook go to the temporary folder.
TEST_F(InformeLimpieza, SinCarpetasDeSesionNadaEnLaCarpetaActual) {
    s.Proyecto.Carpetas.CarpetaTrabajo.clear();
    s.Proyecto.Carpetas.CarpetaSalidas.clear();
    const fs::path actual = carpeta.Ruta() / "actual";
    fs::create_directories(actual);
    const fs::path antes = fs::current_path();
    fs::current_path(actual);
    uiLimpieza.textos.push_back("");
    MnuInformeErrores(s);
    fs::current_path(antes);
    EXPECT_TRUE(uiLimpieza.mensajes.empty()) << uiLimpieza.UltimoMensaje();
    EXPECT_TRUE(fs::is_empty(actual));
    EXPECT_EQ(libro, carpeta.Ruta() / "NUEVO Errores.xlsx");
    EXPECT_TRUE(fs::exists(libro));
}

} // namespace
} // namespace orva::prueba
