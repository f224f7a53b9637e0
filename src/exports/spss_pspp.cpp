// SALIDA SPSS: the syntax of the SPSS exports run through the statistics package
// (PSPP), waited for. Its data and syntax go to files of unique names in the work
// folder; the data file named by ARCHIVO is saved beside its place and put there
// only when PSPP ended without errors and it holds every case written, so a
// failed run leaves the old one whole.
#include "exports/spss.h"

#include <system_error>
#include <vector>

#include "exports/spss_archivos.h"
#include "platform/archivos.h"
#include "platform/estadistica.h"
#include "platform/estadistica_pspp.h"
#include "platform/numeros.h"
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

// The cases of the .sav that PSPP saved, as they can be read back; -1 with
// `error` set when it cannot be read.
long CasosGuardados(const fs::path& sav, std::string& error) {
    DiccionarioSav d;
    long contados = 0;
    error = LeeSav(sav, d);
    if (error.empty() && d.casos < 0) error = LeeSav(sav, d, [&contados](const std::vector<ValorSav>&) {
        ++contados;
        return true;
    });
    if (!error.empty()) return -1;
    return d.casos >= 0 ? d.casos : contados;
}

// The labels that the .sav holds cut, for the notice of the run.
std::string AvisoRecortadas(const std::vector<std::string>& recortadas) {
    if (recortadas.empty()) return "";
    constexpr size_t kMostradas = 20;
    std::string r = "\n\nEtiquetas de más de 255 caracteres, recortadas a 255 en el archivo:";
    for (size_t i = 0; i < recortadas.size() && i < kMostradas; ++i) r += "\n" + recortadas[i];
    if (recortadas.size() > kMostradas)
        r += "\ny " + TextoEntero(static_cast<long long>(recortadas.size() - kMostradas)) + " más";
    return r;
}

void CorreSPSS(Sesion& s) {
    PlanSpss plan;
    if (!LeePlanSpss(s, FormaExportacion{}, plan)) return;
    Temporales temporales;
    fs::path destino, aparte;
    if (!plan.Archivo.empty()) {
        destino = RutaArchivoExportacion(s, plan.Archivo);
        std::error_code ec;
        if (!fs::is_directory(destino.parent_path(), ec))
            return void(RechazaExportacion(s, "No existe la carpeta del archivo " + TextoExactoDeRuta(destino)));
        aparte = temporales.Nuevo(destino.parent_path(), ".orva", ".sav");
    }
    const fs::path trabajo = CarpetaDeTrabajo(s);
    FormaArchivosSpss forma;
    forma.Datos = temporales.Nuevo(trabajo, "orva", ".tmp");
    forma.Sintaxis = temporales.Nuevo(trabajo, "orva", ".sps");
    const fs::path informe = temporales.Nuevo(trabajo, "orva", ".txt");
    // Whole paths: PSPP takes a relative one from its own working folder.
    forma.DatosEnSintaxis = fs::absolute(forma.Datos);
    forma.EstadoEtiquetas = false;
    forma.EstadoDatos = "Grabando datos...";
    forma.EstadoSintaxis = "Generando SPSS...";
    // What a .sav keeps of a label (PSPP would cut a longer one without a word).
    forma.LargoEtiquetas = 255;
    if (!aparte.empty()) forma.Final = "SAVE OUTFILE=" + RutaEnSintaxisSpss(fs::absolute(aparte)) + "/COMPRESSED.";
    ResultadoArchivosSpss escrito;
    if (!GrabaArchivosSpss(s, plan, forma, &escrito)) return;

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
            return void(RechazaExportacion(s, "PSPP terminó sin guardar los datos en " + TextoExactoDeRuta(destino) +
                                                  "; el archivo anterior quedó como estaba"));
        // A record that PSPP read as two, or not at all, gives a file that looks whole.
        std::string error;
        const long guardados = CasosGuardados(aparte, error);
        if (guardados != escrito.Registros)
            return void(RechazaExportacion(
                s, (guardados < 0 ? "No se pudo leer el archivo que guardó PSPP (" + error + ")"
                                  : "PSPP guardó " + TextoEntero(guardados) + " casos de los " +
                                        TextoEntero(escrito.Registros) + " que se exportaron") +
                       ": no se guardaron los datos en " + TextoExactoDeRuta(destino) + "; el archivo anterior quedó como estaba"));
        const std::string e = ReemplazaArchivo(aparte, destino);
        if (!e.empty()) return void(RechazaExportacion(s, e));
    }
    s.UI->PanelEstado(3, "Preparado");
    // PSPP runs unseen: the user learns here what became of the data.
    s.UI->Mensaje((aparte.empty() ? "PSPP leyó los datos; no se guardó ningún archivo (falta el comando ARCHIVO)"
                                  : "PSPP guardó los datos en " + TextoExactoDeRuta(destino)) +
                  AvisoRecortadas(escrito.Recortadas));
}

} // namespace

void ExportarSPSS(Sesion& s) {
    ProtegeExportacion(s, [&s] { CorreSPSS(s); });
}

} // namespace orva
