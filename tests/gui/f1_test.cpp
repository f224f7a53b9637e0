// F1 in the Tablas box of the main window over the fixture project ENCUE, with
// the program's own interaction (its panels are the window's labels, the boxes
// answered from a script): small boxes whose one list makes 32,000 statements
// end with their message or their table, and the status bar with the outcome;
// the progress panel is painted as often as its text changes at most, not once
// per row of the navigation list.
#include <QtTest/QtTest>

#include <malloc.h>

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>

#include "mainwindow/form1.h"
#include "platform/qt_texto.h"
#include "sesion/sesion.h"
#include "tables/navegacion.h"
#include "interaccion_vista.h"
#include "ventana_prueba.h"
#include "gui/programa_ventanas.h"

using namespace Qt::StringLiterals;
using namespace orva;

namespace {

// A chain of n definitions, each naming the one before.
QString Cadena(int n) {
    QString t = u"&A1 = 1\n"_s;
    for (int i = 2; i <= n; ++i) t += u"&A%1 = &A%2\n"_s.arg(i).arg(i - 1);
    return t;
}

// Counts the paintings of a widget.
class Pintadas : public QObject {
public:
    int n = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++n;
        return false;
    }
};

// The window over ENCUE with the program's own interaction, shown.
struct Vista : prueba::VentanaConProyecto<prueba::InteraccionRegistrada> {
    Vista() {
        w.show();
        cargada = cargada && QTest::qWaitForWindowExposed(&w);
    }
};

// F1 with the caret at the start of `linea` of the box, as the user runs a table.
void F1(form1& w, const QString& caja, const QString& linea) {
    auto* texto = qobject_cast<QPlainTextEdit*>(w.TextBox(1));
    texto->setFocus();
    texto->setPlainText(caja);
    QTextCursor c = texto->textCursor();
    c.setPosition(static_cast<int>(caja.lastIndexOf(linea)));
    texto->setTextCursor(c);
    QTest::keyClick(texto, Qt::Key_F1);
}

} // namespace

class F1Test : public QObject {
    Q_OBJECT
private slots:
    // The last row of the list "T,X 1 32000" has no Y part ("T" is no axis): its
    // message. On a line of its own after them, the table of that line.
    void f1EnUnaCajaPequenaTerminaConSuResultado() {
        Vista v;
        QVERIFY(v.cargada);
        const QString lista = u"T,X &X '1/32000'"_s;
        const struct {
            const char* que;
            QString caja, linea, mensaje;
        } casos[] = {
            {"una variable", u"&X = 1\n"_s + lista, lista, u"Esto no es una variable"_s},
            {"tres variables", u"&X = 1\n&Y = 2\n&Z = 3\nT,X &X &Y &Z '1/32000'\n"_s, u"T,X &X &Y"_s,
             u"Esto no es una variable"_s},
            {"cadena de cuarenta definiciones", Cadena(40) + u"T,X &A40 '1/32000'"_s, u"T,X &A40"_s,
             u"Esto no es una variable"_s},
            {"F1 en una linea de esa caja", Cadena(40) + u"T,X &A40 '1/32000'\nT,XN 1,YN 2"_s, u"T,XN 1,YN 2"_s,
             QString()},
        };
        Pintadas pintadas;
        v.w.Panel(4)->installEventFilter(&pintadas);
        for (const auto& k : casos) {
            v.ui.mensajes.clear();
            pintadas.n = 0;
            F1(v.w, k.caja, k.linea);
            const QString mensaje = v.ui.mensajes.empty() ? QString() : ACadenaQt(v.ui.mensajes.back());
            QVERIFY2(mensaje == k.mensaje, (QByteArray(k.que) + ": " + mensaje.toUtf8()).constData());
            QCOMPARE(v.w.Panel(4)->text(), QString());
            // Two passes over the rows, each of a hundred percentages, and the few
            // texts of the steps around them.
            QVERIFY2(pintadas.n <= 2 * 101 + 20, (QByteArray(k.que) + ": " + QByteArray::number(pintadas.n)).constData());
        }
        // A table was shown for the last line.
        QCOMPARE(v.s.Tablas.Navegacion[v.s.Tablas.FilaNavegacionActual].Comando, std::string("T,XN 1,YN 2"));
        QVERIFY(v.w.Grilla(3)->rowCount() > 3);
    }

