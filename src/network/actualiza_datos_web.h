// PROYECTO > Actualizar Datos de ORVAweb: the web BASE statement of the Inicio
// syntax names the data set and the server; the response is downloaded with
// the private request headers into a temporary file, checked against its
// HEADER and TRAILER records, its data lines kept in a file of the work folder
// and, once the user confirms, loaded in place of every case of the project.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orva {

struct Sesion;
class Interaccion;

// Results of the download besides the check's codes (0, 50 .. 700).
constexpr int32_t kDatosWebPendiente = -1;
constexpr int32_t kDatosWebCancelada = 1;
// A connection error is this plus the response's status (0 when none came).
constexpr int32_t kDatosWebConexion = 10000;

// The title of every message of the download.
inline constexpr const char* kTituloDatosWeb = "BAJAR DATOS DE INTERNET";

// Reads the last BASE statement of the Inicio box into RedicDatosWeb,
// TraxxDatosWeb and UrlDatosWeb. False, after its message, when there is none
// or its parameters are not two identifiers and the server 1, 2 or 3.
bool LeeBaseDatosWeb(Sesion& s);

// The address of the data page on server 1, 2 or 3 (settings Orvawin_ServidorPrincipal,
// Orvawin_ServidorAlternativo, Orvawin_ServidorSeguro and Orvawin_CarpetaDatosWeb).
std::string UrlServidorDatosWeb(Sesion& s, int servidor);

// The extra request lines, in the order the data servers read them.
std::vector<std::string> EncabezadosDatosWeb(Sesion& s);

// Phases of the download, one progress bar each.
enum FaseDatosWeb { SinFase = 0, FaseRecopilacion = 1, FaseDescarga = 2, FaseVerificacion = 3 };

// What the dialog shows while the download runs.
struct AvisosDatosWeb {
    std::function<void(const std::string& texto)> estado;  // the status line
    std::function<void(int fase)> fase;                     // the phase whose bar moves now
    std::function<void(int fase)> llena;                    // that phase's bar is set full
};

// The dialog's work: downloads UrlDatosWeb into a new file of the temporary
// folder, checks it and, when it passed, writes its data lines to
// ArchivoDatosWeb (a failed file is moved there instead). Every outcome but a
// cancel (ui.Cede answered true: nothing more is done, nothing shown) sets
// ResultadoDatosWeb and shows its message; a transfer that cannot start leaves
// the result pending. Returns the result.
int32_t BajaDatosWeb(Sesion& s, Interaccion& ui, const AvisosDatosWeb& avisos = {});

// The whole command. `descarga` stands for the modal dialog (it leaves its
// outcome in ResultadoDatosWeb); without one the download runs without a window.
void ActualizaDatosWeb(Sesion& s, const std::function<void(Sesion&)>& descarga = {});

} // namespace orva
