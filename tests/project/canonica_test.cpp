#include <gtest/gtest.h>

#include "estructura_prueba.h"
#include "exports/lista_variables.h"
#include "platform/texto.h"
#include "project/estructura_canonica.h"

namespace orva::prueba {
namespace {

class Canonica : public ConEstructura {
protected:
    // UTILITARIOS > Archivo S.QDX para Quantum, which has nothing to say of a
    // structure that its file holds whole.
    std::string Graba() {
        ui.mensajes.clear();
        GrabaArchivoQuantum(s);
        EXPECT_EQ(s.MensajeError, "");
        EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
        return LeeTodo(carpeta.Ruta() / "PRUEBS.QDX");
    }

    // Writes the canonical file, loads it as the structure text and checks that
    // every array comes back the same.
    void VaYVuelve() { VaYVuelve(Graba()); }
    // The same with the text that the shift writes: the canonical one, or the
    // NOMBRES one where only that dialect holds the structure.
    void VaYVuelveComprobada() {
        std::string texto;
        ASSERT_EQ(EstructuraQueCarga(s, e(), 40, 0, texto), "");
        VaYVuelve(texto);
    }
    void VaYVuelve(const std::string& texto) {
        const EstructuraColumnas antes = e();
        ui.mensajes.clear();
        Carga(texto);
        ASSERT_EQ(s.MensajeError, "");
        EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
        const EstructuraColumnas& despues = e();
        EXPECT_EQ(despues.ColumnasConNombre, antes.ColumnasConNombre);
        EXPECT_EQ(despues.TituloColumna, antes.TituloColumna);
        EXPECT_EQ(despues.ColumnaMadre, antes.ColumnaMadre);
        EXPECT_EQ(despues.RangoColumna, antes.RangoColumna);
        EXPECT_EQ(despues.CodigosColumna, antes.CodigosColumna);
        EXPECT_EQ(despues.EtiquetasCodigos, antes.EtiquetasCodigos);
        EXPECT_EQ(despues.LongitudColumna, antes.LongitudColumna);
        EXPECT_EQ(despues.ListaMenciones, antes.ListaMenciones);
        EXPECT_EQ(despues.GrupoMultiple, antes.GrupoMultiple);
        EXPECT_EQ(despues.PpdColumna, antes.PpdColumna);
        EXPECT_EQ(despues.InicioPregunta, antes.InicioPregunta);
        EXPECT_EQ(despues.NombreColumna, antes.NombreColumna);
    }
};

TEST_F(Canonica, WritesTheFixedForm) {
    Carga("-0 Estudio\r\n-1 Sexo\r\nNOM SEXO\r\nPPD 1, 2\r\n1 Hombre\r\n2 Mujer\r\n"
          "-2 Gasto\r\nLON 3\r\nNUM 1/5 9\r\n-5 Marcas\r\nLIS 5/7\r\n1 Coca\r\n"
          "-TOMA 8\r\n-8 Nota A\r\n1 Mala\r\n-9 Nota B\r\n-TOMA\r\n"
          "-10 Región\r\n01 Norte\r\nY3 Sur\r\n-12 Otra\r\n=2\r\n-15 Sola\r\n");
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(Graba(),
              "-0 Estudio\r\n\r\n"
              "-1 Sexo\r\n\r\n ppd 1,2\r\n\r\n nom SEXO\r\n\r\n 1 Hombre\r\n 2 Mujer\r\n\r\n"
              "-2 Gasto\r\n\r\n num  1/5 9\r\n\r\n lon 3\r\n\r\n"
              "-5 Marcas\r\n\r\n lis 5/7\r\n\r\n 1 Coca\r\n\r\n"
              "-toma 8\r\n\r\n-8 Nota A\r\n\r\n 1 Mala\r\n\r\n"
              "-9 Nota B\r\n\r\n"
              "-toma\r\n\r\n"
              "-10 Región\r\n\r\n 01 Norte\r\n Y3 Sur\r\n\r\n"
              "-12 Otra\r\n=2\r\n\r\n\r\n"
              "-15 Sola\r\n\r\n");
    VaYVuelve();
}

TEST_F(Canonica, NoColumnGivesTheTitleAlone) {
    Carga("-0 Nada\r\n");
    EXPECT_EQ(Graba(), "-0 Nada\r\n\r\n");
}

TEST_F(Canonica, FixturesComeBackEqual) {
    // Either dialect is written back in the column dialect.
    for (const char* fixture : {"columnas.qdx", "nombres.qdx"}) {
        CargaFixture(fixture);
        ASSERT_EQ(s.MensajeError, "") << fixture;
        VaYVuelve();
    }
}

TEST_F(Canonica, CodesAndWidthsThatTheZeroFormWouldChange) {
    // A two-column field whose first code is 110 or more, a code that is not a
    // whole number, and a one-column field whose mother is wider.
    Carga("-3 B\r\nX0 Primero\r\nZ9 Ultimo\r\n"
          "-6 M\r\n1.5 Medio\r\n2 Dos\r\n"
          "-10 G\r\nLON 3\r\n-14 H\r\n=10\r\nLON 1\r\n");
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(e().CodigosColumna[3], Lista({"110", "369"}));
    EXPECT_EQ(e().LongitudColumna[3], 2);
    EXPECT_EQ(e().CodigosColumna[6], Lista({"1.5", "2"}));
    EXPECT_EQ(e().LongitudColumna[14], 1);
    std::string texto = Graba();
    EXPECT_NE(texto.find("-3 B\r\n\r\n X0 Primero\r\n Z9 Ultimo\r\n\r\n"), std::string::npos);
    EXPECT_NE(texto.find(" 1.5 Medio\r\n 002 Dos\r\n"), std::string::npos);
    EXPECT_NE(texto.find("-toma 10\r\n\r\n-10 G\r\n\r\n lon 3\r\n\r\n-14 H\r\n\r\n lon 1\r\n\r\n"), std::string::npos);
    VaYVuelve();
}

TEST_F(Canonica, TitlesWithEscapedCharactersComeBack) {
    // The general title is kept with its escapes resolved: every character the
    // preprocessor reads as syntax must be written escaped again.
    struct Caso {
        const char* texto;
        const char* titulo;
    } casos[] = {
        {"Don\\'t know", "Don't know"},
        {"P\\&G", "P&G"},
        {"Uno\\; dos", "Uno; dos"},
        {"\\{a\\} \\'b\\'", "{a} 'b'"},
        {"@A161 Hola! C:\\\\temp\\\\b fin\\_", "¡Hola! C:\\temp\\b fin_"},
        {"@\\'x \\&\\&", "@'x &&"},
        // Control characters, which a line of the file cannot hold as they are.
        {"Tab@a9 y@a13 @a10 fin@a1 @a127 .", "Tab\ty\r\nfin\x01\x7F."},
        {"contacto@tiendas.es @T99", "contacto@tiendas.es @T99"},
    };
    for (const Caso& c : casos) {
        Carga(std::string("-0 ") + c.texto + "\r\n-1 Sexo\r\n1 Hombre\r\n");
        ASSERT_EQ(s.MensajeError, "") << c.texto;
        ASSERT_EQ(e().TituloColumna[0], c.titulo);
        VaYVuelve();
        EXPECT_EQ(s.Proyecto.TituloEstudio, c.titulo);
    }
}

TEST_F(Canonica, EveryOneColumnCodeComesBack) {
    // Codes written by number, so that each of the 134 is defined whatever its
    // character; the file must give each one back, lower-case characters included.
    std::string texto = "-1 Todos\r\nLON 1\r\n";
    for (int k = 1; k <= 134; ++k) texto += std::to_string(k) + " Codigo " + std::to_string(k) + "\r\n";
    Carga(texto);
    ASSERT_EQ(s.MensajeError, "");
    ASSERT_EQ(Divide(e().CodigosColumna[1], "\x01").size(), 135u);
    const std::string escrito = Graba();
    EXPECT_NE(escrito.find(" 124 Codigo 124\r\n"), std::string::npos);
    EXPECT_NE(escrito.find(" Y Codigo 12\r\n"), std::string::npos);
    VaYVuelve();
}

TEST_F(Canonica, LoQueNingunaDefinicionLlevaVuelve) {
    // Widths and mention lists of columns that no definition line opens: a field
    // given only its width, and a list of the list section kept at its own first
    // column. A column listed as a mention takes the width of its multiple.
    Carga("-1 A\r\n1 x\r\n-LON\r\n20 3\r\n25 1\r\n-LIS\r\n30 31 32\r\n25 26\r\n"
          "-10 M\r\nLIS 10 12 14\r\n01 a\r\n");
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(e().LongitudColumna[20], 3);
    EXPECT_EQ(e().ListaMenciones[30], "30 31 32");
    EXPECT_EQ(e().GrupoMultiple[31], 30);
    EXPECT_EQ(e().LongitudColumna[26], 1);
    const std::string texto = Graba();
    EXPECT_NE(texto.find("-lis\r\n lis 25 26\r\n lis 30 31 32\r\n\r\n-lon\r\n 20 3\r\n 25 1\r\n 30 1\r\n"), std::string::npos)
        << texto;
    VaYVuelve();
}

TEST_F(Canonica, LoQueSoloNombresGuardaSeEscribeEnNombres) {
    // Codes without a label, TABs in names and titles, PPD texts with their
    // blanks: the column dialect would lose them, the NOMBRES dialect keeps them.
    s.Proyecto.VersionProyecto = "6.12.48.1";
    Carga("-0 Estudio\tuno\r\nCAT.D 1=Sí 2=No\r\nCOL 1\r\nNOM A\r\nCAT 1= 2=No 3=\r\nCOL 5(2)\r\nNOM V\t1\r\n"
          "TIT Gasto\tmensual\r\nPPD 1, 2\r\nNUM 1/5 9\r\nCOL 9/11\r\nNOM C\r\nCOL 12\r\nNOM D\r\nCAT.D\r\n");
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(e().CodigosColumna[1], Lista({"1", "2", "3"}));
    EXPECT_EQ(e().EtiquetasCodigos[1], Lista({"", "No", ""}));
    EXPECT_EQ(e().NombreColumna[5], "V\t1");
    EXPECT_EQ(e().PpdColumna[5], "1, 2");
    EXPECT_EQ(e().CodigosColumna[9], Lista({"1", "2"}));
    EXPECT_EQ(e().CodigosColumna[12], "");
    std::string texto;
    ASSERT_EQ(EstructuraQueCarga(s, e(), 40, 0, texto), "");
    EXPECT_NE(texto.find("\r\nCOL 1\r\nNOM A\r\nCAT 1= 2=No 3=\r\n"), std::string::npos) << texto;
    VaYVuelveComprobada();
}

TEST_F(Canonica, ElArchivoParaQuantumNombraLoQueNoGuarda) {
    // What only the NOMBRES dialect holds: the file keeps every code line, and the
    // command names, a line each, what a load of the file would not give back.
    s.Proyecto.VersionProyecto = "6.12.48.1";
    Carga("-0 Estudio\tuno\r\nCAT.D 1=Sí 2=No\r\nCOL 1\r\nNOM A\r\nCAT 1= 2=No 3=\r\nCOL 5(2)\r\nNOM V\t1\r\n"
          "TIT Gasto\tmensual\r\nPPD 1, 2\r\nNUM 1/5 9\r\nCOL 9/11\r\nNOM C\r\nCOL 12\r\nNOM D\r\nCAT.D\r\n");
    ASSERT_EQ(s.MensajeError, "");
    const EstructuraColumnas antes = e();
    ui.mensajes.clear();
    GrabaArchivoQuantum(s);
    EXPECT_EQ(s.MensajeError, "");
    const std::string ruta = (carpeta.Ruta() / "PRUEBS.QDX").string();
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.mensajes[0].texto,
              "Se grabó " + ruta + ", pero la forma de columnas no guarda todo lo de la estructura. Leído de nuevo "
              "como estructura:\n"
              "Columna 1: los códigos serían \"2\" en lugar de \"1 | 2 | 3\"\n"
              "Columna 5: el título sería \"Gasto mensual\" en lugar de \"Gasto?mensual\"\n"
              "Columna 5: el texto PPD sería \"1,2\" en lugar de \"1, 2\"\n"
              "Columna 5: el nombre sería \"V 1\" en lugar de \"V?1\"");
    const std::string texto = LeeTodo(ruta);
    EXPECT_NE(texto.find("-0 Estudio@a9 uno\r\n"), std::string::npos) << texto;
    EXPECT_NE(texto.find("-1 \r\n\r\n nom A\r\n\r\n 1 \r\n 2 No\r\n 3 \r\n\r\n"), std::string::npos) << texto;
    // The structure in memory is the one loaded, whatever the file lost.
    EXPECT_EQ(e().CodigosColumna, antes.CodigosColumna);
    EXPECT_EQ(e().NombreColumna, antes.NombreColumna);

    // Past twenty the rest are counted.
    std::string muchas = "-0 Muchas\r\nCOL 1\r\nNOM A\r\nCAT.D 1=\r\n";
    for (int c = 2; c <= 25; ++c) muchas += "COL " + std::to_string(c) + "\r\nNOM V" + std::to_string(c) + "\r\n";
    Carga(muchas);
    ASSERT_EQ(s.MensajeError, "");
    ui.mensajes.clear();
    GrabaArchivoQuantum(s);
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_TRUE(ui.mensajes[0].texto.ends_with("\nColumna 20: los códigos serían \"\" en lugar de \"1\"\n... y 5 más"))
        << ui.mensajes[0].texto;
}

TEST_F(Canonica, UnwritableFileIsReported) {
    Carga("-1 A\r\n1 x\r\n");
    EXPECT_EQ(GrabaEstructuraS(s, (carpeta.Ruta() / "no" / "existe" / "PRUEB").string()), "");
    EXPECT_NE(s.MensajeError.find("No se pudo grabar"), std::string::npos);
}

} // namespace
} // namespace orva::prueba
