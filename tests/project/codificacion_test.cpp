/*
 * Checks how numbers are read from and written to the fixed-width text fields of a record, mostly
 * on a session held in memory. A record is four bytes of weight followed by one character per
 * column, so column c starts at offset c + 3, and numbers above the last column reach the
 * temporary variables. Reads go through ValorColumna and writes through GrabaValorColumna, which
 * depends on the current mode and reports refusals in MensajeError. The last test compares these
 * quick routes, and columns resolved beforehand, with the general routines, which serve as the
 * reference.
 */
#include <gtest/gtest.h>

#include "platform/numeros.h"
#include "records/codificacion.h"
#include "records/estructura.h"
#include "proyecto_prueba.h"

using namespace orva;
using namespace orva::prueba;

namespace {

// A session with ten columns and no files; column 1 is a field of width w.
class Codificacion : public ConSesion {
protected:
    // NumColumnas must be set first, because EstructuraVacia sizes its arrays from it. The record
    // is 14 characters: 4 of weight and 10 columns.
    void SetUp() override {
        s.Proyecto.NumColumnas = 10;
        EstructuraVacia(s);
        s.Proyecto.RegistroActual = std::string(14, ' ');
        s.Proyecto.CasoActual = 1;
    }
    // Puts the text at offset 4, where column 1 starts, and makes the column exactly as wide as
    // the text. A text of more than 10 characters would run past the record.
    double Decodifica(const std::string& campo) {
        s.Proyecto.Estructura.LongitudColumna[1] = static_cast<int16_t>(campo.size());
        s.Proyecto.RegistroActual.replace(4, campo.size(), campo);
        return ValorColumna(s, 1);
    }
    // The field after encoding, or the message when refused.
    std::string Codifica(int ancho, float valor, int16_t decimales = 0) {
        // Column 3 starts at offset 6. The record is filled with '#' beforehand, so a refused
        // write that touched a single byte would show, and a refusal comes back with a leading '!'
        // to tell it from field text.
        s.Proyecto.Estructura.LongitudColumna[3] = static_cast<int16_t>(ancho);
        s.Proyecto.RegistroActual = std::string(14, '#');
        s.MensajeError.clear();
        GrabaValorColumna(s, 3, valor, decimales);
        if (!s.MensajeError.empty()) {
            EXPECT_EQ(s.Proyecto.RegistroActual, std::string(14, '#'));
            return "!" + s.MensajeError;
        }
        return s.Proyecto.RegistroActual.substr(6, static_cast<size_t>(ancho));
    }
};

} // namespace

// The first character of a field can carry more than a digit: alone, '0' is 10, 'X' 11, 'Y' 12 and
// 'A' 13. In wider fields it counts as the leading part, so "Y3" is 12 * 10 + 3 = 123 and "A55" is
// 13 * 100 + 55 = 1355. A field of w zeros is 10^w, as "00" is 100, while "05" is a plain 5 and
// "0.0" is 0. Blanks, points, dashes and commas give their own special values, and text that fits
// no form gives ValorNoNumerico.
TEST_F(Codificacion, DecodificaCamposDeUnaYDeVariasColumnas) {
    struct Caso { std::string campo; double valor; } casos[] = {
        {"1", 1}, {"0", 10}, {"X", 11}, {"Y", 12}, {"A", 13}, {"W", 35}, {"Z", 36}, {"\x89", 37}, {"\xEA", 134},
        {"@", 0}, {"a", ValorNoNumerico}, {" ", ValorVacio}, {".", ValorPuntos}, {"-", ValorGuiones},
        {",", ValorComas}, {"\x88", ValorNoNumerico},
        {"00", 100}, {"\x89" "5", 375}, {"05", 5}, {" 5", 5}, {"5 ", ValorNoNumerico}, {"Y3", 123}, {"Z9", 369},
        {". ", ValorPuntos}, {" .", ValorPuntos}, {"-5", -5}, {"-0", ValorNoNumerico}, {"  ", ValorVacio},
        {"--", ValorGuiones}, {", ", ValorComas}, {"X0", 110},
        {"1.5", 1.5}, {"0.0", 0}, {"000", 1000}, {"1,5", ValorNoNumerico}, {"  0", 0}, {"00.0", 0},
        {"1 5", ValorNoNumerico}, {"+0", ValorNoNumerico}, {"1e3", ValorNoNumerico}, {"A55", 1355},
        {"123", 123}, {"-.5", -0.5}, {".-.", ValorNoNumerico}, {"0000000000", 1e10}};
    for (auto& c : casos) {
        s.Proyecto.RegistroActual = std::string(14, ' ');
        EXPECT_EQ(Decodifica(c.campo), c.valor) << "[" << c.campo << "]";
    }
    EXPECT_TRUE(ui.mensajes.empty());
}

