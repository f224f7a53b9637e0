// Questionnaire scripts of the interviewing system turned into structure text,
// checked against text written by hand and compiled by the structure compiler.
#include <gtest/gtest.h>

#include "comun/prueba.h"
#include "project/compilador_estructura.h"
#include "structure_editor/zefi.h"

namespace orva {
namespace {

// The fixed fields lie in columns 1 to 80, with 71 to 73 left free: the last one starts at 75 with
// length 6, so the first converted block goes to column 81. Each successful result below starts
// with this text byte for byte, so a change to the converter's header has to be made here too.
const std::string kCabecera =
    "-1  NOMBRE ESTUDIO;                    nom ZEFI.ESTUDIO; lon 8 \r\n"
    "-9  NRO PUESTO=ENCUESTADOR;            nom ZEFI.NUMENQ;  lon 6 \r\n"
    "-15 NRO ENCUESTA; num 1/99999;         nom ZEFI.NUMINT;  lon 6 \r\n"
    "-21 NRO TELEFONO;                      nom ZEFI.NUMTEL;  lon 13\r\n"
    "-34 NRO APLAZAMIENTO;                  nom ZEFI.NBAPP;   lon 2 \r\n"
    "-36 NRO GRUPO;                         nom ZEFI.NUMGR;   lon 2 \r\n"
    "-38 NRO SUBGRUPO;                      nom ZEFI.NUMSGR;  lon 3 \r\n"
    "-41 INDICE CONTROL (PUNTERO A CTL);    nom ZEFI.IDCTL;   lon 6 \r\n"
    "-47 FECHA (AAMMDD); num 110101/131231; nom ZEFI.DATE;    lon 6 \r\n"
    "-53 HORA INICIO;                       nom ZEFI.HDEB;    lon 6 \r\n"
    "-59 HORA FIN;                          nom ZEFI.HFIN;    lon 6 \r\n"
    "-65 HORA FIN ANTERIOR;                 nom ZEFI.HLSFIN;  lon 6 \r\n"
    "-74 ANULACION;                         nom ZEFI.ANNUL;   lon 1 \r\n"
    "-75 QUÉ ES ESTO ?;                     nom ZEFI.QUE;     lon 6 \r\n"
    "\r\n";

// A block opens with a brace, so the TI1, NOM and NUM lines ahead of the first one yield neither
// text nor an error, just like an empty script.
TEST(Zefi, SinBloquesSoloLaCabeceraYElPreambuloNoCuenta) {
    for (const char* script : {"", "TI1 Preambulo\r\nNOM X\r\nNUM 1 9 #\r\n"}) {
        const ResultadoZefi r = ConvierteZefi(script);
        EXPECT_EQ(r.texto, kCabecera);
        EXPECT_TRUE(r.error.empty());
        for (const std::string& l : {kCabecera.substr(0, kCabecera.find("\r\n"))}) EXPECT_EQ(l.size(), 63u);
    }
}

// Every kind of block, in order: numeric, closed with codes and a run, multiple
// without codes, a grid, a block at its own column, one without columns, a
// repeated name, a continued title, and code page 850 letters.
TEST(Zefi, ConvierteCadaClaseDeBloque) {
    // In COD, 1 A 4 9 stands for 1 2 3 4 9, one code for each of the five LI1 labels. Bytes 82 and
    // A4 are é and ñ in code page 850.
    const std::string script =
        "preambulo\r\n"
        "{TI1 Edad\r\nNOM P2\r\nNUM 18 99 ##\r\n}\r\n"
        "{TI1 Marca\r\n+ preferida;\r\nNOM P3\r\nLOG 9 1 1\r\nCOD 1 A 4 9\r\nLI1 /a/b/c/d/e\r\n}\r\n"
        "{TI1 Medios\r\nNOM P4\r\nLOG 99 1 3\r\n}\r\n"
        "{TI1 Compra\r\nNOM P5\r\nTAB 1 0 1\r\nD11 /Marca A/Marca B\r\nD21 /Antes/Despu\x82s\r\n}\r\n"
        "{TI1 Fija\r\nNOM P6\r\nTXT 2 2\r\nPOS 500\r\n}\r\n"
        "{TI1 Solo titulo\r\nNOM P7\r\n}\r\n"
        "{TI1 Otra\r\nNOM P2\r\nNUM 1 5 #\r\n}\r\n"
        "{TI1 Ni\xA4o   peque\xA4o!\r\nNOM P8\r\nNUM 0 9 #\r\n}\r\n";
    const ResultadoZefi r = ConvierteZefi(script);
    ASSERT_TRUE(r.error.empty()) << r.error;
    // The second P2 gives a warning and no error: its block is left out of the text and uses up no
    // column.
    ASSERT_EQ(r.avisos, std::vector<std::string>{" P2 : nombre repetido"});
    // Columns run on from block to block: Edad takes 81 and 82 for its mask of two #, Marca 83,
    // Medios three answers of two columns from 84, and the grid its two by two cells from 90 to
    // 93. Fija goes to 500 by its POS and leaves the running column alone, so P8 follows at 94. P7
    // has no columns and gives no text.
    const std::string esperado = kCabecera +
        "-81 Edad\r\n\r\n nom P2\r\n num 18/99\r\n lon 2\r\n\r\n"
        "-83 Marcapreferida\r\n\r\n nom P3\r\n lon 1\r\n\r\n 1 a\r\n 2 b\r\n 3 c\r\n 4 d\r\n 9 e\r\n\r\n"
        "-84 Medios\r\n\r\n nom P4\r\n lis 84 86 88 \r\n lon 2\r\n\r\n"
        "-toma 90\r\n\r\n"
        "-90 Marca AAntes Compra\r\n\r\n nom P5.1.1\r\n lon 1\r\n\r\n"
        "-91 Marca ADespués Compra\r\n\r\n nom P5.1.2\r\n\r\n"
        "-92 Marca BAntes Compra\r\n\r\n nom P5.2.1\r\n\r\n"
        "-93 Marca BDespués Compra\r\n\r\n nom P5.2.2\r\n\r\n"
        "-toma\r\n\r\n"
        "-500 Fija\r\n\r\n nom P6\r\n lon 4\r\n\r\n"
        "-94 Niño pequeño-\r\n\r\n nom P8\r\n num 0/9\r\n lon 1\r\n\r\n";
    EXPECT_EQ(r.texto, esperado);

    // The structure compiler takes the result without a message.
    prueba::CarpetaPrueba carpeta;
    InteraccionGuion ui;
    Sesion s{ui};
    s.Proyecto.CarpetaProyecto = carpeta.Ruta();
    // The compiler looks for the project code followed by R.QDX, so this has to agree with the
    // ZFR.QDX written below.
    s.Proyecto.CodigoProyecto = "ZF";
    // The record has to reach past P6, which takes columns 500 to 503; a column beyond the record
    // would not compile.
    s.Proyecto.NumColumnas = 600;
    prueba::EscribeArchivo(carpeta.Ruta() / "ZFR.QDX", r.texto);
    CargaEstructura(s);
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    EXPECT_EQ(s.Proyecto.Estructura.NombreColumna[81], "P2");
    EXPECT_EQ(s.Proyecto.Estructura.NombreColumna[93], "P5.2.2");
    EXPECT_EQ(s.Proyecto.Estructura.NombreColumna[500], "P6");
}

TEST(Zefi, DosBloquesSinNombre) {
    // Without NOM a block is named -, so the second clashes with the first and is dropped with a
    // warning. Neither block has a closing brace: the next opening brace or the end of the script
    // ends it.
    const ResultadoZefi r = ConvierteZefi("{TI1 Uno\r\nNUM 1 2 #\r\n{TI1 Dos\r\nNUM 1 2 #\r\n");
    EXPECT_EQ(r.avisos, std::vector<std::string>{"- : nombre repetido"});
    EXPECT_EQ(r.texto, kCabecera + "-81 Uno\r\n\r\n nom -\r\n num 1/2\r\n lon 1\r\n\r\n");
}

TEST(Zefi, LoQueNoSePuedeConvertirDetieneLaConversion) {
    struct Caso {
        const char* script;
        const char* error;
    };
    // The last row needs two blocks to overflow: P1 takes 100 by 100 columns from 81 and ends at
    // 10080, and the 100 by 300 of P2 would then run past 32767.
    const Caso casos[] = {
        {"{NOM P1\r\nLOG 9 1\r\n", "Error en comando LOG de P1"},
        {"{NOM P1\r\nTXT a 2\r\n", "Bloque 1 (P1): TXT no tiene un número válido en la posición 1"},
        {"{NOM P1\r\nNUM uno 9 #\r\n", "Bloque 1 (P1): NUM debe tener un mínimo, un máximo y una máscara"},
        {"{NOM P1\r\nLOG 9 1 1\r\nCOD A 3\r\n", "Bloque 1 (P1): COD tiene una A sin un número a cada lado"},
        {"{NOM P1\r\nLOG 9 1 1\r\nCOD 1 x\r\n", "Bloque 1 (P1): el código x de COD no es un número entero"},
        {"{NOM P1\r\nLOG 9 1 1\r\nCOD 1\r\nLI1 /a/b\r\n", "Bloque 1 (P1): COD tiene menos códigos que etiquetas LI1"},
        {"{NOM P1\r\nTXT 100 100\r\n{NOM P2\r\nTXT 100 300\r\n", "Bloque 2 (P2): las columnas pasan de la 32767"},
    };
    // An error leaves no partial text, even in the last row, where the first block raises no error
    // of its own.
    for (const Caso& c : casos) {
        const ResultadoZefi r = ConvierteZefi(c.script);
        EXPECT_EQ(r.error, c.error) << c.script;
        EXPECT_TRUE(r.texto.empty());
    }
}

TEST(Zefi, CaminoGuardaLasLineasConPreguntaYSinArroba) {
    // A kept line loses its ! and ? marks and its outer blanks. The P2 line ends in a bare line
    // feed, which has to count as a line end too, or its @ would take the P4 line out with it.
    EXPECT_EQ(CaminoZefi("  P1 !?ir a P3  \r\nsin marca\r\nP2 ? @salto\nP4 ?fin?\r\n"), "P1 ir a P3\r\nP4 fin\r\n");
}

} // namespace
} // namespace orva
