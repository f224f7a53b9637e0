// Every caption and label of the windows shows whole with the program's font:
// each window of the table is opened over the fixture project and every visible
// control with a text is at least as wide as that text needs (a label that wraps
// its text, as high as its lines need).
#include <QtTest/QtTest>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <functional>
#include <memory>

#include "builder/frmMostrarEtiquetas.h"
#include "builder/frmMostrarVariables.h"
#include "builder/frmTablaPropiedades.h"
#include "dataeditor/frmDatos.h"
#include "dataeditor/frmDatosColumna.h"
#include "dataeditor/frmExportarTexto.h"
#include "dataeditor/frmFiltro.h"
#include "dataeditor/frmInsertarExcel.h"
#include "mainwindow/frmSplash.h"
#include "network/frmFTPinternet.h"
#include "network/frmHTTPDownload.h"
#include "network/frmORVAred.h"
#include "output/frmPPT.h"
#include "widgets/qt_editor.h"
#include "project/frmGuardarProyecto.h"
#include "project/frmMostrarListas.h"
#include "structure_editor/frmNombres.h"
#include "ventana_prueba.h"
#include "gui/programa_ventanas.h"

using namespace Qt::StringLiterals;
using namespace orva;

namespace {

// What a control's text needs, measured as the style lays it out: a button's
// caption within its contents rectangle, a label or a check box by its size hint.
int Falta(QWidget* c) {
    if (auto* b = qobject_cast<QPushButton*>(c)) {
        if (b->text().isEmpty()) return 0;
        QStyleOptionButton o;
        o.initFrom(b);
        o.text = b->text();
        if (b->autoDefault() || b->isDefault()) o.features |= QStyleOptionButton::AutoDefaultButton;
        const int dentro = b->style()->subElementRect(QStyle::SE_PushButtonContents, &o, b).width();
        return b->fontMetrics().size(Qt::TextShowMnemonic, b->text()).width() - dentro;
    }
    if (qobject_cast<QCheckBox*>(c) || qobject_cast<QRadioButton*>(c))
        return static_cast<QAbstractButton*>(c)->text().isEmpty() ? 0 : c->sizeHint().width() - c->width();
    if (auto* l = qobject_cast<QLabel*>(c)) {
        if (l->text().isEmpty()) return 0;
        // A label that wraps its text needs the height of its lines instead.
        if (l->wordWrap()) return l->heightForWidth(l->width()) - l->height();
        return l->sizeHint().width() - l->width();
    }
    return 0;
}

QString Texto(QWidget* c) {
    if (auto* b = qobject_cast<QAbstractButton*>(c)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(c)) return l->text();
    return {};
}

// "window/control «text» (n px short)" for every visible control whose text is cut.
QStringList Cortados(const QString& nombre, QWidget* ventana) {
    QStringList r;
    for (QWidget* c : ventana->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(ventana)) continue;
        if (const int f = Falta(c); f > 0)
            r << u"%1/%2 «%3» (%4 px)"_s.arg(nombre, c->objectName(), Texto(c)).arg(f);
    }
    return r;
}

struct Caso {
    const char* nombre;
    // Opens the window over the main window and its data editor; the test closes it.
    std::function<QWidget*(prueba::VentanaConProyecto<>&, frmDatos*)> abre;
};

} // namespace

class TextosTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qputenv("LC_ALL", "C.UTF-8"); }

    void ningunTextoQuedaCortado() {
        prueba::VentanaConProyecto<> v;
        QVERIFY(v.cargada);
        v.w.show();
        v.w.Accion("MnuModuloDatos")->trigger();
        auto* datos = v.w.findChild<frmDatos*>();
        QVERIFY(datos);
        using V = prueba::VentanaConProyecto<>;
        const Caso casos[] = {
            {"form1", [](V& v, frmDatos*) -> QWidget* { return &v.w; }},
            {"frmDatos", [](V&, frmDatos* d) -> QWidget* { return d; }},
            {"frmTablaPropiedades",
             [](V& v, frmDatos*) -> QWidget* {
                 v.w.Accion("MnuTablaConfigurarPanel")->trigger();
                 return v.w.findChild<frmTablaPropiedades*>();
             }},
            {"frmExportarTexto", [](V& v, frmDatos* d) -> QWidget* { return new frmExportarTexto(v.s, d); }},
            {"frmDatosColumna", [](V& v, frmDatos* d) -> QWidget* { return new frmDatosColumna(v.s, d); }},
            // Its count line with the longest text it shows, the hint of Ctrl+F2.
            {"frmFiltro",
             [](V&, frmDatos* d) -> QWidget* {
                 d->Accion("MnuCuestionarioBuscarOrden")->trigger();
                 return d->findChild<frmFiltro*>();
             }},
            {"frmInsertarExcel", [](V& v, frmDatos* d) -> QWidget* { return new frmInsertarExcel(v.s, d); }},
            {"frmMostrarEtiquetas", [](V& v, frmDatos*) -> QWidget* { return new frmMostrarEtiquetas(v.s, &v.w); }},
            {"frmGuardarProyecto", [](V& v, frmDatos*) -> QWidget* { return new frmGuardarProyecto(v.s, &v.w); }},
            {"frmMostrarListas", [](V& v, frmDatos*) -> QWidget* { return new frmMostrarListas(v.s, &v.w); }},
            {"frmMostrarVariables", [](V& v, frmDatos*) -> QWidget* { return new frmMostrarVariables(v.s, &v.w); }},
            {"frmNombres", [](V& v, frmDatos*) -> QWidget* { return frmNombres::Instancia(v.s, &v.w); }},
            {"frmEditor", [](V& v, frmDatos*) -> QWidget* { return frmEditor::Abre(v.s, &v.w); }},
            {"frmORVAred", [](V& v, frmDatos*) -> QWidget* { return new frmORVAred(v.s, &v.w); }},
            {"frmHTTPDownload", [](V& v, frmDatos*) -> QWidget* { return new frmHTTPDownload(v.s, &v.w); }},
            {"frmFTPinternet", [](V& v, frmDatos*) -> QWidget* { return new frmFTPinternet(v.s, &v.w); }},
            {"frmPPT",
             [](V& v, frmDatos*) -> QWidget* {
                 return new frmPPT(v.s, Libro{}, v.carpeta.Ruta() / "tabla.xlsx", &v.w);
             }},
            {"frmSplash", [](V&, frmDatos*) -> QWidget* { return new frmSplash("1.0"); }},
        };
        QStringList cortados;
        for (const Caso& c : casos) {
            QWidget* w = c.abre(v, datos);
            QVERIFY2(w, c.nombre);
            w->show();
            QCoreApplication::processEvents();
            cortados << Cortados(QString::fromLatin1(c.nombre), w);
            if (w != &v.w && w != datos) w->close();
        }
        QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join(u"\n"_s)));
    }
};

ORVA_PRUEBA_DE_VENTANAS(TextosTest)
#include "textos_test.moc"