TEST_F(Codificacion, VariablesEspecialesYRango) {
    s.Tablas.RotacionActual = 3;
    s.Proyecto.CasoActual = 7;
    EXPECT_EQ(ValorColumna(s, VariableRotacion), 3);
    EXPECT_EQ(ValorColumna(s, VariableCaso), 7);
    for (int i = 0; i < 100; ++i) {
        double x = ValorColumna(s, VariableAleatoria);
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 1);
    }
    // Column 11 is out of range here because there are ten columns and no temporaries. The read
    // still returns 0, so the message is what tells a failure from a real zero.
    for (int16_t c : {int16_t{0}, int16_t{11}, int16_t{-5}}) {
        ui.mensajes.clear();
        s.MensajeError.clear();
        EXPECT_EQ(ValorColumna(s, c), 0);
        EXPECT_EQ(s.MensajeError, std::to_string(c) + " Columna fuera de rango");
        ASSERT_EQ(ui.mensajes.size(), 1u);
        EXPECT_EQ(ui.mensajes[0].texto, s.MensajeError);
    }
    // Rotated onto column 0: the upper-case message with the mapped number.
    s.Tablas.IndiceRotado.assign(11, 0);
    // Column 2 uses position 1 of the row for the current rotation, which is 3 from above; that
    // row holds 0 there, so the read lands on column 0.
    s.Tablas.IndiceRotado[2] = 1;
    s.Tablas.TablaRotaciones = {{}, {}, {}, {0, 0}};
    EXPECT_EQ(ValorColumna(s, 2), 0);
    EXPECT_EQ(s.MensajeError, "0 COLUMNA FUERA DE RANGO");
}

TEST_F(ConProyecto, PesoDelRegistroEnElArchivo) {
    Abre(2, 2, BytesReal(2.5f) + "12" + "    34");
    s.Proyecto.CasoActual = 1;
    s.Proyecto.RegistroActual = "    12";   // the weight comes from the file, not the buffer
    EXPECT_EQ(ValorColumna(s, VariablePeso), 2.5);
    s.Proyecto.CasoActual = 2;
    // The second weight is four blanks in the file. Comparing bytes instead of values shows that
    // the bit pattern survives the trip through double.
    EXPECT_EQ(BytesReal(static_cast<float>(ValorColumna(s, VariablePeso))), "    ");
}

TEST_F(Codificacion, TemporariasYCodificacionAutomatica) {
    auto& t = s.Sintaxis.Temp;
    t.NumTemporarias = 1;
    // Indexed by temporary and then by case, both from 1, with slot 0 as filler. With ten columns,
    // column 11 is the first temporary, so case 1 reads 4.5.
    t.ValoresTemporarias = {{}, {static_cast<float>(ValorVacio), 4.5f}};
    EXPECT_EQ(ValorColumna(s, 11), 4.5);
    s.Proyecto.CasoActual = 5;   // a case the values do not reach yet (a new case)
    EXPECT_EQ(ValorColumna(s, 11), ValorVacio);

    // Writing a temporary works in any mode and grows its values to the case.
    s.Ventana.ProcesoActual = 1;
    GrabaValorColumna(s, 11, 8, 0);
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(ValorColumna(s, 11), 8);

    s.Tablas.AnchoAutomatico = 3;
    s.Tablas.ColumnasAutomaticas.assign(11, 0);
    s.Tablas.ColumnasAutomaticas[2] = -1;
    // Each entry follows a \x01 and is three characters wide, and its position is the code: "xy "
    // gives 2 and "b c" gives 3. The literals are split because a, b and c are hexadecimal digits
    // and would be taken into the escape.
    s.Tablas.TextosAutomaticos = "\x01" "abc\x01" "xy \x01" "b c";
    s.Proyecto.RegistroActual = "    1xy 45678901";
    EXPECT_EQ(ValorColumna(s, 2), 2);
    s.Proyecto.RegistroActual.replace(5, 3, "b c");
    EXPECT_EQ(ValorColumna(s, 2), 3);
    s.Proyecto.RegistroActual.replace(5, 3, "   ");
    EXPECT_EQ(ValorColumna(s, 2), ValorVacio);
    // Not an entry, although "bc" occurs inside "abc": a whole entry has to match.
    s.Proyecto.RegistroActual.replace(5, 3, "bc ");
    EXPECT_EQ(ValorColumna(s, 2), ValorNoNumerico);
}

