// The web-data download dialog: fetches UrlDatosWeb with the private request
// headers while it is shown (modal), shows the state of the connection and
// three moving bars (gathering, downloading, checking), checks the response
// and keeps its data lines. It closes itself with its outcome in
// ResultadoDatosWeb; Cancelar asks first and leaves 1.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace orva {

struct Sesion;
class InteraccionConParada;

class frmHTTPDownload : public QDialog {
    Q_OBJECT
public:
    explicit frmHTTPDownload(Sesion& s, QWidget* padre = nullptr);

    // Shows the dialog modally and runs one download; returns once it has closed.
    void Descarga();

    QLabel* lblStatus = nullptr;
    QProgressBar* pgbProceso = nullptr;
    QProgressBar* pgbDescarga = nullptr;
    QProgressBar* pgbArchivo = nullptr;
    QPushButton* cmdCancelar = nullptr;
    QTimer* Timer1 = nullptr;

    // The bar of the phase under way moves by one (from 100 it starts again at 1).
    void Timer1_Timer();

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void cmdCancelar_Click();
    void Transfiere();
    QProgressBar* Barra(int fase) const;

    Sesion& s_;
    InteraccionConParada* parada_ = nullptr;   // of the download under way
    bool empezada_ = false;
    bool cancelada_ = false;
    int fase_ = 0;
};

} // namespace orva
