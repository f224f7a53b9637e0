// The edition run (program preparation and execution) over a project of three
// cases and 30 columns with the field names of the edition tests.
#include "driver.h"
#include "platform/interaccion_guion.h"
#include "proyecto_fuzz.h"
#include "edition/edicion.h"

using namespace orva;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    InteraccionGuion ui;
    Sesion s(ui);
    fuzz::AbreProyecto(s, 30, {"21 5 abc  12", "12 23    1.5", "11  6 x"});
    // The names the edition tests use, placed without overlaps.
    const struct { const char* nombre; int columna, ancho; } campos[] = {
        {"A", 1, 1},   {"B", 2, 1},   {"P1", 3, 1},  {"N", 4, 2},    {"U", 6, 3},    {"EDAD", 9, 2},
        {"CF", 12, 5}, {"CG", 17, 4}, {"S21", 21, 1}, {"S22", 22, 1}, {"S23", 23, 1}, {"CH", 24, 5}, {"T", 29, 2}};
    for (const auto& c : campos) prueba::DefineVariable(s, c.columna, c.nombre, c.ancho);
    s.Ventana.ProcesoActual = 4;
    s.Proyecto.EdicionDesactualizada = -1;
    // The input is the Edición box; a line "\x7F" splits off an Inicio syntax before it.
    std::string texto = fuzz::Texto(datos, largo);
    const size_t corte = texto.find("\x7F\r\n");
    if (corte != std::string::npos) {
        s.Ventana.Cajas[2].Text = texto.substr(0, corte);
        texto.erase(0, corte + 3);
    }
    s.Ventana.Cajas[4].Text = texto;
    EjecutaEdicion(s, "");
    return 0;
}
