// PROYECTO > Guardar Como: the projects of a destination folder, the new code,
// and GUARDAR, which copies the open project there under that code and opens
// the copy. One instance, hidden between uses (the code and folder stay).
#pragma once

#include "project/frmCarpetaBase.h"

class QLabel;
class QLineEdit;

namespace orva {

class frmGuardarProyecto : public frmCarpetaBase {
    Q_OBJECT
public:
    frmGuardarProyecto(Sesion& s, QWidget* padre);

    void Dir1_Change() override;
    void MnuGuardar_Click();
    void MnuCancelar_Click();

    QLabel* Label2 = nullptr;
    QLineEdit* Text2 = nullptr;   // the destination folder
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;   // the new code

public slots:
    void reject() override;
};

} // namespace orva
