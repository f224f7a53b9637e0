// Tabla > Panel de propiedades: the options of the current table in lists; the
// choices take effect only through the buttons. Owned by the main window and
// shown without blocking it; every closing unloads it.
#pragma once

#include <QDialog>

#include "builder/propiedades_tabla.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace orva {

class frmTablaPropiedades : public QDialog {
    Q_OBJECT
public:
    frmTablaPropiedades(Sesion& s, QWidget* padre);

    // Empties and fills the lists from the options in force.
    void LlenaListas();
    // The choices of the lists as the core reads them.
    PanelPropiedades Eleccion() const;

    void BotAbsolutos_Click();
    void BotVerticales_Click();
    void BotPredeterminadas_Click();
    void BotAplicar_Click();
    void BotAceptar_Click();
    void BotSalir_Click();

    QListWidget *List_AVH, *List_Media, *List_Test, *List_DecPor, *List_DecMed, *List_Pondera, *List_Orden;
    QPushButton *BotAbsolutos, *BotVerticales, *BotPredeterminadas, *BotAceptar, *BotAplicar, *BotSalir;

private:
    Sesion& s_;
    PanelPropiedades panel_;
};

} // namespace orva
