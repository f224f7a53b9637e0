// The data editor's dialog for finding questionnaires that satisfy a condition:
// the first from the current case on, one after another with a wrap at the end,
// or a count. Modeless, owned by the editor; the search is the core's.
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orva {

struct Sesion;
class frmDatos;

class frmFiltro : public QDialog {
    Q_OBJECT
public:
    frmFiltro(Sesion& sesion, frmDatos* editor);

    // 1: every change of the condition becomes the editor's filter (MeFiltro).
    int16_t MeGuardaFiltro = 0;

    // Prepares the dialog for its opener: the condition (caret at the end, or all
    // of it selected) and the count's label.
    void Prepara(int16_t guardaFiltro, const std::string& condicion, bool seleccionaTodo, const std::string& cuenta);
    // Shows the dialog modeless, in front, with the condition as Prepara left it.
    void Muestra();

    void Buscar_Click();      // "Ir al primero"
    void Siguiente_Click();   // "Mostrar todos"
    void Contar_Click();
    void Salir_Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Text_Change();
    // The caret at the end of the condition, or all of it selected, as the opener asked.
    void ColocaCursor();
    // Runs a search; a failure of the files or of the condition is told, never thrown into Qt.
    bool Protege(const std::function<void()>& f);

    Sesion& sesion_;
    frmDatos* editor_;
    QLabel* Filtro_ = nullptr;
    QLineEdit* Text_ = nullptr;
    QPushButton *Buscar_ = nullptr, *Siguiente_ = nullptr, *Contar_ = nullptr, *Salir_ = nullptr;
    QLabel* Cuenta_ = nullptr;
    bool seleccionaTodo_ = false;
};

} // namespace orva
