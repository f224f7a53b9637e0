/*
 * Two ways of choosing a column meet in the reference box: typing in it and picking a row both
 * change its text, and Text1_Change turns that text into a verdict and a list of columns. Ir(0)
 * then moves the editor live, while Ir(1) stores the first column in Columna and accepts. done()
 * writes Columna back to the session, so a cancel undoes the live moves. The caller must therefore
 * set Columna before Form_Load and redraw the editor after exec().
 */
#include "dataeditor/frmDatosColumna.h"

#include <QAction>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QScreen>
#include <QSignalBlocker>
#include <algorithm>
#include <exception>

#include "dataeditor/columna_buscar.h"
#include "dataeditor/pantalla.h"
#include "platform/numeros.h"
#include "platform/qt_comandos.h"
#include "platform/qt_texto.h"
#include "platform/texto.h"
#include "platform/twips.h"
#include "project/parametros.h"
#include "sesion/sesion.h"

using namespace Qt::StringLiterals;

namespace orva {

frmDatosColumna::frmDatosColumna(Sesion& sesion, QWidget* editor) : QDialog(editor), sesion_(sesion) {
    setObjectName(u"frmDatosColumna"_s);
    setWindowTitle(u"Buscar columna"_s);
    menu_ = new QMenuBar(this);
    auto agrega = [this](const QString& nombre, const QString& titulo, std::function<void()> f) {
        QAction* a = menu_->addAction(titulo);
        a->setObjectName(nombre);
        ConectaOrden(sesion_.UI, a, &QAction::triggered, this, [f] { f(); });
    };
    // The keys in these titles are plain text, not shortcuts of the actions; keyPressEvent answers
    // them, so a key must be changed in both places.
    agrega(u"MnuAceptar"_s, u"Aceptar [F1]"_s, [this] { Ir(1); });
    agrega(u"MnuCancelar"_s, u"Cancelar [ESC]"_s, [this] { MnuCancelar_Click(); });
    agrega(u"MnuBuscar"_s, u"Buscar [CTRL B]"_s, [this] { MnuBuscar_Click(); });
    agrega(u"MnuBuscarMas"_s, u"Buscar+ [CTRL S]"_s, [this] { Buscar(1); });
    Text1_ = new QLineEdit(this);
    Text1_->setObjectName(u"Text1"_s);
    Text2_ = new QLineEdit(this);
    Text2_->setObjectName(u"Text2"_s);
    Text2_->setEnabled(false);
    List1_ = new QListWidget(this);
    List1_->setObjectName(u"List1"_s);
    // textChanged also fires on setText, so a row copied by List1_Click is evaluated like typing;
    // textEdited fires for the user's own edits alone, which keeps Text1_Escrito out of that path.
    connect(Text1_, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    connect(Text1_, &QLineEdit::textEdited, this, [this](const QString& t) { Text1_Escrito(t); });
    connect(List1_, &QListWidget::currentRowChanged, this, [this](int fila) { List1_Click(fila); });
    ConectaOrden(sesion_.UI, List1_, &QListWidget::itemDoubleClicked, this, [this] { Ir(1); });
    // The commands of the bar side by side, the two boxes and five rows of the list.
    setMinimumSize(std::max(Px(3000), menu_->sizeHint().width()), menu_->sizeHint().height() + 80 + Px(1500));
}

void frmDatosColumna::Form_Load() {
    try {
        std::string ajuste;
        LeeParametro(sesion_, kClaveBuscarColumna, ajuste);
        // The four values are fractions of the available screen in the order top, height, left,
        // width: with 1920 pixels of width, g[2] = 0.25 places the dialog 480 pixels from the left
        // edge. done() writes them in the same order.
        const std::array<double, 4> g = GeometriaBuscarColumna(ajuste);
        const QRect pantalla = QGuiApplication::primaryScreen()->availableGeometry();
        setGeometry(pantalla.x() + static_cast<int>(g[2] * pantalla.width()),
                    pantalla.y() + static_cast<int>(g[0] * pantalla.height()),
                    static_cast<int>(g[3] * pantalla.width()), static_cast<int>(g[1] * pantalla.height()));
        QFont fuente(u"Courier New"_s);
        fuente.setStyleHint(QFont::Monospace);
        std::string tamano, negrita;
        LeeParametro(sesion_, "Orvawin_TamañoFuenteDatos", tamano);
        LeeParametro(sesion_, "Orvawin_BoldFuenteDatos", negrita);
        // A size that is not a number or lies outside 1..200 leaves the font's default; decimals
        // are cut, so 12.7 gives 12.
        if (const auto t = LeeNumero(tamano); t && *t >= 1 && *t <= 200) fuente.setPointSize(static_cast<int>(*t));
        if (!Recorta(negrita).empty()) fuente.setBold(IgualesSinMayusculas(Recorta(negrita), "true") || Val(negrita) != 0);
        Text1_->setFont(fuente);
        List1_->setFont(fuente);
        // Set before the text: if the current reference is empty, setText changes nothing,
        // Text1_Change does not run, and this verdict keeps Ir from reading an empty columnas_.
        veredicto_ = "No hay columnas definidas";
        Text2_->clear();
        Text1_->setText(ACadenaQt(TextoColumnaActual(sesion_, sesion_.Datos.ColumnaActual)));
        Text1_->selectAll();
        items_ = ItemsBuscarColumna(sesion_);
        // While the list fills, a change of its current row must not reach List1_Click, which
        // would overwrite the reference just loaded.
        const QSignalBlocker bloqueo(List1_);
        for (const std::string& i : items_) List1_->addItem(ACadenaQt(i));
    } catch (const std::exception&) {
        // The dialog shows what was filled.
    }
}

// The boxes take 94% of the width after a 2% margin (1000 pixels give 20 and 940). The list gets
// the height left below them, never less than 0, and the constructor's minimum size counts on the
// same 80 pixels.
void frmDatosColumna::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    const int arriba = menu_->sizeHint().height();
    const int izquierda = width() * 2 / 100, ancho = width() * 94 / 100;
    Text1_->setGeometry(izquierda, arriba + 3, ancho, 23);
    Text2_->setGeometry(izquierda, arriba + 33, ancho, 23);
    List1_->setGeometry(izquierda, arriba + 73, ancho, std::max(0, height() - arriba - 80));
}

// An empty verdict means that the reference is valid. After an exception columnas_ may still hold
// the columns of an earlier text, and the message stored as verdict stops Ir from using them.
void frmDatosColumna::Text1_Change() {
    try {
        const ReferenciaColumna r = DescribeReferencia(sesion_, DeCadenaQt(Text1_->text()));
        veredicto_ = r.veredicto;
        columnas_ = r.columnas;
        Text2_->setText(ACadenaQt(r.texto));
        Ir(0);
    } catch (const std::exception& e) {
        veredicto_ = e.what();
        Text2_->setText(ACadenaQt(veredicto_));
    }
}

// What the user typed picks the first item that begins with it; the box keeps the typing.
void frmDatosColumna::Text1_Escrito(const QString& texto) {
    const int i = ItemQueEmpieza(items_, DeCadenaQt(texto));
    if (i < 0) return;
    // Without the block the new row would run List1_Click, which replaces the half-typed text with
    // the reference of the item.
    const QSignalBlocker bloqueo(List1_);
    List1_->setCurrentRow(i);
}

// The reference is the part of the item before its first space: "25 Edad" puts "25" in the box,
// and an item without spaces is taken whole. Changing the box runs Text1_Change, so the editor
// moves too. Row -1, no selection, is ignored.
void frmDatosColumna::List1_Click(int fila) {
    if (fila < 0 || static_cast<size_t>(fila) >= items_.size()) return;
    const std::string& item = items_[static_cast<size_t>(fila)];
    Text1_->setText(ACadenaQt(item.substr(0, item.find(' '))));
}

void frmDatosColumna::Ir(int16_t Salir) {
    if (Salir == 0) {
        if (!veredicto_.empty() || columnas_.empty()) return;
        sesion_.Datos.ColumnaActual = columnas_[0];
        // A failure while redrawing must not interrupt the typing; the column stays set.
        try {
            MuestraDatos(sesion_);
        } catch (const std::exception&) {
        }
        return;
    }
    if (!veredicto_.empty()) {
        sesion_.UI->Mensaje(veredicto_);
        return;
    }
    // Columna has to be set before accept(), because accept() ends in done(), which copies it to
    // the session.
    Columna = columnas_[0];
    accept();
}

void frmDatosColumna::MnuCancelar_Click() { reject(); }

void frmDatosColumna::MnuBuscar_Click() {
    std::string palabra;
    sesion_.UI->PideTexto("Texto que desea buscar", "Buscar", sesion_.Ventana.PalabraBuscada, palabra);
    // The word lives in the session, so Buscar+ and a later opening of the dialog go on with it.
    sesion_.Ventana.PalabraBuscada = palabra;
    Buscar(0);
}

void frmDatosColumna::Buscar(int16_t Desde) {
    const std::string palabra = Recorta(sesion_.Ventana.PalabraBuscada);
    if (palabra.empty()) {
        sesion_.UI->Mensaje("No hay texto para buscar");
        return;
    }
    // With row 4 selected, Desde 0 starts at 4 and Desde 1 at 5. With no selection the search
    // starts at 0 whatever Desde is, so the first item is not skipped.
    int desde = std::max(0, List1_->currentRow()) + Desde;
    if (List1_->currentRow() < 0) desde = 0;
    const int i = ItemQueContiene(items_, sesion_.Ventana.PalabraBuscada, desde);
    if (i < 0) {
        sesion_.UI->Mensaje("No se encontró el texto");
        return;
    }
    // Signals are left on here: a new row runs List1_Click, which fills the box and moves the
    // editor.
    List1_->setCurrentRow(i);
}

void frmDatosColumna::keyPressEvent(QKeyEvent* e) {
    // Enter on the keypad arrives with KeypadModifier; dropping it lets that key pass the test for
    // no modifiers.
    const auto m = e->modifiers() & ~Qt::KeypadModifier;
    if (m == Qt::NoModifier) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_F1) {
            Ir(1);
            return;
        }
        if (e->key() == Qt::Key_Escape) {
            MnuCancelar_Click();
            return;
        }
    } else if (m == Qt::ControlModifier) {
        if (e->key() == Qt::Key_B) {
            MnuBuscar_Click();
            return;
        }
        if (e->key() == Qt::Key_S) {
            Buscar(1);
            return;
        }
    }
    QDialog::keyPressEvent(e);
}

// Whatever closes the dialog: the place is kept and the editor goes to Columna
// (the starting column, unless Aceptar chose another).
void frmDatosColumna::done(int r) {
    // The flag limits the saving and the return of the column to the first call, should done() be
    // called again.
    if (!cerrado_) {
        cerrado_ = true;
        try {
            const QRect pantalla = QGuiApplication::primaryScreen()->availableGeometry();
            const QRect g = geometry();
            // As doubles these make the divisions below fractional, and the 1 avoids dividing by
            // zero on an empty screen area. A top edge 270 pixels down a height of 1080 is saved
            // as 0.25.
            const double alto = pantalla.height() > 0 ? pantalla.height() : 1, ancho = pantalla.width() > 0 ? pantalla.width() : 1;
            GrabaParametro(sesion_, kClaveBuscarColumna,
                           TextoGeometriaBuscarColumna({(g.y() - pantalla.y()) / alto, g.height() / alto,
                                                        (g.x() - pantalla.x()) / ancho, g.width() / ancho}));
        } catch (const std::exception&) {
        }
        // Outside the try, so a failed save of the position cannot leave the editor on a column
        // that was only visited while typing.
        sesion_.Datos.ColumnaActual = Columna;
    }
    QDialog::done(r);
}

} // namespace orva
