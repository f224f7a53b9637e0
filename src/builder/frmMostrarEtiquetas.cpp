#include "builder/frmMostrarEtiquetas.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenuBar>
#include <QSplitter>
#include <QTextEdit>
#include <QVBoxLayout>

#include "builder/visor_etiquetas.h"
#include "platform/qt_comandos.h"
#include "widgets/qt_editor.h"
#include "platform/qt_teclas.h"
#include "platform/qt_texto.h"
#include "platform/texto.h"
#include "platform/twips.h"
#include "sesion/sesion.h"

using namespace Qt::StringLiterals;

namespace orva {

namespace {

// The text of the description for the pane: Qt's editors hold LF line ends.
QString ParaPanel(const std::string& texto) { return ACadenaQt(Reemplaza(texto, "\r\n", "\n")); }

} // namespace

frmMostrarEtiquetas::frmMostrarEtiquetas(Sesion& s, QWidget* padre) : QWidget(padre), s_(s) {
    setObjectName(u"frmMostrarEtiquetas"_s);
    setAutoFillBackground(true);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    barra_ = new QMenuBar(this);
    barra_->setNativeMenuBar(false);
    raiz->setMenuBar(barra_);

    Image1 = new QSplitter(Qt::Horizontal, this);
    Image1->setObjectName(u"Image1"_s);
    Image1->setChildrenCollapsible(false);
    Image1->setHandleWidth(Px(130) / 2);
    raiz->addWidget(Image1);
    List1 = new QListWidget(Image1);
    List1->setObjectName(u"List1"_s);
    QFont arial(u"Arial"_s);
    arial.setPointSizeF(8.25);
    List1->setFont(arial);
    RText1 = new QTextEdit(Image1);
    RText1->setObjectName(u"RText1"_s);
    RText1->setReadOnly(true);
    RText1->setAcceptRichText(false);
    RText1->setLineWrapMode(QTextEdit::NoWrap);
    setTabOrder(List1, RText1);

    auto menu = [this](const char* nombre, const QString& titulo, void (frmMostrarEtiquetas::*orden)(),
                       QMenu* en = nullptr) {
        QAction* a = en ? en->addAction(titulo) : barra_->addAction(titulo);
        a->setObjectName(QString::fromLatin1(nombre));
        ConectaOrden(s_.UI, a, &QAction::triggered, this, [this, orden] { (this->*orden)(); });
        return a;
    };
    QMenu* buscar = barra_->addMenu(u"Buscar "_s);
    buscar->setObjectName(u"MnuBuscar"_s);
    menu("MnuBuscarComenzar", u"Comenzar\tCtrl+B"_s, &frmMostrarEtiquetas::MnuBuscarComenzar_Click, buscar);
    menu("MnuBuscarSiguiente", u"Seguir\tCtrl+S"_s, &frmMostrarEtiquetas::MnuBuscarSiguiente_Click, buscar);
    menu("MnuColNom", u"Col<>Nom"_s, &frmMostrarEtiquetas::MnuColNom_Click);
    menu("MnuPantalla", u"1|2"_s, &frmMostrarEtiquetas::MnuPantalla_Click);
    menu("MnuOpcionesAjustaTexto", u"Ajustar"_s, &frmMostrarEtiquetas::MnuOpcionesAjustaTexto_Click);
    menu("MnuVisor", u"Visor"_s, &frmMostrarEtiquetas::MnuVisor_Click);
    menu("MNuEstructura", u"Estructura [F6]"_s, &frmMostrarEtiquetas::MnuEstructura_Click);
    menu("MnuDatos", u"Datos [F7]"_s, &frmMostrarEtiquetas::MnuDatos_Click);
    menu("MnuCerrar", u"Cerrar"_s, &frmMostrarEtiquetas::MnuCerrar_Click);

    connect(List1, &QListWidget::currentRowChanged, this, [this] { List1_Click(); });
    connect(Image1, &QSplitter::splitterMoved, this, [this](int x) {
        if (width() > 0) Separador = static_cast<double>(x) / width();
    });
    // The window's keys reach it whatever pane has the focus, and none of the
    // main window's menu keys runs from it.
    for (QWidget* w : {static_cast<QWidget*>(List1), static_cast<QWidget*>(RText1), static_cast<QWidget*>(this)})
        w->installEventFilter(this);
    TeclasPropias(this);
    hide();
}

void frmMostrarEtiquetas::LLenaLista() {
    const std::vector<std::string> lineas = LineasVariables(s_, Nombres != 0);
    llenando_ = true;
    List1->clear();
    for (const std::string& l : lineas) List1->addItem(ACadenaQt(l));
    llenando_ = false;
    if (lineas.empty()) return;
    SeleccionaLinea(PosicionVariable(s_, Columna));
}

void frmMostrarEtiquetas::SeleccionaLinea(int32_t k) {
    if (k < 0 || k >= List1->count()) {
        List1->setCurrentRow(-1);
        return;
    }
    // The line shows with up to ten lines above it.
    List1->scrollToItem(List1->item(List1->count() - 1));
    List1->scrollToItem(List1->item(std::max(0, k - 10)), QAbstractItemView::PositionAtTop);
    List1->setCurrentRow(k);
    List1->scrollToItem(List1->item(k));
}

void frmMostrarEtiquetas::List1_Click() {
    if (llenando_) return;
    const int32_t fila = List1->currentRow();
    const auto& c = s_.Proyecto.Estructura.ColumnasConNombre;
    if (fila < 0 || static_cast<size_t>(fila) + 1 >= c.size()) return;
    Columna = c[static_cast<size_t>(fila) + 1];
    LLenaColumna();
}

void frmMostrarEtiquetas::LLenaColumna() {
    std::string texto;
    if (!DescripcionColumna(s_, Columna, texto)) return;
    descripcion_ = texto;
    RText1->setPlainText(ParaPanel(texto));
}

void frmMostrarEtiquetas::Form_Resize() {
    const int ancho = std::max(width(), Px(500));
    int x = static_cast<int>(Separador * ancho);
    x = std::min(std::max(x, Px(1300)), ancho - Px(500));
    RText1->setLineWrapMode(ajustar_ ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    List1->setVisible(Mostrar == 0);
    if (Mostrar == 0) Image1->setSizes({x, std::max(0, ancho - x)});
}

void frmMostrarEtiquetas::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    Form_Resize();
}

void frmMostrarEtiquetas::MnuBuscarComenzar_Click() {
    std::string texto;
    s_.UI->PideTexto("Buscar", "ORVAwin", Buscar, texto);
    Buscar = texto;
    BuscaDesde(false);
}

void frmMostrarEtiquetas::MnuBuscarSiguiente_Click() { BuscaDesde(true); }

void frmMostrarEtiquetas::BuscaDesde(bool seguir) {
    // The pane that holds the focus of this window (also while another window is active).
    const QWidget* foco = window()->focusWidget();
    if (foco == RText1) {
        // From the caret, the start of the selection (one further for Seguir), as the text viewer does.
        const long desde = RText1->textCursor().selectionStart() + (seguir ? 1 : 0);
        if (BuscaEnCajaTexto(RText1, Buscar, desde) < 0) s_.UI->Mensaje("Palabra no encontrada");
    } else if (foco == List1) {
        std::vector<std::string> lineas;
        for (int i = 0; i < List1->count(); ++i) lineas.push_back(DeCadenaQt(List1->item(i)->text()));
        const int32_t desde = seguir ? std::max(0, List1->currentRow() + 1) : 0;
        const int32_t k = BuscaLinea(lineas, Buscar, desde);
        if (k < 0) {
            s_.UI->Mensaje("Palabra no encontrada");
            return;
        }
        SeleccionaLinea(k);
    }
}

void frmMostrarEtiquetas::MnuColNom_Click() {
    Nombres = Nombres == 0 ? 1 : 0;
    LLenaLista();
}

void frmMostrarEtiquetas::MnuPantalla_Click() {
    Mostrar = Mostrar == 0 ? 1 : 0;
    Form_Resize();
}

void frmMostrarEtiquetas::MnuOpcionesAjustaTexto_Click() {
    ajustar_ = !ajustar_;
    Form_Resize();
}

void frmMostrarEtiquetas::MnuVisor_Click() { MuestraTextoEnEditor(s_, 0, descripcion_, "Visor", this); }

void frmMostrarEtiquetas::MnuEstructura_Click() {
    if (!AbreEstructura) return;
    hide();
    AbreEstructura(Columna);
}

void frmMostrarEtiquetas::MnuDatos_Click() {
    if (!AbreDatos) return;
    hide();
    AbreDatos();
}

void frmMostrarEtiquetas::MnuCerrar_Click() { hide(); }

bool frmMostrarEtiquetas::Tecla(int tecla, Qt::KeyboardModifiers modificadores) {
    const Qt::KeyboardModifiers m = modificadores & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (m == Qt::NoModifier && (tecla == Qt::Key_F6 || tecla == Qt::Key_F7)) return true;
    return m == Qt::ControlModifier && (tecla == Qt::Key_B || tecla == Qt::Key_S);
}

bool frmMostrarEtiquetas::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::ShortcutOverride || evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (Tecla(k->key(), k->modifiers())) {
            evento->accept();
            if (evento->type() == QEvent::KeyPress) {
                if (k->key() == Qt::Key_F6) MnuEstructura_Click();
                else if (k->key() == Qt::Key_F7) MnuDatos_Click();
                else if (k->key() == Qt::Key_B) MnuBuscarComenzar_Click();
                else MnuBuscarSiguiente_Click();
            }
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

} // namespace orva