TEST_F(Codificacion, CodificaEnElCampo) {
    s.Ventana.ProcesoActual = 4;
    // The reverse of the reading rules, with a refusal when no text would read back as the value.
    // 105 does not fit in two columns, since a leading '0' for 10 followed by 5 is "05", which
    // reads as 5; 0 becomes " 0" because "00" means 100. Ties round to even, so 2.5 gives 2 and
    // 3.5 gives 4. Positive values are padded with zeros and negative ones with blanks, as " -3.1"
    // shows.
    struct Caso { int ancho; float valor; int16_t dec; std::string texto; } casos[] = {
        {2, 123, 0, "Y3"}, {2, 100, 0, "00"}, {2, 105, 0, "!105 NO CABE EN LA COLUMNA 3"}, {2, 5, 0, "05"},
        {2, -5, 0, "-5"}, {2, 0, 0, " 0"}, {2, 369, 0, "Z9"}, {2, 110, 0, "X0"}, {2, 370, 0, "!370 NO CABE EN LA COLUMNA 3"},
        {5, 3.14159f, 2, "03.14"}, {5, -3.14159f, 1, " -3.1"}, {3, 2.5f, 0, "002"}, {3, 3.5f, 0, "004"},
        {3, 1000, 0, "000"}, {3, 123, 0, "123"}, {1, 7, 0, "7"}, {1, 10, 0, "0"}, {1, 36, 0, "Z"}, {1, 134, 0, "\xEA"},
        {1, 0, 0, "!0 NO CABE EN LA COLUMNA 3"}, {1, 135, 0, "!135 NO CABE EN LA COLUMNA 3"},
        {1, 0.5f, 0, "!0.5 NO CABE EN LA COLUMNA 3"},
        {1, 5, 1, "!NO PUEDEN GRABARSE DECIMALES EN UNA COLUMNA SIMPLE"},
        {3, static_cast<float>(ValorVacio), 0, "   "}, {3, static_cast<float>(ValorPuntos), 0, "..."},
        {2, static_cast<float>(ValorGuiones), 0, "--"}, {1, static_cast<float>(ValorComas), 0, ","},
        {3, -1234, 0, "!-1234 NO CABE EN LA COLUMNA 3"}};
    for (auto& c : casos) EXPECT_EQ(Codifica(c.ancho, c.valor, c.dec), c.texto) << c.ancho << " " << c.valor;

    // Only the field changes.
    s.Proyecto.Estructura.LongitudColumna[3] = 2;
    s.Proyecto.RegistroActual = std::string(14, '#');
    GrabaValorColumna(s, 3, 123, 0);
    EXPECT_EQ(s.Proyecto.RegistroActual, "######Y3######");
}

TEST_F(Codificacion, UnValorPositivoQueRedondeaACeroNoSeVuelve10ALaW) {
    // All zeros read back as 10^w: a value that rounds to 0 is written as 0.
    s.Ventana.ProcesoActual = 4;
    struct Caso { int ancho; float valor; std::string texto; } casos[] = {
        {2, 0.4f, " 0"}, {3, 0.4f, "  0"}, {2, 1.0f / 3, " 0"}, {2, 0.5f, " 0"}, {2, 0.6f, "01"}, {2, -0.4f, " 0"}};
    for (auto& c : casos) {
        EXPECT_EQ(Codifica(c.ancho, c.valor), c.texto) << c.ancho << " " << c.valor;
        // Codifica leaves the written record and width in place, so this reads back the field just
        // encoded. For 0.5 both sides are 0, and for 0.6 both are 1.
        EXPECT_EQ(ValorColumna(s, 3), RedondeaPar(c.valor)) << c.ancho << " " << c.valor;
    }
    // Decimals keep their zeros: the point tells them from 10^w.
    EXPECT_EQ(Codifica(4, 0.04f, 1), "00.0");
}

