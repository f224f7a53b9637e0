// SALIDA SPS and SALIDA SPSS over the project EXPOR: the syntax and data files
// as written, PSPP's own listing of them against what the project holds, the
// .sav that the run through PSPP saves read back, and the failures that must
// leave the files of an earlier export as they were.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <tuple>

#include "comun/copias_ajenas.h"
#include "comun/fallas_prueba.h"
#include "exportacion_spss.h"
#include "platform/fallas.h"
#include "platform/estadistica_pspp.h"
#include "platform/rutas.h"
#include "pspp_csv.h"

namespace orva::prueba {
namespace spss_prueba {

// Every kind of variable: a single, one with a missing value, a multiple with
// missing values, a recode, a text, dichotomies and a numeric field with decimals.
const std::string kSintaxis = "SALIDA SPS\n"
                              "Y SEXO\n"
                              "Y EDAD,VP 99\n"
                              "YS \"USA,NOM usa,VP 9\n"
                              "Y ENVASE,REC 9=0\n"
                              "YA CIUDAD\n"
                              "YB \"USA,NOM marca\n"
                              "Y PUNTOS";

TEST_F(ExportacionSpss, SintaxisYDatosComoSeEscriben) {
    ExportaSps(kSintaxis);
    ASSERT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    EXPECT_EQ(ui.paneles[3], "Preparado");
    ASSERT_EQ(ui.selectores.size(), 1u);
    EXPECT_EQ(ui.selectores[0].tipo, "carpeta");

    // PUNTOS: " .5", "-12", dots (no number: a blank) and "100".
    // Fields: SEXO, EDAD, usa_1..3, ENVASE (9 recoded 0), CIUDAD, marca_1..3, PUNTOS.
    EXPECT_EQ(LeeTodo(salida() / "orva.dat"), std::string("1") + "25" + "12 " + "1" + "Córdoba " + "11 " + " .5\r\n" +
                                                  "2" + "40" + "29 " + "2" + "Ñuñoa   " + " 11" + "-12\r\n" +
                                                  "1" + "  " + "   " + "0" + "Lima    " + "   " + "   \r\n" +
                                                  "2" + "33" + "1  " + "1" + "San José" + "1  " + "100\r\n");
    const std::string esperada = "SET LOCALE='WINDOWS-1252'.\r\n"
                                 "DATA LIST FILE='" + TextoDeRuta(salida() / "orva.dat") + "'/\r\n"
                                 " SEXO 1-1 (f)\r\n"
                                 " EDAD 2-3 (f)\r\n"
                                 " usa_1 4-4 (f)\r\n"
                                 " usa_2 5-5 (f)\r\n"
                                 " usa_3 6-6 (f)\r\n"
                                 " ENVASE 7-7 (f)\r\n"
                                 " CIUDAD 8-15 (a)\r\n"
                                 " marca_1 16-16 (f)\r\n"
                                 " marca_2 17-17 (f)\r\n"
                                 " marca_3 18-18 (f)\r\n"
                                 " PUNTOS 19-21 (f)\r\n"
                                 "\r\n"
                                 ".\r\n"
                                 "EXECUTE.\r\n"
                                 "variable labels  SEXO 'Sexo del entrevistado'.\r\n"
                                 "variable width SEXO(6).\r\n"
                                 "value labels   SEXO\r\n"
                                 "   1  'Hombre'\r\n"
                                 "   2  'Mujer'.\r\n"
                                 "variable labels  EDAD 'Edad'.\r\n"
                                 "missing value EDAD( 99).\r\n"
                                 "variable width EDAD(6).\r\n"
                                 "variable labels  usa_1 'Marcas que usa'.\r\n"
                                 "missing value usa_1( 9).\r\n"
                                 "variable width usa_1(6).\r\n"
                                 "variable labels  usa_2 'Marcas que usa'.\r\n"
                                 "missing value usa_2( 9).\r\n"
                                 "variable width usa_2(6).\r\n"
                                 "variable labels  usa_3 'Marcas que usa'.\r\n"
                                 "missing value usa_3( 9).\r\n"
                                 "variable width usa_3(6).\r\n"
                                 "value labels   usa_1 usa_2 usa_3\r\n"
                                 "   1  'Coca'\r\n"
                                 "   2  'Pepsi'\r\n"
                                 "   9  'Ns/Nc'.\r\n"
                                 "variable labels  ENVASE '¿Le gustó l''envase?'.\r\n"
                                 "variable width ENVASE(6).\r\n"
                                 "value labels   ENVASE\r\n"
                                 "   1  'Sí, mucho'\r\n"
                                 "   2  'No l''aprecia'\r\n"
                                 "   0  'Ns/Nc'.\r\n"
                                 "variable labels  CIUDAD 'Ciudad'.\r\n"
                                 "variable width CIUDAD(6).\r\n"
                                 "variable labels  marca_1 'Marcas que usa'.\r\n"
                                 "variable width marca_1(6).\r\n"
                                 "value labels  marca_1\r\n"
                                 "   1  'Coca'.\r\n"
                                 "variable labels  marca_2 'Marcas que usa'.\r\n"
                                 "variable width marca_2(6).\r\n"
                                 "value labels  marca_2\r\n"
                                 "   1  'Pepsi'.\r\n"
                                 "variable labels  marca_3 'Marcas que usa'.\r\n"
                                 "variable width marca_3(6).\r\n"
                                 "value labels  marca_3\r\n"
                                 "   1  'Ns/Nc'.\r\n"
                                 "variable labels  PUNTOS 'Puntaje'.\r\n"
                                 "variable width PUNTOS(6).\r\n"
                                 "\r\n"
                                 ".\r\n";
    EXPECT_EQ(LeeTodo(salida() / "orva.sps"), esperada);
}

TEST_F(ExportacionSpss, PsppLeeLosArchivosComoLosTieneElProyecto) {
    ExportaSps(kSintaxis + ",T Puntaje d\\'él");
    ASSERT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    // PSPP lists the data and the dictionary that the written syntax made.
    EscribeArchivo(salida() / "lista.sps", LeeTodo(salida() / "orva.sps") +
                                               "FORMATS PUNTOS (F6.2).\r\nLIST.\r\nDISPLAY DICTIONARY.\r\n");
    const ResultadoPspp r = EjecutaSintaxisPspp(salida() / "lista.sps", salida() / "lista.csv");
    ASSERT_EQ(r.error, "") << r.salida;
    ASSERT_EQ(r.codigo, 0);
    const std::string csv = LeeTodo(salida() / "lista.csv");

    EXPECT_EQ(Unidas(TablaCsv(csv, "Data List")),
              (std::vector<std::string>{"SEXO|EDAD|usa_1|usa_2|usa_3|ENVASE|CIUDAD|marca_1|marca_2|marca_3|PUNTOS",
                                        "1|25|1|2|.|1|Córdoba|1|1|.|.50",
                                        "2|40|2|9|.|2|Ñuñoa|.|1|1|-12.00",
                                        "1|.|.|.|.|0|Lima|.|.|.|.  ",
                                        "2|33|1|.|.|1|San José|1|.|.|100.00"}))
        << csv;

    std::vector<std::string> variables;
    const auto filas = TablaCsv(csv, "Variables");
    ASSERT_FALSE(filas.empty()) << csv;
    const auto& titulos = filas[0];
    const auto columna = [&](const std::string& t) {
        return static_cast<size_t>(std::find(titulos.begin(), titulos.end(), t) - titulos.begin());
    };
    for (size_t i = 1; i < filas.size(); ++i)
        variables.push_back(filas[i][columna("Name")] + "|" + filas[i][columna("Label")] + "|" +
                            filas[i][columna("Missing Values")]);
    EXPECT_EQ(variables, (std::vector<std::string>{
                             "SEXO|Sexo del entrevistado|", "EDAD|Edad|99", "usa_1|Marcas que usa|9",
                             "usa_2|Marcas que usa|9", "usa_3|Marcas que usa|9", "ENVASE|¿Le gustó l'envase?|",
                             "CIUDAD|Ciudad|", "marca_1|Marcas que usa|", "marca_2|Marcas que usa|",
                             "marca_3|Marcas que usa|", "PUNTOS|Puntaje d'él|"}));

    // The value labels, each variable's rows under its label (user-missing values marked [a]).
    EXPECT_EQ(Unidas(TablaCsv(csv, "Value Labels")),
              (std::vector<std::string>{"Variable Value||Label",
                                        "Sexo del entrevistado|1|Hombre",
                                        "|2|Mujer",
                                        "Marcas que usa|1|Coca",
                                        "|2|Pepsi",
                                        "|9[a]|Ns/Nc",
                                        "Marcas que usa|1|Coca",
                                        "|2|Pepsi",
                                        "|9[a]|Ns/Nc",
                                        "Marcas que usa|1|Coca",
                                        "|2|Pepsi",
                                        "|9[a]|Ns/Nc",
                                        "¿Le gustó l'envase?|0|Ns/Nc",
                                        "|1|Sí, mucho",
                                        "|2|No l'aprecia",
                                        "Marcas que usa|1|Coca",
                                        "Marcas que usa|1|Pepsi",
                                        "Marcas que usa|1|Ns/Nc",
                                        "Footnote: a. User-missing value"}))
        << csv;
}

TEST_F(ExportacionSpss, RotacionesYFiltroDeLosDatos) {
    ExportaSps("ROTAR Marca A (16 17) Marca B (18 19) Marcas\nFILTRO 16=1\nY 16\nY 17\nY @ROT");
    ASSERT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    // Each case once per rotation that passes: the brand it knows, its rating, the rotation.
    EXPECT_EQ(LeeTodo(salida() / "orva.dat"), "111\r\n122\r\n121\r\n112\r\n");
    const std::string sintaxis = LeeTodo(salida() / "orva.sps");
    EXPECT_NE(sintaxis.find("variable labels  Rotacion ' Marcas'.\r\n"), std::string::npos) << sintaxis;
    EXPECT_NE(sintaxis.find("value labels   Rotacion\r\n   1  'Marca A'\r\n   2  'Marca B'.\r\n"), std::string::npos)
        << sintaxis;
}

TEST_F(ExportacionSpss, UnFalloOUnaCarpetaCanceladaDejanLosArchivosAnteriores) {
    fs::create_directories(salida());
    EscribeArchivo(salida() / "orva.sps", "sintaxis anterior");
    EscribeArchivo(salida() / "orva.dat", "datos anteriores");
    // A field of eight columns read as a number is refused in the widths pass.
    ExportaSps("Y CIUDAD");
    EXPECT_EQ(ui.UltimoMensaje(), "Y CIUDAD\nLas columnas de longitud mayor que 6 deben definirse como tipo A");
    EXPECT_NE(ui.paneles[3], "Preparado");
    EXPECT_EQ(LeeTodo(salida() / "orva.sps"), "sintaxis anterior");
    EXPECT_EQ(LeeTodo(salida() / "orva.dat"), "datos anteriores");

    Cajas("Y SEXO");
    ui.archivosElegidos.clear();
    ExportarSPS(s);
    EXPECT_TRUE(ui.mensajes.empty());
    EXPECT_EQ(LeeTodo(salida() / "orva.dat"), "datos anteriores");
}

// The data file is in place and only the flush of its folder failed: the
// syntax file follows it (never a syntax of an earlier export beside new data),
// and the message says that the data were saved though the disk did not confirm it.
TEST_F(ExportacionSpss, UnDatoQueElDiscoNoConfirmoNoDejaLaSintaxisAnterior) {
    fs::create_directories(salida());
    EscribeArchivo(salida() / "orva.sps", "sintaxis anterior");
    EscribeArchivo(salida() / "orva.dat", "datos anteriores");
    PlanFallas plan;
    FallaCarpetaTrasRenombrar(plan, "orva.dat");
    {
        InyeccionFallas inyeccion(plan);
        ExportaSps("Y SEXO");
    }
    EXPECT_EQ(LeeTodo(salida() / "orva.dat"), "1\r\n2\r\n1\r\n2\r\n");
    EXPECT_NE(LeeTodo(salida() / "orva.sps").find("SEXO 1-1 (f)"), std::string::npos);
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_TRUE(ui.UltimoMensaje().ends_with(TextoDeRuta(salida() / "orva.dat") +
                                             " se grabó, aunque el disco no confirmó que quedara grabado"))
        << ui.UltimoMensaje();
    EXPECT_EQ(ui.paneles[3], "Preparado");
}

// SALIDA SPS clears what a cut export left beside its two files, and nothing
// that only looks like it: a user's backups, an rsync temporary, a marked copy
// under another program's record lock stay.
TEST_F(ExportacionSpss, LasCopiasQueNoSonDelProgramaQuedanJuntoALosArchivos) {
    fs::create_directories(salida());
    CopiasAjenas datos(salida() / "orva.dat"), sintaxis(salida() / "orva.sps");
    ExportaSps("Y SEXO");
    EXPECT_EQ(LeeTodo(salida() / "orva.dat"), "1\r\n2\r\n1\r\n2\r\n");
    EXPECT_EQ(datos.Revisa(), "");
    EXPECT_EQ(sintaxis.Revisa(), "");
}

TEST_F(ExportacionSpss, SpssGuardaElArchivoQueNombraArchivo) {
    Cajas("SALIDA SPSS\nARCHIVO otro.sav\nY SEXO\nYS \"USA,NOM usa,VP 9\nYA CIUDAD\nY PUNTOS,T Puntaje d\\'él",
          "ARCHIVO datos.sav");
    // The last ARCHIVO counts, in the Exportación box as well as in Inicio.
    s.Ventana.Cajas[3].Text += "\r\nARCHIVO datos.sav";
    ExportarSPSS(s);
    ASSERT_EQ(ui.mensajes.size(), 1u) << ui.UltimoMensaje();
    EXPECT_EQ(ui.UltimoMensaje(), "PSPP guardó los datos en " + TextoDeRuta(Proyecto() / "datos.sav"));
    EXPECT_EQ(ui.paneles[3], "Preparado");
    EXPECT_FALSE(fs::exists(Proyecto() / "otro.sav"));

    DiccionarioSav d;
    const std::vector<std::string> filas = CasosSav(Proyecto() / "datos.sav", d);
    ASSERT_EQ(d.variables.size(), 6u);
    std::vector<std::string> nombres;
    for (const VariableSav& v : d.variables) nombres.push_back(v.nombre + "|" + v.etiqueta);
    EXPECT_EQ(nombres, (std::vector<std::string>{"SEXO|Sexo del entrevistado", "usa_1|Marcas que usa",
                                                 "usa_2|Marcas que usa", "usa_3|Marcas que usa", "CIUDAD|Ciudad",
                                                 "PUNTOS|Puntaje d'él"}));
    EXPECT_EQ(d.variables[0].etiquetasValor,
              (std::vector<EtiquetaValorSav>{{ValorSav::Numero(1), "Hombre"}, {ValorSav::Numero(2), "Mujer"}}));
    EXPECT_EQ(d.variables[2].perdidos, (std::vector<PerdidoSav>{{ValorSav::Numero(9), ValorSav::Numero(9)}}));
    EXPECT_EQ(filas, (std::vector<std::string>{"1|1|2|.|Córdoba|.5", "2|2|9|.|Ñuñoa|-12", "1|.|.|.|Lima|.",
                                               "2|1|.|.|San José|100"}));
    // Nothing of the run is left in the work folder.
    for (const auto& e : fs::directory_iterator(s.Proyecto.Carpetas.CarpetaTrabajo))
        EXPECT_NE(e.path().filename().native().rfind("orva", 0), 0u) << e.path();
}

TEST_F(ExportacionSpss, UnFalloDePsppSeInformaConSuTextoYNoReemplazaNada) {
    EscribeArchivo(Proyecto() / "datos.sav", "anterior");
    // A PSPP that reports an error in the syntax it is given.
    ExportaConPspp("echo \"orva.sps:3: error: DATA LIST: algo falla.\"\nexit 1");
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.UltimoMensaje().rfind("PSPP encontró errores al ejecutar ", 0), 0u) << ui.UltimoMensaje();
    EXPECT_NE(ui.UltimoMensaje().find("error:"), std::string::npos) << ui.UltimoMensaje();
    EXPECT_EQ(s.MensajeError, ui.UltimoMensaje());
    EXPECT_NE(ui.paneles[3], "Preparado");
    EXPECT_EQ(LeeTodo(Proyecto() / "datos.sav"), "anterior");

