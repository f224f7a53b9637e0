// The labels viewer: a borderless window laid over the main window's table
// grid that lists the named variables and describes the chosen one. It is never
// unloaded: Cerrar and the jumps to the editors only hide it, so its column,
// search text and display modes last for the run.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QListWidget;
class QMenuBar;
class QSplitter;
class QTextEdit;

namespace orva {

struct Sesion;

class frmMostrarEtiquetas : public QWidget {
    Q_OBJECT
public:
    frmMostrarEtiquetas(Sesion& s, QWidget* padre);

    int16_t Columna = 0;
    std::string Buscar;
    int16_t Nombres = 1;
    int16_t Mostrar = 0;
    double Separador = 0.5;

    // Refills the list and selects the line of Columna (which describes it).
    void LLenaLista();
    // Describes Columna.
    void LLenaColumna();
    // Lays the panes out in the window's size.
    void Form_Resize();

    void MnuBuscarComenzar_Click();
    void MnuBuscarSiguiente_Click();
    void MnuColNom_Click();
    void MnuPantalla_Click();
    void MnuOpcionesAjustaTexto_Click();
    void MnuVisor_Click();
    void MnuEstructura_Click();
    void MnuDatos_Click();
    void MnuCerrar_Click();

    // What the main window does for the jumps: the structure editor looking for
    // the column given, the data editor at Columna.
    std::function<void(int32_t columna)> AbreEstructura;
    std::function<void()> AbreDatos;

    QListWidget* List1 = nullptr;
    QTextEdit* RText1 = nullptr;
    QSplitter* Image1 = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void List1_Click();
    // Selects line k as the list shows a found variable: with up to ten lines above it.
    void SeleccionaLinea(int32_t k);
    void BuscaDesde(bool seguir);
    bool Tecla(int tecla, Qt::KeyboardModifiers modificadores);

    Sesion& s_;
    QMenuBar* barra_ = nullptr;
    std::string descripcion_;   // the description as the core wrote it
    bool ajustar_ = false;
    bool llenando_ = false;
};

} // namespace orva
