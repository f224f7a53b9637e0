// The status-bar panels at the end of a run.
#pragma once

#include <string>
#include <utility>

#include "platform/interaccion.h"

namespace orva {

// The activity and progress panels at the end of a run: its refusal or error
// (`mensajeError`) or, when there is none, `exito`; the progress emptied.
inline void PanelResultado(Interaccion& ui, const std::string& mensajeError, const std::string& exito = "Preparado") {
    ui.PanelEstado(3, mensajeError.empty() ? exito : mensajeError);
    ui.PanelEstado(4, "");
}

// The progress of a loop in a panel (the progress panel by default): written
// only when its text changes, so that a loop may report every step and the panel
// is written no more often than what it shows changes (a percentage: 101 times
// whatever the number of steps).
class AvanceEnPanel {
public:
    explicit AvanceEnPanel(Interaccion& ui, int panel = 4) : ui_(ui), panel_(panel) {}
    void Muestra(const std::string& texto) {
        if (escrito_ && texto == ultimo_) return;
        ultimo_ = texto;
        escrito_ = true;
        ui_.PanelEstado(panel_, texto);
    }

private:
    Interaccion& ui_;
    int panel_;
    std::string ultimo_;
    bool escrito_ = false;
};

// For a run that writes its steps in the panels and may leave at any of them:
// however it leaves, the panels end with its outcome (PanelResultado), never with
// the step it was on; a box that tells its failure while it runs finds the panels
// telling it (Interaccion::PanelesAntesDeCaja). `soloFalla`: the run ends a success with texts of its own,
// and only a refusal or failure is written.
class PanelesDeCorrida {
public:
    PanelesDeCorrida(Interaccion& ui, const std::string& mensajeError, std::string exito = "Preparado",
                     bool soloFalla = false)
        : ui_(ui), error_(mensajeError), exito_(std::move(exito)), soloFalla_(soloFalla), previa_(ui.ErrorDeCorrida) {
        ui.ErrorDeCorrida = &error_;
    }
    ~PanelesDeCorrida() {
        ui_.ErrorDeCorrida = previa_;
        if (soloFalla_ && error_.empty()) return;
        try {
            PanelResultado(ui_, error_, exito_);
        } catch (...) {
            // A panel that cannot be written is no reason to stop unwinding.
        }
    }
    PanelesDeCorrida(const PanelesDeCorrida&) = delete;
    PanelesDeCorrida& operator=(const PanelesDeCorrida&) = delete;

private:
    Interaccion& ui_;
    const std::string& error_;
    std::string exito_;
    bool soloFalla_;
    const std::string* previa_;   // the run this one runs inside, if any
};

} // namespace orva
