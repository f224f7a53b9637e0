// The checks of the column rules and the condition rules: one rule and one
// record per row, the first failure's message and the column the editor shows.
#include <random>

#include "limpieza_prueba.h"

namespace orva::prueba {
namespace {

// One row of the table. The record may be shorter than 12 columns because Graba fills the rest
// with blanks, so "001" leaves columns 4 to 12 empty. Rows with an empty mensaje expect the run to
// reach its end, and their columna is not compared.
struct Caso {
    std::string sintaxis;
    std::string registro;   // columns 1..12
    std::string mensaje;    // first line of the message, "" = no failure
    int32_t columna;
};

// Keeps a project of a single case, whose record the tests rewrite with Graba before they run the
// rules, so the failure found can only come from the record just written.
class ReglasLimpieza : public ConLimpieza {
protected:
    void SetUp() override { Proyecto({"001"}); }
};

// Runs the rows independently of each other. In the comparison rows the number after the sign is a
// column: "= 4" on 1 2 3 compares the sum 6 with the 1 stored in column 4, and "> 4(E 1 9)" first
// turns that 1 into 9. In "S 10,E 1 5" the recode acts on the addends, 5 + 2 + 3 = 10, so the row
// passes.
TEST_F(ReglasLimpieza, UnMensajePorCadaComprobacion) {
    //                     ID P1P2 M  QTT
    const std::vector<Caso> casos = {
        {"F 10=1\r\nY 4\r\nF", "0011     2", "No corresponde código", 4},
        {"F 10=1\r\nY 4\r\nF", "001      2", "", 0},
        {"Y 4", "001", "Falta respuesta", 4},
        {"Y 4,B", "001", "", 0},
        {"Y 7/9", "001   12", "Vacío no permitido", 9},
        {"Y 7/9,A", "001   12", "", 0},
        {"YS 7/9", "001   1 2", "Vacío no permitido", 8},
        {"Y 7/9,A,P 5", "001   51", "No puede haber otros códigos además de 5", 8},
        {"Y 7/9,A,P 5", "001   15", "El código 5 sólo puede estar en la primera columna", 8},
        {"Y 7/9,A,P 5", "001   5", "", 0},
        {"YS 7/9", "001   121", "1 : Código repetido", 9},
        {"YS 7/9,M 1", "001   121", "", 0},
        {"Y 7/9,A,M", "001   33", "3 : Código repetido", 8},
        {"Y 4", "001.", "Código comodín no válido", 4},
        {"Y 4", "0013", "3 : Código no válido", 4},
        {"Y 4,V 3", "0013", "", 0},
        {"Y 5", "001 1 ", "Código no numérico no válido", 5},
        {"Y 5", "001 20", "", 0},
        {"Y 4,VU 2", "0011", "1 : Código no permido", 4},
        {"Y 4,VN 1", "0011", "1 : Código no permitido", 4},
        {"Y 4,VN 1(F 10=3)", "0011     2", "", 0},
        {"Y 7/9,A,S 3", "001   12", "S 3", 9},
        {"Y 7/9,S 5", "001   123", " Mal suma [6]", 7},
        {"Y 7/9,S 6", "001   123", "", 0},
        {"Y 7/9,S 10,E 1 5", "001   123", "", 0},
        {"Y 7/9,= 4", "0011  123", " La suma de las columnas es 6 y debe ser = que 1", 7},
        {"Y 7/9,<= 10", "0011  1233", " La suma de las columnas es 6 y debe ser <= que 3", 7},
        {"Y 7/9,> 4(E 1 9)", "0011  123", " La suma de las columnas es 6 y debe ser > que 9", 7},
        {"Y 4,T 11/12", "0011      2", "El código 1 debe pasar a 11/12", 12},
        {"Y 4,T 11/12", "0011      21", "", 0},
        {"Y 5,T 11/12", "001 11    23", "El código 11-X debe pasar a 11/12", 12},
        {"Y 4,TN 11/12", "0011      1", "El código 1 no debe pasar a 11/12", 11},
        {"Y 4,T 11/12(E 1|5*2|6)", "0011      23", "Pasar 4=1 > 11=5 ", 11},
        {"Y 4,T 11/12(E 1|4/6)", "0011       5", "", 0},
        {"Y 4,TN 11/12(E 1|5)", "0011      5", "No Pasar 4=1 > 11=5 ", 11},
        {"C 4=1>10=1", "0011     2", "No se cumple la condición", 10},
        {"C 4=1>10=1", "0012     2", "", 0},
        {"C 4=1:10=1", "0012     1", "No se cumple la condición", 10},
        {"C 10=1", "0012     2", "No se cumple la condición", 10},
        // A rule's own message and column.
        {"Y 4@mRevise P1@m@c10@c", "001", "Revise P1. Falta respuesta", 10},
        // An empty subcommand ends the rule's subcommands.
        {"Y 4,,VN 1", "0011", "", 0},
        // Rules decided from the bytes of their columns.
        {"Y 4", "001*", "Código no numérico no válido", 4},
        {"Y 4,R 10=1", "001      2", "", 0},
        {"Y 4,R 10=1", "0011     2", "No corresponde código", 4},
        {"Y 4,R 10=1", "001      1", "Falta respuesta", 4},
        {"Y 4,R 10=1,B", "001      1", "", 0},
        {"Y 4,VN 2", "0011", "", 0},
        {"Y 11/12,VU 1/3", "001       13", "", 0},
        {"Y 11/12,VU 1/3", "001       14", "4 : Código no permido", 12},
        {"Y 11/12", "001        3", "Vacío no permitido", 11},
        {"F 10=1\r\nY 11/12\r\nF", "001      2 3", "No corresponde código", 12},
    };
    for (const Caso& c : casos) {
        Sintaxis(c.sintaxis);
        Graba(1, c.registro);
        // A failure leaves the editor on the column at fault, so case, column and edit buffer go
        // back to the start before the next row.
        s.Datos.CasoEditor = 1;
        s.Datos.ColumnaActual = 1;
        s.Datos.BufferEdicion.clear();
        // Messages pile up in the scripted interaction. One left by a passing row would break the
        // emptiness check of a later failing row.
        uiLimpieza.mensajes.clear();
        EjecutaClean(s, LimpiezaComenzar, {0});
        // A record that breaks a rule is not an error of the run: MensajeError stays empty in both
        // outcomes, and the failure is read from the editor's messages.
        EXPECT_EQ(s.MensajeError, "") << c.sintaxis;
        if (c.mensaje.empty()) {
            EXPECT_EQ(uiLimpieza.UltimoMensaje(), "No hay más errores") << c.sintaxis << " | " << s.Datos.MensajesEditor;
            continue;
        }
        EXPECT_EQ(Mensaje(), c.mensaje) << c.sintaxis;
        EXPECT_EQ(s.Datos.ColumnaActual, c.columna) << c.sintaxis;
        // Stopping at a failure shows nothing through the interaction. A message here would mean
        // that the run went on to its end.
        EXPECT_TRUE(uiLimpieza.mensajes.empty()) << c.sintaxis << " | " << uiLimpieza.UltimoMensaje();
    }
}

// A letter that acts only on sums ("E") makes every rule go through the full
// examination: with it and without it, every record gives the same answer.
TEST_F(ReglasLimpieza, LaMismaRespuestaPorLosBytesQueExaminandoLaRegla) {
    // The list mixes single columns, column groups, filters and the subcommands B, V, R, VU, VN
    // and M, so that both ways of deciding a rule meet the same cases.
    const std::vector<std::string> reglas = {
        "Y 4", "Y 4,B", "Y 4,V 3", "Y 4,R 10=1", "Y 4,R 10=1,B", "Y 7", "Y 7/9", "Y 7/9,B", "YS 9",
        "Y 11/12,VU 1/3", "Y 11,VN 2/4", "Y 12,VU 1/5,VN 3", "F 10=1\r\nY 4\r\nY 11/12,B\r\nF",
        "YS 7/9", "YS 7/9,B", "YS 7/9,M 1/2", "Y 7/9,M", "Y 7/9,M 3", "YS 7/9,R 10=1", "YS 7/9,VN 4", "YS 11/12,M 1",
        "F 4=1\r\nYS 7/9,B\r\nF",
    };
    // Repeated bytes are drawn more often: 3 of the 16 are blanks and 1 and 2 appear twice, so
    // valid, empty and repeated answers turn up beside the odd bytes.
    const std::string bytes = "   1122345679X*.";
    // The fixed seed gives the same records in each run, so a failure can be reproduced.
    std::mt19937 azar(7);
    for (int vuelta = 0; vuelta < 120; ++vuelta) {
        std::string registro = "001         ";
        // Indexes count from 0: 3 is column 4, 6 to 8 are columns 7 to 9, and 9 to 11 are columns
        // 10 to 12. Columns 5 and 6 stay blank, as no rule in the list reads them.
        for (size_t c : {3u, 6u, 7u, 8u, 9u, 10u, 11u}) registro[c] = bytes[azar() % bytes.size()];
        Graba(1, registro);
        for (const std::string& regla : reglas) {
            std::string mensajes[2];
            int32_t columnas[2] = {};
            for (int con = 0; con < 2; ++con) {
                // The added line end gives the last line a '\r' too, which the insertion below
                // needs: without one, find would return npos and insert would throw.
                std::string texto = regla + "\r\n";
                // The second pass adds the recode at the end of each Y or YS line, leaving F lines
                // alone: "Y 11/12,B" becomes "Y 11/12,B,E 1 1". The inserted text has no Y, so the
                // search moves on and ends.
                if (con)
                    for (size_t y = texto.find('Y'); y != std::string::npos; y = texto.find('Y', y + 1))
                        texto.insert(texto.find('\r', y), ",E 1 1");
                Sintaxis(texto);
                s.Datos.CasoEditor = 1;
                s.Datos.ColumnaActual = 1;
                // Cleared so that text from the previous run cannot enter the comparison.
                s.Datos.MensajesEditor.clear();
                s.Datos.BufferEdicion.clear();
                uiLimpieza.mensajes.clear();
                EjecutaClean(s, LimpiezaComenzar, {0});
                // Joins the failure's first line with the last message shown, so a run that stops
                // and a run that reaches the end give different strings.
                mensajes[con] = s.Datos.MensajesEditor.substr(0, s.Datos.MensajesEditor.find('\n')) + "|" + uiLimpieza.UltimoMensaje();
                columnas[con] = s.Datos.ColumnaActual;
            }
            EXPECT_EQ(mensajes[0], mensajes[1]) << regla << " [" << registro << "]";
            // The same message can arise at several columns, as with a blank in 7/9, so the column
            // is compared as well.
            EXPECT_EQ(columnas[0], columnas[1]) << regla << " [" << registro << "]";
        }
    }
}

// The second line of the message keeps the subcommand's spacing as typed, "VU   2", while the
// third puts the filter in parentheses and reduces the runs of spaces in the rule to one.
TEST_F(ReglasLimpieza, LineaDeSintaxisConSusFiltrosYMensajesDeTresLineas) {
    Sintaxis("F 10=1\r\nY 4,  VU   2\r\nF");
    Graba(1, "0011     1");
    EjecutaClean(s, LimpiezaComenzar, {0});
    EXPECT_EQ(s.Datos.MensajesEditor, "1 : Código no permido\nVU   2\n( F 10=1 ) Y 4, VU 2");
}

TEST_F(ReglasLimpieza, ComodinYControlDeCodigos) {
    Sintaxis("Y 4");
    Graba(1, "001.");
    s.Datos.ComodinActivo = 1;
    EjecutaClean(s, LimpiezaComenzar, {0});
    EXPECT_EQ(uiLimpieza.UltimoMensaje(), "No hay más errores");
    // The two settings are tried apart: with the wildcard off again, only SinControlCodigos can
    // let through the 7, which is not among the codes 1 and 2 of column 4.
    s.Datos.ComodinActivo = 0;
    s.Datos.SinControlCodigos = 1;
    Graba(1, "0017");
    EjecutaClean(s, LimpiezaComenzar, {0});
    EXPECT_EQ(uiLimpieza.UltimoMensaje(), "No hay más errores");
    // SinControlCodigos is still 1 here, which shows that it does not extend to the wildcard byte.
    Graba(1, "001.");
    EjecutaClean(s, LimpiezaComenzar, {0});
    EXPECT_EQ(Mensaje(), "Código comodín no válido");
}

} // namespace
} // namespace orva::prueba
