// PROYECTO > Local: the projects of a folder (code and study title), their
// search and their list in the outside editor; ABRIR hands the chosen one back
// through MeSalida and the list. One instance, hidden between uses.
#pragma once

#include "project/frmCarpetaBase.h"

class QAction;

namespace orva {

class Form2 : public frmCarpetaBase {
    Q_OBJECT
public:
    Form2(Sesion& s, QWidget* padre);

    // 1 after ABRIR, 0 after CANCELAR.
    int16_t MeSalida = 0;
    // The code of the chosen item (its first five characters).
    std::string CodigoElegido() const;

    void Dir1_Change() override;
    // Selects the first item, from the selected one plus `Desde` on, holding the search word.
    void Buscar(int16_t Desde);
    void MnuAbrir_Click();
    void MnuLista_Click();
    void MnuBuscar_Click();
    void MnuCancelar_Click();

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;
};

} // namespace orva
