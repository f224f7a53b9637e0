// Rich text read as plain text: documents as the usual word processors write
// them, each with the plain text a reader of it sees.
#include <gtest/gtest.h>

#include "platform/rtf.h"

namespace orva {
namespace {

TEST(Rtf, DocumentosConSuTextoConocido) {
    struct Caso {
        const char* nombre;
        std::string rtf;
        std::string texto;
    } casos[] = {
        {"WordPad: tablas de fuentes y colores, generador, acentos en hexadecimal",
         "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang3082{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}"
         "{\\f1\\fnil\\fcharset2 Symbol;}}\r\n{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
         "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
         "\\pard\\sa200\\sl276\\slmult1\\b\\f0\\fs22\\lang10 * Tablas\\b0\\par\r\n"
         "El eje \\cf1 X\\cf0  va en las columnas; la opci\\'f3n \\'abIM\\'bb tambi\\'e9n.\\par\r\n"
         "\\tab Sangr\\'eda\\line segunda l\\'ednea\\par\r\n}\r\n",
         "* Tablas\r\nEl eje X va en las columnas; la opción «IM» también.\r\n\tSangría\r\nsegunda línea\r\n"},
        {"Word: caracteres Unicode con su sustituto, comillas tipográficas, guiones",
         "{\\rtf1\\ansi\\uc1{\\*\\themedata 0102abcdef}{\\stylesheet{\\s0 Normal;}}"
         "\\ldblquote Precio\\rdblquote : 5 \\u8364\\'80 \\emdash  ver \\lquote nota\\rquote \\endash{} fin"
         "\\uc2 \\u8212\\'97\\'97 y \\u-3913?? \\bullet\\par}",
         "\x93Precio\x94: 5 \x80 \x97 ver \x91nota\x92\x96 fin\x97 y ? \x95\r\n"},
        {"Campos, imágenes, marcadores y símbolos de control",
         "{\\rtf1{\\field{\\*\\fldinst{HYPERLINK \"http://x\"}}{\\fldrslt{\\ul Sitio}}} "
         "{\\pict\\wmetafile8\\picw10 0a0b0c}{\\*\\bkmkstart ancla}{\\*\\bkmkend ancla}"
         "\\{llaves\\} \\\\barra\\~fija\\_guion opc\\-ional\\bin3 {}\\ x\r\n\\par}",
         "Sitio {llaves} \\barra\xA0" "fija-guion opcional x\r\n"},
        {"Tablas: celdas y filas",
         "{\\rtf1\\trowd\\cellx1000\\cellx2000 Uno\\cell Dos\\cell\\row\\trowd Tres\\cell Cuatro\\cell\\row}",
         "Uno\tDos\t\r\nTres\tCuatro\t\r\n"},
        {"Documento dañado: llaves de más o de menos, barra al final",
         "{\\rtf1 a}} b {{\\b c\\",
         "a b c"},
    };
    for (const Caso& c : casos) {
        EXPECT_TRUE(EsRtf(c.rtf)) << c.nombre;
        EXPECT_EQ(TextoDeRtf(c.rtf), c.texto) << c.nombre;
    }
}

TEST(Rtf, SoloElComienzoDiceSiEsRtf) {
    EXPECT_TRUE(EsRtf("\r\n {\\rtf1 x}"));
    EXPECT_FALSE(EsRtf("texto {\\rtf1 x}"));
    EXPECT_FALSE(EsRtf("{\\rt"));
    EXPECT_FALSE(EsRtf(""));
}

} // namespace
} // namespace orva