TEST_F(Codificacion, SoloSeGrabanColumnasEnEdicionYLimpieza) {
    s.Ventana.ProcesoActual = 1;
    EXPECT_EQ(Codifica(2, 5), "!Sólo se puede grabar en modo edición o de limpieza\nSe intenta grabar en columna 3");
    // Modes 4 and 6 accept writes to record columns; mode 1 refuses them.
    s.Ventana.ProcesoActual = 6;
    EXPECT_EQ(Codifica(2, 5), "05");
    // Below the first column or past the temporaries nothing is written.
    s.MensajeError.clear();
    GrabaValorColumna(s, 0, 5, 0);
    EXPECT_EQ(s.MensajeError, "0 Columna fuera de rango");
    // Column 0 would fall on offset 3, inside the weight, so those four bytes must stay as they
    // were.
    EXPECT_EQ(s.Proyecto.RegistroActual.substr(0, 4), "####");
    s.MensajeError.clear();
    GrabaValorColumna(s, 11, 5, 0);
    EXPECT_EQ(s.MensajeError, "11 Columna fuera de rango");
}

TEST_F(Codificacion, TextoDeUnCodigo) {
    // The length of the format gives the width. 0 takes a blank in front, even beyond a width of
    // one, because "0" alone stands for 10. A value too large for the width is written as a plain
    // number: 123 with "00" gives "123", not "Y3". The sign of -5 comes on top of the three
    // digits.
    struct Caso { float valor; const char* formato; std::string texto; } casos[] = {
        {0, "0", " 0"}, {10, "0", "0"}, {100, "00", "00"}, {7, "000", "007"},
        {static_cast<float>(ValorVacio), "00", "  "}, {0, "000", "  0"}, {1, "0", "1"}, {134, "0", "\xEA"},
        {135, "0", "135"}, {123, "00", "123"}, {-5, "000", "-005"}, {12345, "00", "12345"}, {2.5f, "00", "02"}};
    for (auto& c : casos) EXPECT_EQ(FormateaCodigo(s, c.valor, c.formato), c.texto) << c.valor << " " << c.formato;
}

