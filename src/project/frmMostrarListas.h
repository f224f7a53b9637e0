// Variables > Listas de Variables: the variable lists of the project in a
// folder; Cargar (or a double click) leaves the chosen file in ListaElegida.
// Every opening starts afresh.
#pragma once

#include <vector>

#include "project/frmCarpetaBase.h"

namespace orva {

class frmMostrarListas : public frmCarpetaBase {
    Q_OBJECT
public:
    frmMostrarListas(Sesion& s, QWidget* padre);

    void Dir1_Change() override;
    void MnuCargar_Click();
    void MnuSalir_Click();

private:
    std::vector<std::filesystem::path> rutas_;   // the file of each item
};

} // namespace orva
