// The project sheet of a new project from a workbook, read from its text form:
// whatever the rows hold, an accepted sheet is consistent with the layout that
// the writer builds from it (the cleaned cases, a line each, fit their fields).
#include "driver.h"
#include "imports/lineas.h"
#include "imports/proyecto_excel.h"
#include "platform/interaccion_guion.h"
#include "platform/texto.h"
#include "sesion/sesion.h"

using namespace orva;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    const std::filesystem::path ruta = fuzz::CarpetaFuzz() / "hoja.txt";
    fuzz::EscribeArchivo(ruta, fuzz::Texto(datos, largo));
    InteraccionGuion ui;
    Sesion s(ui);
    HojaProyecto h;
    if (!LeeHojaProyecto(s, ruta, h).empty()) return 0;
    if (h.casos < 1) fuzz::Falla("casos mal contados");
    LectorLineas casos;
    if (!casos.Abre(h.archivoCasos)) fuzz::Falla("sin archivo de casos");
    std::string linea;
    int32_t leidos = 0;
    for (; casos.Lee(linea); ++leidos) {
        std::vector<std::string> fila = Divide(linea, "\t");
        if (h.variables.empty() && linea.empty()) continue;
        if (fila.size() != h.variables.size()) fuzz::Falla("una fila sin una celda por variable");
        for (size_t j = 0; j < h.variables.size(); ++j) {
            const VariableHoja& v = h.variables[j];
            const std::string& celda = fila[j];
            if (v.nombre.empty() || v.ancho < 1 || v.menciones < 1) fuzz::Falla("variable sin nombre, ancho o menciones");
            if (v.texto) {
                if (celda.size() > static_cast<size_t>(v.ancho)) fuzz::Falla("texto más ancho que su campo");
                continue;
            }
            // The writer parts a cleaned cell at its blanks.
            int valores = 0;
            for (const std::string& x : Divide(celda, " ")) {
                if (x.empty()) continue;
                ++valores;
                if (x.size() > static_cast<size_t>(v.ancho)) fuzz::Falla("valor más ancho que su campo");
            }
            if (valores > v.menciones) fuzz::Falla("más valores que menciones");
        }
    }
    if (leidos != h.casos) fuzz::Falla("casos mal contados");
    return 0;
}
