/*
 * Runs one web-data download inside a modal dialog. Descarga resets the state and enters exec(),
 * the first show event queues Transfiere, and that calls BajaDatosWeb, whose notices set the
 * status text and the current phase. Timer1 moves the bar of that phase. The buttons reach the
 * running download only through parada_, which is null at other times. Since Transfiere runs
 * inside the loop of exec(), Descarga comes back only after BajaDatosWeb has returned, even if the
 * dialog was hidden earlier.
 */
#include "network/frmHTTPDownload.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "network/actualiza_datos_web.h"
#include "platform/qt_comandos.h"
#include "platform/qt_parada.h"
#include "platform/qt_texto.h"
#include "sesion/sesion.h"

using namespace Qt::StringLiterals;

namespace orva {

namespace {

QProgressBar* NuevaBarra(QWidget* padre, const QString& nombre) {
    auto* b = new QProgressBar(padre);
    b->setObjectName(nombre);
    b->setRange(0, 100);
    b->setValue(0);
    // No percentage is shown, since the value only tells that work goes on, not how much is done.
    b->setTextVisible(false);
    return b;
}

} // namespace

frmHTTPDownload::frmHTTPDownload(Sesion& s, QWidget* padre) : QDialog(padre), s_(s) {
    setObjectName(u"frmHTTPDownload"_s);
    setWindowTitle(u"BAJAR DATOS DE INTERNET"_s);
    setModal(true);
    auto* l = new QVBoxLayout(this);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(u"lblStatus"_s);
    lblStatus->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblStatus->setWordWrap(true);
    pgbProceso = NuevaBarra(this, u"pgbProceso"_s);
    pgbDescarga = NuevaBarra(this, u"pgbDescarga"_s);
    pgbArchivo = NuevaBarra(this, u"pgbArchivo"_s);
    cmdCancelar = new QPushButton(u"Cancelar"_s, this);
    cmdCancelar->setObjectName(u"cmdCancelar"_s);
    // Keeps Enter from pressing Cancelar just because the button has the focus.
    cmdCancelar->setAutoDefault(false);
    l->addWidget(lblStatus);
    l->addWidget(new QLabel(u"Avance de la recopilación de datos"_s, this));
    l->addWidget(pgbProceso);
    l->addWidget(new QLabel(u"Avance de la descarga de datos"_s, this));
    l->addWidget(pgbDescarga);
    l->addWidget(new QLabel(u"Avance de la verificación y grabación del archivo"_s, this));
    l->addWidget(pgbArchivo);
    l->addWidget(cmdCancelar, 0, Qt::AlignHCenter);
    ConectaOrden(s_.UI, cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
    Timer1 = new QTimer(this);
    Timer1->setObjectName(u"Timer1"_s);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    // 7335 x 3735 twips.
    resize(489, 249);
}

void frmHTTPDownload::Descarga() {
    empezada_ = false;
    cancelada_ = false;
    // With no phase Barra gives null, so the ticks move nothing until BajaDatosWeb announces one.
    fase_ = SinFase;
    lblStatus->clear();
    for (QProgressBar* b : {pgbProceso, pgbDescarga, pgbArchivo}) b->setValue(0);
    setCursor(Qt::WaitCursor);
    Timer1->start();
    exec();
    Timer1->stop();
    unsetCursor();
}

void frmHTTPDownload::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The download starts once the dialog is on screen, from its own event loop.
    if (!empezada_) {
        // Set before queuing, because a window gets further show events, for instance when
        // restored from minimized, and these must not start a second download.
        empezada_ = true;
        QTimer::singleShot(0, this, [this] { Transfiere(); });
    }
}

QProgressBar* frmHTTPDownload::Barra(int fase) const {
    if (fase == FaseRecopilacion) return pgbProceso;
    if (fase == FaseDescarga) return pgbDescarga;
    if (fase == FaseVerificacion) return pgbArchivo;
    return nullptr;
}

void frmHTTPDownload::Transfiere() {
    if (!isVisible()) return;   // closed before the download could start
    CedeVentana parada(*s_.UI);
    parada_ = &parada;
    AvisosDatosWeb avisos;
    avisos.estado = [this](const std::string& t) { lblStatus->setText(ACadenaQt(t)); };
    avisos.fase = [this](int f) { fase_ = f; };
    avisos.llena = [this](int f) {
        // A tick that comes while this phase is still current takes the full bar back to 1.
        if (QProgressBar* b = Barra(f)) b->setValue(100);
        repaint();
    };
    BajaDatosWeb(s_, parada, avisos);
    // parada lives on this stack frame, so the pointer must be dropped before the function ends;
    // otherwise a later reject() would call Detiene on a destroyed object.
    parada_ = nullptr;
    // Every outcome ends the dialog; a cancel has closed it already.
    if (isVisible() && !cancelada_) accept();
}

void frmHTTPDownload::Timer1_Timer() {
    QProgressBar* b = Barra(fase_);
    if (!b) return;
    // One step a second, so a bar starting at 0 takes about 100 seconds to fill before it wraps.
    b->setValue(b->value() >= 100 ? 1 : b->value() + 1);
}

void frmHTTPDownload::cmdCancelar_Click() {
    // Any answer but Si leaves the download running.
    if (s_.UI->Mensaje("¿Está seguro que quiere cancelar?", Botones::SiNo, Icono::Pregunta, 0, kTituloDatosWeb) !=
        Respuesta::Si)
        return;
    if (parada_) parada_->Detiene();
    cancelada_ = true;
    s_.Red.ResultadoDatosWeb = kDatosWebCancelada;
    // The base version is called because this class's own reject() would call Detiene again.
    QDialog::reject();
}

void frmHTTPDownload::reject() {
    // Esc and the close box end the download with the dialog; the result stays as it was.
    if (parada_) parada_->Detiene();
    // Closes at once, without waiting for the download to stop; Transfiere then finds the window
    // hidden and skips accept().
    QDialog::reject();
}

} // namespace orva
