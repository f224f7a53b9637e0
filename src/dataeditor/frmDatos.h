// The data editor window: the cases of the open project around the current one,
// their identifiers, the labels of the current field, the menu bar of the
// editor's commands, and the splitter between the labels and the cases. It
// paints what the core's display builds and hands every key to the core's handler.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QTextEdit;

namespace orva {

struct Sesion;
class FrmDatosCategorias;

class frmDatos : public QMainWindow {
    Q_OBJECT
public:
    frmDatos(Sesion& sesion, QWidget* dueno);

    // Shows the companion window and the editor (loading it at its first showing),
    // lays it out and draws it at the current case and column.
    void Muestra();
    // Lays the window out and applies the appearance settings.
    void Form_Resize();
    // Hands a key to the core's handler; Volver when the key asks to leave.
    void Form_KeyDown(int16_t KeyCode, int16_t Shift);
    // Volver.
    void MnuSalir_Click();

    QAction* Accion(const std::string& nombre) const;
    QMenu* Menu(const std::string& nombre) const;
    FrmDatosCategorias* Categorias() const;
    // The splitter's position in twips (the left edge of the bar).
    double Separador() const { return separador_; }
    void FijaSeparador(double twips);

signals:
    // The editor was left: the window that opened it (MePadre) shows again.
    void volver(int padre);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    bool focusNextPrevChild(bool) override { return false; }   // Tab and Shift+Tab are keys of the editor
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    // Runs a command of the editor; a failure of the files is told, never thrown into Qt.
    void Protege(const std::function<void()>& f);
    void ConstruyeControles();
    void ConstruyeMenus();
    void ConectaMenus();
    // Estructura, Informes, Columna > Listar, the Excel inserts and Ayuda (frmDatos_informes.cpp).
    void ConectaMenusInformes();
    // The commands on whole cases: finding, moving, importing, exporting and sorting them.
    void ConectaRegistros();
    void Pinta();
    void PintaMarcas();
    // Leaves the screen with its companion and its modeless dialogs.
    void Oculta();
    void ColocaCategorias();

    Sesion& sesion_;
    QWidget* centro_ = nullptr;
    QLabel *Label1_ = nullptr, *Label2_ = nullptr, *Label3_ = nullptr, *Label4_ = nullptr, *Label6_ = nullptr;
    QTextEdit *RText1_ = nullptr, *RText2_ = nullptr, *RText3_ = nullptr;
    QFrame* Image1_ = nullptr;     // the splitter's grip
    QFrame* Picture1_ = nullptr;   // the bar shown while dragging
    FrmDatosCategorias* categorias_ = nullptr;   // a child: it lives as long as the editor
    std::map<std::string, QAction*> acciones_;
    std::map<std::string, QMenu*> menus_;
    double separador_ = 4000;
    bool ajustaEtiquetas_ = false;
};

} // namespace orva
