// "Gráfico Power Point": the chart dialog over the table workbook that Tabla >
// Power Point wrote. The user picks columns and rows and a model file; the
// script is rebuilt at every change, may be edited, and Graficar hands it to
// the presentation generator. The dialog stays open until Salir.
#pragma once

#include <QDialog>
#include <filesystem>
#include <string>

#include "libro/libro.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace orva {

struct Sesion;

class frmPPT : public QDialog {
    Q_OBJECT
public:
    // `libro`: the table workbook (its first sheet the table), saved as `archivo`.
    frmPPT(Sesion& s, Libro libro, std::filesystem::path archivo, QWidget* padre = nullptr);

    std::filesystem::path ArchivoExcel;
    std::string Transponer = "F";

    // Rebuilds the script in Text1 from the selections and the model.
    void Sintaxis();
    void Boton_Graficar_Click();
    void Boton_Modelo_Click();

    QListWidget* ListX = nullptr;
    QListWidget* ListY = nullptr;
    QLineEdit* Texto_Archivo = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QPushButton* Boton_Modelo = nullptr;
    QPushButton* Boton_Graficar = nullptr;
    QPushButton* Boton_Salir = nullptr;
    QPushButton* Boton_Transponer = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;

private:
    Sesion& s_;
    Libro libro_;
};

} // namespace orva
