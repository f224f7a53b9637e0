// SALIDA SPS: the syntax and data files of the export syntax, named orva.sps and
// orva.dat, in a folder that the user chooses.
#include "exports/spss.h"

#include "exports/spss_archivos.h"
#include "platform/rutas.h"
#include "sesion/sesion.h"

namespace orva {

void ExportarSPS(Sesion& s) {
    ProtegeExportacion(s, [&s] {
        PlanSpss plan;
        if (!LeePlanSpss(s, FormaExportacion{}, plan)) return;
        fs::path carpeta;
        if (!s.UI->EligeCarpeta("Carpeta de orva.sps y orva.dat", s.Proyecto.CarpetaProyecto, carpeta)) return;
        FormaArchivosSpss forma;
        forma.Datos = carpeta / "orva.dat";
        forma.Sintaxis = carpeta / "orva.sps";
        forma.DatosEnSintaxis = fs::absolute(forma.Datos);
        ResultadoArchivosSpss escrito;
        if (!GrabaArchivosSpss(s, plan, forma, &escrito)) return;
        s.UI->PanelEstado(3, "Preparado");
        // The run ends silently unless the files hold a text otherwise than the project.
        if (const std::string aviso = AvisoArchivosSpss(escrito); !aviso.empty())
            s.UI->Mensaje("Se grabaron " + TextoExactoDeRuta(forma.Sintaxis) + " y " + TextoExactoDeRuta(forma.Datos) + aviso);
    });
}

} // namespace orva
