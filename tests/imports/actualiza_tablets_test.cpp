// The tablet-survey update over a copy of ENCUE whose structure is rewritten
// with the variables the exporter's columns address: SEXO (1), EDAD (2-3), the
// multiple P5 (4 to 8), ZONA (9-11) and TEST (12). The exporter is a Python
// stand-in that writes its workbooks with openpyxl.
#include "comun/exportador_stg.h"
#include "comun/falla_cada_llamada.h"
#include "comun/numeros_extremos.h"
#include "platform/openpyxl.h"
#include "comun/proyecto_memoria.h"
#include "imports/actualiza_tablets.h"
#include "platform/rutas.h"
#include "project/compilador_estructura.h"
#include "project/parametros.h"

namespace orva {
namespace {

using prueba::EscribeArchivo;
using prueba::LeeTodo;

TEST(ArgumentosExportador, ClausulasEnSuOrdenYLaClaveFueraDeLaLinea) {
    const fs::path salida = "/tmp/salida 1";
    struct Caso {
        std::string clausulas;
        std::vector<std::string> argumentos;
        std::string entrada;
        bool excel;
    };
    const std::vector<Caso> casos = {
        {",user ana,pass s3creta,org ACME,url https://stg.example/x,surveyid 42,SubjectMode 1,IncludeFiltered 0",
         {"/action=export", "/user=ana", "/pass=-", "/org=ACME", "/url=https://stg.example/x", "/surveyid=42",
          "/SubjectMode=1", "/IncludeFiltered=0", "/provider=Excel2007", "/OutputDir=/tmp/salida 1"},
         "s3creta\n", true},
        {",USER ana,Provider eXcel,pass x y",
         {"/action=export", "/user=ana", "/pass=-", "/org=", "/url=", "/surveyid=", "/SubjectMode=",
          "/IncludeFiltered=", "/provider=Excel2007", "/OutputDir=/tmp/salida 1"},
         "x y\n", true},
        {",user ,org Peña,Provider Ascii",
         {"/action=export", "/user=", "/pass=", "/org=Pe\xC3\xB1" "a", "/url=", "/surveyid=", "/SubjectMode=",
          "/IncludeFiltered=", "/Provider=ASCII", "/OutputDir=/tmp/salida 1"},
         "", false},
    };
    for (const Caso& c : casos) {
        const LlamadaExportador l = ArgumentosExportador(c.clausulas, salida);
        EXPECT_EQ(l.argumentos, c.argumentos) << c.clausulas;
        EXPECT_EQ(l.entrada, c.entrada) << c.clausulas;
        EXPECT_EQ(l.excel, c.excel) << c.clausulas;
    }
}

class ActualizaTablets : public ::testing::Test {
protected:
    prueba::CarpetaPrueba carpeta;
    prueba::GuionExportador ui;
    Sesion s{ui};
    std::unique_ptr<prueba::ExportadorStg> stg;
    fs::path p;

