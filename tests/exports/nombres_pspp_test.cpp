// Names that PSPP would save but not read back: µ and ƒ, whose capitals
// Windows-1252 lacks, come back as VAR001; a ß among the first eight characters
// that takes their capitals (its own are SS) past the eight bytes of PSPP's
// short name comes back as that short name (straßeabc as STRASSEA, and
// maßnahme1 beside massnahm with the values of one under the other's name).
// SALIDA SPS, SALIDA SPSS and PROYECTO > Exportar Proyecto give them names PSPP
// keeps, say so, and PSPP's GET FILE reads every variable under the name told.
#include <gtest/gtest.h>

#include <tuple>

#include "exportacion_spss.h"
#include "exports/nombres_spss.h"
#include "exports/proyecto_spss.h"
#include "exports/spss_archivos.h"
#include "platform/estadistica_pspp.h"
#include "platform/rutas.h"
#include "pspp_csv.h"
#include "syntax/archivo_sintaxis.h"

namespace orva::prueba {
namespace nombres_pspp {

TEST(NombreSpss, LaReglaDeLosNombres) {
    const std::pair<std::string, std::string> casos[] = {
        {"µa", "a"},   {"ƒa", "a"},   {"aµ", "a_"},  {"µ", "v"},         {"ªb", "ªb"}, {"ÿa", "ÿa"},
        {"a.", "a"},   {"to.", "vto"}, {"¿Qué", "Qué"}, {"c-9998", "c_9998"},
        // ß takes two bytes in the capitals of the first eight characters.
        {"straßeabc", "strasseabc"}, {"maßnahme", "massnahme"}, {"ßßßßß", "ssssssssss"},
        {std::string(64, '\xDF'), std::string(64, 's')}, {"straße", "straße"}, {"abcdßß", "abcdßß"},
        {"abcdefghß", "abcdefghß"},
        // Cut at 64 bytes where a point would end it.
        {std::string(63, 'a') + ".b", std::string(63, 'a')},
        {std::string(70, 'a'), std::string(64, 'a')},
    };
    for (const auto& [deseado, nombre] : casos) EXPECT_EQ(NombreSpss(deseado), nombre) << deseado;
    // Why: the name itself, the ß of the short name, or both (a name changed before the rule, too).
    const std::string propio = "SPSS no acepta su nombre";
    const std::string corto = "su ß no cabe como SS en el nombre corto de ocho bytes de SPSS";
    const std::tuple<std::string, bool, std::string> motivos[] = {
        {"a-b", false, propio},        {"straßeabc", false, corto}, {std::string(64, '\xDF'), false, corto},
        {"stra-ßeab", false, propio + " y " + corto}, {"v#straße", true, propio + " y " + corto},
        {"v#1", true, propio}};
    for (const auto& [deseado, cambiado, motivo] : motivos)
        EXPECT_EQ(MotivoNombreSpss(deseado, cambiado), motivo) << deseado;
    // The caller's own reason comes first, then every reason of the rule.
    const std::string otra = "SPSS lo leería como el de otra variable";
    EXPECT_EQ(MotivoNombreSpss("a", false, otra), otra);
    EXPECT_EQ(MotivoNombreSpss("straßeabc", false, otra), otra + " y " + corto);
    EXPECT_EQ(MotivoNombreSpss("stra-ßeab", false, otra), otra + ", " + propio + " y " + corto);
    // A suffix that brings a ß among the first eight characters takes ss too.
    NombresLibres libres;
    ASSERT_TRUE(libres.Toma("straße"));
    EXPECT_EQ(libres.Libre("straße"), "strasse_2");
    EXPECT_EQ(libres.Libre("aß"), "aß_2");
}

TEST_F(ExportacionSpss, NombresQuePsppNoLeeDeVueltaSeCambianYSeDice) {
    std::string qdx = LeeTodo(Proyecto() / "EXPORR.QDX");
    for (const auto& [antes, nombre] : {std::pair<std::string, std::string>{"NOM SEXO", "NOM µa"},
                                        {"NOM EDAD", "NOM ƒa"}, {"NOM ENVASE", "NOM aµ"}, {"NOM CONA", "NOM µ"}})
        qdx = Reemplaza(qdx, antes, nombre);
    EscribeArchivo(Proyecto() / "EXPORR.QDX", qdx);
    Casos(4);
    const std::string cambio = " en el archivo, porque SPSS no acepta su nombre";
    // A ß is not refused: the short name cannot hold it as SS.
    const std::string corto = " en el archivo, porque su ß no cabe como SS en el nombre corto de ocho bytes de SPSS";
    const std::string ese64(64, '\xDF');
    const std::string aviso = "Nombres cambiados en la exportación:\nVariable µa: se llama a" + cambio +
                              "\nVariable ƒa: se llama a_2 en el archivo, porque SPSS lo leería como el de otra "
                              "variable y SPSS no acepta su nombre\nVariable aµ: se llama a_" + cambio +
                              "\nVariable µ: se llama v" + cambio + "\nVariable straßeabc: se llama strasseabc" +
                              corto + "\nVariable maßnahme1: se llama massnahme1" + corto +
                              "\nVariable ßßßßß: se llama ssssssssss" + corto + "\nVariable " + ese64 +
                              ": se llama " + std::string(64, 's') + corto +
                              "\nVariable stra-ßeab: se llama stra_sseab" + cambio + " y" +
                              corto.substr(corto.find(" su ß"));
    const std::vector<std::string> tabla = {
        "a|a_2|a_|v|strasseabc|massnahme1|massnahm|ssssssssss|" + std::string(64, 's') + "|stra_sseab",
        "1|25|1|1|1|2|.|1|2|1", "2|40|2|2|.|1|2|2|9|2", "1|.|9|1|2|1|1|.|.|.", "2|33|1|2|.|2|.|1|.|1"};
    const std::string variables = "Y µa\nY ƒa\nY aµ\nY µ\nY 17,NOM straßeabc\nY 18,NOM maßnahme1\nY 19,NOM massnahm\n"
                                  "Y 4,NOM ßßßßß\nY 5,NOM " + ese64 + "\nY 4,NOM stra-ßeab";
    const fs::path sav = Proyecto() / "datos.sav";
    // GET FILE of the .sav, its cases listed; PSPP renames what it cannot read back, and says so.
    const auto lista = [&](const std::string& sintaxis) {
        const fs::path sps = salida() / "lista.sps", csv = salida() / "lista.csv";
        EscribeArchivo(sps, sintaxis + "GET FILE=" + RutaEnSintaxisSpss(sav) + ".\r\nLIST.\r\n");
        const ResultadoPspp r = EjecutaSintaxisPspp(sps, csv, salida());
        EXPECT_EQ(r.error, "") << r.salida;
        EXPECT_EQ(r.salida.find("Renaming"), std::string::npos) << r.salida;
        return Unidas(TablaCsv(LeeTodo(csv), "Data List"));
    };

    ExportaSps(variables);
    EXPECT_EQ(ui.UltimoMensaje(), "Se grabaron " + TextoDeRuta(salida() / "orva.sps") + " y " +
                                      TextoDeRuta(salida() / "orva.dat") + "\n\n" + aviso);
    EXPECT_EQ(lista(LeeTodo(salida() / "orva.sps") + "SAVE OUTFILE=" + RutaEnSintaxisSpss(sav) + ".\r\n"), tabla);

    fs::remove(sav);
    Cajas("ARCHIVO datos.sav\n" + variables);
    ExportarSPSS(s);
    EXPECT_EQ(ui.UltimoMensaje(), "PSPP guardó los datos en " + TextoDeRuta(sav) + "\n\n" + aviso);
    EXPECT_EQ(lista(""), tabla);

    fs::remove(sav);
    ASSERT_EQ(GrabaArchivoSintaxis(TextoDeRuta(Proyecto() / "EXPORexport_sps.exp"), Reemplaza(variables, "\n", "\r\n")), "");
    const fs::path sps = salida() / "estudio.sps";
    ui.archivosElegidos = {sps};
    ui.mensajes.clear();
    MnuProyectoExportar(s);
    EXPECT_EQ(ui.UltimoMensaje(), "Se generaron dos archivos: \r\n" + TextoDeRuta(sps) +
                                      ": que contiene la sintaxis de exportación\r\n" + TextoDeRuta(salida() / "estudio.DAT") +
                                      ": que contiene los datos de DATA LIST\r\n\r\n" + Reemplaza(aviso, "\n", "\r\n"));
    EXPECT_EQ(lista(LeeTodo(sps) + "SAVE OUTFILE=" + RutaEnSintaxisSpss(sav) + ".\r\n"), tabla);
}

// A name the rule changes for its ß that then meets another's name as SPSS
// compares it (straßeabc as strasseabc beside STRASSEABC) says both reasons, and
// PSPP reads each variable back under the name told.
TEST_F(ExportacionSpss, UnNombreCambiadoPorSuEseDobleQueRepiteOtroDiceAmbos) {
    Casos(4);
    const fs::path sav = Proyecto() / "datos.sav";
    Cajas("ARCHIVO datos.sav\nY 17,NOM STRASSEABC\nY 18,NOM straßeabc");
    ExportarSPSS(s);
    EXPECT_EQ(ui.UltimoMensaje(), "PSPP guardó los datos en " + TextoDeRuta(sav) +
                                      "\n\nNombres cambiados en la exportación:\nVariable straßeabc: se llama "
                                      "strasseabc_2 en el archivo, porque SPSS lo leería como el de otra variable y su "
                                      "ß no cabe como SS en el nombre corto de ocho bytes de SPSS");
    const fs::path sps = salida() / "lista.sps", csv = salida() / "lista.csv";
    fs::create_directories(salida());
    EscribeArchivo(sps, "GET FILE=" + RutaEnSintaxisSpss(sav) + ".\r\nLIST.\r\n");
    const ResultadoPspp r = EjecutaSintaxisPspp(sps, csv, salida());
    ASSERT_EQ(r.error, "") << r.salida;
    EXPECT_EQ(r.salida.find("Renaming"), std::string::npos) << r.salida;
    EXPECT_EQ(Unidas(TablaCsv(LeeTodo(csv), "Data List")).at(0), "STRASSEABC|strasseabc_2");
}

} // namespace nombres_pspp
} // namespace orva::prueba
