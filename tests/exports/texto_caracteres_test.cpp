// SALIDA TEXTO over the project EXPOR: lines of record columns and gaps against
// bytes written by hand, F blocks and the filters of Y lines, multipunch columns,
// the output file (its question before replacing, the file kept on a refusal).
#include <gtest/gtest.h>

#include "exports/texto_caracteres.h"
#include "platform/rutas.h"
#include "records/registros.h"
#include "proyecto_exportacion.h"

namespace orva::prueba {
namespace {

class ExportacionTexto : public ConProyectoExportacion {
protected:
    std::vector<std::string> abiertos;
    void SetUp() override {
        ConProyectoExportacion::SetUp();
        s.Hooks.AbreEnEditorExterno = [this](Sesion&, const std::string& t) { abiertos.push_back(t); };
    }
    // Exports to the temporary file and returns what it holds ("ERROR: <message>").
    std::string Exporta(const std::string& sintaxis) {
        Cajas(sintaxis);
        abiertos.clear();
        ExportarTexto(s);
        if (!ui.mensajes.empty()) return "ERROR: " + ui.UltimoMensaje();
        if (abiertos.size() != 1) return "NADA";
        return LeeTodo(RutaDeTexto(abiertos[0]));
    }
};

TEST_F(ExportacionTexto, LineasDeColumnasYBlancos) {
    // CIUDAD (8-15), three blanks, SEXO (1): a 12-character line per case.
    EXPECT_EQ(Exporta("Y 8/15 3B 1"), "Córdoba    1\r\nÑuñoa      2\r\nLima       1\r\nSan José   2\r\n");
    // The own filter of a line, and F blocks that nest; an F alone closes the inner one.
    EXPECT_EQ(Exporta("Y 1,F SEXO=1\nF ENVASE=1\nY 2/3\nF SEXO=2\nY 7\nF\nY 20/22\nF\nY 1 1B 1"),
              "1\r\n25\r\n .5\r\n1 1\r\n"
              "2 2\r\n"
              "1\r\n1 1\r\n"
              "33\r\n1\r\n100\r\n2 2\r\n");
    // A Y before the selection is exported, one after it is not.
    Cajas("Y 1\nY 2/3\nY 7", "", "Y 2/3", 5);
    abiertos.clear();
    ExportarTexto(s);
    ASSERT_EQ(abiertos.size(), 1u);
    EXPECT_EQ(LeeTodo(RutaDeTexto(abiertos[0])), "1\r\n25\r\n2\r\n40\r\n1\r\n  \r\n2\r\n33\r\n");
    EXPECT_EQ(Exporta("MULTIP 2"), "");
}

// A line break or a NUL stored in a column goes out as a blank: each case stays one line.
TEST_F(ExportacionTexto, UnControlDeUnaColumnaNoParteLaLinea) {
    Casos(4, {{2, 9, "\n"}, {4, 10, std::string(1, '\0')}});
    EXPECT_EQ(Exporta("Y 8/15 3B 1"), "Córdoba    1\r\nÑ ñoa      2\r\nLima       1\r\nSa  José   2\r\n");
}

TEST_F(ExportacionTexto, Multipunch) {
    // USA (4, mentions 4 5 6) is a multiple column; 5 and 6 are not. X and Y become - and &
    // (case 3 holds X, a blank and Y in the columns 4 to 6).
    LeeRegistro(s, 3);
    s.Proyecto.RegistroActual.replace(7, 3, "X Y");
    GrabaRegistro(s, 3);
    EXPECT_EQ(Exporta("MULTIP\nY 1 4/6,F SEXO=1"),
              "1*2 \x7F(2=12)\r\n"
              "1* &\x7F(2=-&)\r\n");
    LeeRegistro(s, 3);
    s.Proyecto.RegistroActual[7] = 'Z';
    GrabaRegistro(s, 3);
    EXPECT_EQ(Exporta("MULTIP\nY 4"), "ERROR: CUESTIONARIO 3\nCOLUMNA 4\nVALOR PROHIBIDO EN UN MULTIPUNCH : Z");
}

TEST_F(ExportacionTexto, Rechazos) {
    struct Caso {
        const char* sintaxis;
        std::string mensaje;
    } casos[] = {
        {"MULTIP\nMULTIP", "EL COMANDO 'MULTIP DEBE DEFINIRSE SOLO UNA VEZ'"},
        {"Y 1,X SEXO=1", "FALTA 'F' EN \nY 1,X SEXO=1"},
        {"Y ,F SEXO=1", "FALTA DEFINIR EL COMANDO 'Y' \nY ,R SEXO=1"},
        {"Y 1/2/3", "SOLO UNA '/' POR GRUPO\nY 1/2/3"},
        {"Y 1/a", "a NO ES NUMÉRICO\nY 1/a"},
        {"Y xB", "x NO ES NUMÉRICO\nY xB"},
        {"Y -2B", "LA CANTIDAD DE BLANCOS NO PUEDE SER NEGATIVA\nY -2B"},
        {"Y 5/3", "POSICIONES FUERA DE RANGO O INVERTIDAS EN \n5/3"},
        {"Y 20/23", "POSICIONES FUERA DE RANGO O INVERTIDAS EN \n20/23"},
        {"F\nY 1", "FILTROS MAL ANIDADOS"},
    };
    for (const Caso& c : casos) EXPECT_EQ(Exporta(c.sintaxis), "ERROR: " + c.mensaje) << c.sintaxis;
}

TEST_F(ExportacionTexto, ArchivoDelProyectoReemplazadoSoloSiSeAcepta) {
    const fs::path archivo = Proyecto() / "salida.txt";
    Cajas("ARCHIVO salida.txt\nY 1");
    ExportarTexto(s);
    EXPECT_EQ(ui.UltimoMensaje(), "Exportación terminada");
    EXPECT_EQ(LeeTodo(archivo), "1\r\n2\r\n1\r\n2\r\n");

    // An existing file: the user keeps it, or lets it be replaced.
    Cajas("ARCHIVO salida.txt\nY 2/3");
    ui.respuestas = {Respuesta::No};
    ExportarTexto(s);
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.mensajes[0].texto, "El archivo " + TextoDeRuta(archivo) + " ya existe.\n¿Desea reemplazarlo?");
    EXPECT_EQ(LeeTodo(archivo), "1\r\n2\r\n1\r\n2\r\n");
    // A refusal during the pass leaves the old file whole.
    Cajas("ARCHIVO salida.txt\nY 1\nF\nY 2");
    ui.respuestas = {Respuesta::Si};
    ui.mensajes.clear();
    ExportarTexto(s);
    EXPECT_EQ(ui.UltimoMensaje(), "FILTROS MAL ANIDADOS");
    EXPECT_EQ(LeeTodo(archivo), "1\r\n2\r\n1\r\n2\r\n");
    Cajas("ARCHIVO salida.txt\nY 2/3");
    ui.respuestas = {Respuesta::Si};
    ExportarTexto(s);
    EXPECT_EQ(ui.UltimoMensaje(), "Exportación terminada");
    EXPECT_EQ(LeeTodo(archivo), "25\r\n40\r\n  \r\n33\r\n");

    // A path written with backslashes, relative to the project folder.
    fs::create_directories(Proyecto() / "sub");
    Cajas("ARCHIVO sub\\datos.txt\nY 1");
    ExportarTexto(s);
    EXPECT_EQ(ui.UltimoMensaje(), "Exportación terminada");
    EXPECT_EQ(LeeTodo(Proyecto() / "sub" / "datos.txt"), "1\r\n2\r\n1\r\n2\r\n");
}

} // namespace
} // namespace orva::prueba