    void SetUp() override {
        ASSERT_TRUE(prueba::AbreCopiaFixture(s, carpeta.Ruta(), "proyectos/ENCUE", "ENCUE")) << s.MensajeError;
        p = s.Proyecto.CarpetaProyecto;
        EscribeArchivo(p / "ENCUER.QDX", "-0 Tabletas\r\n-1 Sexo\r\nNOM SEXO\r\n1 Hombre\r\n2 Mujer\r\n"
                                         "-2 Edad\r\nNOM EDAD\r\nLON 2\r\n-4 Marcas\r\nNOM P5\r\nLIS 4 5 6 7 8\r\n"
                                         "1 Uno\r\n-9 Zona\r\nNOM ZONA\r\nLON 3\r\n-12 Prueba\r\nNOM TEST\r\n");
        CargaEstructura(s);
        ASSERT_EQ(s.MensajeError, "");
        stg = std::make_unique<prueba::ExportadorStg>(carpeta.Ruta() / "stg");
        ui.listo = stg->Listo();
        s.Ventana.MeSTGbase = ",user ana,pass s3creta,surveyid 42";
        ui.mensajes.clear();
    }
    std::string Datos() { return LeeTodo(p / "ENCUED.QDX"); }
    // Runs the update with the exporter chosen in the file dialog.
    void Actualiza(const std::string& libros) {
        stg->Libros(libros);
        ui.archivosElegidos = {stg->Programa()};
        MnuProyectoActualizarDatosSTG(s);
    }
    // A refused run: its message, and the cases as they were.
    void Rehusa(const std::string& libros, const std::string& mensaje) {
        const std::string antes = Datos();
        ui.mensajes.clear();
        Actualiza(libros);
        EXPECT_EQ(ui.UltimoMensaje(), mensaje) << libros;
        EXPECT_EQ(Datos(), antes) << libros;
        EXPECT_EQ(s.Proyecto.NumCasos, 3);
    }
};

TEST_F(ActualizaTablets, LibrosUnidosPorIdentificadorReemplazanLosCasos) {
    // The last workbook (b) gives the order 103, 101, 102; a lists them otherwise.
    Actualiza(R"([["a.xlsx", [["ID", "P5_O3", "EDAD", "TEST", "OTRA"],
                                [101, 7, 5, true, "x"],
                                [102, 2, 34, false, "y"],
                                [103, null, 40, "verdadero", "z"]]],
                  ["b.xlsx", [["ID", "ZONA", "sexo"],
                                [103, 5, 2],
                                [101, 123, 1],
                                [102, null, 1]]]])");
    ASSERT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    // The chooser opened at the exporter stored before, which is stored now.
    ASSERT_EQ(ui.selectores.size(), 1u);
    EXPECT_EQ(ui.selectores[0].titulo, "Abra el exportador de STG");
    EXPECT_EQ(ui.selectores[0].inicial, fs::path());
    std::string guardado;
    LeeParametro(s, "Orvawin_ExportadorSTG", guardado);
    EXPECT_EQ(RutaDeTexto(guardado), stg->Programa());
    EXPECT_EQ(ui.preguntasTexto, std::vector<std::string>{"Continúe una vez que termine el proceso que acaba de comenzar"});
    EXPECT_EQ(ui.defectosTexto, std::vector<std::string>{"CONTINUAR"});
    // The password came on the exporter's input, never among its arguments.
    const std::string args = stg->Argumentos();
    EXPECT_EQ(args.find("s3creta"), std::string::npos);
    EXPECT_EQ(args.substr(0, args.find("/OutputDir=")),
              "/action=export\n/user=ana\n/pass=-\n/org=\n/url=\n/surveyid=42\n/SubjectMode=\n/IncludeFiltered=\n"
              "/provider=Excel2007\n");
    EXPECT_EQ(stg->Entrada(), "s3creta\n");
    const fs::path salida = RutaDeTexto(args.substr(args.find("/OutputDir=") + 11, args.size() - args.find("/OutputDir=") - 12));
    EXPECT_EQ(salida.parent_path(), s.Proyecto.Carpetas.CarpetaTrabajo);

    EXPECT_EQ(ui.textosMostrados, std::vector<std::string>{"La operación se realizó correctamente:"});
    EXPECT_EQ(s.Proyecto.NumCasos, 3);
    EXPECT_EQ(Datos(), prueba::Registro(s, {{1, "2"}, {2, "40"}, {6, " "}, {9, "  5"}, {12, "1"}}) +
                           prueba::Registro(s, {{1, "1"}, {2, " 5"}, {6, "7"}, {9, "123"}, {12, "1"}}) +
                           prueba::Registro(s, {{1, "1"}, {2, "34"}, {6, "2"}, {9, "   "}, {12, "2"}}));
    EXPECT_EQ(ui.paneles[3], "Preparado");

    // The next run opens the chooser at the stored exporter.
    Actualiza(R"([["a.xlsx", [["ID", "SEXO"], [1, 2]]]])");
    EXPECT_EQ(ui.selectores.back().inicial, stg->Programa());
    EXPECT_EQ(Datos(), prueba::Registro(s, {{1, "2"}}));
}

// Each system call of the replacement of the cases by the exported ones failing
// in turn (comun/falla_cada_llamada.h).
TEST_F(ActualizaTablets, CadaLlamadaQueFallaDejaLosCasosViejosOLosNuevosYLoDice) {
    const std::string estructura = LeeTodo(p / "ENCUER.QDX");
    const prueba::CambioBajoFallas c = prueba::ReemplazoDeCasosDeEncue(
        s, carpeta.Ruta(), [&](const fs::path& q) { EscribeArchivo(q / "ENCUER.QDX", estructura); },
        [&] { Actualiza(R"([["a.xlsx", [["ID", "SEXO", "EDAD"], [1, 2, 40], [2, 1, 5]]]])"); });
    prueba::FallaCadaLlamada(s, ui, c);
}

