// The cleaning syntax read into its rule tables over a small project, and, when
// it reads, run over the project's cases (every failure reported, as the error
// report does, and the interactive run that stops at the first).
#include "cleaning/limpieza.h"
#include "cleaning/limpieza_lectura.h"
#include "driver.h"
#include "platform/interaccion_guion.h"
#include "proyecto_fuzz.h"

using namespace orva;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    InteraccionGuion ui;
    Sesion s(ui);
    fuzz::AbreProyecto(s, 12, {"0011  123 12", "002   5 51 3", "0033..1-2-,1", ""});
    prueba::DefineVariable(s, 1, "ID", 3);
    prueba::DefineVariable(s, 4, "P1", 1);
    prueba::DefineVariable(s, 5, "P2", 2);
    prueba::DefineVariable(s, 7, "M", 1, "7 8 9");
    prueba::DefineVariable(s, 10, "Q", 1);
    prueba::DeclaraTemporarias(s, {{"TOT", 1}});
    auto& e = s.Proyecto.Estructura;
    e.CodigosColumna[4] = "\x01" "1\x01" "2";
    e.RangoColumna[5] = "\x01/\x01" "1\x01" "20";
    e.CodigosColumna[7] = "\x01" "1\x01" "2\x01" "3";
    e.ColumnaMadre[8] = e.ColumnaMadre[9] = 7;
    s.Sintaxis.Temp.CasoCalculado.assign(5, true);
    s.Proyecto.Carpetas.CarpetaTrabajo = fuzz::CarpetaFuzz();
    s.Limpieza.MuestraInforme = [](const std::filesystem::path&) { return std::string(); };
    s.Proyecto.LimpiezaDesactualizada = -1;

    s.Ventana.Cajas[6] = {fuzz::Texto(datos, largo), 0, 0};
    LeeCondicionesClean(s);
    if (!s.MensajeError.empty()) return 0;
    // The tables must hold what the run reads.
    const ReglasLimpieza& r = s.Limpieza.Reglas;
    const size_t celdas = static_cast<size_t>(r.D + 1) * static_cast<size_t>(r.C + 1);
    if (r.TipoRegla.size() != celdas || r.CondicionRegla.size() != celdas) fuzz::Falla("tablas mal dimensionadas");
    for (int16_t c : r.CondicionRegla)
        if (c < 0 || static_cast<size_t>(c) >= r.TextosCondicionLimpieza.size()) fuzz::Falla("condición fuera de la tabla");
    for (size_t x = 0; x < celdas; ++x) {
        if (r.InicioCodigosRegla[x] != 0 && r.FinCodigosRegla[x] >= static_cast<int32_t>(r.ListasLimpieza.size()))
            fuzz::Falla("lista de códigos fuera del depósito");
        if (r.InicioColumnasRegla[x] != 0 && r.FinColumnasRegla[x] >= static_cast<int32_t>(r.ListasLimpieza.size()))
            fuzz::Falla("lista de columnas fuera del depósito");
    }
    s.Datos.CasoEditor = 1;
    EjecutaClean(s, LimpiezaInforme, {0, 1, 5});
    s.MensajeError.clear();
    s.Datos.CasoEditor = 1;
    EjecutaClean(s, LimpiezaComenzar, {0});
    return 0;
}
