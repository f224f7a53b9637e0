// The data editor's dialog "Exportar datos en formato texto": all
// questionnaires, or those at the listed positions, as lines of text to a file.
// Modal; the export is the core's.
#pragma once

#include <QDialog>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orva {

struct Sesion;

class frmExportarTexto : public QDialog {
    Q_OBJECT
public:
    frmExportarTexto(Sesion& sesion, QWidget* editor);

    // 1: all questionnaires; 0: the listed positions.
    int16_t Total = 0;

    void Parcial_Click();
    void Explorar_Click();
    void Aceptar_Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    Sesion& sesion_;
    QLabel *Label1_ = nullptr, *Label2_ = nullptr;
    QLineEdit *Text1_ = nullptr, *Text2_ = nullptr;
    QPushButton *Parcial_ = nullptr, *Explorar_ = nullptr, *Aceptar_ = nullptr, *Cancelar_ = nullptr;
};

} // namespace orva