    Cajas("ARCHIVO no/hay/tal/datos.sav\nY SEXO");
    ExportarSPSS(s);
    EXPECT_EQ(ui.UltimoMensaje(), "No existe la carpeta del archivo " + TextoDeRuta(Proyecto() / "no/hay/tal/datos.sav"));
}

TEST_F(ExportacionSpss, NombresQueSonOrdenesDelPaqueteQuedanComoVariables) {
    // A field line begins with its name: q (QUIT), title, n, weight, comm
    // (COMMENT), doc (DOCUMENT) and define (DEFINE) read at the start of a line
    // are commands; the last three even indented.
    Cajas("ARCHIVO datos.sav\nY SEXO,NOM q\nY EDAD,NOM title\nY ENVASE,NOM n\nY PUNTOS,NOM weight\nY 16,NOM comm\n"
          "Y 17,NOM doc\nY 18,NOM define\nY 19,NOM defin");
    ExportarSPSS(s);
    const std::string cambio = " en el archivo, porque SPSS no acepta su nombre";
    ASSERT_EQ(ui.UltimoMensaje(), "PSPP guardó los datos en " + TextoDeRuta(Proyecto() / "datos.sav") +
                                      "\n\nNombres cambiados en la exportación:\nVariable comm: se llama vcomm" + cambio +
                                      "\nVariable doc: se llama vdoc" + cambio + "\nVariable define: se llama vdefine" +
                                      cambio);
    DiccionarioSav d;
    long casos = 0;
    ASSERT_EQ(LeeSav(Proyecto() / "datos.sav", d, [&](const std::vector<ValorSav>&) { return ++casos > 0; }), "");
    std::string nombres;
    for (const VariableSav& v : d.variables) nombres += v.nombre + "|";
    EXPECT_EQ(nombres, "q|title|n|weight|vcomm|vdoc|vdefine|defin|");
    EXPECT_EQ(casos, 4);
}

TEST_F(ExportacionSpss, PsppQueTerminaSinGuardarNoReemplazaElArchivo) {
    EscribeArchivo(Proyecto() / "datos.sav", "anterior");
    // A PSPP that ends well without reaching the SAVE of the syntax.
    ExportaConPspp("exit 0");
    EXPECT_EQ(ui.UltimoMensaje(), "PSPP terminó sin guardar los datos en " + TextoDeRuta(Proyecto() / "datos.sav") +
                                      "; el archivo anterior quedó como estaba");
    EXPECT_NE(ui.paneles[3], "Preparado");
    EXPECT_EQ(LeeTodo(Proyecto() / "datos.sav"), "anterior");
}

TEST_F(ExportacionSpss, SinArchivoPsppCorreYNadaSeGuarda) {
    // The paths inside the syntax are quoted with their apostrophes doubled.
    s.Proyecto.Carpetas.CarpetaTrabajo = carpeta.Ruta() / "tra'bajo";
    fs::create_directories(s.Proyecto.Carpetas.CarpetaTrabajo);
    Cajas("Y SEXO");
    ExportarSPSS(s);
    ASSERT_EQ(ui.mensajes.size(), 1u) << ui.UltimoMensaje();
    EXPECT_EQ(ui.UltimoMensaje(), "PSPP leyó los datos; no se guardó ningún archivo (falta el comando ARCHIVO)");
    EXPECT_EQ(ui.paneles[3], "Preparado");
    for (const auto& e : fs::directory_iterator(Proyecto())) EXPECT_NE(e.path().extension(), ".sav");
}

TEST_F(ExportacionSpss, PsppDefineCadaVariableConElNombreQueRecibe) {
    // Names the package would refuse: special variables, a title's first word that
    // begins with "¿", characters outside its set, a reserved word, a name left
    // without letters, and field names that meet another variable's name.
    struct Caso {
        const char* sintaxis;
        std::string nombres;
    } casos[] = {
        {"ROTAR A (16) B (18)\nY @N\nY @W\nY @RND\nY @ROT", "Caso|Peso|Aleatorio|Rotacion"},
        {"NOMBRE TITULO\nY SEXO\nY ENVASE\nY 2,NOM a-b\nY 16,NOM se+xo\nY 17,NOM TO\nY 18,NOM ¿?",
         "Sexo|vLe|a_b|se_xo|vTO|v"},
        {"YS \"USA,NOM usa\nY SEXO,NOM USA_1\nNOMBRE PCOL\nY @N", "usa_1|usa_2|usa_3|USA_1_2|P_9998"},
        // The user's names come first: a special variable takes a free name, in either order.
        {"Y @W\nY SEXO,NOM Peso", "Peso_2|Peso"},
        {"Y SEXO,NOM Caso\nY @N", "Caso|Caso_2"},
        {"Y @N\nY SEXO,NOM Caso", "Caso_2|Caso"},
        {"Y @W\nY SEXO,NOM peso\nY EDAD,NOM Peso_2", "Peso_3|peso|Peso_2"},
        // A name that needs no repair keeps it; only repaired names take a suffix.
        {"Y 2,NOM a-b\nY 16,NOM a_b", "a_b_2|a_b"},
        {"Y 2,NOM _x\nY 16,NOM #x\nY 17,NOM x", "x_2|x_3|x"},
        // Names the package takes for one (case folded as Unicode folds it): the second is repaired.
        {"Y 2,NOM straße\nY 16,NOM STRASSE\nY 17,NOM ªb\nY 18,NOM AB\nY 19,NOM ºx\nY 20,NOM ox",
         "straße|STRASSE_2|ªb|AB_2|ºx|ox_2"},
    };
    for (const Caso& c : casos) {
        ExportaSps(c.sintaxis);
        // Written: at most the notice of the names changed, no refusal.
        ASSERT_TRUE(ui.mensajes.empty() ||
                    (ui.mensajes.size() == 1 && ui.UltimoMensaje().starts_with("Se grabaron ") &&
                     ui.UltimoMensaje().find("\n\nNombres cambiados en la exportación:\n") != std::string::npos))
            << c.sintaxis << "\n" << ui.UltimoMensaje();
        EscribeArchivo(salida() / "lista.sps", LeeTodo(salida() / "orva.sps") + "LIST.\r\n");
        const ResultadoPspp r = EjecutaSintaxisPspp(salida() / "lista.sps", salida() / "lista.csv");
        ASSERT_EQ(r.codigo, 0) << c.sintaxis << "\n" << r.salida;
        ASSERT_EQ(r.error, "") << r.salida;
        const auto filas = Unidas(TablaCsv(LeeTodo(salida() / "lista.csv"), "Data List"));
        ASSERT_FALSE(filas.empty()) << c.sintaxis;
        EXPECT_EQ(filas[0], c.nombres) << c.sintaxis;
    }
}

TEST_F(ExportacionSpss, ArchivoSeLeeComoEnLasOtrasExportaciones) {
    // A backslash separates folders ("\\p" is no escape here), "\\'" is an
    // apostrophe, and an apostrophe of the path is doubled inside the syntax.
    fs::create_directories(Proyecto() / "sub");
    fs::create_directories(Proyecto() / "l'x");
    const struct {
        const char* archivo;
        fs::path ruta;
    } casos[] = {
        {"sub\\priv.sav", Proyecto() / "sub" / "priv.sav"},
        {"l\\'x\\d\\'y.sav", Proyecto() / "l'x" / "d'y.sav"},
    };
    for (const auto& c : casos) {
        Cajas(std::string("SALIDA SPSS\nARCHIVO ") + c.archivo + "\nY SEXO");
        ExportarSPSS(s);
        EXPECT_EQ(ui.UltimoMensaje(), "PSPP guardó los datos en " + TextoDeRuta(c.ruta)) << c.archivo;
        DiccionarioSav d;
        ASSERT_EQ(LeeSav(c.ruta, d), "") << c.archivo;
        ASSERT_EQ(d.variables.size(), 1u);
        EXPECT_EQ(d.variables[0].nombre, "SEXO");
    }
}

TEST_F(ExportacionSpss, SinCasosQuePasenElFiltroNoSeEscribeNada) {
    // A DATA LIST without fields is refused by the package: nothing is written, and
    // no success is reported.
    fs::create_directories(salida());
    EscribeArchivo(salida() / "orva.sps", "sintaxis anterior");
    EscribeArchivo(Proyecto() / "datos.sav", "anterior");
    const std::string mensaje = "Ningún caso pasa el filtro de la exportación: no se grabó ningún archivo";
    ExportaSps("FILTRO SEXO=7\nY SEXO");
    EXPECT_EQ(ui.UltimoMensaje(), mensaje);
    EXPECT_NE(ui.paneles[3], "Preparado");
    EXPECT_EQ(LeeTodo(salida() / "orva.sps"), "sintaxis anterior");
    EXPECT_FALSE(fs::exists(salida() / "orva.dat"));

    Cajas("SALIDA SPSS\nARCHIVO datos.sav\nFILTRO SEXO=7\nY SEXO");
    ExportarSPSS(s);
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.UltimoMensaje(), mensaje);
    EXPECT_NE(ui.paneles[3], "Preparado");
    EXPECT_EQ(LeeTodo(Proyecto() / "datos.sav"), "anterior");

