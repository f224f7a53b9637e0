#include "dataeditor/frmFiltro.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <exception>

#include "dataeditor/busqueda_casos.h"
#include "dataeditor/frmDatos.h"
#include "dataeditor/teclas.h"
#include "platform/qt_comandos.h"
#include "platform/twips.h"
#include "platform/qt_texto.h"
#include "sesion/sesion.h"

using namespace Qt::StringLiterals;

namespace orva {

frmFiltro::frmFiltro(Sesion& sesion, frmDatos* editor)
    : QDialog(editor, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint), sesion_(sesion),
      editor_(editor) {
    setObjectName(u"frmFiltro"_s);
    setWindowTitle(u"Buscar cuestionarios en filtro"_s);
    setModal(false);
    Filtro_ = new QLabel(u"Escriba la condición del filtro:"_s, this);
    Filtro_->setObjectName(u"Filtro"_s);
    Text_ = new QLineEdit(this);
    Text_->setObjectName(u"Text"_s);
    Buscar_ = new QPushButton(u"Ir al primero"_s, this);
    Buscar_->setObjectName(u"Buscar"_s);
    Siguiente_ = new QPushButton(u"Mostrar todos"_s, this);
    Siguiente_->setObjectName(u"Siguiente"_s);
    Contar_ = new QPushButton(u"Contar"_s, this);
    Contar_->setObjectName(u"Contar"_s);
    Salir_ = new QPushButton(u"Salir"_s, this);
    Salir_->setObjectName(u"Salir"_s);
    Cuenta_ = new QLabel(this);
    Cuenta_->setObjectName(u"Cuenta"_s);
    for (QPushButton* b : {Buscar_, Siguiente_, Contar_, Salir_}) b->setAutoDefault(false);
    // Layout in twips: label, box 100 below, buttons 300 below it, Salir and the count 300 further.
    // The count stops short of Salir, as the buttons keep apart, so that it never lies over
    // the button; a longer text (the hint of Ctrl+F2) takes a second line.
    Filtro_->setGeometry(Px(500), Px(400), Px(5000), Px(350));
    Text_->setGeometry(Px(500), Px(850), Px(5000), Px(350));
    Buscar_->setGeometry(Px(500), Px(1500), Px(1500), Px(350));
    Siguiente_->setGeometry(Px(2250), Px(1500), Px(1500), Px(350));
    Contar_->setGeometry(Px(4000), Px(1500), Px(1500), Px(350));
    Salir_->setGeometry(Px(4000), Px(2150), Px(1500), Px(350));
    Cuenta_->setWordWrap(true);
    Cuenta_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Cuenta_->setGeometry(Px(500), Px(2150), Px(3250), Px(650));
    setFixedSize(Px(6000), Px(3300) - Px(400));
    move(Px(5500), Px(3500));
    connect(Text_, &QLineEdit::textChanged, this, [this] { Text_Change(); });
    ConectaOrden(sesion_.UI, Buscar_, &QPushButton::clicked, this, [this] { Buscar_Click(); });
    ConectaOrden(sesion_.UI, Siguiente_, &QPushButton::clicked, this, [this] { Siguiente_Click(); });
    ConectaOrden(sesion_.UI, Contar_, &QPushButton::clicked, this, [this] { Contar_Click(); });
    ConectaOrden(sesion_.UI, Salir_, &QPushButton::clicked, this, [this] { Salir_Click(); });
}

void frmFiltro::Prepara(int16_t guardaFiltro, const std::string& condicion, bool seleccionaTodo,
                        const std::string& cuenta) {
    MeGuardaFiltro = guardaFiltro;
    Text_->setText(ACadenaQt(condicion));
    Text_Change();   // also when the text was already the same
    seleccionaTodo_ = seleccionaTodo;
    ColocaCursor();
    Cuenta_->setText(ACadenaQt(cuenta));
}

void frmFiltro::ColocaCursor() {
    if (seleccionaTodo_) {
        Text_->selectAll();
    } else {
        Text_->deselect();
        Text_->setCursorPosition(static_cast<int>(Text_->text().size()));
    }
}

void frmFiltro::Muestra() {
    show();
    // What the user types goes to the condition, even after a click left the focus on a
    // button. Shown again, the dialog hands the box the focus as Tab would, and that
    // selects all of its text: the identifier typed would replace the condition's start.
    Text_->setFocus(Qt::OtherFocusReason);
    ColocaCursor();
    raise();
    activateWindow();
}

void frmFiltro::Text_Change() {
    Cuenta_->clear();
    if (MeGuardaFiltro == 1) sesion_.Datos.MeFiltro = DeCadenaQt(Text_->text());
}

bool frmFiltro::Protege(const std::function<void()>& f) {
    try {
        f();
        return true;
    } catch (const std::exception&) {
        sesion_.MensajeError.clear();
        sesion_.UI->Mensaje("Error en la definición del filtro");
        return false;
    }
}

void frmFiltro::Buscar_Click() {
    Hallazgo h;
    bool preparada = false;
    if (!Protege([&] {
            // A case typed while the dialog was open is not thrown away by the move.
            if (CambiosNoGrabados(sesion_)) return;
            preparada = PreparaBusqueda(sesion_, DeCadenaQt(Text_->text()));
            if (preparada) h = BuscaDesde(sesion_, sesion_.Datos.CasoEditor);
        }) ||
        !preparada)
        return;
    if (h.caso > 0) {
        Protege([&] { VaACasoEncontrado(sesion_, h.caso); });
        editor_->activateWindow();
        hide();
        return;
    }
    hide();
    sesion_.MensajeError.clear();
    sesion_.UI->Mensaje("Cuestionario no encontrado");
}

void frmFiltro::Siguiente_Click() {
    Hallazgo h;
    bool preparada = false;
    if (!Protege([&] {
            if (CambiosNoGrabados(sesion_)) return;
            preparada = PreparaBusqueda(sesion_, DeCadenaQt(Text_->text()));
            if (preparada) h = BuscaConVuelta(sesion_, sesion_.Datos.CasoEditor);
        }) ||
        !preparada)
        return;
    if (h.error) {
        sesion_.MensajeError.clear();
        return;
    }
    if (h.caso > 0) {
        Protege([&] { VaACasoEncontrado(sesion_, h.caso); });
        return;
    }
    sesion_.UI->Mensaje("Cuestionario no encontrado");
    // Unloaded: the next opening makes it again.
    hide();
    setParent(nullptr);
    deleteLater();
}

void frmFiltro::Contar_Click() {
    std::optional<int32_t> n;
    bool preparada = false;
    if (!Protege([&] {
            preparada = PreparaBusqueda(sesion_, DeCadenaQt(Text_->text()));
            if (preparada) n = CuentaCasos(sesion_);
        }) ||
        !preparada)
        return;
    sesion_.MensajeError.clear();
    if (n) Cuenta_->setText(ACadenaQt(TextoCuenta(*n)));
}

void frmFiltro::Salir_Click() {
    hide();
    editor_->activateWindow();
}

void frmFiltro::keyPressEvent(QKeyEvent* e) {
    if (e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier) {
        if (e->key() == Qt::Key_Escape) {
            Salir_Click();
            return;
        }
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            Buscar_Click();
            return;
        }
    }
    QDialog::keyPressEvent(e);
}

} // namespace orva
