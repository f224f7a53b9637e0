// The OPCIONES commands of the main window's look and of the dictionary, the
// splitters between its panes and UTILITARIOS > VENTANA.
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTableWidget>
#include <QTextEdit>
#include <functional>

#include "builder/frmMostrarEtiquetas.h"
#include "project/apariencia.h"
#include "mainwindow/diccionario.h"
#include "widgets/qt_apariencia.h"
#include "mainwindow/divisores.h"
#include "mainwindow/form1.h"
#include "widgets/qt_editor.h"
#include "mainwindow/geometria.h"
#include "platform/qt_colores.h"
#include "platform/qt_texto.h"
#include "platform/twips.h"
#include "sesion/sesion.h"

using namespace Qt::StringLiterals;

namespace orva {

namespace {

// A splitter's handle: it follows the mouse while a button is held (any button).
class Asa : public QWidget {
public:
    using Evento = std::function<void(QEvent::Type, QPoint)>;
    Asa(QWidget* padre, Qt::CursorShape cursor, Evento evento) : QWidget(padre), evento_(std::move(evento)) {
        setCursor(cursor);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override { evento_(e->type(), e->position().toPoint()); }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (e->buttons() != Qt::NoButton) evento_(e->type(), e->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* e) override { evento_(e->type(), e->position().toPoint()); }

private:
    Evento evento_;
};

// A rich text's own colours give way to the setting's; the caret stays.
void ColoreaTexto(QTextEdit* r, const AparienciaTexto& a) {
    if (!a.hayColorFuente) return;
    QTextCursor todo(r->document());
    todo.select(QTextCursor::Document);
    QTextCharFormat formato;
    formato.setForeground(QColorDeWindows(a.colorFuente));
    todo.mergeCharFormat(formato);
    QTextCharFormat actual = r->currentCharFormat();
    actual.setForeground(QColorDeWindows(a.colorFuente));
    r->setCurrentCharFormat(actual);
}

} // namespace

void form1::ConectaOpciones() {
    auto conecta = [this](const std::string& nombre, std::function<void()> funcion) {
        ConectaComando(nombre, std::move(funcion));
    };
    Sesion& s = sesion_;
    // The dictionary; its lists go to the viewer, which no window owns then.
    conecta("MnuOpcionesDiccionarioAbrir", [&s] { MnuDiccionarioAbrir(s); });
    conecta("MnuOpcionesDiccionarioCerrar", [&s] { MnuDiccionarioCerrar(s); });
    auto lista = [&s](bool (*arma)(Sesion&, std::string&), const char* titulo) {
        return [&s, arma, titulo] {
            std::string texto;
            if (!arma(s, texto)) return;
            frmEditor* v = frmEditor::Abre(s, nullptr);
            v->PonTexto(texto);
            if (titulo) v->PonTitulo(titulo);
            v->Muestra(false);
        };
    };
    conecta("MnuOpcionesDiccionarioCompletar", lista(TextoFrasesFaltantes, kTituloFrasesFaltantes));
    conecta("MnuOpcionesDiccionarioMostrar", lista(TextoDiccionario, nullptr));

    // The look. Each command re-applies the text settings and lays the window out, in its own order.
    conecta("MnuOpcionesBotones", [this] {
        AlternaBotones(sesion_);
        Form_Resize();
    });
    conecta("MnuOpcionesConfigurarTextoRestaurar", [this] {
        RestauraAparienciaTexto(sesion_);
        AplicaAparienciaTexto();
        Form_Resize();
    });
    auto aplica = [this](bool disposicionPrimero) {
        if (disposicionPrimero) Form_Resize();
        AplicaAparienciaTexto();
        if (!disposicionPrimero) Form_Resize();
    };
    conecta("MnuOpcionesConfigurarTextoFuente", [this, aplica] {
        const auto* t1 = qobject_cast<QPlainTextEdit*>(TextBox(1));
        const long color = t1 ? ColorWindowsDeQColor(t1->palette().color(QPalette::Text)) : 0;
        if (EligeFuenteTexto(sesion_, color)) aplica(true);
    });
    const struct {
        const char* item;
        const char* clave;
        bool disposicionPrimero;
    } colores[] = {
        {"MnuOpcionesConfigurarTextoColorFuente", "Orvawin_ColorFuenteTexto", true},
        {"MnuOpcionesConfigurarTextoColorFondo", "Orvawin_ColorFondoTexto", false},
        {"MnuOpcionesConfigurarTextoColorFondoSegundo", "Orvawin_ColorFondoTextoSegundo", false},
    };
    for (const auto& c : colores)
        conecta(c.item, [this, aplica, clave = std::string(c.clave), primero = c.disposicionPrimero] {
            if (EligeColorParametro(sesion_, clave)) aplica(primero);
        });
    conecta("MnuOpcionesConfigurarBotonesColor", [this] {
        if (EligeColorParametro(sesion_, "Orvawin_ColorFondoBotones")) Form_Resize();
    });
    conecta("MnuOpcionesConfigurarBotonesRestaurar", [this] {
        RestauraColorBotones(sesion_);
        Form_Resize();
    });

    // The window.
    conecta("MNuOpcionesUtilVentanaCompleta", [this] { MnuVentana_Click(0); });
    conecta("MNuOpcionesUtilVentanaIzquierda", [this] { MnuVentana_Click(1); });
    conecta("MNuOpcionesUtilVentanaDerecha", [this] { MnuVentana_Click(2); });

    // The splitters: handles over the gaps between the panes, and the bar that
    // shows where a drag will leave the division.
    Picture1_ = new QWidget(centro_);
    Picture1_->setObjectName(u"Picture1"_s);
    Picture1_->setAutoFillBackground(true);
    QPalette p = Picture1_->palette();
    p.setColor(QPalette::Window, Qt::darkGray);
    Picture1_->setPalette(p);
    Picture1_->hide();
    auto asa = [this](int numero, Qt::CursorShape cursor) {
        auto* a = new Asa(centro_, cursor, [this, numero](QEvent::Type tipo, QPoint local) {
            QWidget* h = Divisor(numero);
            if (tipo == QEvent::MouseButtonPress) {
                if (numero == 1) Picture1_->setGeometry(h->x(), h->y(), std::max(1, Px(100)), h->height());
                else Picture1_->setGeometry(h->x(), h->y(), h->width(), std::max(1, Px(120)));
                Picture1_->show();
                Picture1_->raise();
            } else if (tipo == QEvent::MouseMove) {
                if (numero == 1) Picture1_->move(h->x() + local.x(), Picture1_->y());
                else Picture1_->move(Picture1_->x(), h->y() + local.y());
            } else if (tipo == QEvent::MouseButtonRelease) {
                SueltaDivisor(numero, local);
            }
        });
        a->setObjectName(numero == 1 ? u"Image1"_s : u"Image2"_s);
        a->hide();
        return a;
    };
    Image1_ = asa(1, Qt::SplitHCursor);
    Image2_ = asa(2, Qt::SplitVCursor);
}

QWidget* form1::Divisor(int numero) const { return numero == 1 ? Image1_ : numero == 2 ? Image2_ : nullptr; }

void form1::ColocaDivisores(const Disposicion& d, double anchoVentana) {
    anchoVentana_ = anchoVentana;
    if (!Image1_) return;
    // Each handle covers the gap between its panes; the gap starts
    // DesplazamientoDivisorVertical into the vertical handle and at the top of the horizontal one.
    const double x = d.Image1.Left + DesplazamientoDivisorVertical;
    Image1_->setGeometry(Px(x), Px(d.Image1.Top), std::max(1, Px(d.X2) - Px(x)), Px(d.Image1.Height));
    Image1_->setVisible(d.Fg3Visible && d.W2 > 0);
    Image2_->setGeometry(Px(d.Image2.Left), Px(d.Image2.Top), Px(d.Image2.Width),
                         std::max(1, Px(d.Fg4.Top) - Px(d.Image2.Top)));
    Image2_->setVisible(d.Fg4Visible);
    Image1_->raise();
    Image2_->raise();
}

void form1::SueltaDivisor(int numero, QPoint local) {
    QPointer<QWidget> foco = QApplication::focusWidget();
    if (numero == 1)
        SueltaDivisorVertical(sesion_.Ventana, DesplazamientoDivisorVertical + local.x() * TwipsPorPixel,
                              anchoVentana_);
    else
        SueltaDivisorHorizontal(sesion_.Ventana, local.y() * TwipsPorPixel);
    Form_Resize();
    Picture1_->hide();
    if (foco) foco->setFocus();
}

void form1::MnuVentana_Click(int lado) {
    QScreen* pantalla = screen();
    const QRect area = pantalla ? pantalla->availableGeometry() : geometry();
    if (lado == 0) {
        // Without a window manager maximizing does nothing: the screen's area first.
        setGeometry(area);
        showMaximized();
    } else {
        const Rectangulo r = MitadPantalla(area.width() * TwipsPorPixel, area.height() * TwipsPorPixel, lado == 2);
        showNormal();
        setGeometry(area.x() + Px(r.Left), area.y() + Px(r.Top), Px(r.Width), Px(r.Height));
    }
    Form_Resize();
}

void form1::AplicaAparienciaTexto() {
    const AparienciaTexto a = LeeAparienciaTexto(sesion_);
    // Fonts and colours fire the boxes' change events: their modified flags are kept.
    const auto modificadas = sesion_.Ventana.SintaxisModificada;
    const bool poniendo = poniendoTexto_;
    poniendoTexto_ = true;
    for (int i = 1; i <= 9; ++i) {
        QWidget* caja = TextBox(i);
        if (!caja) continue;
        PonFuente(caja, a);
        PonColores(caja, a);
        if (auto* r = qobject_cast<QTextEdit*>(caja)) ColoreaTexto(r, a);
    }
    poniendoTexto_ = poniendo;
    sesion_.Ventana.SintaxisModificada = modificadas;

    // The table grid: its own font, the text colours, the fixed part in the title colour.
    QFont f(u"Arial"_s);
    f.setPointSize(9);
    f.setBold(false);
    Fg3_->setFont(f);
    PonColores(Fg3_, a);
    QPalette p = Fg3_->palette();
    p.setColor(QPalette::Window, QColorDeWindows(sesion_.Ventana.ColorTitulo));
    Fg3_->setPalette(p);
    if (QTableWidgetItem* celda = Fg3_->item(1, 1)) celda->setForeground(QColorDeWindows(255));

    // The labels viewer: its description and its list on the second background.
    if (etiquetas_) {
        for (QWidget* w : {static_cast<QWidget*>(etiquetas_->RText1), static_cast<QWidget*>(etiquetas_->List1)}) {
            PonFuente(w, a);
            QPalette pl = w->palette();
            pl.setColor(QPalette::Base, QColorDeWindows(a.colorFondoSegundo));
            if (a.hayColorFuente) pl.setColor(QPalette::Text, QColorDeWindows(a.colorFuente));
            w->setPalette(pl);
        }
        ColoreaTexto(etiquetas_->RText1, a);
    }
}

} // namespace orva