    ExportaSps("SALIDA SPS\nFILTRO SEXO=1");
    EXPECT_EQ(ui.UltimoMensaje(), "No hay variables para exportar (comandos Y, YS, YA o YB)");
}

// The four bytes of a case's weight as the data file holds them.
std::string BytesDePeso(float peso) {
    const auto b = std::bit_cast<uint32_t>(peso);
    std::string r;
    for (int i = 0; i < 4; ++i) r += static_cast<char>(b >> (8 * i) & 0xFF);
    return r;
}

TEST_F(ExportacionSpss, BajoUnEscritorioConComaGuardaLoMismoQueEnC) {
    // A thousand cases: a decimal in PUNTOS in a quarter of them and in the weight
    // of every seventh, more than the hundred warnings after which PSPP stops.
    std::vector<std::tuple<int32_t, int, std::string>> pesos;
    for (int32_t c = 1; c <= 1000; c += 7) pesos.emplace_back(c, -3, BytesDePeso(0.4498f + static_cast<float>(c % 3)));
    Casos(1000, pesos);
    const std::string variables = "\nY SEXO\nY PUNTOS\nY @W";
    Cajas("ARCHIVO c.sav" + variables);
    ExportarSPSS(s);
    ASSERT_EQ(ui.UltimoMensaje(), "PSPP guardó los datos en " + TextoDeRuta(Proyecto() / "c.sav"));

    const EscritorioConComa es(carpeta.Ruta());
    ASSERT_TRUE(es.Hecho()) << es.error;
    Cajas("ARCHIVO es.sav" + variables);
    ExportarSPSS(s);
    EXPECT_EQ(ui.UltimoMensaje(), "PSPP guardó los datos en " + TextoDeRuta(Proyecto() / "es.sav"));
    DiccionarioSav c, e;
    const std::vector<std::string> enC = CasosSav(Proyecto() / "c.sav", c);
    ASSERT_EQ(enC.size(), 1000u);
    EXPECT_EQ(enC[0], "1|.5|1.4498");
    EXPECT_EQ(enC[7], "2|100|2.4498");
    EXPECT_EQ(CasosSav(Proyecto() / "es.sav", e), enC);
}

