// The structure editor: the project's structure text in one box, saved and
// compiled with Generar, looked at preprocessed, searched, and the structure
// utilities. It takes the place of the window that opened it and gives it back
// on leaving. One per program window, hidden between uses.
#pragma once

#include <QMainWindow>
#include <map>
#include <string>

class QTextEdit;

namespace orva {

struct Sesion;

class frmNombres : public QMainWindow {
    Q_OBJECT
public:
    // The session's editor, created at its first use.
    static frmNombres* Instancia(Sesion& s, QWidget* dueno);

    // Loads the structure file and places the caret (MeBuscar, MeSelStart).
    void MuestraEstructura();

    void MnuGenerarGenerar_Click();
    void MnuEstructuraPrecompilar_Click();
    void MnuEstructuraSalir_Click();
    void MnuBuscarDesdeActual_Click();
    void MnuBuscarSiguiente_Click();
    void MnuAyuda_Click();
    void MnuUtilVentana_Click();
    void MnuUtilNetos_Click();
    void MnuUtilZEFI_Click();
    void MnuUtilUtf8_Click();
    void MnuUtilCaminoZEFI_Click();
    void MnuUtilTextoNE_Click();

    QTextEdit* RText1() const { return RText1_; }
    QAction* Accion(const std::string& nombre) const;
    // The box's text with CR LF line ends, and the caret (selection start) counted in it.
    std::string Texto() const;
    long SelStart() const;
    void PonSeleccion(long inicio, long largo);

signals:
    // The editor was left: the window MePadre names shows again.
    void salir(int padre);

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    frmNombres(Sesion& s, QWidget* dueno);
    void ConstruyeMenus();
    void Form_Resize();
    void PonTexto(const std::string& texto);
    // Leaves without asking (the text is saved or its changes given up).
    void Sale();
    // The selected text, CR LF.
    std::string Seleccion() const;

    Sesion& sesion_;
    QTextEdit* RText1_ = nullptr;
    std::map<std::string, QAction*> acciones_;
};

} // namespace orva
