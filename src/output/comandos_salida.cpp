// The commands that call the Excel output, and the checks of Tabla > Power Point.
#include "output/comandos_salida.h"

#include "platform/numeros.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "project/parametros.h"
#include "sesion/sesion.h"
#include "syntax/clausulas.h"

namespace orva {

// Menu handlers that check their conditions and then end in the same output call, which differs
// only in its run index, book model and minimum base. ArmaResultado shows what those numbers
// decide: index 10 also appends to an open history workbook, index 11 returns lists for the chart
// dialog, and index 1 with model 2 adds an index sheet. A refused or abandoned command returns a
// default result and writes nothing.
ResultadoSalida MnuTablaExcel_Click(Sesion& s) { return SalidaExcel(s, 10, 1, 0); }

ResultadoSalida MnuVariablesProcesoEspecial_Click(Sesion& s) {
    return SalidaExcel(s, 2, 1, 0);
}

ResultadoSalida MnuVariablesProcesoLinealHoja_Click(Sesion& s) {
    return SalidaExcel(s, 1, 1, 0);
}

bool LeeBaseMinima(const std::string& texto, int16_t& base) {
    const auto v = LeeNumero(texto);
    // The length limit counts what was typed, not the value, so "10000" is refused here. On a
    // refusal `base` keeps its former value.
    if (!v || texto.size() > 4) return false;
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The range test must follow the
    // rounding and precede the cast, because int16_t holds nothing above 32767.
    const double r = RedondeaPar(*v);
    if (r < 0 || r > 32767) return false;
    base = static_cast<int16_t>(r);
    return true;
}

ResultadoSalida MnuVariablesProcesoLinealLibro_Click(Sesion& s) {
    for (;;) {
        std::string respuesta;
        s.UI->PideTexto("Exportar tablas con base mayor o igual que", "Base límite", "0", respuesta);
        // An empty answer is the way out of the loop; an invalid one warns and asks again.
        if (respuesta.empty()) return {};
        int16_t base = 0;
        if (LeeBaseMinima(respuesta, base)) return SalidaExcel(s, 1, 2, base);
        s.UI->Mensaje("La base mínima debe ser positiva y menor que 9999", Botones::Aceptar, Icono::Exclamacion);
    }
}

bool EsGeneradorPresentaciones(const std::string& ruta) {
    const std::string nombre = TextoDeRuta(RutaDeTexto(ruta).filename());
    return IgualesSinMayusculas(nombre, "DIAPO.EXE") || IgualesSinMayusculas(nombre, "DIAPO");
}

ResultadoSalida MnuTablaPPT_Click(Sesion& s) {
    std::string generador;
    LeeParametro(s, "Orvawin_GeneradorPresentaciones", generador);
    if (!EsGeneradorPresentaciones(generador)) {
        s.UI->Mensaje("Para usar esta opción hay que establecer el acceso al generador de presentaciones");
        return {};
    }
    // The table's options with the precedence of the count: a later text replaces an earlier one.
    auto opcion = [&](const std::string& clave) {
        std::string v;
        for (const std::string* t : {&s.Tablas.OpcionesGenerales, &s.Constructor.EjeX.Peje, &s.Constructor.EjeY.Peje,
                                     &s.Tablas.PropiedadesTabla}) {
            const std::string w = BuscaClausula(*t, clave);
            // An empty result never erases an earlier one: Test 1 in the general options survives
            // a table without the clause, but a 0 in the table's properties replaces it.
            if (!w.empty()) v = w;
        }
        return Recorta(v);
    };
    std::string test = opcion("Test");
    // No TEST clause anywhere is the count's default: no test.
    if (test.empty()) test = "0";
    if (test != "0") {
        s.UI->Mensaje("No se pueden graficar tablas con cálculo de test");
        return {};
    }
    const std::string avh = opcion("Avh"), bmd = opcion("Bmd");
    // Unlike Test, these clauses get no default: Avh 5 without any Bmd is refused. The comparison
    // is between texts, not numbers.
    if ((avh != "2" && avh != "5") || bmd != "2") {
        s.UI->Mensaje("Sólo se pueden graficar tablas con porcentajes verticales o afinidades y/o medias");
        return {};
    }
    return SalidaExcel(s, 11, 1, 0);
}

} // namespace orva