TEST_F(ExportacionSpss, UnValorQuePsppNoLeeEsUnFalloQueNombraSuVariable) {
    EscribeArchivo(Proyecto() / "datos.sav", "anterior");
    Casos(4, {{1, -3, BytesDePeso(0.4498f)}});
    const EscritorioConComa es(carpeta.Ruta());
    ASSERT_TRUE(es.Hecho()) << es.error;
    // A PSPP that reads numbers with a decimal comma, whatever it is given: it
    // warns of the values it cannot read and goes on without them.
    const ProgramasDePrueba programas(carpeta.Ruta());
    programas.Pon("pspp", es.EnGuion() + " PATH='" + programas.PathAnterior() + "' exec pspp \"$@\"");
    Cajas("ARCHIVO datos.sav\nY SEXO\nY PUNTOS\nY @W");
    ExportarSPSS(s);
    const std::string guardado = ": no se guardaron los datos en " + TextoDeRuta(Proyecto() / "datos.sav") +
                                 "; el archivo anterior quedó como estaba\n";
    EXPECT_EQ(ui.UltimoMensaje().rfind("PSPP no leyó valores de las variables PUNTOS, Peso" + guardado, 0), 0u)
        << ui.UltimoMensaje();
    EXPECT_EQ(s.MensajeError, ui.UltimoMensaje());
    EXPECT_NE(ui.paneles[3], "Preparado");
    EXPECT_EQ(LeeTodo(Proyecto() / "datos.sav"), "anterior");

    // Without ARCHIVO nothing is saved, and the data are not told as read.
    Cajas("Y SEXO\nY PUNTOS");
    ExportarSPSS(s);
    EXPECT_EQ(ui.UltimoMensaje().rfind("PSPP no leyó valores de la variable PUNTOS\n", 0), 0u) << ui.UltimoMensaje();
}

} // namespace spss_prueba
} // namespace orva::prueba
