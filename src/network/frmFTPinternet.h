// The single-file download window: fetches UrlDescarga into ArchivoDescarga
// while it is shown (modal), showing the state of the connection and the
// kilobytes received; Cancelar stops the transfer. It closes itself at the end.
#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QPushButton;

namespace orva {

struct Sesion;
class InteraccionConParada;

class frmFTPinternet : public QDialog {
    Q_OBJECT
public:
    explicit frmFTPinternet(Sesion& s, QWidget* padre = nullptr);

    // Caption in front of the counter; emptied whenever the window closes.
    std::string Mensaje;

    // Shows the window modally and downloads; returns when it has closed. The
    // outcome is in the session (EstadoDescarga, ErrorDescarga).
    void Descarga();
    // Cancels the transfer; the window closes once it has stopped.
    void CancelaConexion();

    QLabel* Label1 = nullptr;
    QPushButton* CB1 = nullptr;

public slots:
    void reject() override;
    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void CB1_Click();
    void Transfiere();

    Sesion& s_;
    InteraccionConParada* parada_ = nullptr;   // of the transfer under way
    bool empezada_ = false;
};

} // namespace orva