    // Two lines whose lists write 32,766 statements up to the line of the caret:
    // the refusal says why, in its box and in the activity panel.
    void f1PasadoElLimiteDiceQueHayDemasiadasInstrucciones() {
        Vista v;
        QVERIFY(v.cargada);
        const QString linea = u"T '1/16383'"_s;
        F1(v.w, linea + u"\n"_s + linea, linea);
        const QString motivo =
            u"La sintaxis escribe más de 32764 instrucciones hasta el final de la selección y no puede tener más"_s;
        QCOMPARE(v.ui.mensajes.size(), size_t(1));
        QCOMPARE(ACadenaQt(v.ui.mensajes[0]), motivo);
        QCOMPARE(v.w.Panel(3)->text(), motivo);
    }

    // A box of titles alone: the navigation list and the topics index hold
    // their rows at one height, given once to all of them (a height set row by
    // row costs the header a walk over the rows before it: 32,000 titles took
    // seconds), and so they stay when the window is laid out again.
    void f1EnUnaCajaDeTitulosDaLaAlturaUnaVez() {
        Vista v;
        QVERIFY(v.cargada);
        F1(v.w, u"! Titulo '1/2000'"_s, u"! Titulo"_s);
        v.w.resize(v.w.width() - 40, v.w.height() - 40);
        QCoreApplication::processEvents();
        for (int numero : {5, 6}) {
            QTableWidget* g = v.w.Grilla(numero);
            QVERIFY2(g->rowCount() > 1900, qPrintable(u"Fg%1: %2 filas"_s.arg(numero).arg(g->rowCount())));
            const QHeaderView* filas = g->verticalHeader();
            for (int r = 0; r < g->rowCount(); ++r)
                QVERIFY2(filas->sectionSize(r) == filas->defaultSectionSize(),
                         qPrintable(u"Fg%1, fila %2: %3 y %4"_s.arg(numero).arg(r).arg(filas->sectionSize(r))
                                        .arg(filas->defaultSectionSize())));
        }
    }

    // 32,000 nested filters: the navigation grid has a row for each and holds
    // no text for the rows out of view; a row shows its label and its command
    // when it is drawn or read. Counted: what the process holds once F1 has
    // shown the list (the grid's cells held each their label with its
    // indentation and their command: 48 MB).
    void f1EnMilesDeFiltrosLaGrillaNoGuardaSusTextos() {
        Vista v;
        QVERIFY(v.cargada);
        auto retenido = [] {
            malloc_trim(0);
            const struct mallinfo2 m = mallinfo2();
            return m.uordblks + m.hblkhd;
        };
        const size_t antes = retenido();
        F1(v.w, u"F p1='1/32000'"_s, u"F p1"_s);
        QCoreApplication::processEvents();
        const size_t despues = retenido();
        QTableWidget* g = v.w.Grilla(5);
        const auto& filas = v.s.Tablas.Navegacion;
        QCOMPARE(g->rowCount(), 32002);
        QCOMPARE(filas.size(), size_t(32002));
        for (int r : {0, 1, 100, 31999, 32000})
            for (int c : {0, 1}) {
                const FilaNavegacion& f = filas[static_cast<size_t>(r)];
                const std::string esperado = c == 0 ? EtiquetaConSangria(f)
                                                    : ComandoDeFila(f, kLargoComandoMostrado);
                // The grid shows the indentation as far as a desktop reaches.
                const QString celda = g->item(r, c)->text();
                QVERIFY2(c == 0 ? ACadenaQt(esperado).startsWith(celda) && (celda.isEmpty() == esperado.empty()) : celda == ACadenaQt(esperado),
                         qPrintable(u"%1, %2: %3 (%4 de %5)"_s.arg(r).arg(c).arg(celda.trimmed().left(80)).arg(celda.size()).arg(esperado.size())));
            }
        QVERIFY(g->item(0, 0)->text().contains(u"p1=1"_s));
        QCOMPARE(g->item(0, 1)->text(), u"F p1=1"_s);
        QVERIFY2(despues - antes < (24u << 20), qPrintable(QString::number(despues - antes)));
    }
};

ORVA_PRUEBA_DE_VENTANAS(F1Test)
#include "f1_test.moc"