TEST_F(Codificacion, EstructuraVacia) {
    s.Proyecto.Estructura.ColumnasConNombre = {0, 3, 5};
    s.Proyecto.Estructura.NombreColumna.assign(3, "P");
    s.Proyecto.TituloEstudio = "Estudio";
    s.Proyecto.NumColumnas = 4;
    // Everything set above must be gone. The arrays get NumColumnas + 1 places, 5 here, because
    // columns count from 1, and each column becomes its own mother with width 1.
    EstructuraVacia(s);
    const auto& e = s.Proyecto.Estructura;
    EXPECT_EQ(e.ColumnasConNombre, std::vector<int16_t>{0});
    EXPECT_EQ(e.ColumnaMadre, (std::vector<int16_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(e.LongitudColumna, (std::vector<int16_t>{0, 1, 1, 1, 1}));
    EXPECT_EQ(e.NombreColumna, std::vector<std::string>(5));
    EXPECT_EQ(e.GrupoMultiple, std::vector<int16_t>(5));
    EXPECT_EQ(e.InicioPregunta.size(), 5u);
    EXPECT_EQ(e.TituloColumna.size(), 5u);
    EXPECT_EQ(s.Proyecto.TituloEstudio, "");
}

// The shortcuts of every case (the inline read, a column resolved once for a run)
// give what the full routines give: every byte of a one-character column, fields
// of other widths, temporaries inside and past their cases, a rotation, automatic
// coding, and writes of codes, decimals, blanks and refused values in each mode.
TEST_F(Codificacion, LosAtajosDanLoMismoQueLasRutinasCompletas) {
    auto& t = s.Sintaxis.Temp;
    t.NumTemporarias = 2;
    // The first temporary has values up to case 1 and the second up to case 2, so case 2 is past
    // the end of one and inside the other, and case 5 is past both.
    t.ValoresTemporarias = {{}, {0, 4.5f}, {0, static_cast<float>(ValorVacio), 7}};
    s.Proyecto.Estructura.LongitudColumna[5] = 2;
    // Columns 0 and 13 are out of range on purpose, and 11 and 12 are the temporaries. Results are
    // compared as bytes, so values must agree bit for bit, even one that would not compare equal
    // to itself.
    auto lee = [this](const char* situacion) {
        for (int c = 0; c <= 13; ++c) {
            const double general = ValorColumnaGeneral(s, static_cast<int16_t>(c));
            EXPECT_EQ(BytesReal(static_cast<float>(ValorColumna(s, static_cast<int16_t>(c)))),
                      BytesReal(static_cast<float>(general))) << situacion << " " << c;
            EXPECT_EQ(BytesReal(static_cast<float>(ValorCampo(s, ResuelveCampo(s, static_cast<float>(c))))),
                      BytesReal(static_cast<float>(general))) << situacion << " " << c;
        }
    };
    for (int byte = 0; byte < 256; ++byte) {
        s.Proyecto.RegistroActual = std::string(14, static_cast<char>(byte));
        // Offset 8 is column 5, the one two characters wide: it alternates between 123 and the
        // value for points.
        s.Proyecto.RegistroActual.replace(8, 2, byte % 2 ? "Y3" : " .");
        for (int32_t caso : {1, 2, 5}) {
            s.Proyecto.CasoActual = caso;
            lee("byte");
        }
    }
    // Drops the boxes that the out-of-range columns have piled up.
    ui.mensajes.clear();
    s.Proyecto.RegistroActual = "    1 3@5 Y3a\xEA";
    s.Tablas.IndiceRotado.assign(11, 0);
    s.Tablas.IndiceRotado[1] = 1;
    // Under rotation 2, position 1 holds 3, so reading column 1 gives what column 3 holds. Row 1
    // maps column 1 to itself, which leaves reads unrotated once that rotation is chosen below.
    s.Tablas.TablaRotaciones = {{}, {0, 1}, {0, 3}};
    s.Tablas.RotacionActual = 2;
    lee("rotación");
    s.Tablas.RotacionActual = 1;
    s.Tablas.AnchoAutomatico = 1;
    s.Tablas.ColumnasAutomaticas.assign(11, 0);
    s.Tablas.ColumnasAutomaticas[3] = -1;
    // Column 3 holds '3', which is the first entry, so it reads as 1 and not as its digit.
    s.Tablas.TextosAutomaticos = "\x01" "3\x01" "1";
    lee("automática");
    s.Tablas.AnchoAutomatico = 0;

    // Writes: the record, the temporaries and the message after each.
    struct Escritura { float columna, valor; int16_t decimales; } escrituras[] = {
        {1, 7, 0}, {1, 10, 0}, {1, 134, 0}, {1, 2.5f, 0}, {1, 3.5f, 0}, {1, 0, 0}, {1, 135, 0}, {1, -1, 0},
        {1, 0.5f, 0}, {1, 5, 1}, {1, 5, -1}, {1, static_cast<float>(ValorVacio), 2}, {1, static_cast<float>(ValorPuntos), 0},
        {1, static_cast<float>(ValorVacio), 0}, {5, 123, 0}, {5, 7, 0}, {10, 3, 0}, {11, 3, 0}, {11, 2.5f, 1},
        {12, static_cast<float>(ValorVacio), 0}, {2.5f, 3, 0}, {0, 3, 0}, {13, 3, 0}, {-2, 3, 0}};
    for (int16_t modo : {int16_t{4}, int16_t{6}, int16_t{1}}) {
        s.Ventana.ProcesoActual = modo;
        // Case 3 lies past the values of both temporaries, so writing there has to extend them;
        // case 2 extends the first one alone.
        for (int32_t caso : {1, 2, 3}) {
            s.Proyecto.CasoActual = caso;
            for (const auto& e : escrituras) {
                auto estado = [this] {
                    return s.Proyecto.RegistroActual + "|" + s.MensajeError + "|" +
                           BytesReal(ValorColumnaGeneral(s, 11)) + BytesReal(ValorColumnaGeneral(s, 12));
                };
                // Record, temporaries and message are put back before each write, so the three
                // routes start from the same state: 0 is the general routine, 1 the usual entry
                // point and 2 a column resolved first.
                auto graba = [&](int via) {
                    s.Proyecto.RegistroActual = "    1 3@5 Y3a\xEA";
                    t.ValoresTemporarias = {{}, {0, 4.5f}, {0, static_cast<float>(ValorVacio), 7}};
                    s.MensajeError.clear();
                    if (via == 0) GrabaValorColumnaGeneral(s, e.columna, e.valor, e.decimales);
                    else if (via == 1) GrabaValorColumna(s, e.columna, e.valor, e.decimales);
                    else GrabaValorCampo(s, ResuelveCampo(s, e.columna), e.valor, e.decimales);
                    return estado();
                };
                const std::string general = graba(0);
                EXPECT_EQ(graba(1), general) << modo << " " << caso << " " << e.columna << " " << e.valor;
                EXPECT_EQ(graba(2), general) << modo << " " << caso << " " << e.columna << " " << e.valor;
            }
        }
    }
}