TEST_F(ActualizaTablets, ColumnasQueNoCabenSeListanYNadaSeImporta) {
    const std::string antes = Datos();
    Actualiza(R"([["a.xlsx", [["ID", "P5_O9", "EDAD", "SEXO"], [1, 1, 123, 1], [2, 1, 5, 2]]]])");
    EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    EXPECT_EQ(ui.textosMostrados,
              std::vector<std::string>{"La operación no pudo realizarse porque:\r\n"
                                       "P5: No alcanza la multiplicidad definida en ORVA (9)\r\n"
                                       "EDAD: No alcanza la longitud definida en ORVA. Debe ser >= 3\r\n"});
    EXPECT_EQ(Datos(), antes);
}

TEST_F(ActualizaTablets, LibrosQueNoSeCorrespondenSeRehusan) {
    Rehusa(R"([["a.xlsx", [["ID", "SEXO"], [1, 1], [2, 2]]], ["b.xlsx", [["ID", "EDAD"], [1, 10], [2, 20], [3, 30]]]])",
           "Hay un problema en el EXCEL bajado: el libro a.xlsx tiene 2 filas de datos y el libro b.xlsx tiene 3");
    Rehusa(R"([["a.xlsx", [["ID", "SEXO"], [1, 1], [2, 2]]], ["b.xlsx", [["ID", "EDAD"], [1, 10], [3, 30]]]])",
           "Hay un problema en el EXCEL bajado: el identificador 2 del libro a.xlsx no está en el libro b.xlsx");
    Rehusa(R"([["a.xlsx", [["ID", "SEXO"], [1, 1], [1, 2]]], ["b.xlsx", [["ID", "EDAD"], [1, 10], [2, 30]]]])",
           "Hay un problema en el EXCEL bajado: el identificador 1 se repite en el libro a.xlsx");
    // Workbooks of names only: no case is lost.
    Rehusa(R"([["a.xlsx", [["ID", "SEXO"]]], ["b.xlsx", [["ID", "EDAD"]]]])",
           "El EXCEL bajado no tiene entrevistas: los casos del proyecto no cambiaron");
    // No workbook, or one whose first cell is empty.
    Rehusa(R"([])", "El proceso fue interrumpido");
    Rehusa(R"([["a.xlsx", [[null, "SEXO"], [1, 1]]]])", "El proceso fue interrumpido");
    EXPECT_TRUE(ui.textosMostrados.empty());
}

// A value the record cannot hold as typed (a tab) stops the import at its
// record, whether its workbook is the only one or is aligned with another.
TEST_F(ActualizaTablets, UnCaracterDeControlRehusaLaImportacion) {
    Rehusa(R"([["a.xlsx", [["ID", "SEXO", "ZONA"], [1, 1, "x"], [2, 2, "a\tb"], [3, 1, "c\td"]]]])",
           "EL REGISTRO 2 TIENE UN CARÁCTER DE CONTROL (CÓDIGO 9) EN LA POSICIÓN 10");
    Rehusa(R"([["a.xlsx", [["ID", "ZONA"], [1, "x"], [2, "a\tb"]]], ["b.xlsx", [["ID", "SEXO"], [2, 1], [1, 2]]]])",
           "EL REGISTRO 1 TIENE UN CARÁCTER DE CONTROL (CÓDIGO 9) EN LA POSICIÓN 10");
}

// A value cell of nothing but TABs, blanks and line breaks is blank: its field
// is left blank, as an empty cell leaves it, whether its workbook is the only
// one or is aligned with another.
TEST_F(ActualizaTablets, UnaCeldaDeTabuladoresEsBlanca) {
    Actualiza(R"([["a.xlsx", [["ID", "SEXO", "EDAD", "ZONA"], [1, 2, "\t\n\t", "\t"], [2, 1, 35, " \t\r\n "]]]])");
    EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    EXPECT_EQ(ui.textosMostrados, std::vector<std::string>{"La operación se realizó correctamente:"});
    EXPECT_EQ(Datos(), prueba::Registro(s, {{1, "2"}}) + prueba::Registro(s, {{1, "1"}, {2, "35"}}));
    Actualiza(R"([["a.xlsx", [["ID", "ZONA"], [1, "\t"], [2, "x"]]], ["b.xlsx", [["ID", "SEXO"], [2, 1], [1, 2]]]])");
    EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    EXPECT_EQ(Datos(), prueba::Registro(s, {{1, "1"}, {9, "  x"}}) + prueba::Registro(s, {{1, "2"}}));
}

