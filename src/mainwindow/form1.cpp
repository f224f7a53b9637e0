#include "mainwindow/form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPixmapCache>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>

#include "mainwindow/arranque.h"
#include "mainwindow/divisores.h"
#include "project/editor_externo.h"
#include "mainwindow/geometria.h"
#include "mainwindow/salida.h"
#include "platform/qt_escritorio.h"
#include "platform/qt_interaccion.h"
#include "platform/qt_texto.h"
#include "sesion/sesion.h"

using namespace Qt::StringLiterals;

namespace orva {

form1::form1(Sesion& sesion, QWidget* parent) : QMainWindow(parent), sesion_(sesion) {
    setObjectName(u"form1"_s);
    // The style keeps what it drew of each control in the application's pixmap
    // cache (10 MB by default): the buttons and panels of this window, drawn
    // again at every F1, filled it over a session, and it stayed as memory the
    // window held. They are drawn anew instead, now and then.
    QPixmapCache::setCacheLimit(kCacheDibujosKB);
    setWindowTitle(u"ORVAwin "_s + ACadenaQt(sesion_.Ventana.VersionPrograma));
    centro_ = new QWidget(this);
    centro_->setObjectName(u"centro"_s);
    // Below this no control of any mode lies on another or outside the window;
    // the menu bar and the status bar come on top.
    const TamanoPixeles minimo = ClienteMinimo();
    centro_->setMinimumSize(minimo.Ancho, minimo.Alto);
    setCentralWidget(centro_);
    ConstruyeMenus();
    ConstruyeCajas();
    ConstruyeGrillas();
    ConstruyeBotones();
    ConstruyeBarraEstado();
    ConectaMenus();
    ConectaTablas();
    ConectaAyudas();
    ConectaDatos();
    ConectaRed();
    ConectaOrvared();
    ConectaDatosWeb();
    ConectaExportaciones();
    ConectaImportaciones();
    ConectaTablets();
    ConectaSalidaTablas();
    ConectaProyecto();
    ConectaOpciones();
    ConectaAyuda();
    ConectaElementos();
    ConectaEtiquetas();
    ConectaConfiguracion();
    ConectaEstructura();
    if (auto* qt = dynamic_cast<InteraccionQt*>(sesion_.UI)) {
        qt->FijaPadre(this);
        qt->FijaPaneles(paneles_[1], paneles_[2], paneles_[3], paneles_[4]);
    }
    sesion_.Hooks.FormResize = [this](Sesion&) { Form_Resize(); };
    sesion_.Hooks.CajaCambiada = [this](Sesion&, int caja) { MuestraCaja(caja); };
    sesion_.Hooks.AbreEnEditorExterno = [](Sesion& s, const std::string& t) { AbreEnEditorExterno(s, t); };
    // Outputs open with the desktop's program; when it fails the user learns where the file is.
    sesion_.Hooks.MuestraLibro = [this](Sesion& s, const fs::path& ruta) { MuestraConEscritorio(*s.UI, this, ruta); };
    sesion_.Limpieza.MuestraInforme = [this](const fs::path& ruta) {
        MuestraConEscritorio(*sesion_.UI, this, ruta);
        return std::string();
    };
    resize(1024, 720);
}

bool form1::Form_Load() {
    cargando_ = true;
    if (!ArranqueInicial(sesion_)) return false;
    PreparaControles();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ArranqueProyecto(sesion_);
    for (int i = 1; i <= 9; ++i) MuestraCaja(i);
    QApplication::restoreOverrideCursor();
    // Without a window manager (a bare X server) maximizing does nothing: take the screen's area first.
    if (QScreen* pantalla = screen()) setGeometry(pantalla->availableGeometry());
    showMaximized();
    statusBar()->show();
    cargando_ = false;
    const double ancho = EntradaDesdeCliente(centro_->width(), centro_->height(), statusBar()->height()).Ancho;
    sesion_.Ventana.PosicionDivisorVertical = sesion_.Ventana.ProporcionDivisorVertical * static_cast<float>(ancho);
    AplicaAparienciaTexto();
    Form_Resize();
    return true;
}

bool form1::MnuSalir_Click() {
    if (!MnuSalir(sesion_)) return false;
    terminado_ = true;
    emit terminar();
    // Quitting asks every window to close; this one now agrees (closeEvent).
    QMetaObject::invokeMethod(qApp, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
    return true;
}

void form1::closeEvent(QCloseEvent* e) {
    // Every request to close the window is SALIR: the window closes only when
    // SALIR has agreed, that is when the program is quitting.
    if (terminado_) {
        e->accept();
        return;
    }
    e->ignore();
    if (!ProcesoOcupado()) MnuSalir_Click();
}

bool form1::ProcesoOcupado() const {
    if (!sesion_.Ventana.ProcesoEnCurso) return false;
    QApplication::beep();
    return true;
}

void form1::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    if (cargando_) return;
    // From the width the panes were last laid out for, not from the event's old
    // size: a window that a box at start-up created early hears of its first size
    // only after the start has laid it out at its final one.
    const double ancho = EntradaDesdeCliente(centro_->width(), centro_->height(), 0).Ancho;
    AjustaDivisorAlAncho(sesion_.Ventana, anchoVentana_, ancho);
    anchoVentana_ = ancho;
    Form_Resize();
}

} // namespace orva
