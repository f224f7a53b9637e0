// The data editor's reports checked against hand-written text, opened in a
// stand-in editor that records its arguments (report names hold blanks); the
// columns outside the structure without disturbing the rotations; the
// structure commands' guard; the column listing; the help from a loopback server.
#include <gtest/gtest.h>
#include <unistd.h>

#include "comun/servidor_prueba.h"
#include "dataeditor/informes.h"
#include "dataeditor/pantalla.h"
#include "insercion_prueba.h"
#include "platform/rutas.h"
#include "project/parametros.h"

namespace orva::prueba {
namespace {

// 30 columns: the identifier (1-4), the contiguous multiple M (5 6 7), the
// multiple O whose mentions are not contiguous (10 12 14), a two-column age at 20.
const std::string kEstructuraInformes = "-0 Estudio    de   prueba\r\n"
                                        "-1 Identificador; nom ID; lon 4\r\n"
                                        "-5 Marcas; nom M; lis 5 6 7\r\n"
                                        "-10 Otras; nom O; lis 10 12 14\r\n"
                                        "-20 Edad; nom E; lon 2\r\n";

class Informes : public ConProyectoDisco {
protected:
    fs::path editor, argumentos;

    void Proyecto(const std::vector<std::string>& casos) {
        AbreProyecto(30, casos, kEstructuraInformes);
        int16_t tipo = SecuenciaEstructura;
        GeneraSecuencia(s, tipo);
        ASSERT_EQ(s.MensajeError, "");
        // The stand-in editor writes each argument on a line of its own.
        editor = carpeta.Ruta() / "ed" / "editor de prueba.sh";
        argumentos = carpeta.Ruta() / "ed" / "args.txt";
        EscribeArchivo(editor, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >\"$(dirname \"$0\")/a.tmp\"\n"
                               "mv \"$(dirname \"$0\")/a.tmp\" \"$(dirname \"$0\")/args.txt\"\n");
        fs::permissions(editor, fs::perms::owner_all);
        ASSERT_EQ(GrabaParametro(s, "Orvawin_EditorTextoExterno", TextoDeRuta(editor)), "");
        MuestraDatos(s);   // the edit buffer holds the case shown
    }

