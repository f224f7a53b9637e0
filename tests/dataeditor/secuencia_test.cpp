// The entry sequence built from sequencer texts, in structure order and in
// natural order; the sequencer's settings and its keypad remapping.
#include "../project/proyecto_comun.h"
#include "datos_prueba.h"
#include "syntax/archivo_sintaxis.h"

namespace orva::prueba {
namespace {

using E = std::vector<int32_t>;

// 30 columns: A at 1, B at 2-3, C at 4, D at 5, the multiple M (10, 11, 12) and the temporary TOT.
class Secuencias : public ConDatos {
protected:
    void SetUp() override {
        AbreDatos(30, {});
        DefineVariable(s, 1, "A", 1);
        DefineVariable(s, 2, "B", 2);
        DefineVariable(s, 4, "C", 1);
        DefineVariable(s, 5, "D", 1);
        DefineVariable(s, 10, "M", 1, "10 11 12");
        DeclaraTemporarias(s, {{"TOT", 1}});
    }
};

TEST_F(Secuencias, SentenciasDeColumnas) {
    struct Caso {
        const char* texto;
        E entradas;
        E marcas;
    } casos[] = {
        // The example: separators end with a blank; a blank goes between a field and what follows.
        {"1 2 *A 4", {1, -32, 2, 3, -32, -65, -32, 4}, {1}},
        {"1 0 4", {1, -32, -32, 4}, {1}},
        {"1 * 4", {1, -32, -42, -32, 4}, {1}},
        {"1 *ab 4", {1, -32, -97, -98, -32, 4}, {1}},
        {"1 / 4", {1, -32, -47, -32, 4}, {1}},
        {"1 *@A124 4", {1, -32, -124, -32, 4}, {1}},
        {"-65 1", {-65, 1}, {1}},
        // Every statement is a group.
        {"1\r\n2\r\n4", {1, 2, 3, 4}, {1, 2, 4}},
        // Names and ranges step over the fields.
        {"B 4", {2, 3, -32, 4}, {1}},
        {"1/5", {1, -32, 2, 3, -32, 4, -32, 5}, {1}},
        {"\"M", {10, -32, 11, -32, 12}, {1}},
        // A block between CG and FG is left out, whatever the case.
        {"cg\r\n4\r\nFg\r\n1", {1}, {1}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(Secuencia(c.texto), SecuenciaSecuenciador);
        EXPECT_EQ(s.MensajeError, "");
        EXPECT_EQ(Entradas(), c.entradas);
        EXPECT_EQ(Marcas(), c.marcas);
        EXPECT_EQ(s.Datos.TipoSecuenciaMarcado, SecuenciaSecuenciador);
    }
    // The index of every column in the sequence.
    Secuencia("1 2 *A 4");
    const auto& pos = s.Datos.Secuencia.PosicionEnSecuencia;
    EXPECT_EQ(pos.size(), 31u);
    EXPECT_EQ((E{pos[1], pos[2], pos[3], pos[4], pos[5]}), (E{1, 3, 4, 8, 0}));
}

TEST_F(Secuencias, Rechazos) {
    struct Caso {
        const char* texto;
        const char* mensaje;
    } casos[] = {
        {"", "No hay secuenciador"},
        {"\r\n\r\n", "No hay columnas en la secuencia"},
        {"TAB /", "No hay columnas en la secuencia"},
        // The editor always stands on a column.
        {"*| 0", "No hay columnas en la secuencia"},
        {"1 5 5", "Columna 5 repetida"},
        {"B\r\n3", "Columna 3 repetida"},
        {"1 -300", "-300 separador no permitido"},
        {"1 -1e30", "-1000000015047466219876688855040 separador no permitido"},
        {"1 -1e39", "Hay una columna no permitida en el comando:\n1 -1e39 "},
        {"0/3", "Hay una columna no permitida en el comando:\n0/3 "},
        {"31", "Hay una columna no permitida en el comando:\n31 "},
        {"TOT", "Hay una columna no permitida en el comando:\nTOT "},
        {"CG ESTRUCTURA\r\n1", "El comando ESTRUCTURA fue discontinuado en la versión 6.12.15"},
        {"REDNUM / F1 *", "REDNUM tiene un número impar de componentes"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        s.Datos.TipoSecuenciaMarcado = SecuenciaNatural;
        Secuencia(c.texto);
        EXPECT_EQ(s.MensajeError, c.mensaje);
        // A failed build leaves the check mark where it was.
        EXPECT_EQ(s.Datos.TipoSecuenciaMarcado, SecuenciaNatural);
        // The status bar tells the refusal, not "Preparado...".
        EXPECT_EQ(ui.paneles[3], c.mensaje);
        EXPECT_EQ(ui.paneles[4], "");
    }
}

TEST_F(Secuencias, AjustesDelSecuenciador) {
    // Settings count wherever they stand (Inicio too); a later statement replaces an earlier one.
    Secuencia("tab -\r\nPARAR |\r\nATRAS *\r\nENTRAR +\r\nREDNUM / = F1 * = TAB\r\n1 2", "TAB /");
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(s.Datos.MeTab, " -");
    EXPECT_EQ(s.Datos.MeParar, " |");
    EXPECT_EQ(s.Datos.MeBack, " *");
    EXPECT_EQ(s.Datos.MeReturn, " +");
    EXPECT_EQ(s.Datos.MeRedNum, " / = F1 * = TAB");
    EXPECT_EQ(Entradas(), (E{1, -32, 2, 3}));

    // Only the first letters are tested: a word beginning with TAB is a TAB statement.
    Secuencia("TABLA 3\r\n1");
    EXPECT_EQ(s.Datos.MeTab, "LA 3");
    EXPECT_EQ(s.Datos.MeParar, "");
    EXPECT_EQ(Entradas(), (E{1}));

    // A selection takes the column statements of its lines only.
    const std::string caja = "1\r\n2\r\n4\r\nPARAR /";
    Secuencia(caja, "", 3, 3);
    EXPECT_EQ(Entradas(), (E{2, 3}));
    EXPECT_EQ(s.Datos.MeParar, " /");

    // The structure and natural orders leave the settings alone.
    Secuencia(SecuenciaNatural);
    EXPECT_EQ(s.Datos.MeParar, " /");
}

TEST_F(Secuencias, RedefinicionDeTeclas) {
    struct Caso {
        const char* texto;
        std::vector<int16_t> tabla;
        const char* mensaje;
    } casos[] = {
        {"/ = F1 * = TAB", {0, 111, 112, 106, 9}, ""},
        {"- A + Z . F1", {0, 109, 65, 107, 90, 110, 112}, ""},
        {"", {0}, ""},
        {"/ F1 *", {0}, "REDNUM tiene un número impar de componentes"},
        {"/ F1 * F1", {0}, "F1 : Tecla repetida"},
        {"F1 /", {0}, "F1 : Tecla origen no permitida"},
        {"/ ENTER", {0}, "ENTER : Tecla destino no permitida"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        s.MensajeError.clear();
        std::vector<int16_t> tabla;
        LeeRedefinicionTeclas(s, c.texto, tabla);
        EXPECT_EQ(s.MensajeError, c.mensaje);
        if (!*c.mensaje) {
            EXPECT_EQ(tabla, c.tabla);
        }
    }
    // A message already pending is not emptied.
    s.MensajeError = "antes";
    std::vector<int16_t> tabla;
    LeeRedefinicionTeclas(s, "/ F1", tabla);
    EXPECT_EQ(s.MensajeError, "antes");
}

TEST_F(Secuencias, OrdenDeEstructura) {
    // A question opens with a marked blank, every column is followed by a blank;
    // columns of no named variable are absent.
    EXPECT_EQ(Secuencia(SecuenciaEstructura), SecuenciaEstructura);
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(Entradas(), (E{0, 1, 0, 0, 2, 3, 0, 0, 4, 0, 0, 5, 0, 0, 10, 0, 11, 0, 12, 0}));
    EXPECT_EQ(Marcas(), (E{1, 4, 8, 11, 14}));
    EXPECT_EQ(s.Datos.Secuencia.PosicionEnSecuencia[6], 0);

    // Without named variables there is nothing to enter.
    EstructuraVacia(s);
    Secuencia(SecuenciaEstructura);
    EXPECT_EQ(s.MensajeError, "No hay columnas en la secuencia");
}

TEST_F(Secuencias, OrdenNatural) {
    Estructura(s, 250);
    EXPECT_EQ(Secuencia(SecuenciaNatural), SecuenciaNatural);
    ASSERT_EQ(Entradas().size(), 499u);
    E marcadas;
    for (int32_t i : Marcas()) marcadas.push_back(s.Datos.Secuencia.SecuenciaDatos[static_cast<size_t>(i)]);
    EXPECT_EQ(marcadas, (E{1, 101, 201}));
    EXPECT_EQ(Entradas()[1], -32);

    // A 350-column text field: the pointer moves one group start per marked field.
    Estructura(s, 450);
    s.Proyecto.Estructura.LongitudColumna[1] = 350;
    Secuencia(SecuenciaNatural);
    marcadas.clear();
    for (int32_t i : Marcas()) marcadas.push_back(s.Datos.Secuencia.SecuenciaDatos[static_cast<size_t>(i)]);
    EXPECT_EQ(marcadas, (E{1, 351, 352, 353, 401}));
}

TEST_F(Secuencias, TipoCeroEsElUltimoPedido) {
    int16_t tipo = SecuenciaUltima;
    GeneraSecuencia(s, tipo);
    EXPECT_EQ(s.MensajeError, "No hay columnas en la secuencia");
    // A failed sequencer followed by natural order: type 0 rebuilds natural order.
    Secuencia("1 1");
    EXPECT_EQ(s.MensajeError, "Columna 1 repetida");
    Secuencia(SecuenciaNatural);
    EXPECT_EQ(Secuencia(SecuenciaUltima), SecuenciaNatural);
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(s.Datos.UltimoTipoSecuencia, SecuenciaNatural);
}

TEST_F(Secuencias, MenuSecuenciaVuelveAlOrdenNatural) {
    Secuencia("1 1");
    ui.mensajes.clear();
    s.Ventana.Cajas[8].Text = "1 1";
    MnuSecuencia(s, SecuenciaSecuenciador);
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.UltimoMensaje(), "Columna 1 repetida");
    EXPECT_EQ(s.Datos.TipoSecuenciaMarcado, SecuenciaNatural);
    EstructuraVacia(s);
    MnuSecuencia(s, SecuenciaEstructura);
    EXPECT_EQ(ui.UltimoMensaje(), "No hay columnas en la secuencia");
    EXPECT_EQ(s.Datos.TipoSecuenciaMarcado, SecuenciaNatural);
}

// Opening a project builds its sequence through the session's hook.
class AperturaConSecuencia : public ConVentana {};

TEST_F(AperturaConSecuencia, SecuenciadorEstructuraONatural) {
    InstalaGanchosDatos(s);
    const fs::path p = CopiaFixture("ENCUE");
    Abre(p);
    ASSERT_EQ(s.MensajeError, "");
    // Without a sequencer syntax no message: structure order.
    EXPECT_TRUE(ui.mensajes.empty());
    EXPECT_EQ(s.Datos.TipoSecuenciaMarcado, SecuenciaEstructura);
    EXPECT_EQ(s.Datos.ColumnaActual, 20);

    // A sequencer that fails is reported, and structure order is loaded.
    EscribeArchivo(p / "ENCUE.scd", FormatoSintaxis("1 2 1"));
    Abre(p);
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.UltimoMensaje(),
              "Problema en el secuenciador\n\nColumna 1 repetida\n\nSe carga la secuencia de estructura");
    EXPECT_EQ(s.Datos.TipoSecuenciaMarcado, SecuenciaEstructura);

    EscribeArchivo(p / "ENCUE.scd", FormatoSintaxis("1 2\r\n10"));
    Abre(p);
    EXPECT_EQ(s.Datos.TipoSecuenciaMarcado, SecuenciaSecuenciador);
    EXPECT_EQ(s.Datos.Secuencia.SecuenciaDatos, (E{0, 1, -32, 2, 3, 10}));
}

} // namespace
} // namespace orva::prueba
