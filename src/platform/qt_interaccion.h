// The interaction of the engine with the user, on Qt widgets.
#pragma once

#include <optional>
#include <string>

#include <QPointer>
#include <QStatusBar>
#include <QWidget>

#include "platform/interaccion.h"

class QLabel;
class QCoreApplication;

namespace orva {

// Lets the window system process its pending events while a long run goes on.
// Only Esc gets through: every other key, mouse button and shortcut is dropped, so
// that no command runs in the middle. True when Esc was pressed. (A run yields
// through InteraccionQt::Cede, which calls it as the painting rule allows.)
bool CedeAVentanas();

// Writes a text into a one-line status panel: its first line, and of a path at its
// end the file's name before the folders (the whole path where it fits). The
// tooltip holds the path, or the whole text when a line was left out. The panel
// shows it again whenever its width changes.
void MuestraEnPanel(QLabel* panel, const QString& texto);

// Puts Qt's own texts (file chooser, standard buttons) in Spanish with the
// translation the distribution ships. False when it is not installed.
bool CargaTraduccionQt(QCoreApplication& app);

class InteraccionQt : public Interaccion {
public:
    explicit InteraccionQt(QWidget* padre = nullptr) : padre_(padre) {}
    void FijaPadre(QWidget* padre) { padre_ = padre; }
    // The four panels of the status bar that PanelEstado writes (index 1..4).
    void FijaPaneles(QLabel* p1, QLabel* p2, QLabel* p3, QLabel* p4);
    // The activity and progress panels of a window that takes the main window's
    // place (the data editor): PanelEstado writes them too, so that the user reads
    // the outcome of a run in the window where it was given.
    void FijaPanelesVentana(QLabel* actividad, QLabel* progreso);

    Respuesta Mensaje(const std::string& texto, Botones botones, Icono icono, int defecto,
                      const std::string& titulo) override;
    bool PideTexto(const std::string& pregunta, const std::string& titulo,
                   const std::string& defecto, std::string& resultado) override;
    void PanelEstado(int panel, const std::string& texto) override;
    void AgrupaPaneles(bool agrupar) override;
    void Progreso(long actual, long maximo) override;
    bool Cede() override;
    void Pita() override;
    void MuestraTexto(const std::string& titulo, const std::string& texto) override;
    bool EligeArchivoAbrir(const std::string& titulo, const std::string& filtro,
                           const std::filesystem::path& inicial, std::filesystem::path& elegido) override;
    bool EligeArchivoGrabar(const std::string& titulo, const std::string& filtro,
                            const std::filesystem::path& inicial, std::filesystem::path& elegido) override;
    bool EligeArchivoAbrirONuevo(const std::string& titulo, const std::string& filtro,
                                 const std::filesystem::path& inicial, std::filesystem::path& elegido) override;
    bool EligeCarpeta(const std::string& titulo, const std::filesystem::path& inicial,
                      std::filesystem::path& elegida) override;
    bool EligeColor(long inicial, long& elegido) override;
    bool EligeFuente(const Fuente& inicial, Fuente& elegida) override;

private:
    QPointer<QWidget> padre_;
    QPointer<QLabel> paneles_[5];
    QPointer<QLabel> panelesVentana_[5];
    int64_t pintados_[5] = {-1, -1, -1, -1, -1};   // each panel's last painting by a run (Ritmo)
    int64_t cedido_ = -1;                          // the last yield that let the window system run
    int agrupados_ = 0;                            // AgrupaPaneles(true) not yet ended
    std::optional<std::string> pendientes_[5];     // each grouped panel's text not yet set

    void PonPanel(int panel, const std::string& texto);
    void PonPendientes();
};

} // namespace orva
