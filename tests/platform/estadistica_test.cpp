// The statistics package: a .sav written by PSPP is read by ours, one written by
// ours is read by PSPP, a syntax error in a PSPP run is reported as a failure.
#include <gtest/gtest.h>

#include "comun/prueba.h"
#include "platform/estadistica.h"
#include "platform/estadistica_pspp.h"
#include "platform/rutas.h"
#include "platform/texto.h"

using namespace orva;
using namespace orva::prueba;

namespace {

// Windows-1252 syntax, CR LF line ends; DATA LIST fields start at column 1.
// PSPP counts the columns of inline data after recoding it to UTF-8, so the
// accented texts go last.
const std::string kSintaxisPspp =
    "DATA LIST FIXED /ID 1-2 NOMBRE 8-15 (A) PESO 3-7 (2).\r\n"
    "BEGIN DATA\r\n"
    "0112345Ana\r\n"
    "0200015José\r\n"
    "03     Íñigo\r\n"
    "END DATA.\r\n"
    "VARIABLE LABELS ID 'Identificador' NOMBRE 'Nombre del año'.\r\n"
    "VALUE LABELS ID 1 'Uno' 2 'Dos mañana' /NOMBRE 'Ana' 'La primera'.\r\n"
    "MISSING VALUES ID (99, 98) /PESO (90 THRU 100).\r\n"
    "SAVE OUTFILE='de pspp.sav'.\r\n";

// The tests share one folder, carpeta, for syntaxes, PSPP output and data files. The syntaxes name
// their .sav without a folder while the tests look for it under carpeta.Ruta(), so a run has to
// resolve relative names there.
class EstadisticaTest : public ConSesion {
protected:
    fs::path Escribe(const std::string& nombre, const std::string& texto) {
        fs::path r = carpeta.Ruta() / RutaDeTexto(nombre);
        EscribeArchivo(r, texto);
        return r;
    }
    // Runs a syntax through PSPP with CSV output; returns the output as Windows-1252.
    std::string CorrePspp(const std::string& sintaxis, ResultadoPspp& r) {
        // Both names are fixed, so a second run in the same test overwrites the syntax and the
        // output of the first. UnErrorDeSintaxisEsUnFallo relies on "trabajo.sps": it looks for
        // that name in the error text and runs the file again.
        const fs::path salida = carpeta.Ruta() / "salida.csv";
        r = EjecutaSintaxisPspp(Escribe("trabajo.sps", sintaxis), salida);
        // The output is read whether or not the run succeeded, so a caller checks r before it
        // relies on the text.
        return Utf8ACp1252(LeeTodo(salida));
    }
};

TEST_F(EstadisticaTest, LeeElArchivoQueEscribePspp) {
    ResultadoPspp r;
    // The returned CSV is dropped: what matters here is the 'de pspp.sav' that the syntax saves.
    CorrePspp(kSintaxisPspp, r);
    ASSERT_EQ(r.error, "") << r.salida;
    EXPECT_EQ(r.codigo, 0);

    DiccionarioSav d;
    std::vector<std::vector<ValorSav>> casos;
    // An empty string means success. The receiver gets one case per call and returns true to ask
    // for the next.
    ASSERT_EQ(LeeSav(carpeta.Ruta() / "de pspp.sav", d, [&](const std::vector<ValorSav>& v) {
                  casos.push_back(v);
                  return true;
              }),
              "");
    ASSERT_EQ(d.variables.size(), 3u);
    EXPECT_EQ(d.casos, 3);
    const VariableSav &id = d.variables[0], &nombre = d.variables[1], &peso = d.variables[2];
    EXPECT_EQ(id.nombre, "ID");
    EXPECT_EQ(id.etiqueta, "Identificador");
    EXPECT_FALSE(id.esTexto);
    // Columns 1-2 with no decimals make F2.0.
    EXPECT_EQ(id.formato, (FormatoSav{"F", 2, 0}));
    EXPECT_EQ(id.etiquetasValor, (std::vector<EtiquetaValorSav>{{ValorSav::Numero(1), "Uno"},
                                                                 {ValorSav::Numero(2), "Dos mañana"}}));
    // A single missing value is kept as a range whose two ends are equal, in the order of the
    // syntax: 99, then 98. PESO's 90 THRU 100 below is one entry with different ends.
    EXPECT_EQ(id.perdidos, (std::vector<PerdidoSav>{{ValorSav::Numero(99), ValorSav::Numero(99)},
                                                     {ValorSav::Numero(98), ValorSav::Numero(98)}}));
    EXPECT_EQ(nombre.etiqueta, "Nombre del año");
    EXPECT_TRUE(nombre.esTexto);
    EXPECT_EQ(nombre.formato.tipo, "A");
    EXPECT_EQ(nombre.etiquetasValor, (std::vector<EtiquetaValorSav>{{ValorSav::Texto("Ana"), "La primera"}}));
    EXPECT_EQ(peso.etiqueta, "");
    EXPECT_EQ(peso.formato.decimales, 2);
    EXPECT_EQ(peso.perdidos, (std::vector<PerdidoSav>{{ValorSav::Numero(90), ValorSav::Numero(100)}}));

    ASSERT_EQ(casos.size(), 3u);
    std::vector<std::string> textos;
    // Flattens the cases row by row, so the list below reads as three groups of three.
    for (const auto& c : casos)
        for (size_t i = 0; i < 3; ++i) textos.push_back(TextoValorSav(d.variables[i], c[i]));
    // Variables follow the DATA LIST order, not the columns: PESO comes last though it stands
    // before NOMBRE in the data. "0112345Ana" splits into 01, 12345 and Ana; the two implied
    // decimals turn 12345 into 123.45, and 00015 into 0.15. The blank PESO of the third case is
    // system-missing and its text is empty.
    EXPECT_EQ(textos, (std::vector<std::string>{"1", "Ana", "123.45", "2", "José", "0.15", "3", "Íñigo", ""}));
    EXPECT_TRUE(casos[2][2].perdidoSistema);

    // Reading stops when the receiver says so; the dictionary alone needs no receiver.
    int vistos = 0;
    // The first call returns 1 < 2, true, and the second 2 < 2, false, so the third case is not
    // delivered. Stopping early still counts as success.
    EXPECT_EQ(LeeSav(carpeta.Ruta() / "de pspp.sav", d, [&](const std::vector<ValorSav>&) { return ++vistos < 2; }), "");
    EXPECT_EQ(vistos, 2);
    // d is still full from the earlier reads; a size of 3 afterwards shows that reading replaces
    // the dictionary instead of adding to it.
    EXPECT_EQ(LeeSav(carpeta.Ruta() / "de pspp.sav", d), "");
    EXPECT_EQ(d.variables.size(), 3u);
}

// Three variables that differ on purpose: a number with a single missing value, a text with a
// labelled value, and a number with no label and a missing range.
DiccionarioSav DiccionarioPropio() {
    DiccionarioSav d;
    d.etiquetaArchivo = "Encuesta del año";
    VariableSav edad{"EDAD", "Edad en años", false, 0, FormatoSav{"F", 3, 0}, {}, {}};
    // 99 is both labelled and missing, and the comma in its label makes PSPP quote the field in
    // the CSV.
    edad.etiquetasValor = {{ValorSav::Numero(1), "Menos de 18"}, {ValorSav::Numero(99), "No sabe, ¿no?"}};
    edad.perdidos = {{ValorSav::Numero(99), ValorSav::Numero(99)}};
    // Four is too narrow for "Ñandú", so the writer has to widen the variable.
    VariableSav nombre{"NOMBRE", "Nombre", true, 4, FormatoSav{"A", 4, 0}, {}, {}};
    nombre.etiquetasValor = {{ValorSav::Texto("Ñu"), "Un ñu"}};
    VariableSav ingreso{"INGRESO", "", false, 0, FormatoSav{"F", 8, 2}, {}, {}};
    ingreso.perdidos = {{ValorSav::Numero(-9), ValorSav::Numero(-1)}};
    d.variables = {edad, nombre, ingreso};
    return d;
}

const std::vector<std::vector<ValorSav>> kCasosPropios = {
    {ValorSav::Numero(25), ValorSav::Texto("Ñandú"), ValorSav::Numero(1500.5)},   // 5 characters, 7 UTF-8 bytes
    {ValorSav::Numero(99), ValorSav::Texto("Ñu"), ValorSav::Perdido()},
};

// GrabaSav is told the number of cases beforehand and asks for each by its index, counted from 0;
// the callback fills v with that row.
std::string Graba(const fs::path& ruta, const DiccionarioSav& d) {
    return GrabaSav(ruta, d, static_cast<long>(kCasosPropios.size()),
                    [](long c, std::vector<ValorSav>& v) { v = kCasosPropios[static_cast<size_t>(c)]; });
}

TEST_F(EstadisticaTest, PsppLeeElArchivoQueEscribimos) {
    const DiccionarioSav d = DiccionarioPropio();
    ASSERT_EQ(Graba(carpeta.Ruta() / "propio.sav", d), "");

    ResultadoPspp r;
    const std::string csv = CorrePspp("GET FILE='propio.sav'.\r\nDISPLAY DICTIONARY.\r\nLIST.\r\n", r);
    ASSERT_EQ(r.error, "") << r.salida;
    // Fragments of CSV lines, looked for anywhere in the output. 1500.5 shows as 1500.50 because
    // of F8.2, and the system-missing value as a point.
    for (const char* linea : {"EDAD,1,Edad en años,", "F3.0,F3.0,99", "NOMBRE,2,Nombre,", "INGRESO,3,,",
                              "F8.2,F8.2,-9 THRU -1", "Edad en años,1,Menos de 18", ",99[a],\"No sabe, ¿no?\"",
                              "Nombre,Ñu,Un ñu", "25,Ñandú,1500.50", "99,Ñu,."})
        EXPECT_NE(csv.find(linea), std::string::npos) << linea << "\n" << csv;

    // Our reader gives back what we wrote; the text variable grew to hold the UTF-8 bytes.
    DiccionarioSav leido;
    std::vector<std::vector<ValorSav>> casos;
    ASSERT_EQ(LeeSav(carpeta.Ruta() / "propio.sav", leido, [&](const std::vector<ValorSav>& v) {
                  casos.push_back(v);
                  return true;
              }),
              "");
    EXPECT_EQ(leido.etiquetaArchivo, d.etiquetaArchivo);
    ASSERT_EQ(leido.variables.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(leido.variables[i].nombre, d.variables[i].nombre);
        EXPECT_EQ(leido.variables[i].etiqueta, d.variables[i].etiqueta);
        EXPECT_EQ(leido.variables[i].etiquetasValor, d.variables[i].etiquetasValor);
        EXPECT_EQ(leido.variables[i].perdidos, d.variables[i].perdidos);
    }
    EXPECT_EQ(leido.variables[0].formato, d.variables[0].formato);
    // The width counts bytes, not characters: Ñ and ú take two each and a, n, d one, so A4 became
    // A7.
    EXPECT_EQ(leido.variables[1].formato, (FormatoSav{"A", 7, 0}));
    EXPECT_EQ(casos, kCasosPropios);
}

TEST_F(EstadisticaTest, UnaGrabacionFallidaNoTocaElArchivoAnterior) {
    const fs::path ruta = carpeta.Ruta() / "propio.sav";
    EscribeArchivo(ruta, "el archivo bueno");
    DiccionarioSav d = DiccionarioPropio();
    d.variables[0].nombre = "";   // a variable without a name cannot be written
    const std::string error = Graba(ruta, d);
    EXPECT_NE(error.find("No se pudo grabar el archivo SPSS"), std::string::npos) << error;
    EXPECT_EQ(LeeTodo(ruta), "el archivo bueno");
    // One entry in the folder: the failed save left no partial or temporary file beside the old
    // one.
    EXPECT_EQ(std::distance(fs::directory_iterator(carpeta.Ruta()), fs::directory_iterator()), 1);
}

TEST_F(EstadisticaTest, ArchivosQueNoSePuedenLeer) {
    DiccionarioSav d;
    std::string e = LeeSav(carpeta.Ruta() / RutaDeTexto("no está.sav"), d);
    EXPECT_NE(e.find("no está.sav: no se pudo abrir"), std::string::npos) << e;
    e = LeeSav(Escribe("dañado.sav", "no es un archivo de datos"), d);
    EXPECT_NE(e.find("no es un archivo SPSS"), std::string::npos) << e;
}

TEST_F(EstadisticaTest, UnErrorDeSintaxisEsUnFallo) {
    ResultadoPspp r;
    // The unknown command is the fifth line, counting the data line, hence the ":5:" expected
    // below.
    CorrePspp("DATA LIST FREE /X.\r\nBEGIN DATA\r\n1\r\nEND DATA.\r\nCOMANDO INEXISTENTE.\r\nLIST.\r\n", r);
    EXPECT_EQ(r.codigo, 1);
    EXPECT_NE(r.error.find("PSPP encontró errores al ejecutar"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("trabajo.sps:5: error:"), std::string::npos) << r.error;

    // Uses the trabajo.sps left by CorrePspp, with a program name that cannot be started. The code
    // is then -1, distinct from the 1 of a run that found errors.
    r = EjecutaSintaxisPspp(carpeta.Ruta() / "trabajo.sps", carpeta.Ruta() / "x.txt", {}, "pspp-que-no-existe");
    EXPECT_NE(r.error.find("No se pudo ejecutar PSPP"), std::string::npos) << r.error;
    EXPECT_EQ(r.codigo, -1);
}

TEST(FormatoSav, LecturaYTexto) {
    struct Caso {
        const char* texto;
        bool valido;
        FormatoSav formato;
        // The text expected back from TextoFormatoSav: the type in capitals, and no ".0" when
        // there are no decimals.
        const char* vuelta;
    };
    for (const Caso& c : {Caso{"F8.2", true, {"F", 8, 2}, "F8.2"}, Caso{"F8", true, {"F", 8, 0}, "F8"},
                          Caso{"A20", true, {"A", 20, 0}, "A20"}, Caso{"date11", true, {"DATE", 11, 0}, "DATE11"},
                          Caso{"8.2", false, {}, ""}, Caso{"F", false, {}, ""}, Caso{"F8.", false, {}, ""},
                          Caso{"F8.2x", false, {}, ""}}) {
        FormatoSav f;
        EXPECT_EQ(LeeFormatoSav(c.texto, f), c.valido) << c.texto;
        if (!c.valido) continue;
        EXPECT_EQ(f, c.formato) << c.texto;
        EXPECT_EQ(TextoFormatoSav(f), c.vuelta);
    }
    VariableSav v;
    v.formato = {"F", 8, 2};
    EXPECT_EQ(TextoValorSav(v, ValorSav::Numero(3)), "3.00");
    // -0.125 is exact in binary, a true half, and rounds away from zero; so does 2.5 below, giving
    // 3 and not the even 2.
    EXPECT_EQ(TextoValorSav(v, ValorSav::Numero(-0.125)), "-0.13");
    v.formato.decimales = 0;
    EXPECT_EQ(TextoValorSav(v, ValorSav::Numero(2.5)), "3");
    // The format is still F, so it is esTexto that selects the text reading. Trailing blanks,
    // which pad a text to its width, are dropped.
    v.esTexto = true;
    EXPECT_EQ(TextoValorSav(v, ValorSav::Texto("ab  ")), "ab");
}

} // namespace
