// The fixture of the SALIDA SPS and SALIDA SPSS tests over the project EXPOR:
// the exports into a folder of the test, a stand-in PSPP, the cases of a .sav
// as text, and PSPP run as a user runs it.
#pragma once

#include <string>
#include <vector>

#include "exports/spss.h"
#include "platform/estadistica.h"
#include "platform/numeros.h"
#include "platform/programas.h"
#include "proyecto_exportacion.h"

namespace orva::prueba {

class ExportacionSpss : public ConProyectoExportacion {
protected:
    fs::path salida() const { return carpeta.Ruta() / "salida"; }
    // SALIDA SPS into the folder `salida`.
    void ExportaSps(const std::string& sintaxis) {
        fs::create_directories(salida());
        Cajas(sintaxis);
        ui.archivosElegidos = {salida()};
        ExportarSPS(s);
    }
    // SALIDA SPSS of Y SEXO into datos.sav, run by a stand-in PSPP: a shell script.
    void ExportaConPspp(const std::string& guion) {
        const ProgramasDePrueba programas(carpeta.Ruta());
        programas.Pon("pspp", guion);
        Cajas("ARCHIVO datos.sav\nY SEXO");
        ExportarSPSS(s);
    }
};

// Each case of a .sav as one text, its values joined by "|": numbers in their
// shortest form, "." for system-missing, texts as stored. Fails the test when the
// file cannot be read.
inline std::vector<std::string> CasosSav(const fs::path& sav, DiccionarioSav& d) {
    std::vector<std::string> filas;
    const std::string error = LeeSav(sav, d, [&](const std::vector<ValorSav>& caso) {
        std::string f;
        for (size_t i = 0; i < caso.size(); ++i)
            f += (i ? "|" : "") + (caso[i].perdidoSistema ? "."
                                   : d.variables[i].esTexto ? caso[i].texto
                                                            : TextoGeneral(static_cast<float>(caso[i].numero)));
        filas.push_back(f);
        return true;
    });
    EXPECT_EQ(error, "") << sav;
    return filas;
}

// `pspp` in its default mode (neither -i nor -b), as a user runs the syntax we
// wrote, from the syntax file's folder; its CSV output in `csv`.
inline ResultadoPrograma CorrePsppComoUsuario(const fs::path& sintaxis, const fs::path& csv) {
    Programa p;
    p.ejecutable = "pspp";
    p.argumentos = {"-o", csv.native(), "-O", "format=csv", "--syntax-encoding=windows-1252", sintaxis.native()};
    p.carpeta = sintaxis.parent_path();
    return EjecutaPrograma(p, true);
}

} // namespace orva::prueba
