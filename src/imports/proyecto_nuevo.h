// What the two new-project imports (from a sheet, from an SPSS file) share:
// the new project built aside and put in place, the structure text file, the
// column limit and the final opening.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/archivos.h"
#include "records/cambio_proyecto.h"

namespace orva {

struct Sesion;

// The structure text file of the open project.
fs::path ArchivoEstructuraAbierto(const Sesion& s);

// The most columns a new project's record may have; "" or the refusal.
std::string VerificaColumnasNuevas(long columnas);

// Whether the structure text of a new project of `columnas` columns would load,
// checked before anything is written: "" or the refusal (the statement limit
// of the structure compiler named when that is what stops it).
std::string VerificaEstructuraNueva(Sesion& s, const std::string& texto, long columnas);

// The new project NUEVO of this window's folder, built whole beside the open
// project, which stays open and untouched until the new one is complete: its
// files are written under hidden names, then put in place of the folder's
// project NUEVO as one change (project/cambio_proyecto.h), the open project is
// left and the new one opened. A failure on the way (a full disk) leaves the
// open project as it was; the user keeps a working project either way.
class ProyectoNuevo {
public:
    explicit ProyectoNuevo(Sesion& s) : s_(s) {}
    // The hidden files of a project never put in place go.
    ~ProyectoNuevo();
    ProyectoNuevo(const ProyectoNuevo&) = delete;
    ProyectoNuevo& operator=(const ProyectoNuevo&) = delete;

    // The header and the data file: records of `columnas` columns (below 1: the
    // count of a new empty project's header), one case per
    // line of the text file `registros` (its characters from column 1 on, as the
    // direct text import loads them; every line is checked as that import checks
    // it). Throws with the message to show.
    void Datos(int32_t columnas, const fs::path& registros);
    // The same with the records given one at a time, with no text file between:
    // `registro` appends the next case's characters from column 1 on to its
    // argument, or returns false when there are no more.
    void Datos(int32_t columnas, const std::function<bool(std::string&)>& registro);
    // A text file of the project: `sufijo` after the code ("R.QDX"). Throws on failure.
    void Texto(const std::string& sufijo, std::string_view texto);
    // Leaves the open project for the new one and opens it. "" when the new
    // project took NUEVO's place (MensajeError then empty when it opened; else
    // the open's refusal, already shown, and a new empty project open); else the
    // failure, with the open project left as it was.
    std::string Instala();

private:
    fs::path Archivo(const std::string& sufijo) const;

    Sesion& s_;
    CambioProyecto cambio_;
};

// A project to open when the new one does not: its folder and code (an empty
// folder: the new project again).
struct ProyectoAnterior {
    fs::path carpeta;
    std::string codigo;
};

// Opens the finished project again (the structure, syntaxes and entry sequence
// are loaded). When that fails it opens `anterior` instead and shows why (when
// `anterior` is the new project itself and now opens, MensajeError ends empty);
// when that fails too, it shows both reasons and opens a new empty project.
// The reason the new project did not open stays in MensajeError.
void ReabreProyectoNuevo(Sesion& s, const ProyectoAnterior& anterior = {});

} // namespace orva