// A number in a Text ("@") cell is a value, as the sheet shows it: the row
// whose only value it is is an interview. So is a row whose only value is a
// zero its format hides (its field blank, as the sheet shows it).
TEST_F(ActualizaTablets, UnNumeroConFormatoDeTextoEsUnValor) {
    const fs::path libro = carpeta.Ruta() / "texto.xlsx";
    prueba::CorrePython("import sys, openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\n"
                        "for fila in [['ID', 'SEXO', 'EDAD'], [1, 2, 40], [2, 1, 35], [None, None, 50], [None, None, 0]]:\n"
                        "    ws.append(fila)\n"
                        "for c in ['B3', 'C3', 'C4']: ws[c].number_format = '@'\n"
                        "ws['C5'].number_format = '#,##0;-#,##0;'\n"
                        "wb.save(sys.argv[1])\n",
                        {libro.native()});
    Actualiza(R"([["a.xlsx", ")" + libro.native() + R"("]])");
    ASSERT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    EXPECT_EQ(s.Proyecto.NumCasos, 4);
    EXPECT_EQ(Datos(), prueba::Registro(s, {{1, "2"}, {2, "40"}}) + prueba::Registro(s, {{1, "1"}, {2, "35"}}) +
                           prueba::Registro(s, {{2, "50"}}) + prueba::Registro(s, {}));
}

// Numbers that their format takes past the largest double or below its
// smallest step, and the engineering format, are values as the sheet shows
// them: those that fit their field are written, the others measured for the
// refusal.
TEST_F(ActualizaTablets, NumerosExtremosConSuFormatoSonValores) {
    EscribeArchivo(p / "ENCUER.QDX", LeeTodo(p / "ENCUER.QDX") + "-13 Larga\r\nNOM LARGA\r\nLON 9\r\n");
    CargaEstructura(s);
    ASSERT_EQ(s.MensajeError, "");
    const auto celdas = prueba::CeldasExtremas();
    // Row `fila` of column `columna` holding extreme cell `i`.
    auto celda = [&](int fila, int columna, size_t i) {
        return "ws.cell(" + std::to_string(fila) + ", " + std::to_string(columna) + ", " + celdas[i].python +
               ").number_format = '" + celdas[i].formato + "'\n";
    };
    const fs::path chicos = carpeta.Ruta() / "chicos.xlsx", grandes = carpeta.Ruta() / "grandes.xlsx";
    std::string programa = "ws.append(['ID', 'LARGA'])\n";
    for (int i = 1; i <= 4; ++i) programa += "ws.cell(" + std::to_string(i + 1) + ", 1, " + std::to_string(i) + ")\n" +
                                             celda(i + 1, 2, static_cast<size_t>(i + 1));
    const std::string inicio = "import sys, openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\n";
    prueba::CorrePython(inicio + programa + "wb.save(sys.argv[1])\n", {chicos.native()});
    prueba::CorrePython(inicio + "ws.append(['ID', 'LARGA', 'ZONA', 'EDAD'])\nws.cell(2, 1, 1)\n" + celda(2, 2, 0) +
                            celda(2, 3, 1) + celda(2, 4, 5) + "wb.save(sys.argv[1])\n",
                        {grandes.native()});
    Actualiza(R"([["a.xlsx", ")" + chicos.native() + R"("]])");
    ASSERT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    EXPECT_EQ(s.Proyecto.NumCasos, 4);
    EXPECT_EQ(Datos(), prueba::Registro(s, {{13, "4.94E-324"}}) + prueba::Registro(s, {{13, "98.8E-324"}}) +
                           prueba::Registro(s, {{13, "   1.7E+6"}}) + prueba::Registro(s, {{13, "  12.0E+0"}}));

    const std::string antes = Datos();
    ui.textosMostrados.clear();
    Actualiza(R"([["a.xlsx", ")" + grandes.native() + R"("]])");
    EXPECT_EQ(ui.textosMostrados,
              std::vector<std::string>{"La operación no pudo realizarse porque:\r\n"
                                       "LARGA: No alcanza la longitud definida en ORVA. Debe ser >= 312\r\n"
                                       "ZONA: No alcanza la longitud definida en ORVA. Debe ser >= 315\r\n"
                                       "EDAD: No alcanza la longitud definida en ORVA. Debe ser >= 7\r\n"});
    EXPECT_EQ(Datos(), antes);
}

