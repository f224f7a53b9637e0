// Conditions and filters compiled over the project of the condition tests and
// evaluated for each of its cases.
#include "driver.h"
#include "platform/interaccion_guion.h"
#include "records/registros.h"
#include "proyecto_fuzz.h"
#include "syntax/condiciones.h"

using namespace orva;

// Feeds one input text to both compilers, clearing the session's error in between so that the
// filters don't start with the conditions' message. Neither outcome is checked, so evaluation also
// runs on whatever a refused text left behind. Each record is read before its evaluations, and k
// runs from 0 to cc.L + 1, for filters too, to reach past cc.L. The second case is all blanks.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    InteraccionGuion ui;
    Sesion s(ui);
    fuzz::AbreProyecto(s, 30, {"         135        13   0.1", "", "         1Y3        X     12"});
    prueba::DefineVariable(s, 10, "SEXO", 1);
    prueba::DefineVariable(s, 11, "EDAD", 2);
    prueba::DefineVariable(s, 20, "P5", 1, "21/23");
    prueba::DefineVariable(s, 25, "NOTA", 3);
    prueba::DeclaraTemporarias(s, {{"TOT", 1}});
    s.Sintaxis.Temp.ValoresTemporarias[1] = {0, 5, 0, 7};

    const std::string texto = fuzz::Texto(datos, largo);
    CondicionesCompiladas cc;
    CompilaCondiciones(s, texto, cc);
    s.MensajeError.clear();
    CompilaFiltros(s, texto);
    for (int32_t n = 1; n <= 3; ++n) {
        LeeRegistro(s, n);
        for (int k = 0; k <= cc.L + 1; ++k) EvaluaCondicion(s, k, cc), EvaluaFiltro(s, k);
    }
    return 0;
}
