// The TURF syntax: the example byte for byte, the small lists, the order of the
// list, the text read back by the preprocessor and the navigation list, and the
// refusal of a list longer than the preprocessor can expand.
#include <gtest/gtest.h>

#include "comun/prueba.h"
#include "proyecto_auto.h"
#include "mainwindow/procesos.h"
#include "mainwindow/turf.h"
#include "platform/texto.h"
#include "syntax/preprocesador.h"
#include "tables/navegacion.h"

namespace orva::prueba {
namespace {

// Lines written with "|" for CR LF, so that the expected texts read as in the example.
std::string Lineas(const std::string& t) { return Reemplaza(t, "|", "\r\n"); }

const std::string kDefiniciones = " &tit=TURF| &cat=0-1-99| &cod=||";

class Turf : public ConProyectoAuto {
protected:
    // The command with the list typed by the user; the text it showed.
    std::string Comando(const std::string& lista) {
        ui.textos = {lista};
        ui.textosMostrados.clear();
        MnuSintaxisTurf(s);
        return ui.textosMostrados.empty() ? "(nada)" : ui.textosMostrados.back();
    }
    // The statements of the text with its code filled in, as the user fills it.
    size_t Sentencias(const std::string& texto) {
        std::vector<std::string> c;
        int16_t m1 = 0, m2 = 0;
        GeneraComandos(s, Reemplaza(texto, "&cod=", "&cod=1"), 0, 0, c, m1, m2);
        size_t n = 0;
        for (const std::string& x : c) n += !x.empty() && x != "\x01" && x != "\x02";
        return n;
    }
};

TEST_F(Turf, ElEjemploByteAByte) {
    const std::string esperado = Lineas(
        " &11 = 11 12 13||"
        " &12 = 11 11 12| &22 = 12 13 13||"
        " &13 = 11| &23 = 12| &33 = 13||" +
        kDefiniciones +
        " y &tit - 1 Variedad (t) _|   @t'&11'-&cat ('&11' = &cod)|   ,o 1;||"
        " y &tit - 2 Variedades (t) _|   @t'&12'-&cat / @t'&22'-&cat ('&12' '&22' = &cod)|   ,o 1;||"
        " y &tit - 3 Variedades (t) _|   @t'&13'-&cat / @t'&23'-&cat / @t'&33'-&cat ('&13' '&23' '&33' = &cod)|"
        "   ,o 1;||");
    EXPECT_EQ(Comando("11 12 13"), esperado);
    EXPECT_EQ(ui.preguntasTexto.back(), "Lista de columnas");
    EXPECT_EQ(ui.titulosMostrados.back(), "TURF");
    // A range reads as its columns.
    EXPECT_EQ(Comando("11/13"), esperado);
}

TEST_F(Turf, ListasCortasYOrden) {
    EXPECT_EQ(Comando(""), Lineas(kDefiniciones));
    EXPECT_EQ(Comando("7"),
              Lineas(" &11 = 7||" + kDefiniciones + " y &tit - 1 Variedad (t) _|   @t'&11'-&cat ('&11' = &cod)|   ,o 1;||"));
    EXPECT_TRUE(Comando("13 12 11").starts_with(Lineas(" &11 = 13 12 11||")));
    // Past nine columns the names simply join j and i: &110 is j = 1, i = 10.
    std::vector<std::string> diez;
    for (int k = 1; k <= 10; ++k) diez.push_back(std::to_string(k));
    EXPECT_NE(TextoTurf(diez).find(Lineas(" &110 = 1|")), std::string::npos);
}

TEST_F(Turf, ElTextoPasaElPreprocesadorYLaListaDeNavegacion) {
    // The user fills in the code to count; then each Y line is one table.
    const std::string texto = Reemplaza(TextoTurf({"11", "12", "13"}), "&cod=", "&cod=1");
    EXPECT_EQ(Sentencias(texto), 3u);
    ASSERT_EQ(s.MensajeError, "");
    const std::vector<std::string> comandos = Navegacion(texto);
    ASSERT_EQ(comandos.size(), 3u);
    // One element per combination: the columns alone, then pairs, then the three.
    auto compacta = [](std::string t) {
        while (t.find("  ") != std::string::npos) t = Reemplaza(t, "  ", " ");
        return t;
    };
    EXPECT_EQ(compacta(comandos[0]), "y TURF - 1 Variedad (t) @t11-0-1-99 (11 = 1) @t12-0-1-99 (12 = 1) "
                                     "@t13-0-1-99 (13 = 1) ,o 1");
    EXPECT_EQ(compacta(comandos[2]), "y TURF - 3 Variedades (t) @t11-0-1-99 / @t12-0-1-99 / @t13-0-1-99 "
                                     "(11 12 13 = 1) ,o 1");
}

TEST_F(Turf, UnaListaMasLargaQueElLimiteSeRechaza) {
    // The limit is the longest list whose syntax the preprocessor still expands.
    std::vector<std::string> columnas;
    for (int k = 1; k <= MaximoColumnasTurf + 1; ++k) columnas.push_back(std::to_string(k));
    Sentencias(TextoTurf(columnas));
    EXPECT_TRUE(s.MensajeError.starts_with("LAS LISTAS, BLOQUES Y VARIABLES DE LA SINTAXIS SE EXPANDEN A"))
        << s.MensajeError;
    columnas.pop_back();
    Sentencias(TextoTurf(columnas));
    EXPECT_EQ(s.MensajeError, "");

    EXPECT_EQ(Comando("1/19"), "(nada)");
    EXPECT_EQ(ui.UltimoMensaje(), "La sintaxis para TURF admite hasta 18 columnas; la lista tiene 19.");
    EXPECT_NE(Comando("1/18"), "(nada)");
}

} // namespace
} // namespace orva::prueba
