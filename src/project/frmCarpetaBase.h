// The base of the project dialogs that work in a folder: a list of places
// (the home folder, the root of the file system and the mounted volumes) where
// the folder tree starts, the folder tree, and the list of what the folder
// holds, with a splitter between them, a menu bar and room below the list for
// the dialog's own boxes. Each dialog says what its list holds (Dir1_Change).
#pragma once

#include <QDialog>
#include <filesystem>
#include <string>

class QAction;
class QComboBox;
class QFileSystemModel;
class QListWidget;
class QMenuBar;
class QSplitter;
class QTreeView;
class QVBoxLayout;
class QWidget;

namespace orva {

struct Sesion;

class frmCarpetaBase : public QDialog {
    Q_OBJECT
public:
    frmCarpetaBase(Sesion& s, QWidget* padre, int anchoCarpetas);

    // The folder shown in Dir1.
    const std::filesystem::path& Carpeta() const { return carpeta_; }
    // Shows that folder (the place that holds it in Drive1) and rebuilds the list.
    // A folder that does not exist leaves the dialog where it was; false then.
    bool PonCarpeta(const std::filesystem::path& carpeta);
    // Rebuilds the list for the folder shown.
    virtual void Dir1_Change() = 0;

    QComboBox* Drive1 = nullptr;
    QTreeView* Dir1 = nullptr;
    QListWidget* List1 = nullptr;

protected:
    // A command of the menu bar.
    QAction* AgregaMenu(const char* nombre, const QString& titulo);
    // The place of the dialog's own boxes, below the list.
    QVBoxLayout* Pie() const { return pie_; }
    // Without places and folder tree: the list takes the whole width.
    void OcultaCarpetas(bool ocultas);
    // The projects of the folder (code and title); the item of `codigoLocal` selected.
    void LlenaProyectos(const std::string& codigoLocal);
    // The list's font: `familia` at 8 points, not bold.
    void LetraLista(const QString& familia);
    // The list scrolled to its end, so that its last item shows.
    void MuestraFinal();

    Sesion& s_;

private:
    void Drive1_Change(int indice);
    void CargaLugares();

    std::filesystem::path carpeta_;
    QFileSystemModel* modelo_ = nullptr;
    QSplitter* divisor_ = nullptr;
    QWidget* izquierda_ = nullptr;
    QVBoxLayout* pie_ = nullptr;
    QMenuBar* barra_ = nullptr;
    bool poniendo_ = false;
};

} // namespace orva
