// Tabla > Power Point: its checks, the table workbook and the chart lists, the
// generator's script and its hand-off to a stand-in generator.
#include "output/presentacion.h"

#include "output/comandos_salida.h"
#include "output/salida_prueba.h"
#include "project/parametros.h"

namespace orva::prueba {
namespace {

class Presentacion : public ConSalida {
protected:
    void SetUp() override {
        ConSalida::SetUp();
        // A stand-in generator that writes down its arguments.
        generador_ = carpeta.Ruta() / "bin" / "diapo";
        // Written aside and renamed into place: never read half written.
        EscribeArchivo(generador_, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + Argumentos().native() + ".tmp\" && mv \"" +
                                       Argumentos().native() + ".tmp\" \"" + Argumentos().native() + "\"\n");
        fs::permissions(generador_, fs::perms::owner_all);
        ASSERT_EQ(GrabaParametro(s, "Orvawin_GeneradorPresentaciones", generador_.native()), "");
        Tabla("T,XN 1,YN 2");
    }
    fs::path Argumentos() const { return carpeta.Ruta() / "argumentos.txt"; }
    fs::path generador_;
};

TEST_F(Presentacion, LasComprobacionesRehusanAntesDeEscribir) {
    const std::string sinGenerador = "Para usar esta opción hay que establecer el acceso al generador de presentaciones";
    const std::string conTest = "No se pueden graficar tablas con cálculo de test";
    const std::string porcentajes = "Sólo se pueden graficar tablas con porcentajes verticales o afinidades y/o medias";
    const std::string diapo = generador_.native();
    struct Caso {
        std::string generador, generales, propiedades, mensaje;
    } casos[] = {
        {"", ",AVH 2,BMD 2,TEST 0", "", sinGenerador},
        {"/usr/bin/otro", ",AVH 2,BMD 2,TEST 0", "", sinGenerador},
        // A Windows path is no file name here: the whole text names no generator.
        {"C:\\ORVA\\DIAPO.EXE", ",AVH 2,BMD 2,TEST 0", "", sinGenerador},
        {diapo, ",AVH 2,BMD 2,TEST 1", "", conTest},
        {diapo, ",AVH 12,BMD 2,TEST 0", "", porcentajes},
        {diapo, ",AVH 2,BMD 1,TEST 0", "", porcentajes},
        {diapo, ",AVH 5,BMD 2,TEST 1", ",test 0", ""},   // the panel's TEST overrides the syntax's
        {diapo, ",AVH 2,BMD 2", "", ""},                 // no TEST anywhere: no test
    };
    for (const Caso& c : casos) {
        ASSERT_EQ(GrabaParametro(s, "Orvawin_GeneradorPresentaciones", c.generador), "");
        s.Tablas.OpcionesGenerales = c.generales;
        s.Tablas.PropiedadesTabla = c.propiedades;
        ui.mensajes.clear();
        const ResultadoSalida r = MnuTablaPPT_Click(s);
        if (c.mensaje.empty()) {
            EXPECT_TRUE(r.completa) << c.generales << ": " << ui.UltimoMensaje();
        } else {
            EXPECT_FALSE(r.completa);
            EXPECT_EQ(ui.UltimoMensaje(), c.mensaje) << c.generales;
            EXPECT_FALSE(fs::exists(RutaSalida(s, 1))) << c.generales;
        }
        fs::remove(RutaSalida(s, 1));
    }
    EXPECT_TRUE(EsGeneradorPresentaciones("/opt/diapo/DIAPO.EXE"));
    EXPECT_FALSE(EsGeneradorPresentaciones("/opt/DIAPO.EXE/otro"));
}

TEST_F(Presentacion, GuionDesdeLasListasYGraficar) {
    ResultadoSalida r = MnuTablaPPT_Click(s);
    ASSERT_TRUE(r.completa) << ui.UltimoMensaje();
    EXPECT_EQ(r.archivo, RutaSalida(s, 1));
    EXPECT_EQ(r.ListaX, (std::vector<std::string>{"3 TOTAL", "4 Hombre", "5 Mujer"}));
    EXPECT_EQ(r.ListaY, (std::vector<std::string>{"5 Joven", "6 Adulto", "7 Mayor"}));
    EXPECT_EQ(Abiertos(false), "");   // the chart dialog takes the workbook, nothing is shown
    const Hoja& h = r.libro.HojaN(0);

    const std::string guion = Sintaxis(s, h, {"4 Hombre", "5 Mujer"}, {"5 Joven", "7 Mayor"}, "/m/modelo.PPT");
    EXPECT_EQ(guion, " $NEW   \r\n $ISLIDE /m/modelo.PPT\r\n $X 4,5  \r\n $Y 5,7  \r\n $TEXTX 2   \r\n $TEXTY 2 \r\n"
                     " $TITGRAFICO Edad X Sexo\r\n &proyecto Estudio de marcas\r\n &base Base total\r\n");
    // Column 3 adds no title, one column never adds " X "; a history presentation adds its line.
    s.Salida.HistorialPPT = "/h/ventas_2024.ppt";
    EXPECT_EQ(Sintaxis(s, h, {"3 TOTAL"}, {"6 Adulto"}, "m.ppt"),
              " $NEW   \r\n $OPRES /h/ventas_2024.ppt $APPEND \r\n $ISLIDE m.ppt\r\n $X 3  \r\n $Y 6  \r\n"
              " $TEXTX 2   \r\n $TEXTY 2 \r\n $TITGRAFICO Edad\r\n &proyecto Estudio de marcas\r\n &base Base total\r\n");
    EXPECT_EQ(TituloPresentacion(s), "ventas");
    EXPECT_EQ(Sintaxis(s, h, {"3 TOTAL"}, {"6 Adulto"}, "m.doc"), "");
    EXPECT_EQ(Sintaxis(s, h, {}, {"6 Adulto"}, "m.ppt"), "");
    EXPECT_EQ(Sintaxis(s, h, {"3 TOTAL"}, {}, "m.ppt"), "");

    ui.mensajes.clear();
    Graficar(s, r.libro, r.archivo, "");
    EXPECT_EQ(ui.UltimoMensaje(), "Faltan datos para el gráfico");
    ui.mensajes.clear();
    Graficar(s, r.libro, r.archivo, guion);
    EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    for (int i = 0; i < 600 && !fs::exists(Argumentos()); ++i) ::usleep(100000);
    EXPECT_EQ(LeeTodo(Argumentos()), r.archivo.native() + "\n");
    const auto v = VuelcaLibro(r.archivo);
    EXPECT_EQ(v.at("1!A1"), "str:" + Reemplaza(guion, "\r\n", " "));
    EXPECT_EQ(v.at("1!C5"), "float:41.7");

    // A generator that cannot start: the workbook is saved all the same.
    ASSERT_EQ(GrabaParametro(s, "Orvawin_GeneradorPresentaciones", (carpeta.Ruta() / "no" / "diapo").native()), "");
    Graficar(s, r.libro, r.archivo, " $NEW   \r\n");
    EXPECT_EQ(ui.UltimoMensaje(), "No se encontró Generador de Presentaciones");
    EXPECT_EQ(VuelcaLibro(r.archivo).at("1!A1"), "str: $NEW    ");
}

} // namespace
} // namespace orva::prueba
