// The one way the engine talks to the user: message boxes, questions, input
// boxes, the status bar, progress and yielding to the window system. The
// program installs a Qt implementation; tests install InteraccionGuion.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/ritmo_pintado.h"

namespace orva {

enum class Botones { Aceptar, AceptarCancelar, SiNo, SiNoCancelar, ReintentarCancelar };
enum class Icono { Ninguno, Critico, Pregunta, Exclamacion, Informacion };
enum class Respuesta { Aceptar, Cancelar, Si, No, Reintentar };

// A font as the font chooser and the appearance settings give it.
struct Fuente {
    std::string nombre = "MS Sans Serif";
    double tamano = 8.25;   // points
    bool negrita = false;
    bool cursiva = false;
    bool subrayado = false;
    bool tachado = false;
    long color = 0;         // Windows colour number (platform/colores.h)
    bool operator==(const Fuente&) const = default;
};

class Interaccion {
public:
    virtual ~Interaccion() = default;

    // A message box. `defecto` is the index of the default button (0 = first).
    virtual Respuesta Mensaje(const std::string& texto, Botones botones = Botones::Aceptar,
                              Icono icono = Icono::Ninguno, int defecto = 0,
                              const std::string& titulo = "ORVAwin") = 0;

    // An input box. Returns false when the user cancels (the text is then "").
    virtual bool PideTexto(const std::string& pregunta, const std::string& titulo,
                           const std::string& defecto, std::string& resultado) = 0;

    // The four panels of the status bar (1 process, 2 file, 3 activity, 4 progress).
    virtual void PanelEstado(int panel, const std::string& texto) = 0;

    // A run of thousands of short steps (the items of a grid, each compiled as
    // an axis of its own, each writing its steps to the panels) groups them
    // while it lasts (PanelesAgrupados): a panel then takes its text when it
    // is painted, as often as the rule allows, and its last one when the
    // group ends, before a box or a yield to the window system.
    virtual void AgrupaPaneles(bool agrupar) { (void)agrupar; }

    // Progress of a long run, 0..maximo; maximo 0 hides it.
    virtual void Progreso(long actual, long maximo) = 0;

    // Lets the window system process its events; returns true when the user asked to stop (Esc).
    virtual bool Cede() = 0;

    // How often what a run writes is painted: every painter of the windows asks
    // it (the panels, the yield, another window that a run repaints).
    virtual RitmoDePintado& Ritmo() { return ritmo_; }

    // A short sound (the data editor's refusals and stops).
    virtual void Pita() {}

    // Shows a text in the text viewer: every implementation hands it to `Visor`
    // when the program has installed one (the main window's frmEditor, which
    // writes it to the work folder as <titulo>.txt first).
    virtual void MuestraTexto(const std::string& titulo, const std::string& texto) = 0;
    std::function<void(const std::string& titulo, const std::string& texto)> Visor;

    // The common dialogs. `filtro` has the common-dialog form
    // "Libros de Excel (*.xlsx;*.xls)|*.xlsx;*.xls|Todos (*.*)|*.*"; `inicial` is the
    // folder (or, for saving, the proposed file) where the chooser opens. Each returns
    // false when the user cancels; the chosen path is real, never converted to text.
    virtual bool EligeArchivoAbrir(const std::string& titulo, const std::string& filtro,
                                   const std::filesystem::path& inicial,
                                   std::filesystem::path& elegido) = 0;
    virtual bool EligeArchivoGrabar(const std::string& titulo, const std::string& filtro,
                                    const std::filesystem::path& inicial,
                                    std::filesystem::path& elegido) = 0;
    // The open chooser that also takes the name of a file not made yet (the
    // command then asks whether to make it) and asks nothing about one that
    // exists: the command adds to it, nothing replaces it.
    virtual bool EligeArchivoAbrirONuevo(const std::string& titulo, const std::string& filtro,
                                         const std::filesystem::path& inicial,
                                         std::filesystem::path& elegido) = 0;
    virtual bool EligeCarpeta(const std::string& titulo, const std::filesystem::path& inicial,
                              std::filesystem::path& elegida) = 0;
    // Colours are Windows colour numbers (red in the low byte).
    virtual bool EligeColor(long inicial, long& elegido) = 0;
    virtual bool EligeFuente(const Fuente& inicial, Fuente& elegida) = 0;

    // The error text of the run whose status panels are open (PanelesDeCorrida sets
    // it while the run lasts); nullptr outside a run.
    const std::string* ErrorDeCorrida = nullptr;
    // Every implementation calls it before it shows a box: a box that tells the
    // very failure the run ends with finds the panels telling it already, not the
    // step the run stopped at.
    void PanelesAntesDeCaja(const std::string& texto) {
        if (!ErrorDeCorrida || ErrorDeCorrida->empty() || *ErrorDeCorrida != texto) return;
        PanelEstado(3, texto);
        PanelEstado(4, "");
    }

    // Convenience: a Yes/No question; `siPorDefecto` makes Yes the default button.
    bool Pregunta(const std::string& texto, bool siPorDefecto = true,
                  const std::string& titulo = "ORVAwin") {
        return Mensaje(texto, Botones::SiNo, Icono::Pregunta, siPorDefecto ? 0 : 1, titulo) ==
               Respuesta::Si;
    }

private:
    RitmoDePintado ritmo_;
};

// The panels grouped while it lives (Interaccion::AgrupaPaneles).
class PanelesAgrupados {
public:
    explicit PanelesAgrupados(Interaccion& ui) : ui_(ui) { ui_.AgrupaPaneles(true); }
    ~PanelesAgrupados() { ui_.AgrupaPaneles(false); }
    PanelesAgrupados(const PanelesAgrupados&) = delete;
    PanelesAgrupados& operator=(const PanelesAgrupados&) = delete;

private:
    Interaccion& ui_;
};

} // namespace orva