    // The report the editor was started on (bounded by a count, not a clock); its text.
    std::string Abierto(const std::string& nombre) {
        for (int i = 0; i < 24000 && !fs::exists(argumentos); ++i) ::usleep(5000);
        const fs::path ruta = trabajo / RutaDeTexto(nombre);
        EXPECT_EQ(LeeTodo(argumentos), ruta.native() + "\n");
        fs::remove(argumentos);
        return LeeTodo(ruta);
    }
};

TEST_F(Informes, ColumnasCuentaLosCamposYLosHuecos) {
    Proyecto({"   1", "   2", "   3"});
    MnuInformeColumnas(s);
    const std::string r = std::string(54, '-') + "\r\n";
    EXPECT_EQ(Abierto("Informe de columnas.txt"),
              "\r\n PRUEB : Estudio  de   prueba\r\n" + r + " 3 cuestionarios\r\n" + r +
                  " 10 columnas totales\r\n 1 múltiples barritas (LIS con 1º y 2º no contiguas)\r\n" + r +
                  " 10 columnas totales\r\n 1 múltiples barritas (LIS con alguna no contigua)\r\n" + r +
                  " 8 columnas totales\r\n 2 múltiples (todas las LIS)\r\n" + r +
                  " 12 columnas totales\r\n 0 múltiples (están incluidas en el total)\r\n" + r +
                  "\r\n Huecos: \r\n\r\n 8/9 : 2 huecos\r\n 11/11 : 1 hueco\r\n 13/13 : 1 hueco\r\n"
                  " 15/19 : 5 huecos\r\n 22/30 : 9 huecos\r\n\r\n Última secuenciada : 21\r\n\r\n");

    // Listas de Múltiples: one line per multiple, each mention between blanks and followed by a TAB.
    MnuInformesListas(s);
    EXPECT_EQ(Abierto("PRUEB_Listas.txt"), " 5 \t 6 \t 7 \t\r\n 10 \t 12 \t 14 \t\r\n");
}

TEST_F(Informes, ColumnasSinHuecosEnOrdenNatural) {
    Proyecto({"   1"});
    int16_t tipo = SecuenciaNatural;
    GeneraSecuencia(s, tipo);
    MnuInformeColumnas(s);
    const std::string informe = Abierto("Informe de columnas.txt");
    EXPECT_NE(informe.find("\r\n Huecos: \r\n\r\n\r\n Última secuenciada : 30\r\n\r\n"), std::string::npos) << informe;
}

TEST_F(Informes, CuestionariosRepetidosYTramos) {
    Proyecto({"   5", "   8", "   5", "  10", "", "   7", "   5"});
    MnuInformeCuestionarios(s);
    EXPECT_EQ(Abierto("Informe de cuestionarios.txt"),
              "\r\n Valores de columna 1 repetidos :\r\n\r\n 5: 2 veces\r\n"
              "\r\n Tramos de valores de columna 1 :\r\n\r\n 5 7/8\r\n 10 vacío");
}

TEST_F(Informes, CuestionariosDistintosEnUnaLineaYSinCasos) {
    Proyecto({"   9", "   2", "   5"});
    MnuInformeCuestionarios(s);
    EXPECT_EQ(Abierto("Informe de cuestionarios.txt"),
              "\r\n Valores de columna 1 repetidos :\r\n\r\n\r\n Tramos de valores de columna 1 :\r\n\r\n 2 5 9");
    // Unsaved changes: the guard and no report.
    s.Datos.BufferEdicion[5] = '7';
    MnuInformeCuestionarios(s);
    EXPECT_EQ(ui.UltimoMensaje(), "Grabe o descarte los cambios realizados");
}

TEST_F(Informes, SinCasos) {
    Proyecto({});
    MnuInformeCuestionarios(s);
    EXPECT_EQ(ui.UltimoMensaje(), "No hay cuestionarios");
    EXPECT_FALSE(fs::exists(trabajo / "Informe de cuestionarios.txt"));
}

TEST_F(Informes, DatosFueraDeEstructuraConservanLasRotaciones) {
    Proyecto({"   1        x", "   2", "   3" + std::string(20, ' ') + "z"});
    // A rotation of the table on screen that reads column 1 in place of column 8.
    EstadoTablas& t = s.Tablas;
    t.RotacionActual = 2;
    t.IndiceRotado.assign(31, 0);
    t.IndiceRotado[8] = 1;
    t.TablaRotaciones = {{0, 0}, {0, 8}, {0, 1}};
    t.EtiquetasRotacion = {"Marca", "A", "B"};
    MnuEstructuraDatosFuera(s);
    EXPECT_EQ(Abierto("Columnas no estructuradas.txt"), " 13\r\n 25\r\n");
    EXPECT_EQ(t.RotacionActual, 2);
    EXPECT_EQ(t.IndiceRotado[8], 1);
    EXPECT_EQ(t.TablaRotaciones, (std::vector<std::vector<int16_t>>{{0, 0}, {0, 8}, {0, 1}}));
    EXPECT_EQ(t.EtiquetasRotacion, (std::vector<std::string>{"Marca", "A", "B"}));
    EXPECT_EQ(s.Proyecto.CasoActual, 4);
}

TEST_F(Informes, CompactarConCambiosSinGrabarNoPregunta) {
    Proyecto({"   1", "   2"});
    s.Datos.BufferEdicion[5] = '7';
    MNuEstructuraCompactar(s);
    EXPECT_EQ(ui.UltimoMensaje(), "Grabe o descarte los cambios realizados");
    EXPECT_TRUE(ui.preguntasTexto.empty());

    // Without changes: the question, the refusal of a column that starts no variable, the redraw.
    s.Datos.BufferEdicion.clear();
    MuestraDatos(s);
    s.Datos.ColumnaActual = 20;
    ui.textos = {"5 8"};
    MNuEstructuraCompactar(s);
    ASSERT_EQ(ui.preguntasTexto, std::vector<std::string>{"Eliminar columnas :"});
    EXPECT_EQ(ui.UltimoMensaje(), "8 no es una columna de la estructura");
    EXPECT_EQ(s.Datos.ColumnaActual, 1);
    EXPECT_EQ(LeeTodo(estructura), kEstructuraInformes);
}

TEST_F(Informes, ComandosDeSecuencia) {
    Proyecto({"   1"});
    s.Datos.MeTab = "9";
    s.Datos.MeRedNum = "1 2";
    MnuInformeComandos(s);
    EXPECT_EQ(ui.UltimoMensaje(), "TAB 9\nPARAR \nATRAS \nENTRAR \nREDNUM 1 2\n");
}

TEST_F(Informes, ListadoDeColumnas) {
    const std::string blancos(12, ' ');
    Proyecto({"   11  " + blancos + "--", "  122 3" + blancos + " 0", "   3   " + blancos + "7 "});
    s.Datos.ColumnaActual = 5;
    // First a refused special variable and numbers past every column (past an
    // int, a 4-byte real, a double: told as written), then the multiple M by name
    // and the column 20 (a two-column field).
    ui.textos = {"@N", "4294967296", "99999999999", "1e400", "\"M 20"};
    MnuColumnaListar(s);
    EXPECT_EQ(ui.defectosTexto, (std::vector<std::string>{"5", "@N", "4294967296", "99999999999", "1e400"}));
    EXPECT_EQ(ui.mensajes[0].texto, "@N : columna fuera de rango\n Verifique si la edición fue ejecutada");
    EXPECT_EQ(ui.mensajes[1].texto, "4294967296 : columna fuera de rango\n Verifique si la edición fue ejecutada");
    EXPECT_EQ(ui.mensajes[2].texto, "99999999999 : columna fuera de rango\n Verifique si la edición fue ejecutada");
    EXPECT_EQ(ui.mensajes[3].texto, "1e400 : columna fuera de rango\n Verifique si la edición fue ejecutada");
    const std::string listado = Abierto("Listado de columnas.txt");
    auto celda = [](std::string t) {
        t.resize(10, ' ');
        return t + "\t";
    };
    // Blanks give an empty cell, dashes and a closing blank their special values.
    EXPECT_EQ(listado, celda("ID:c1") + celda("c5") + celda("c6") + celda("c7") + celda("c20") + "\r\n\r\n" +
                           celda("1.") + celda("1.") + celda("") + celda("") + celda("-10000008.") + "\r\n" +
                           celda("12.") + celda("2.") + celda("") + celda("3.") + celda(".") + "\r\n" +
                           celda("3.") + celda("") + celda("") + celda("") + celda("-10000005.") + "\r\n");
    // The next question offers the resolved answer.
    ui.textos = {""};
    MnuColumnaListar(s);
    EXPECT_EQ(ui.defectosTexto.back(), "5 6 7 20");
}

class Ayuda : public Informes {
protected:
    ServidorPrueba sv;
    void SetUp() override {
        Proyecto({"   1"});
        auto& r = sv.Rutas();
        r.Get("/publicos/orvawin_ayuda_datos.rtf", [this](const httplib::Request&, httplib::Response& res) {
            res.status = estado;
            res.set_content(cuerpo, "application/rtf");
        });
        ASSERT_EQ(GrabaParametro(s, "Orvawin_ServidorPrincipal", sv.Base()), "");
    }
    int estado = 200;
    std::string cuerpo;
};

TEST_F(Ayuda, SeDescargaSiempreYNoGuardaUnaPaginaDeError) {
    const fs::path archivo = trabajo / "orvawin_ayuda_datos.rtf";
    struct Caso {
        int estado;
        std::string cuerpo, mensaje;
    } casos[] = {
        {200, "{\\rtf1 Ayuda del editor}", ""},
        {404, "<html>No se encuentra la página</html>", "Archivo no encontrado"},
        {200, "", "Archivo no encontrado"},
        {200, "<html>No se encuentra la página</html>", "Archivo no encontrado"},
    };
    for (const Caso& c : casos) {
        EscribeArchivo(archivo, "ayuda anterior");
        ui.mensajes.clear();
        estado = c.estado;
        cuerpo = c.cuerpo;
        const fs::path ayuda = DescargaAyudaDatos(s);
        EXPECT_EQ(s.Red.UrlDescarga, sv.Base() + "/publicos/orvawin_ayuda_datos.rtf");
        if (c.mensaje.empty()) {
            EXPECT_EQ(ayuda, archivo);
            EXPECT_EQ(LeeTodo(archivo), c.cuerpo);
            EXPECT_TRUE(ui.mensajes.empty());
        } else {
            EXPECT_TRUE(ayuda.empty()) << c.estado << c.cuerpo;
            EXPECT_FALSE(fs::exists(archivo)) << c.estado << c.cuerpo;
            EXPECT_EQ(ui.UltimoMensaje(), c.mensaje);
        }
    }
}

} // namespace
} // namespace orva::prueba
