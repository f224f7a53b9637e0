// The data editor's column finder "Buscar columna": a typed reference or a
// variable picked from the list; the editor follows the typing, Aceptar keeps
// the column and Cancelar goes back to the one it had. Modal.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QMenuBar;

namespace orva {

struct Sesion;

class frmDatosColumna : public QDialog {
    Q_OBJECT
public:
    frmDatosColumna(Sesion& sesion, QWidget* editor);

    // The column the search starts from; after Aceptar, the chosen one.
    int16_t Columna = 0;

    // Loads the dialog (after Columna is set): place, reference, list.
    void Form_Load();
    // 0: the live move while typing; 1: accept.
    void Ir(int16_t Salir);
    // Searches the list for the search word from the selected item (+ Desde).
    void Buscar(int16_t Desde);
    void MnuBuscar_Click();
    void MnuCancelar_Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void done(int r) override;

private:
    void Text1_Change();
    void Text1_Escrito(const QString& texto);
    void List1_Click(int fila);

    Sesion& sesion_;
    QMenuBar* menu_ = nullptr;
    QLineEdit* Text1_ = nullptr;
    QLineEdit* Text2_ = nullptr;
    QListWidget* List1_ = nullptr;
    std::vector<std::string> items_;
    std::vector<int16_t> columnas_;
    std::string veredicto_ = "No hay columnas definidas";
    bool cerrado_ = false;
};

} // namespace orva
