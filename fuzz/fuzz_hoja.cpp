// The project sheet of a new project from a workbook, read from its text form:
// whatever the rows hold, an accepted sheet is consistent with the layout that
// the writer builds from it.
#include "driver.h"
#include "imports/proyecto_excel.h"
#include "platform/interaccion_guion.h"
#include "sesion/sesion.h"

using namespace orva;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    const std::filesystem::path ruta = fuzz::CarpetaFuzz() / "hoja.txt";
    fuzz::EscribeArchivo(ruta, fuzz::Texto(datos, largo));
    InteraccionGuion ui;
    Sesion s(ui);
    HojaProyecto h;
    if (!LeeHojaProyecto(s, ruta, h).empty()) return 0;
    if (h.casos < 1 || h.celdas.size() != static_cast<size_t>(h.casos)) fuzz::Falla("casos mal contados");
    for (const auto& fila : h.celdas)
        if (fila.size() != h.variables.size()) fuzz::Falla("una fila sin una celda por variable");
    for (size_t j = 0; j < h.variables.size(); ++j) {
        const VariableHoja& v = h.variables[j];
        if (v.nombre.empty() || v.ancho < 1 || v.menciones < 1) fuzz::Falla("variable sin nombre, ancho o menciones");
        for (const auto& fila : h.celdas) {
            const std::string& celda = fila[j];
            if (v.texto) {
                if (celda.size() > static_cast<size_t>(v.ancho)) fuzz::Falla("texto más ancho que su campo");
                continue;
            }
            int valores = 0;
            size_t i = 0;
            while (i < celda.size()) {
                size_t fin = celda.find(' ', i);
                if (fin == std::string::npos) fin = celda.size();
                if (fin > i) {
                    ++valores;
                    if (fin - i > static_cast<size_t>(v.ancho)) fuzz::Falla("valor más ancho que su campo");
                }
                i = fin + 1;
            }
            if (valores > v.menciones) fuzz::Falla("más valores que menciones");
        }
    }
    return 0;
}
