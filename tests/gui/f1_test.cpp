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

#include "comun/prueba.h"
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

// F1 over the whole box, selected.
void F1EnTodaLaCaja(form1& w, const QString& caja) {
    auto* texto = qobject_cast<QPlainTextEdit*>(w.TextBox(1));
    texto->setFocus();
    texto->setPlainText(caja);
    texto->selectAll();
    QTest::keyClick(texto, Qt::Key_F1);
    QCoreApplication::processEvents();
}

// What the allocator holds once it has given back what it could.
size_t MemoriaRetenida() {
    malloc_trim(0);
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Whether the navigation grid's cells of rows `vistas` show their rows: the
// label with its indentation as far as a desktop reaches, the command's start.
bool CeldasComoSusFilas(QTableWidget* g, const std::vector<FilaNavegacion>& filas, std::initializer_list<int> vistas) {
    for (int r : vistas)
        for (int c : {0, 1}) {
            const FilaNavegacion& f = filas[static_cast<size_t>(r)];
            const std::string esperado = c == 0 ? EtiquetaConSangria(f) : ComandoDeFila(f, kLargoComandoMostrado);
            const QString celda = g->item(r, c)->text();
            if (c == 0 ? ACadenaQt(esperado).startsWith(celda) && (celda.isEmpty() == esperado.empty())
                       : celda == ACadenaQt(esperado))
                continue;
            qWarning("%d, %d: %s (%lld de %zu)", r, c, qPrintable(celda.trimmed().left(80)),
                     static_cast<long long>(celda.size()), esperado.size());
            return false;
        }
    return true;
}

// F1 as the user presses it, and what the window then keeps of it.
size_t RetenidoTrasF1(form1& w, const QString& caja, const QString& linea) {
    const size_t antes = MemoriaRetenida();
    F1(w, caja, linea);
    QCoreApplication::processEvents();
    return MemoriaRetenida() - antes;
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

    // A refusal of an axis written out with the thousands of filters around it
    // (270 KB on one line): the message quoted it whole, and the activity
    // panel took the whole line, laid out to size the status bar (0.3 s of the
    // F1). The message quotes its start, as the others quote a statement, and
    // a panel takes the start of any line, wider than any screen.
    void f1UnMensajeLargoSeMuestraPorSuComienzo() {
        Vista v;
        QVERIFY(v.cargada);
        F1(v.w, u"X SEXO\n{{F SEXO=1;F \"P5=2;XP (1=1) Hombres (T);'1/300'}'1/24'}"_s, u"{{F"_s);
        QCOMPARE(v.ui.mensajes.size(), size_t(1));
        const QString mensaje = ACadenaQt(v.ui.mensajes[0]);
        QVERIFY(mensaje.startsWith(u"ERROR DE LIMITES EN P (1=1) Hombres (T),F   SEXO=1 ( SEXO=1)  4 5 6=2"_s));
        QCOMPARE(mensaje.size(), qsizetype(20 + 1000 + 3));
        QVERIFY(mensaje.endsWith(u"..."_s));
        QCOMPARE(v.w.Panel(3)->text(), mensaje);
        const std::string larga(300000, 'x');
        v.ui.PanelEstado(3, larga);
        QCOMPARE(v.w.Panel(3)->text(), QString(4096, u'x'));
    }

    // Filters nested 700,000 deep after the line of the caret: the window
    // showed the table, then ended (its stack overflowed) as their blocks went.
    void f1AntesDeCientosDeMilesDeFiltros() {
        Vista v;
        QVERIFY(v.cargada);
        const QString caja = u"{T,X 1,Y 2;'(x y) z';;}\n{'1/450'F;{F a;'1/1561'}}"_s;
        F1(v.w, caja, u"{T,X"_s);
        QVERIFY2(v.ui.mensajes.empty(), v.ui.mensajes.empty() ? "" : v.ui.mensajes[0].c_str());
        QCOMPARE(v.w.Grilla(5)->item(v.s.Tablas.FilaNavegacionActual, 1)->text(), u"T,X 1,Y 2"_s);
        QVERIFY(v.w.Grilla(3)->rowCount() > 3);
        F1(v.w, u"T,XN 1,YN 2"_s, u"T,XN 1"_s);
        QCOMPARE(v.w.Grilla(5)->item(v.s.Tablas.FilaNavegacionActual, 1)->text(), u"T,XN 1,YN 2"_s);
    }

    // A table whose X a continuation joins to thousands of elements, in a box
    // the benchmark's generator wrote, F1 on the whole box: the X list's title
    // headed every column the count began with, a copy each, though the table
    // keeps one (72 MB held by the table shown, under every later F1, and
    // 0.35 s to write).
    void f1UnTituloLargoNoSeCopiaEnCadaColumna() {
        Vista v;
        QVERIFY(v.cargada);
        const QString caja = u"&A = 1\nP1=1\nT,X 1 _\n{'1/2467'FINED;1}\n'1/2151'F (T) x\n"
                             u"X 1,T Mi titulo;X 1,T Mi titulo;G,TX a,r,YN 1"_s;
        auto* texto = qobject_cast<QPlainTextEdit*>(v.w.TextBox(1));
        texto->setFocus();
        texto->setPlainText(caja);
        texto->selectAll();
        const size_t antes = MemoriaRetenida();
        QTest::keyClick(texto, Qt::Key_F1);
        QCoreApplication::processEvents();
        const size_t retenido = MemoriaRetenida() - antes;
        QVERIFY2(v.ui.mensajes.empty(), v.ui.mensajes.empty() ? "" : v.ui.mensajes[0].c_str());
        QCOMPARE(v.s.Tablas.Cuadro.ColumnasCuadro, 3);
        QTableWidget* tabla = v.w.Grilla(3);
        QCOMPARE(tabla->columnCount(), 4);
        QCOMPARE(tabla->item(5, 1)->text(), u"Hombre"_s);
        QCOMPARE(tabla->item(5, 2)->text(), u"66.7"_s);
        QVERIFY2(retenido < (8u << 20), qPrintable(QString::number(retenido)));
    }

    // Thousands of nested filters head the table with a line each: the grid
    // showed the cell whole (300 KB here, 678 KB in a generated box), laid out to size its row and again at each
    // paint (1.5 s for the one F1). It shows as much as a cell can, the plan
    // holds that much, and the table keeps the whole text.
    void f1UnaCeldaDeMilesDeLineasSeMuestraPorSuComienzo() {
        Vista v;
        QVERIFY(v.cargada);
        auto* texto = qobject_cast<QPlainTextEdit*>(v.w.TextBox(1));
        texto->setFocus();
        texto->setPlainText(u"{'1/300'F (T) x;{F (1=1) '1/158'}}\nX 1"_s);
        texto->selectAll();
        QTest::keyClick(texto, Qt::Key_F1);
        QCoreApplication::processEvents();
        QVERIFY2(v.ui.mensajes.empty(), v.ui.mensajes.empty() ? "" : v.ui.mensajes[0].c_str());
        const std::string& entera = v.s.Tablas.Cuadro.CeldasCuadro(1, 3, 1);
        QVERIFY(entera.size() > 290000);
        const QString mostrada = v.w.Grilla(3)->item(3, 1)->text();
        QCOMPARE(mostrada, ACadenaQt(v.s.Tablas.Plan.Celda(3, 1).Texto));
        QVERIFY2(mostrada.size() <= 20003, qPrintable(QString::number(mostrada.size())));
        QVERIFY(mostrada.count(u'\n') < 400);
        QVERIFY(mostrada.endsWith(u"..."_s));
        QVERIFY(entera.starts_with(mostrada.chopped(3).toStdString()));
        // The cells of a table of a few lines are shown whole.
        F1(v.w, u"T,X 1,Y 2"_s, u"T,X 1,Y 2"_s);
        QCoreApplication::processEvents();
        QVERIFY(v.ui.mensajes.empty());
        const PlanCuadro& p = v.s.Tablas.Plan;
        QVERIFY(p.Filas >= 4 && p.Celda(3, 1).Texto.size() < 1000);
        for (int r = 0; r < p.Filas; ++r)
            for (int c = 0; c < p.Columnas; ++c) QCOMPARE(v.w.Grilla(3)->item(r, c)->text(), ACadenaQt(p.Celda(r, c).Texto));
    }

    // A grid whose 600 items stand inside as many filters: each column is headed
    // by the titles of the filters around its item, hundreds of lines, shown by
    // their start; the heads' row is as high as the tallest head needs, the
    // lines of each head laid out once for all the columns that show them
    // (each column laid them out again: 3 s for 2,000 columns).
    void f1UnaGrillaDentroDeFiltrosDaSuAlturaALasCabezas() {
        Vista v;
        QVERIFY(v.cargada);
        auto* texto = qobject_cast<QPlainTextEdit*>(v.w.TextBox(1));
        texto->setFocus();
        texto->setPlainText(u"CG G,TX m\n{F SEXO=1;Y 1;'1/600'}\nFG"_s);
        texto->selectAll();
        QTest::keyClick(texto, Qt::Key_F1);
        QCoreApplication::processEvents();
        QVERIFY2(v.ui.mensajes.empty(), v.ui.mensajes.empty() ? "" : v.ui.mensajes[0].c_str());
        const PlanCuadro& p = v.s.Tablas.Plan;
        QTableWidget* tabla = v.w.Grilla(3);
        QCOMPARE(tabla->columnCount(), p.Columnas);
        QVERIFY(p.Columnas > 600);
        QCOMPARE(tabla->item(2, 3)->text(), u"Sexo\nSEXO=1 "_s);
        // Each head has a line for each filter around its item, and the deep ones their first 400 lines.
        for (int c : {3, 4, 400, 401}) QCOMPARE(tabla->item(2, c)->text().count(u'\n'), c - 2);
        for (int c : {402, 403, 602}) {
            QVERIFY(tabla->item(2, c)->text().endsWith(u"..."_s));
            QCOMPARE(tabla->item(2, c)->text().count(u'\n'), 399);
        }
        // As high as those 400 lines need, in the grid's own font.
        QVERIFY2(tabla->rowHeight(2) >= 400 * QFontMetrics(tabla->font()).lineSpacing(),
                 qPrintable(QString::number(tabla->rowHeight(2))));
    }

    // The same grid: each cell of the table grid showed its text from a copy of
    // its own, twice as wide as the plan's (the heads of 2,000 items inside as
    // many filters are 5 MB in the plan, and the cells held 11.7 MB more,
    // under every later F1 too). A cell reads the plan when it is drawn or
    // read; a text set on it is its own. Counted: what the cells give back
    // when they go.
    void f1LasCeldasDeLaTablaLeenElPlan() {
        Vista v;
        QVERIFY(v.cargada);
        F1EnTodaLaCaja(v.w, u"CG G,TX m\n{F SEXO=1;Y 1;'1/600'}\nFG"_s);
        QVERIFY2(v.ui.mensajes.empty(), v.ui.mensajes.empty() ? "" : v.ui.mensajes[0].c_str());
        const PlanCuadro& p = v.s.Tablas.Plan;
        QTableWidget* tabla = v.w.Grilla(3);
        QCOMPARE(tabla->rowCount(), p.Filas);
        QCOMPARE(tabla->columnCount(), p.Columnas);
        size_t anchos = 0;   // bytes of the plan's texts as the grid shows them
        int mujer = -1;
        for (int r = 0; r < p.Filas; ++r)
            for (int c = 0; c < p.Columnas; ++c) {
                const QString esperado = ACadenaQt(p.Celda(r, c).Texto);
                QCOMPARE(tabla->item(r, c)->text(), esperado);
                QCOMPARE(tabla->item(r, c)->data(Qt::EditRole).toString(), esperado);
                anchos += static_cast<size_t>(esperado.size()) * sizeof(QChar);
                if (c == 1 && mujer < 0 && esperado.contains(u"Mujer"_s)) mujer = r;
            }
        QVERIFY(anchos > (2u << 20));
        // Buscar > Siguiente Palabra in the grid reads its labels.
        QVERIFY(mujer > 0);
        tabla->setFocus();
        tabla->setCurrentCell(0, 1);
        v.s.Ventana.PalabraBuscada = "mujer";
        QTest::keyClick(tabla, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(tabla->currentRow(), mujer);
        // A text set on a cell stays the cell's, in the view too.
        tabla->item(4, 1)->setText(u"Propio"_s);
        QCoreApplication::processEvents();
        QCOMPARE(tabla->item(4, 1)->text(), u"Propio"_s);
        QCOMPARE(tabla->model()->data(tabla->model()->index(4, 1)).toString(), u"Propio"_s);
        QCOMPARE(tabla->item(4, 2)->text(), ACadenaQt(p.Celda(4, 2).Texto));
        // What the cells hold: far less than their texts (here 0.5 MB for 2.6 MB
        // of text; before, 4.3 MB).
        const size_t conCeldas = MemoriaRetenida();
        tabla->clearContents();
        const size_t sinCeldas = MemoriaRetenida();
        QVERIFY2(conCeldas - sinCeldas < anchos / 2,
                 qPrintable(u"%1 de %2"_s.arg(conCeldas - sinCeldas).arg(anchos)));
    }

    // F1 pressed again and again on small boxes: the window holds what the
    // last one shows, no more. The style kept every drawing of its buttons and
    // panels in a pixmap cache of 10 MB, and 380 presses left 14.7 MB more
    // held than before them.
    void f1UnaYOtraVezNoAcumulaMemoria() {
        Vista v;
        QVERIFY(v.cargada);
        const QString cajas[] = {u"T,X 1,Y 2"_s, u"X 1\nY 2!Nota"_s, u"F p1=1 (x)\nX 1\nF"_s, u"EDO\nP1=1\nFINEDO\nT,X 1,Y 2"_s,
                                 u"ROTAR 1 (T)\nX 1\nROTAR"_s, u"T,X 1,Y 5"_s, u"X 9"_s, u"&A = 1\nX &B"_s};
        size_t antes = 0;
        for (int i = 0; i < 400; ++i) {
            const QString& c = cajas[i % 8];
            v.ui.mensajes.clear();
            F1(v.w, c, c.section(u'\n', -1));
            QCoreApplication::processEvents();
            if (i == 19) antes = MemoriaRetenida();
        }
        const size_t despues = MemoriaRetenida();
        QVERIFY2(despues < antes + (4u << 20), qPrintable(QString::number(despues - antes)));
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

    // Thousands of nested filters: the navigation grid has a row for each and
    // holds no text for the rows out of view; a row shows its label and its
    // command when it is drawn or read. Counted: what the process holds once
    // F1 has shown the list.
    void f1EnMilesDeFiltrosLaGrillaNoGuardaSusTextos_data() {
        QTest::addColumn<QString>("caja");
        QTest::addColumn<QString>("linea");
        QTest::addColumn<int>("filas");
        QTest::addColumn<QList<int>>("vistas");
        QTest::addColumn<int>("fila");
        QTest::addColumn<int>("columna");
        QTest::addColumn<QString>("celda");   // that cell's text, trimmed
        QTest::addColumn<bool>("adicional");  // the project has an additional variable
        QTest::addColumn<int>("mb");          // what the process may keep
        // Before: the grid's cells held each their label with its indentation and their command: 48 MB.
        QTest::newRow("32000 filtros") << u"F p1='1/32000'"_s << u"F p1"_s << 32002 << QList<int>{0, 1, 100, 31999, 32000}
                                       << 0 << 1 << u"F p1=1"_s << false << 17;
        // The rows of the additional variables go after the list's: they moved
        // its rows into twice their room (20 MB kept).
        QTest::newRow("32000 filtros y una variable adicional")
            << u"F p1='1/32000'"_s << u"F p1"_s << 32005 << QList<int>{0, 1, 31999, 32001, 32003} << 32001 << 0
            << u"Variables Adicionales"_s << true << 17;
        // Filters whose "(T)" marks make the labels of the axis rows inside them:
        // before, each row held those texts and the whole clause written out (487 MB).
        QTest::newRow("6000 filtros con (T) y ROTAR")
            << u"ROTAR 1 (T)\n{F a (T) '1/6000';XP (1=1) Hombres (T);}\nROTAR"_s << u"{F"_s << 12002
            << QList<int>{1, 3, 11999} << 3 << 0 << u"Hombres - ,F   a - 1  a - 2,ROTAR 1"_s << false << 24;
        // Filters naming a multiple after a double quote, in two levels of
        // braces: each row's command was written out with every filter around
        // it (7 s, and 160 MB at once).
        QTest::newRow("3000 filtros con comillas en dos niveles")
            << u"X SEXO\n{{F \"P5=1;X SEXO;'1/30'}'1/100'}"_s << u"{{F"_s << 6002 << QList<int>{0, 1, 2, 3, 5999}
            << 1 << 1 << u"XN SEXO,F   4 5 6=1 ( 4 5 6=1)"_s << false << 12;
    }
    void f1EnMilesDeFiltrosLaGrillaNoGuardaSusTextos() {
        QFETCH(QString, caja);
        QFETCH(QString, linea);
        QFETCH(int, filas);
        QFETCH(QList<int>, vistas);
        QFETCH(int, fila);
        QFETCH(int, columna);
        QFETCH(QString, celda);
        QFETCH(bool, adicional);
        QFETCH(int, mb);
        Vista v;
        QVERIFY(v.cargada);
        if (adicional) prueba::EscribeArchivo(v.s.Proyecto.CarpetaProyecto / "ENCUE_Edad neta.VAR", "");
        // The notices of changed cells the navigation's and the table's grids send:
        // one each for all their cells (each cell sent its own, 64,000 for 32,000 rows).
        int avisos = 0;
        for (int n : {3, 5})
            connect(v.w.Grilla(n)->model(), &QAbstractItemModel::dataChanged, &v.w, [&avisos] { ++avisos; });
        const size_t retenido = RetenidoTrasF1(v.w, caja, linea);
        QVERIFY2(avisos <= 2, qPrintable(QString::number(avisos)));
        QTableWidget* g = v.w.Grilla(5);
        QCOMPARE(g->rowCount(), filas);
        QCOMPARE(v.s.Tablas.Navegacion.size(), static_cast<size_t>(filas));
        for (int r : vistas) QVERIFY(CeldasComoSusFilas(g, v.s.Tablas.Navegacion, {r}));
        QCOMPARE(g->item(fila, columna)->text().trimmed(), celda);
        QVERIFY2(retenido < (static_cast<size_t>(mb) << 20), qPrintable(QString::number(retenido)));
    }
};

ORVA_PRUEBA_DE_VENTANAS(F1Test)
#include "f1_test.moc"
