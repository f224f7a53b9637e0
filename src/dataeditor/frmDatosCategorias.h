// The companion window of category labels: a borderless window laid over the
// editor's labels box that shows the same labels, and passes every key pressed in
// it on to the editor (its function keys and Ctrl shortcuts to the editor's menu
// commands, the rest to the editor's key handler). Shift with the plus key is the
// editor's own shortcut, which this window, as the editor's tool window, shares.
#pragma once

#include <QWidget>

class QTextEdit;

namespace orva {

class frmDatos;

class FrmDatosCategorias : public QWidget {
    Q_OBJECT
public:
    explicit FrmDatosCategorias(frmDatos* editor);

    QTextEdit* RText1() const { return RText1_; }
    // Brings the editor to the front and runs the key there.
    void Reenvia(int16_t KeyCode, int16_t Shift);

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    frmDatos* editor_;
    QTextEdit* RText1_;
};

} // namespace orva
