// F1 in the Tablas box through the core's whole route (the navigation list,
// its preprocessor and edition run, then the line loaded and the table
// counted and shown), as the box calls it, over a copy of the fixture project
// ENCUE: the texts of the six kinds that wrote hundreds of thousands of
// statements of other kinds, and thousands of random boxes under 1 KB
// (generador_f1.h), each measured alone (medida_f1.h). A box past 0.3 s or
// 100 MB is counted in "pasadas" and named on the standard error.
#include <benchmark/benchmark.h>

#include "builder/lineas_tabla.h"
#include "carpeta_encue.h"
#include "medida_f1.h"
#include "platform/interaccion_guion.h"
#include "platform/texto.h"
#include "project/carpetas.h"
#include "project/proyecto.h"
#include "sesion/procesos.h"
#include "sesion/sesion.h"
#include "tables/reinicio.h"

namespace {

using namespace orva;

// The copy of ENCUE opened as the user opens it.
struct Proyecto {
    bench::CarpetaEncue carpeta;
    InteraccionGuion ui;
    Sesion s{ui};
    bool abierto = false;
    Proyecto() {
        if (!IniciaCarpetasSesion(s)) return;
        s.Hooks.ReiniciaCasos = ReiniciaCasos;
        s.Proyecto.CarpetaProyecto = carpeta.ruta / "proyectos" / "ENCUE";
        s.Proyecto.CodigoProyecto = "ENCUE";
        AbreProyecto(s, 0);
        abierto = s.MensajeError.empty();
    }
    // F1 over a box, as the Tablas box hands it over (CR LF lines).
    bench::MedidaF1 F1(const bench::CajaF1& c) {
        CajaSintaxis& caja = s.Ventana.Cajas[1];
        caja.Text = Reemplaza(c.caja, "\n", "\r\n");
        size_t caret = 0;
        for (int i = 1; i < c.linea; ++i) caret = caja.Text.find("\r\n", caret) + 2;
        caja.SelStart = c.linea > 0 ? static_cast<long>(caret) : 0;
        caja.SelLength = c.linea > 0 ? 0 : static_cast<long>(caja.Text.size());
        ui.mensajes.clear();
        s.MensajeError.clear();
        s.Ventana.ProcesoActual = ProcesoTablas;
        return bench::MideF1([this] { Text1_DblClick(s); });
    }
};

Proyecto& ElProyecto() {
    static Proyecto p;
    return p;
}

void BM_F1Familias(benchmark::State& estado) {
    Proyecto& p = ElProyecto();
    if (!p.abierto) return estado.SkipWithError("no se abrió ENCUE");
    bench::MideFamilia(estado, [&p](const bench::CajaF1& c) { return p.F1(c); });
    estado.counters["filas"] = static_cast<double>(p.s.Tablas.Navegacion.size());
}
BENCHMARK(BM_F1Familias)->DenseRange(0, static_cast<int>(bench::CajasDeLasFamilias().size()) - 1)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_F1Generadas(benchmark::State& estado) {
    Proyecto& p = ElProyecto();
    if (!p.abierto) return estado.SkipWithError("no se abrió ENCUE");
    bench::MideGeneradas(estado, [&p](const bench::CajaF1& c) { return p.F1(c); });
}
BENCHMARK(BM_F1Generadas)->ArgsProduct({{2000}, benchmark::CreateDenseRange(1, 60, 1)})->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
