// One whole table as a process, for bench/tabla_contra_pspp.sh to time against
// PSPP: opens the project, runs the table line from the Tablas box, counts it and
// writes the table text (one line per row, cells separated by tabs).
//   proceso_tabla_orva <project folder> <project code> <table line> <output file>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "builder/lineas_tabla.h"
#include "platform/interaccion_guion.h"
#include "project/carpetas.h"
#include "project/proyecto.h"
#include "sesion/sesion.h"
#include "tables/reinicio.h"

int main(int argc, char** argv) {
    using namespace orva;
    if (argc != 5) {
        std::cerr << "uso: " << argv[0] << " carpeta código línea salida\n";
        return 2;
    }
    InteraccionGuion ui;
    Sesion s(ui);
    if (!IniciaCarpetasSesion(s)) {
        std::cerr << "sin carpetas de sesión\n";
        return 1;
    }
    s.Hooks.ReiniciaCasos = ReiniciaCasos;
    s.Proyecto.CarpetaProyecto = argv[1];
    s.Proyecto.CodigoProyecto = argv[2];
    AbreProyecto(s, 0);
    if (!s.MensajeError.empty()) {
        std::cerr << s.MensajeError << "\n";
        return 1;
    }
    s.Ventana.ProcesoActual = 1;
    CajaSintaxis& caja = s.Ventana.Cajas[1];
    caja.Text = std::string(argv[3]) + "\r\n";
    caja.SelStart = 0;
    caja.SelLength = 0;
    Text1_DblClick(s);
    if (!s.MensajeError.empty()) {
        std::cerr << s.MensajeError << "\n";
        return 1;
    }
    const Celdas& c = s.Tablas.Cuadro.CeldasCuadro;
    std::ofstream salida(argv[4], std::ios::binary);
    for (int32_t f = 0; f <= s.Tablas.Cuadro.FilasCuadro; ++f) {
        for (int32_t k = 0; k <= s.Tablas.Cuadro.ColumnasCuadro; ++k) salida << (k ? "\t" : "") << c(1, f, k);
        salida << "\n";
    }
    return salida.good() ? 0 : 1;
}