// Text beside General in each section and a duration with its tenths are
// values as the sheet shows them.
TEST_F(ActualizaTablets, TextoJuntoAGeneralYFraccionesDeSegundoSonValores) {
    EscribeArchivo(p / "ENCUER.QDX", LeeTodo(p / "ENCUER.QDX") + "-13 Larga\r\nNOM LARGA\r\nLON 9\r\n");
    CargaEstructura(s);
    ASSERT_EQ(s.MensajeError, "");
    const fs::path libro = carpeta.Ruta() / "formatos.xlsx";
    prueba::CorrePython("import sys, openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\nws.append(['ID', 'LARGA'])\n"
                        "for i, (v, f) in enumerate(((12.5, '\"$\"General'), (-5, 'General;[Red]-General'),\n"
                        "                            (0.0104, 'mmss.0'), (0.0104, '[h]:mm:ss.0')), 2):\n"
                        "    ws.cell(i, 1, i - 1)\n"
                        "    ws.cell(i, 2, v).number_format = f\n"
                        "wb.save(sys.argv[1])\n",
                        {libro.native()});
    Actualiza(R"([["a.xlsx", ")" + libro.native() + R"("]])");
    ASSERT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    EXPECT_EQ(Datos(), prueba::Registro(s, {{13, "    $12.5"}}) + prueba::Registro(s, {{13, "       -5"}}) +
                           prueba::Registro(s, {{13, "  14:58.6"}}) + prueba::Registro(s, {{13, "0:14:58.6"}}));
}

// One value in the sheet's last cell: the rows up to it are interviews (a
// row whose values stand in no named column still counts), read a row at a
// time: nothing is kept for the empty block in front of it.
TEST_F(ActualizaTablets, ValorEnLaUltimaCeldaSeLeeSinGuardarSusFilas) {
    const fs::path salida = carpeta.Ruta() / "salida";
    fs::create_directories(salida);
    const fs::path libro = salida / "a.xlsx";
    prueba::CorrePython("import sys, openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\n"
                        "ws.append(['ID', 'SEXO'])\nws.append([1, 2])\nws['XFD1048576'] = 1\nwb.save(sys.argv[1])\n",
                        {libro.native()});
    std::vector<HojaExportada> hojas;
    ASSERT_EQ(LeeHojasExportadas(salida, hojas, s), "");
    ASSERT_EQ(hojas.size(), 1u);
    EXPECT_EQ(hojas[0].filas, 1048575u);
    ASSERT_EQ(hojas[0].columnas.size(), 1u);
    EXPECT_EQ(hojas[0].columnas[0].mayor, 1u);
}

// One workbook: a row without cells inside the interviews is a blank case;
// rows whose values are all blank (blanks, line breaks, tabs) after the last
// value are no interviews; a line break in a value is a blank, TEST's truth
// values are 1 and 2.
TEST_F(ActualizaTablets, UnLibroConFilasEnBlanco) {
    Actualiza(R"([["a.xlsx", [["ID", "SEXO", "EDAD", "TEST", "ZONA"], [1, 2, 40, true, "x\ny"], [null, null, null],
                                [3, 1, " ", "falso", 7], [" ", " ", null], [null, "", "  "], [null, "\t", "\n"]]]])");
    ASSERT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    EXPECT_EQ(s.Proyecto.NumCasos, 3);
    EXPECT_EQ(Datos(), prueba::Registro(s, {{1, "2"}, {2, "40"}, {9, "x y"}, {12, "1"}}) + prueba::Registro(s, {}) +
                           prueba::Registro(s, {{1, "1"}, {2, "  "}, {9, "  7"}, {12, "2"}}));
}

