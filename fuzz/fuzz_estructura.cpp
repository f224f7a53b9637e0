// The structure compiler over any structure text, in both dialects, for a project
// of 40 columns (the width of the compiler tests).
#include "driver.h"
#include "platform/interaccion_guion.h"
#include "project/compilador_estructura.h"
#include "proyecto_fuzz.h"

using namespace orva;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    InteraccionGuion ui;
    Sesion s(ui);
    fuzz::AbreProyecto(s, 40, {});
    fuzz::EscribeArchivo(fuzz::CarpetaFuzz() / "PRUEBR.QDX", fuzz::Texto(datos, largo));
    CargaEstructura(s);
    // Loaded or refused, the arrays cover every column, each mother within the record.
    const EstructuraColumnas& e = s.Proyecto.Estructura;
    if (e.ColumnaMadre.size() != 41 || e.LongitudColumna.size() != 41)
        fuzz::Falla("las tablas de la estructura no cubren las columnas");
    for (int c = 1; c <= 40; ++c)
        if (e.ColumnaMadre[c] < 1 || e.ColumnaMadre[c] > 40) fuzz::Falla("columna madre fuera del registro");
    return 0;
}
