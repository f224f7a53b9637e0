// What the editor shows of the fixture project ENCUE around the current case:
// the cases pane, the identifiers, the labels and the labels panel.
#include <cmath>
#include <limits>

#include "../project/proyecto_comun.h"
#include "dataeditor/pantalla.h"
#include "dataeditor/secuencia.h"
#include "datos_prueba.h"

namespace orva::prueba {
namespace {

// A line written with "_" for the ellipsis that stands for a blank inside a field.
std::string Linea(std::string t) {
    for (char& c : t)
        if (c == '_') c = kPuntos;
    return t;
}

std::string Lineas(int n, const std::string& linea) {
    std::string t;
    for (int i = 0; i < n; ++i) t += linea + "\n";
    return t;
}

class PantallaEncue : public ConEncue {
protected:
    void Natural() {
        int16_t tipo = SecuenciaNatural;
        GeneraSecuencia(s, tipo);
        ASSERT_EQ(s.MensajeError, "");
    }
    const PantallaDatos& P() const { return s.Datos.Pantalla; }
};

// The natural order of ENCUE: fields 1, 2-3 and 4 to 30, a blank between two.
const std::string kCaso1 = Linea("1 25 1 3 _ _ _ _ 1 _ _ _ _ _ _ _ _ _ 0 0 1 _ _ _ _ _ _ _ _");
const std::string kCaso2 = Linea("2 40 2 _ _ _ _ _ 2 _ _ _ _ _ _ _ _ _ 0 0 2 _ _ _ _ _ _ _ _");
const std::string kCaso3 = Linea("1 33 3 1 2 _ _ _ 1 _ _ _ _ _ _ _ _ _ 0 0 3 _ _ _ _ _ _ _ _");

TEST_F(PantallaEncue, CasosAlrededorDelActual) {
    Natural();
    s.Datos.CasoEditor = 1;
    s.Datos.ColumnaActual = 20;
    MuestraDatos(s);
    const std::string blancos(58, ' ');
    const std::string raya(58, kRaya);
    EXPECT_EQ(P().Casos, Lineas(5, blancos) + raya + "\n" + kCaso1 + "\n" + raya + "\n" + kCaso2 + "\n" + kCaso3 +
                             "\n" + Lineas(43, blancos));
    // Column 20 is entry 38 of the group 1..58; the current case's line is the 7th.
    EXPECT_EQ(P().ColumnaMarcada.Inicio, 6 * 59 + 37);
    EXPECT_EQ(P().Casos[static_cast<size_t>(P().ColumnaMarcada.Inicio)], '0');
    EXPECT_TRUE(P().ColumnaMarcada.Rojo && P().ColumnaMarcada.Subrayado);
    EXPECT_EQ(P().CursorCasos, 37);
    // The identifier column 20, one wide.
    EXPECT_EQ(P().Identificadores, Lineas(5, " ") + "\x97\n0\n\x97\n0\n0\n" + Lineas(43, " "));
    EXPECT_EQ(P().IdentificadorMarcado.Inicio, 12);
    EXPECT_EQ(P().Label4, "\n   (20)");
    EXPECT_EQ(s.Datos.Label2, " Registro: 1 / 3");
    EXPECT_EQ(P().Label6, " Peso: 1.5");
    EXPECT_EQ(P().Etiquetas, "\r\n Col: 20\r\n\r\n \r\n");
    EXPECT_EQ(P().CodigoMarcado.Inicio, -1);
    // The display does not leave the buffer's record to be written elsewhere.
    EXPECT_EQ(s.Datos.BufferEdicion.substr(4, 5), "12513");

    s.Datos.CasoEditor = 3;
    s.Datos.BufferEdicion.clear();
    s.Datos.ColumnaActual = 1;
    MuestraDatos(s);
    EXPECT_EQ(P().Casos, Lineas(3, blancos) + kCaso1 + "\n" + kCaso2 + "\n" + raya + "\n" + kCaso3 + "\n" + raya +
                             "\n" + Lineas(45, blancos));
    EXPECT_EQ(P().Label6, " Peso: 2.");
    EXPECT_EQ(P().CursorCasos, 20);
}

TEST_F(PantallaEncue, CasoNuevoYPesos) {
    Natural();
    s.Datos.CasoEditor = 4;
    s.Datos.ColumnaActual = 1;
    MuestraDatos(s);
    EXPECT_EQ(s.Datos.Label2, " Caso: NUEVO / 3");
    EXPECT_EQ(P().Label6, " Peso: NO HAY");
    const std::string lineas = P().Casos;
    EXPECT_EQ(lineas.substr(lineas.find('\n', 6 * 59 - 1) + 1, 58),
              Linea("_ __ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _"));
    s.Datos.CasoEditor = 2;
    s.Datos.BufferEdicion.clear();
    MuestraDatos(s);
    EXPECT_EQ(P().Label6, " Peso: NO HAY");
}

TEST_F(PantallaEncue, PesoQueNoEsUnNumero) {
    // Weight bytes that make no number are still shown.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::string bytes(4, '\0');
    std::memcpy(bytes.data(), &nan, 4);
    s.Proyecto.Datos.Escribe(0, bytes.data(), 4);
    Natural();
    s.Datos.CasoEditor = 1;
    MuestraDatos(s);
    EXPECT_EQ(P().Label6, " Peso: NO NUMÉRICO");
}

TEST_F(PantallaEncue, EtiquetasDelCampoYCodigoResaltado) {
    Natural();
    s.Datos.CasoEditor = 1;
    s.Datos.ColumnaActual = 1;
    MuestraDatos(s);
    const std::string texto = "\r\n Col: 1\r\n Nom: SEXO\r\n\r\n Sexo\r\n\r\n 1 Hombre\r\n 2 Mujer";
    EXPECT_EQ(P().Etiquetas, texto);
    EXPECT_EQ(P().Label4, "\n  SEXO (1)");
    EXPECT_EQ(P().Label1, "\n  Sexo");
    EXPECT_EQ(P().CodigoMarcado.Inicio, static_cast<int32_t>(texto.find(" 1 Hombre")));
    EXPECT_EQ(P().CodigoMarcado.Largo, 9);
    EXPECT_TRUE(P().CodigoMarcado.Rojo);

    // Shift+Down and Shift+Up move the highlight, in bold only.
    CargaEtiquetas(s, 1);
    EXPECT_EQ(P().CodigoMarcado.Inicio, static_cast<int32_t>(texto.find(" 2 Mujer")));
    EXPECT_FALSE(P().CodigoMarcado.Rojo);
    CargaEtiquetas(s, 1);
    EXPECT_EQ(P().CodigoMarcado.Inicio, static_cast<int32_t>(texto.find(" 2 Mujer")));
    CargaEtiquetas(s, -1);
    EXPECT_EQ(P().CodigoMarcado.Inicio, static_cast<int32_t>(texto.find(" 1 Hombre")));

    // A blank field highlights nothing; from it Shift+Down finds the lowest labelled
    // code and Shift+Up code 1.
    s.Datos.CasoEditor = 4;
    s.Datos.BufferEdicion.clear();
    MuestraDatos(s);
    EXPECT_EQ(P().CodigoMarcado.Inicio, -1);
    CargaEtiquetas(s, 1);
    EXPECT_EQ(P().CodigoMarcado.Inicio, static_cast<int32_t>(texto.find(" 1 Hombre")));
    MuestraDatos(s);
    CargaEtiquetas(s, -1);
    EXPECT_EQ(P().CodigoMarcado.Inicio, static_cast<int32_t>(texto.find(" 1 Hombre")));

    // A value above the last label: nothing, then Shift+Up the highest labelled code.
    s.Datos.BufferEdicion[4] = '7';
    MuestraDatos(s);
    EXPECT_EQ(P().CodigoMarcado.Inicio, -1);
    CargaEtiquetas(s, -1);
    EXPECT_EQ(P().CodigoMarcado.Inicio, static_cast<int32_t>(texto.find(" 2 Mujer")));
}

TEST_F(PantallaEncue, ColumnaFueraDeLaSecuencia) {
    int16_t tipo = SecuenciaEstructura;
    GeneraSecuencia(s, tipo);
    s.Datos.CasoEditor = 1;
    s.Datos.ColumnaActual = 25;
    s.Datos.MensajesEditor = "error de prueba";
    MuestraDatos(s);
    EXPECT_EQ(s.Datos.ColumnaActual, 1);
    EXPECT_EQ(s.Datos.MensajesEditor, "La columna 25 no está en la secuencia\nerror de prueba");
    EXPECT_EQ(s.Datos.Label3, "  LA COLUMNA 25 NO ESTÁ EN LA SECUENCIA\n  ERROR DE PRUEBA");
    // Structure order: the group of SEXO is a marked blank, column 1 and a blank.
    EXPECT_EQ(P().Casos.substr(6 * 4, 4), " 1 \n");
}

TEST_F(PantallaEncue, PitidoPedido) {
    Natural();
    s.Datos.ColumnaActual = 1;
    s.Datos.MeBeep = 1;
    MuestraDatos(s);
    EXPECT_EQ(ui.pitidos, 1);
    EXPECT_EQ(s.Datos.MeBeep, 0);
    // With automatic cleaning on, an empty column does not beep.
    s.Datos.CasoEditor = 4;
    s.Datos.BufferEdicion.clear();
    s.Datos.MeLimpiezaAutomatica = 1;
    s.Datos.MeBeep = 1;
    MuestraDatos(s);
    EXPECT_EQ(ui.pitidos, 1);
    EXPECT_EQ(s.Datos.MeBeep, 0);
}

class PantallaEnMemoria : public ConDatos {};

TEST_F(PantallaEnMemoria, MarcasGuiasSoloEnElCasoActual) {
    AbreDatos(6, {"123456", "abcdef"});
    Secuencia("1 *| 2 3\r\n4");
    ASSERT_EQ(s.MensajeError, "");
    s.Datos.ColumnaActual = 1;
    MuestraDatos(s);
    const std::string& t = s.Datos.Pantalla.Casos;
    // Group 1: the entries 1, blank, "|", blank, 2, blank, 3.
    EXPECT_EQ(t.substr(6 * 8, 8), "1 | 2 3\n");
    EXPECT_EQ(t.substr(8 * 8, 8), "a | b c\n");
    s.Datos.MeMarcas = 0;
    MuestraDatos(s);
    EXPECT_EQ(t.substr(6 * 8, 8), "1 | 2 3\n");
    EXPECT_EQ(t.substr(8 * 8, 8), "a   b c\n");
}

TEST_F(PantallaEnMemoria, PanelDeUnaMultipleConRangos) {
    AbreDatos(20, {""});
    auto& e = s.Proyecto.Estructura;
    e.LongitudColumna[10] = 3;
    e.LongitudColumna[12] = 3;
    e.ColumnaMadre[12] = 10;
    e.ListaMenciones[12] = "12 15";
    e.NombreColumna[12] = "P5";
    e.RangoColumna[10] = "\x01/\x01" "1\x01" "5\x01" "9";
    Secuencia("1 12");
    s.Datos.ColumnaActual = 13;
    MuestraDatos(s);
    EXPECT_EQ(s.Datos.ColumnaActual, 13);
    const std::vector<std::string> lineas = Divide(s.Datos.Pantalla.Etiquetas, "\r\n");
    ASSERT_GE(lineas.size(), 7u);
    EXPECT_EQ(lineas[1], " Col: \"12-14 (=10)");
    EXPECT_EQ(lineas[2], " Nom: P5");
    EXPECT_EQ(lineas[6], " Rango: 1/5 9 ");
}

TEST(ArmaLinea, UnCaracterPorEntrada) {
    InteraccionGuion ui;
    Sesion s(ui);
    s.Datos.Secuencia.SecuenciaDatos = {0, 1, 0, -124, 2, -32, 3};
    EXPECT_EQ(ArmaLineaRegistro(s, "a c", 1, 6, 1), "a |\x85 c");
    EXPECT_EQ(ArmaLineaRegistro(s, "a c", 1, 6, 0), "a  \x85 c");
    EXPECT_EQ(ArmaLineaRegistro(s, "a c", 3, 4, 1), "|\x85");
}

} // namespace
} // namespace orva::prueba
