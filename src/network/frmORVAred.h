// The list of projects of the project service, online and offline: ABRIR (or a
// double click) leaves the picked code in ProyectoRedElegido and hides the
// window; CANCELAR or closing it hides it with nothing picked. The window is
// kept between uses.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QListWidget;

namespace orva {

struct Sesion;

class frmORVAred : public QDialog {
    Q_OBJECT
public:
    frmORVAred(Sesion& s, QWidget* padre);

    // Fills List1 with `items` (sorted), sets the caption and shows the window
    // modally; returns once it is hidden, with Red.ProyectoRedElegido set.
    void Muestra(const std::string& titulo, const std::vector<std::string>& items);

    void MnuAbrir_Click();
    void MnuSalir_Click();
    // Kept as the main window keeps its own: nothing calls it.
    void ProcedimientoVacio() {}

    QListWidget* List1 = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    Sesion& s_;
    QWidget* barra_ = nullptr;
};

} // namespace orva
