#include "network/frmFTPinternet.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "network/descarga_archivo.h"
#include "platform/qt_comandos.h"
#include "platform/qt_parada.h"
#include "platform/qt_texto.h"
#include "sesion/sesion.h"

using namespace Qt::StringLiterals;

namespace orva {

frmFTPinternet::frmFTPinternet(Sesion& s, QWidget* padre) : QDialog(padre), s_(s) {
    setObjectName(u"frmFTPinternet"_s);
    setWindowTitle(u"Conexión a OrvaRed"_s);
    setModal(true);
    auto* l = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(u"Label1"_s);
    CB1 = new QPushButton(u"Cancelar"_s, this);
    CB1->setObjectName(u"CB1"_s);
    CB1->setAutoDefault(false);
    l->addWidget(Label1);
    l->addWidget(CB1, 0, Qt::AlignHCenter);
    ConectaOrden(s_.UI, CB1, &QPushButton::clicked, this, [this] { CB1_Click(); });
    // 4305 x 1950 twips, 1500 twips from the left and the top of the screen.
    resize(287, 130);
    move(100, 100);
}

void frmFTPinternet::Descarga() {
    empezada_ = false;
    Label1->clear();
    exec();
}

void frmFTPinternet::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The transfer starts once the window is on screen, from its own event loop.
    if (!empezada_) {
        empezada_ = true;
        QTimer::singleShot(0, this, [this] { Transfiere(); });
    }
}

void frmFTPinternet::Transfiere() {
    if (!isVisible()) return;   // closed before the transfer could start
    CedeVentana parada(*s_.UI);
    parada_ = &parada;
    AvisosDescarga avisos;
    avisos.estado = [this](int estado) {
        if (estado == BuscandoServidor) Label1->setText(u"Buscando servidor..."_s);
        if (estado == ServidorEncontrado) Label1->setText(u"Servidor encontrado..."_s);
        if (estado == Conectando) Label1->setText(u"Conectando..."_s);
    };
    avisos.bloque = [this](uint64_t n) { Label1->setText(ACadenaQt(TextoBloques(Mensaje, n))); };
    TransfiereDescarga(s_, parada, avisos);
    parada_ = nullptr;
    accept();
}

void frmFTPinternet::CB1_Click() {
    Label1->setText(u"Cancelando...Espere..."_s);
    CancelaConexion();
}

void frmFTPinternet::CancelaConexion() {
    if (parada_) parada_->Detiene();
    else if (isVisible()) QDialog::reject();
}

void frmFTPinternet::reject() {
    // Esc and the close box cancel a transfer under way; the window closes when it has stopped.
    if (parada_) CB1_Click();
    else QDialog::reject();
}

void frmFTPinternet::done(int r) {
    Mensaje.clear();
    QDialog::done(r);
}

} // namespace orva
