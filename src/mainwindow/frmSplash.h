// The version window of AYUDA > Versión: the product, the running program's
// version and its maker, in a fixed frameless box centred on the screen. A
// typed key or a click on it closes it.
#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QFrame;

namespace orva {

class frmSplash : public QDialog {
    Q_OBJECT
public:
    // `version`: the running program's version (VersionPrograma).
    explicit frmSplash(const std::string& version, QWidget* parent = nullptr);

    QLabel* lblVersion() const { return lblVersion_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    QFrame* Frame1_ = nullptr;
    QLabel* lblVersion_ = nullptr;
};

} // namespace orva
