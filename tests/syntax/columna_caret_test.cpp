// The column of the word at the caret.
#include <string>

#include "comun/prueba.h"
#include "proyecto_prueba.h"
#include "syntax/columna_caret.h"

namespace orva {
namespace {

class CaretPrueba : public prueba::ConSesion {
protected:
    void SetUp() override {
        prueba::Estructura(s, 100);
        prueba::DefineVariable(s, 20, "P5", 1);
        prueba::DefineVariable(s, 60, "P50", 1);
        prueba::DeclaraTemporarias(s, {{"TOT", 1}});
    }
};

struct Caso {
    std::string texto;
    long caret;
    int columna;
    std::string mensaje;
};

TEST_F(CaretPrueba, PalabraEnElCaret) {
    const std::string lineas = "Y P5\r\nX P5 P50\r\n";
    const Caso casos[] = {
        {lineas, 0, 20, ""},                  // before the Y: the axis word is dropped
        {lineas, 1, 20, ""},                  // right after the Y
        {lineas, 2, 20, ""},                  // before P5
        {lineas, 3, 20, ""},                  // inside P5
        {lineas, 4, 0, ""},                   // after P5 at the end of its line
        {lineas, 10, 60, ""},                 // after P5 followed by a blank and P50
        {lineas, static_cast<long>(lineas.size()), 0, ""},   // at the very end
        {"25", 0, 25, ""},
        {"25.6", 0, 26, ""},
        {"tot", 1, 101, ""},
        {"@N", 0, 0, "@N no es una columna válida"},
        {"ZZ", 0, 0, "ZZ no es una columna válida"},
        {"@TP5-1-1-3", 0, 20, ""},
        {"&P50.", 0, 0, "P50.1 no es una columna válida"},
        {"'P50'", 0, 60, ""},
        {"P&I", 0, 20, ""},
        {"", 0, 0, ""},
    };
    for (const auto& c : casos) {
        s.MensajeError.clear();
        EXPECT_EQ(ColumnaEnTexto(s, c.texto, c.caret), c.columna) << c.texto << " @" << c.caret;
        EXPECT_EQ(s.MensajeError, c.mensaje) << c.texto << " @" << c.caret;
    }
    EXPECT_TRUE(ui.mensajes.empty());
}

} // namespace
} // namespace orva
