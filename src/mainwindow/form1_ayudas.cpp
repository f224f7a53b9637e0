// The syntax aids (Autosintaxis, Precompilado, TURF), the searches (OPCIONES >
// Buscar, UTILITARIOS > Buscar Título) and the text viewer as the program's viewer:
// the menu items call their core routines; the word search finds its box or grid here.
#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTextEdit>

#include "mainwindow/autosintaxis.h"
#include "mainwindow/busqueda.h"
#include "mainwindow/busqueda_titulos.h"
#include "platform/finales_linea.h"
#include "mainwindow/form1.h"
#include "platform/qt_comandos.h"
#include "widgets/qt_editor.h"
#include "mainwindow/precompilado.h"
#include "mainwindow/turf.h"
#include "platform/qt_texto.h"
#include "sesion/sesion.h"

namespace orva {

void form1::ConectaAyudas() {
    // Every text the engine shows goes to this window's viewer.
    QPointer<form1> yo(this);
    Sesion& s = sesion_;
    sesion_.UI->Visor = [yo, &s](const std::string& titulo, const std::string& texto) {
        if (yo) MuestraTextoEnEditor(s, 0, texto, titulo, yo->DuenoVisor());
    };
    auto conecta = [this](const std::string& nombre, auto funcion) {
        if (QAction* a = Accion(nombre)) {
            ConectaOrden(sesion_.UI, a, &QAction::triggered, this, funcion);
            conComando_.insert(a);
        }
    };
    conecta("MnuSintaxisAutosintaxis", [this] { Autosintaxis(sesion_, 1); });
    conecta("MnuSintaxisAutosintaxisTitulos", [this] { Autosintaxis(sesion_, 2); });
    conecta("MnuSintaxisAutosintaxisNombres", [this] { AutosintaxisN(sesion_); });
    conecta("MnuSintaxisPrecompilado", [this] { MnuSintaxisPrecompilado(sesion_); });
    conecta("MnuSintaxisTURF", [this] { MnuSintaxisTurf(sesion_); });
    conecta("MNuOpcionesUtilBuscarTitulo", [this] { MnuBuscarTitulo(sesion_); });
    conecta("MnuOpcionesBuscarTemas", [this] { MnuOpcionesBuscarTemas_Click(); });
    conecta("MnuOpcionesBuscarPalabra", [this] { MnuOpcionesBuscar_Click(0, true); });
    conecta("MnuOpcionesBuscarSiguiente", [this] { MnuOpcionesBuscar_Click(1, false); });
}

QWidget* form1::DuenoVisor() {
    // The main window owns the viewer; while another window stands in its place
    // (the data editor, the structure editor), that window does.
    if (isVisible()) return this;
    QWidget* activa = QApplication::activeWindow();
    return activa && !qobject_cast<frmEditor*>(activa) ? activa : this;
}

void form1::MnuOpcionesBuscar_Click(int16_t Index, bool pregunta) {
    // The control that has the focus when the command starts is the one searched.
    QWidget* foco = QApplication::focusWidget();
    if (pregunta) PidePalabraBuscada(sesion_);
    for (int numero = 3; numero <= 6; ++numero)
        if (foco && foco == Grilla(numero)) {
            BuscaEnGrilla(numero, Index);
            return;
        }
    const int caja = CajaDe(foco);
    if (caja == 0) return;
    // The session holds the box as the engine sees it (CR LF, the caret counted in
    // those characters); the caret comes back to the box's own LF text.
    if (!BuscarEnTexto(sesion_, caja, Index)) return;
    const CajaSintaxis& m = sesion_.Ventana.Cajas[static_cast<size_t>(caja)];
    const int p = static_cast<int>(PosicionLf(m.Text, m.SelStart));
    if (auto* t = qobject_cast<QPlainTextEdit*>(foco)) {
        QTextCursor c = t->textCursor();
        c.setPosition(std::min(p, t->document()->characterCount() - 1));
        t->setTextCursor(c);
        t->ensureCursorVisible();
    } else if (auto* r = qobject_cast<QTextEdit*>(foco)) {
        QTextCursor c = r->textCursor();
        c.setPosition(std::min(p, r->document()->characterCount() - 1));
        r->setTextCursor(c);
        r->ensureCursorVisible();
    }
}

void form1::BuscaEnGrilla(int numero, int16_t Index) {
    QTableWidget* g = Grilla(numero);
    const int columna = ColumnaEtiquetasGrilla(numero);
    std::vector<std::string> etiquetas;
    for (int r = 0; r < g->rowCount(); ++r) {
        const QTableWidgetItem* i = columna < g->columnCount() ? g->item(r, columna) : nullptr;
        etiquetas.push_back(i ? DeCadenaQt(i->text()) : std::string());
    }
    // The last row of the selection (the current row when nothing is selected).
    long ultima = std::max(0, g->currentRow());
    for (const QTableWidgetSelectionRange& rango : g->selectedRanges()) ultima = std::max<long>(ultima, rango.bottomRow());
    const long fila = BuscarEnGrilla(sesion_, etiquetas, ultima, Index);
    if (fila < 0) return;
    g->setCurrentCell(static_cast<int>(fila), columna, QItemSelectionModel::ClearAndSelect);
    g->scrollTo(g->model()->index(static_cast<int>(fila), columna), QAbstractItemView::PositionAtTop);
}

void form1::MnuOpcionesBuscarTemas_Click() {
    if (QApplication::focusWidget() == Grilla(5) && Grilla(6)->rowCount() >= 1) {
        sesion_.Ventana.TemasVisibles = 1;
        Form_Resize();
    } else {
        QApplication::beep();
    }
}

} // namespace orva
