// The main window.
#pragma once

#include <QMainWindow>

namespace orva {

struct Sesion;

class form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit form1(Sesion& sesion, QWidget* parent = nullptr);

private:
    Sesion& sesion_;
};

} // namespace orva
