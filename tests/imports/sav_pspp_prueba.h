// PROYECTO > SPSS on the .sav files PSPP writes in the test, over a fresh
// session with its folders.
#pragma once

#include <string>

#include "comun/prueba.h"
#include "platform/estadistica_pspp.h"

namespace orva::prueba {

class ImportaSavDePspp : public ConCarpetasSesion {
protected:
    // Runs `sintaxis` in PSPP from the test's folder; its CSV output.
    std::string Pspp(const std::string& sintaxis) {
        const fs::path job = carpeta.Ruta() / "job.sps";
        EscribeArchivo(job, sintaxis);
        const ResultadoPspp r = EjecutaSintaxisPspp(job, carpeta.Ruta() / "out.csv", carpeta.Ruta());
        EXPECT_EQ(r.error, "") << r.salida;
        return LeeTodo(carpeta.Ruta() / "out.csv");
    }
};

} // namespace orva::prueba