// What the data file holds past its count (a case appended before a crash)
// stays after the new cases, byte for byte.
TEST_F(ActualizaTablets, LoQueHayTrasLaCuentaSigueTrasLosCasos) {
    const std::string casos = Datos();
    const std::string cola = casos.substr(0, 30);
    s.Proyecto.Datos.Cierra();
    EscribeArchivo(p / "ENCUED.QDX", casos + cola);
    ASSERT_EQ(s.Proyecto.Datos.Abre(p / "ENCUED.QDX", true), "");
    Actualiza(R"([["a.xlsx", [["ID", "SEXO"], [1, 2], [2, 1]]]])");
    ASSERT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    EXPECT_EQ(s.Proyecto.NumCasos, 2);
    EXPECT_EQ(Datos(), prueba::Registro(s, {{1, "2"}}) + prueba::Registro(s, {{1, "1"}}) + cola);
}

TEST_F(ActualizaTablets, CancelarOtroProveedorYExportadorAusente) {
    const std::string antes = Datos();
    // Cancel in the chooser runs nothing, not even a stored exporter.
    ASSERT_EQ(GrabaParametro(s, "Orvawin_ExportadorSTG", TextoDeRuta(stg->Programa())), "");
    stg->Libros(R"([["a.xlsx", [["ID", "SEXO"], [1, 2]]]])");
    ui.archivosElegidos.clear();
    MnuProyectoActualizarDatosSTG(s);
    EXPECT_EQ(ui.selectores.back().inicial, stg->Programa());
    EXPECT_TRUE(ui.preguntasTexto.empty());
    EXPECT_FALSE(fs::exists(stg->Listo()));
    EXPECT_TRUE(ui.mensajes.empty());

    // Another provider: the run ends after the input box, the output left to the user.
    s.Ventana.MeSTGbase = ",user ana,Provider Ascii";
    Actualiza(R"([["a.xlsx", [["ID", "SEXO"], [1, 2]]]])");
    EXPECT_EQ(ui.preguntasTexto.size(), 1u);
    EXPECT_NE(stg->Argumentos().find("/Provider=ASCII\n"), std::string::npos);
    EXPECT_EQ(stg->Entrada(), "");
    EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    EXPECT_TRUE(ui.textosMostrados.empty());
    EXPECT_EQ(Datos(), antes);

    const fs::path falta = carpeta.Ruta() / "no existe.exe";
    ui.archivosElegidos = {falta};
    MnuProyectoActualizarDatosSTG(s);
    EXPECT_EQ(ui.UltimoMensaje(), "No existe " + TextoDeRuta(falta));
    EXPECT_EQ(ui.preguntasTexto.size(), 1u);

    // A file that cannot run is told, and nothing is asked.
    const fs::path mudo = carpeta.Ruta() / "mudo";
    EscribeArchivo(mudo, "no es un programa");
    ui.archivosElegidos = {mudo};
    MnuProyectoActualizarDatosSTG(s);
    EXPECT_EQ(ui.UltimoMensaje().rfind("No se pudo iniciar el exportador de STG " + TextoDeRuta(mudo) + ": ", 0), 0u)
        << ui.UltimoMensaje();
    EXPECT_EQ(ui.preguntasTexto.size(), 1u);
    EXPECT_EQ(Datos(), antes);
}

TEST_F(ActualizaTablets, SurveyToGoSoloIniciaElExportador) {
    MnuSTG(s);
    EXPECT_EQ(ui.UltimoMensaje(), "No se eligió el exportador de STG: elíjalo en PROYECTO > Actualizar Datos de Tablets");
    ASSERT_EQ(GrabaParametro(s, "Orvawin_ExportadorSTG", TextoDeRuta(carpeta.Ruta() / "falta")), "");
    MnuSTG(s);
    EXPECT_EQ(ui.UltimoMensaje(), "No existe " + TextoDeRuta(carpeta.Ruta() / "falta"));
    ASSERT_EQ(GrabaParametro(s, "Orvawin_ExportadorSTG", TextoDeRuta(stg->Programa())), "");
    ui.mensajes.clear();
    stg->Libros("[]");
    MnuSTG(s);
    EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    for (int i = 0; i < 24000 && !fs::exists(stg->Listo()); ++i) ::usleep(5000);
    EXPECT_EQ(stg->Argumentos(), "");
    EXPECT_EQ(stg->Entrada(), "");
}

} // namespace
} // namespace orva
