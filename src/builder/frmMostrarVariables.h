// Elementos > Variable Adicional: the project's additional variables in a
// folder. Guardar keeps the edited variable under the name typed, Eliminar and
// Nombre delete or rename the chosen file, Cargar lists the whole folder at the
// end of the navigation list. Every opening starts afresh.
#pragma once

#include <vector>

#include "project/frmCarpetaBase.h"

class QLabel;
class QLineEdit;

namespace orva {

class frmMostrarVariables : public frmCarpetaBase {
    Q_OBJECT
public:
    frmMostrarVariables(Sesion& s, QWidget* padre);

    void Dir1_Change() override;
    void MnuGuardar_Click();
    void MnuEliminar_Click();
    void MnuNombre_Click();
    void MnuCargar_Click();

    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;

private:
    // The real file of the selected item; empty when none is selected.
    std::filesystem::path Elegida() const;

    std::vector<std::filesystem::path> rutas_;   // the file of each item
};

} // namespace orva
