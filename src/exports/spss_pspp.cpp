// SALIDA SPSS: the syntax of the SPSS exports run through the statistics package
// (PSPP), waited for. Its data and syntax go to files of unique names in the work
// folder; the data file named by ARCHIVO is saved beside its place and put there
// only when PSPP ended without errors, so a failed run leaves the old one whole.
#include "exports/spss.h"

#include <system_error>
#include <vector>

#include "exports/apostrofes.h"
#include "exports/spss_archivos.h"
#include "platform/archivos.h"
#include "platform/estadistica_pspp.h"
#include "platform/rutas.h"
#include "project/carpetas.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

// Files of one run, removed when it ends unless kept.
class Temporales {
public:
    ~Temporales() {
        std::error_code ec;
        for (const fs::path& r : rutas_) fs::remove(r, ec);
    }
    fs::path Nuevo(const fs::path& carpeta, std::string_view prefijo, std::string_view sufijo) {
        rutas_.push_back(ArchivoTemporalUnico(carpeta, prefijo, sufijo));
        return rutas_.back();
    }
    void Conserva(const fs::path& ruta) { std::erase(rutas_, ruta); }

private:
    std::vector<fs::path> rutas_;
};

void CorreSPSS(Sesion& s) {
    PlanSpss plan;
    if (!LeePlanSpss(s, FormaExportacion{}, plan)) return;
    Temporales temporales;
    fs::path destino, aparte;
    if (!plan.Archivo.empty()) {
        destino = RutaArchivoExportacion(s, plan.Archivo);
        std::error_code ec;
        if (!fs::is_directory(destino.parent_path(), ec))
            return void(RechazaExportacion(s, "No existe la carpeta del archivo " + TextoDeRuta(destino)));
        aparte = temporales.Nuevo(destino.parent_path(), ".orva", ".sav");
    }
    const fs::path trabajo = CarpetaDeTrabajo(s);
    FormaArchivosSpss forma;
    forma.Datos = temporales.Nuevo(trabajo, "orva", ".tmp");
    forma.Sintaxis = temporales.Nuevo(trabajo, "orva", ".sps");
    const fs::path informe = temporales.Nuevo(trabajo, "orva", ".txt");
    forma.DatosEnSintaxis = TextoDeRuta(forma.Datos);
    forma.EstadoEtiquetas = false;
    forma.EstadoDatos = "Grabando datos...";
    forma.EstadoSintaxis = "Generando SPSS...";
    if (!aparte.empty()) {
        std::string ruta = TextoDeRuta(aparte);
        DuplicaApostrofes(ruta);
        forma.Final = "SAVE OUTFILE='" + ruta + "'/COMPRESSED.";
    }
    if (!GrabaArchivosSpss(s, plan, forma)) return;

    const ResultadoPspp r = EjecutaSintaxisPspp(forma.Sintaxis, informe, trabajo);
    if (!r.error.empty()) {
        // The syntax and its data stay in the work folder, where PSPP's lines point.
        temporales.Conserva(forma.Sintaxis);
        temporales.Conserva(forma.Datos);
        return void(RechazaExportacion(s, r.error));
    }
    if (!aparte.empty()) {
        // A run that ended well but never reached its SAVE leaves the file empty:
        // the old data file stays, and the user is told.
        std::error_code ec;
        if (fs::file_size(aparte, ec) == 0 || ec)
            return void(RechazaExportacion(s, "PSPP terminó sin guardar los datos en " + TextoDeRuta(destino) +
                                                  "; el archivo anterior quedó como estaba"));
        const std::string e = ReemplazaArchivo(aparte, destino);
        if (!e.empty()) return void(RechazaExportacion(s, e));
    }
    s.UI->PanelEstado(3, "Preparado");
    // PSPP runs unseen: the user learns here what became of the data.
    s.UI->Mensaje(aparte.empty() ? "PSPP leyó los datos; no se guardó ningún archivo (falta el comando ARCHIVO)"
                                 : "PSPP guardó los datos en " + TextoDeRuta(destino));
}

} // namespace

void ExportarSPSS(Sesion& s) {
    ProtegeExportacion(s, [&s] { CorreSPSS(s); });
}

} // namespace orva
