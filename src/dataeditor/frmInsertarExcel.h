// "Insertar datos de planilla Excel": the data editor's modal dialog that takes
// worksheets of a workbook (.xlsx or .xls) and inserts their columns into the
// cases, by the project's identifier (Modo 1) or as new columns (Modo 3). The
// work is the core's (dataeditor/insercion_excel.h); the dialog holds its state.
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>

#include "dataeditor/insercion_excel.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace orva {

struct Sesion;

class frmInsertarExcel : public QDialog {
    Q_OBJECT
public:
    frmInsertarExcel(Sesion& s, QWidget* dueno);

    // Sets Modo, lays the window out and shows it modally; returns when "Salir" closes it.
    void Muestra(int16_t modo);

    void Form_Resize();
    void Boton_seleccionar_Click();
    void Boton_editar_Click();
    void Boton_informar_Click();
    void Boton_importar_Click();
    void Boton_Cancelar_Click();

    DialogoInsercion& Estado() { return d_; }

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
    QLineEdit *Texto_archivo = nullptr, *Texto_IDs = nullptr;
    QListWidget* Lista_hojas = nullptr;
    QTextEdit* Texto_mensajes = nullptr;
    QPushButton *Boton_seleccionar = nullptr, *Boton_editar = nullptr, *Boton_informar = nullptr,
                *Boton_importar = nullptr, *Boton_Cancelar = nullptr;

public slots:
    void reject() override {}   // only "Salir" closes it

private:
    // The controls from the state, and back.
    void Pinta();
    void TomaControles();
    void Ejecuta(int16_t Index);

    Sesion& s_;
    DialogoInsercion d_;
};

} // namespace orva
