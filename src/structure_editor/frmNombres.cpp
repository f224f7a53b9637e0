/*
 * Runs the window in which the structure text is edited, searched, precompiled and saved. The text
 * box is the working copy: the menu handlers read it through Texto() and hand it to the routines
 * of editor_estructura, which keep the saved copy and the search word in the session's
 * EditorEstructura. Positions are exchanged as offsets in CR LF text and converted at the box,
 * where a line end is one character. Escape, the close button and the Salir entry all go through
 * MnuEstructuraSalir_Click, and each successful way out ends in Sale, which hides the window for
 * its next use. The utilities show or write their results elsewhere, except MnuUtilTextoNE_Click,
 * which refills the box.
 */
#include "structure_editor/frmNombres.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>
#include <system_error>

#include "platform/finales_linea.h"
#include "platform/qt_comandos.h"
#include "widgets/qt_editor.h"
#include "platform/twips.h"
#include "network/ayuda.h"
#include "platform/archivos.h"
#include "platform/qt_texto.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "project/carpetas.h"
#include "project/estructura_anterior.h"
#include "sesion/sesion.h"
#include "structure_editor/editor_estructura.h"
#include "structure_editor/utilidades_estructura.h"
#include "structure_editor/zefi.h"

using namespace Qt::StringLiterals;

namespace orva {

namespace {

double Twips(int px) { return px * TwipsPorPixel; }

} // namespace

// Looks the window up among Qt's top-level widgets, hidden ones included, by the address of its
// session, so no pointer is kept that could outlive it. The constructor's Qt::Window flag makes it
// top level in spite of its parent, and the search depends on that. `dueno` counts only at the
// first call: it becomes the Qt parent, which deletes the window with itself.
frmNombres* frmNombres::Instancia(Sesion& s, QWidget* dueno) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = qobject_cast<frmNombres*>(w); e && &e->sesion_ == &s) return e;
    return new frmNombres(s, dueno);
}

frmNombres::frmNombres(Sesion& s, QWidget* dueno) : QMainWindow(dueno, Qt::Window), sesion_(s) {
    setObjectName(u"frmNombres"_s);
    RText1_ = new QTextEdit(this);
    RText1_->setObjectName(u"RText1"_s);
    RText1_->setLineWrapMode(QTextEdit::NoWrap);
    QFont fuente(u"fixedsys"_s, 10);
    fuente.setStyleHint(QFont::Monospace);
    fuente.setBold(false);
    RText1_->setFont(fuente);
    // The window sees the keys before the box.
    RText1_->installEventFilter(this);
    auto* centro = new QWidget(this);
    // The box keeps its margins (Form_Resize) and some lines of the structure.
    centro->setMinimumSize(Px(3000), Px(2500));
    // The box belongs to the central widget without a layout, so its place and size come from
    // Form_Resize alone.
    RText1_->setParent(centro);
    setCentralWidget(centro);
    ConstruyeMenus();
    setWindowState(Qt::WindowMaximized);
}

void frmNombres::ConstruyeMenus() {
    // Makes one menu entry, or an entry directly on the menu bar when `menu` is null, and files it
    // under its object name for Accion. An empty `atajo` leaves it without a shortcut. Handlers
    // are connected through ConectaOrden rather than a plain connect, so a new entry should be
    // added through this lambda.
    auto accion = [this](QMenu* menu, const char16_t* nombre, const QString& titulo, const QString& atajo,
                         void (frmNombres::*f)()) {
        QAction* a = menu ? menu->addAction(titulo) : menuBar()->addAction(titulo);
        a->setObjectName(QString::fromUtf16(nombre));
        if (!atajo.isEmpty()) a->setShortcut(QKeySequence(atajo));
        ConectaOrden(sesion_.UI, a, &QAction::triggered, this, [this, f] { (this->*f)(); });
        acciones_[DeCadenaQt(a->objectName())] = a;
    };
    QMenu* estructura = menuBar()->addMenu(u"Estructura"_s);
    estructura->setObjectName(u"MnuEstructura"_s);
    accion(estructura, u"MnuGenerarGenerar", u"Generar"_s, u"F1"_s, &frmNombres::MnuGenerarGenerar_Click);
    accion(estructura, u"MnuEstructuraPrecompilar", u"Precompilar"_s, {}, &frmNombres::MnuEstructuraPrecompilar_Click);
    accion(estructura, u"MnuEstructuraSalir", u"Salir   [ESC]"_s, {}, &frmNombres::MnuEstructuraSalir_Click);
    QMenu* buscar = menuBar()->addMenu(u"Buscar"_s);
    buscar->setObjectName(u"MnuBuscar"_s);
    accion(buscar, u"MnuBuscarDesdeActual", u"Desde posición actual"_s, u"Ctrl+B"_s,
           &frmNombres::MnuBuscarDesdeActual_Click);
    accion(buscar, u"MnuBuscarSiguiente", u"Siguiente"_s, u"Ctrl+S"_s, &frmNombres::MnuBuscarSiguiente_Click);
    accion(nullptr, u"MnuAyuda", u"Ayuda"_s, {}, &frmNombres::MnuAyuda_Click);
    QMenu* util = menuBar()->addMenu(u"Utilitarios"_s);
    util->setObjectName(u"MnuUtil"_s);
    accion(util, u"MnuUtilVentana", u"Visor"_s, u"F2"_s, &frmNombres::MnuUtilVentana_Click);
    accion(util, u"MnuUtilNetos", u"Generador de netos"_s, {}, &frmNombres::MnuUtilNetos_Click);
    accion(util, u"MnuUtilZEFI", u"Estructura de ZEFI"_s, {}, &frmNombres::MnuUtilZEFI_Click);
    accion(util, u"MnuUtilUtf8", u"Transforma UTF8/16 a  ASCII"_s, {}, &frmNombres::MnuUtilUtf8_Click);
    accion(util, u"MnuUtilCaminoZEFI", u"Secuenciador ZEFI"_s, {}, &frmNombres::MnuUtilCaminoZEFI_Click);
    accion(util, u"MnuUtilTextoNE", u"Texto no enriquecido"_s, u"Ctrl+T"_s, &frmNombres::MnuUtilTextoNE_Click);
}

// Null when no entry has that name.
QAction* frmNombres::Accion(const std::string& nombre) const {
    auto i = acciones_.find(nombre);
    return i == acciones_.end() ? nullptr : i->second;
}

std::string frmNombres::Texto() const { return TextoDeCaja(RText1_->document()); }

// The box counts a line end as one character and Texto() as two: in "ab\r\ncd" the caret before
// "c" is 3 in the box and 4 here.
long frmNombres::SelStart() const { return PosicionCrLf(Texto(), RText1_->textCursor().selectionStart()); }

// The inverse of SelStart: both ends are converted on their own, because the selected stretch may
// itself hold line ends. A `largo` of 0 just places the caret.
void frmNombres::PonSeleccion(long inicio, long largo) {
    const std::string crlf = Texto();
    const long desde = PosicionLf(crlf, inicio);
    const long hasta = PosicionLf(crlf, inicio + largo);
    QTextCursor c = RText1_->textCursor();
    c.setPosition(static_cast<int>(desde));
    c.setPosition(static_cast<int>(hasta), QTextCursor::KeepAnchor);
    RText1_->setTextCursor(c);
}

std::string frmNombres::Seleccion() const {
    const std::string texto = Texto();
    const QTextCursor c = RText1_->textCursor();
    // Both ends are converted against the same copy of the text that is cut, so the offsets fit
    // it.
    const long desde = PosicionCrLf(texto, c.selectionStart());
    return texto.substr(static_cast<size_t>(desde), static_cast<size_t>(PosicionCrLf(texto, c.selectionEnd()) - desde));
}

void frmNombres::PonTexto(const std::string& texto) {
    PonTextoEnCaja(RText1_, texto);
    // Filling the box is not an edit by the user, so the document starts out unmodified.
    RText1_->document()->setModified(false);
}

void frmNombres::MuestraEstructura() {
    Sesion& s = sesion_;
    std::string texto;
    CargaTextoEstructura(s, texto);
    PonTexto(texto);
    const long p = PosicionInicial(s, texto);
    // The found line at the top of the box: to the end, then back.
    QTextCursor c = RText1_->textCursor();
    c.movePosition(QTextCursor::End);
    RText1_->setTextCursor(c);
    RText1_->ensureCursorVisible();
    PonSeleccion(p, 0);
    RText1_->ensureCursorVisible();
    // Called directly because it also renews the title: the window is kept between uses, and the
    // study title may have changed without any resize.
    Form_Resize();
    show();
    activateWindow();
    RText1_->setFocus();
}

// Works in twips: the box starts at 100, 100 and takes the window's width less 300 and its height
// less 900. A window of 12000 by 9000 gives a box of 11700 by 8100. The lower limit on the width
// keeps the box at least 700 wide.
void frmNombres::Form_Resize() {
    setWindowTitle(ACadenaQt(TituloConCarpeta(sesion_, sesion_.Proyecto.TituloEstudio)));
    const double alto = std::max(Twips(height()), 500.0);
    const double ancho = std::max(Twips(width()), 1000.0);
    // Below this height the subtraction would give a negative size, so the box keeps its last
    // geometry.
    if (alto < 900) return;
    RText1_->setGeometry(Px(100), Px(100), Px(ancho - 300), Px(alto - 900));
}

void frmNombres::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    Form_Resize();
}

bool frmNombres::eventFilter(QObject* objeto, QEvent* e) {
    // Escape is consumed here and does not reach the box; other keys pass on.
    if (objeto == RText1_ && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        MnuEstructuraSalir_Click();
        return true;
    }
    return QMainWindow::eventFilter(objeto, e);
}

void frmNombres::closeEvent(QCloseEvent* e) {
    // Qt must not close the window by itself: leaving may be refused, and when it is accepted Sale
    // hides the window instead.
    e->ignore();
    MnuEstructuraSalir_Click();
}

void frmNombres::MnuGenerarGenerar_Click() {
    // On failure the editor stays open with the text as typed, ready to be mended.
    if (!GeneraEstructura(sesion_, Texto())) return;
    Sale();
}

void frmNombres::MnuEstructuraPrecompilar_Click() {
    Sesion& s = sesion_;
    std::string vista;
    // Works on the text in the box, saved or not, and leaves both the file and the editor as they
    // are.
    if (!PrecompilaEstructura(s, Texto(), vista)) {
        s.UI->Mensaje(s.MensajeError);
        return;
    }
    MuestraTextoEnEditor(s, 1, vista, "Precompilado", this);
}

void frmNombres::MnuEstructuraSalir_Click() {
    Sesion& s = sesion_;
    // After a Generar that saved but did not compile, the box equals MeTextoViejo, so the question
    // is not repeated; the check on a structure that is not loaded still runs. With No, the edits
    // stay in the hidden box until MuestraEstructura fills it again from the file.
    if (Texto() != s.EditorEstructura.MeTextoViejo) {
        const std::string archivo = TextoDeRuta(ArchivoEstructuraEditor(s));
        // Yes saves the text as Generar does (which leaves); No gives the changes up.
        if (s.UI->Pregunta("¿Guarda cambios en " + archivo + " ?")) {
            MnuGenerarGenerar_Click();
            return;
        }
    }
    if (!AceptaSalirConEstructuraNoCargada(s)) return;
    Sale();
}

void frmNombres::Sale() {
    Sesion& s = sesion_;
    // Kept for the next opening, where PosicionInicial returns to it if MeBuscar is empty and the
    // position still lies within the text.
    s.EditorEstructura.MeSelStart = static_cast<int32_t>(SelStart());
    hide();
    // Slots connected directly run before SaleDeEstructura resets the tables.
    emit salir(s.EditorEstructura.MePadre);
    SaleDeEstructura(s);
}

void frmNombres::MnuBuscarDesdeActual_Click() {
    Sesion& s = sesion_;
    std::string texto;
    s.UI->PideTexto("Buscar", "", s.EditorEstructura.MeBuscar, texto);
    // Shared with MnuBuscarSiguiente_Click, which repeats this word, and with PosicionInicial at
    // the next opening. An empty answer clears it.
    s.EditorEstructura.MeBuscar = texto;
    if (texto.empty()) return;
    // Starts at the selection start itself, so a match right at the caret is found.
    const long p = BuscaEnEstructura(Texto(), texto, SelStart());
    if (p < 0) {
        s.UI->Mensaje("PALABRA NO ENCONTRADA");
        return;
    }
    PonSeleccion(p, static_cast<long>(texto.size()));
}

void frmNombres::MnuBuscarSiguiente_Click() {
    Sesion& s = sesion_;
    const std::string& buscado = s.EditorEstructura.MeBuscar;
    const std::string texto = Texto();
    const long desde = SelStart();
    if (buscado.empty()) {
        s.UI->Mensaje("NO HAY NADA QUE BUSCAR");
        return;
    }
    if (desde >= static_cast<long>(texto.size())) {
        s.UI->Mensaje("FIN DE TEXTO");
        return;
    }
    // One past the start of the current match, or the same match would be found again. Overlapping
    // matches count: "aa" in "aaa" is found at 0 and then at 1.
    const long p = BuscaEnEstructura(texto, buscado, desde + 1);
    if (p < 0) {
        s.UI->Mensaje("PALABRA NO ENCONTRADA");
        return;
    }
    PonSeleccion(p, static_cast<long>(buscado.size()));
}

void frmNombres::MnuAyuda_Click() {
    Sesion& s = sesion_;
    fs::path ruta;
    if (!TraeArchivoAyuda(s, ArchivoAyuda(s), ruta)) return;
    frmEditor* e = frmEditor::Abre(s, this);
    e->PonTitulo("ORVAwin - Ayuda");
    e->PonMargenDerecho(0);
    e->CargaArchivo(ruta);
    const std::string texto = e->Texto();
    const long p = e->Busca("* Estructura", 0);
    // Without that heading the caret goes to the end of the help text.
    e->PonSeleccion(p < 0 ? static_cast<long>(texto.size()) : p, 0);
    e->Muestra(false);
}

void frmNombres::MnuUtilVentana_Click() {
    const QRect g = geometry();
    if (!MuestraTextoEnEditor(sesion_, 0, Texto(), "VISOR", this)) return;
    // Lays the viewer over the right part of this window: 10% down, 60% across, 85% of the height
    // and 35% of the width. Over a window of 1000 by 800 pixels at 0, 0 it starts at left 600, top
    // 80 and measures 350 by 680. PonGeometria receives top, left, height and width in that order,
    // in twips.
    if (frmEditor* e = frmEditor::Abierto(sesion_))
        e->PonGeometria(Twips(g.top()) + 0.1 * Twips(g.height()), Twips(g.left()) + 0.6 * Twips(g.width()),
                        0.85 * Twips(g.height()), 0.35 * Twips(g.width()));
}

void frmNombres::MnuUtilNetos_Click() {
    Sesion& s = sesion_;
    const std::string seleccion = Seleccion();
    if (seleccion.empty()) {
        s.UI->Mensaje("Debe seleccionar el texto con los netos");
        return;
    }
    frmEditor* e = frmEditor::Abre(s, this);
    // The result is shown in the other editor; the selection in the structure is not replaced.
    e->PonTexto(GeneraNetos(seleccion));
    e->PonMargenDerecho(9999999);
    e->Muestra(false);
}

void frmNombres::MnuUtilUtf8_Click() {
    Sesion& s = sesion_;
    const std::string seleccion = Recorta(Seleccion());
    if (seleccion.empty()) {
        s.UI->Mensaje("Debe seleccionar el texto con los netos");
        return;
    }
    std::string salida;
    size_t desde = 0;
    // Repairs line by line and ends every line with CR LF, the last one included, so "a\r\nb"
    // comes out as two complete lines.
    for (;;) {
        const size_t hasta = seleccion.find("\r\n", desde);
        salida += ReparaUtf8(seleccion.substr(desde, hasta == std::string::npos ? hasta : hasta - desde)) + "\r\n";
        if (hasta == std::string::npos) break;
        desde = hasta + 2;
    }
    // A fixed name: each use overwrites the result of the one before.
    const fs::path ruta = CarpetaDeTrabajo(s) / "Netos.txt";
    // The outside editor reads UTF-8.
    if (const std::string error = GrabaArchivoAvisando(s.UI, ruta, Cp1252AUtf8(salida)); !error.empty()) {
        s.UI->Mensaje("No se pudo grabar " + TextoExactoDeRuta(ruta) + ": " + error);
        return;
    }
    if (s.Hooks.AbreEnEditorExterno) s.Hooks.AbreEnEditorExterno(s, TextoExactoDeRuta(ruta));
}

// Passes the text through a plain file and back, so that whatever formatting was pasted into the
// box is dropped. The caret is noted first because refilling the box loses it, and a failed write
// returns before the box is touched.
void frmNombres::MnuUtilTextoNE_Click() {
    Sesion& s = sesion_;
    s.EditorEstructura.MeSelStart = static_cast<int32_t>(SelStart());
    std::uniform_int_distribution<int> azar(0, 999999);
    const fs::path ruta = CarpetaDeTrabajo(s) / (std::to_string(azar(s.Aleatorio)) + ".txt");
    std::string texto = Texto();
    if (const std::string error = GrabaArchivoAvisando(s.UI, ruta, texto); !error.empty()) {
        s.UI->Mensaje("No se pudo grabar " + TextoExactoDeRuta(ruta) + ": " + error);
        return;
    }
    LeeArchivo(ruta, texto);
    for (char& c : texto)
        if (c == '\t') c = ' ';
    // Judged by content against the saved copy. PonTexto is not used here, since it would mark
    // unsaved edits as unmodified.
    const bool modificado = texto != s.EditorEstructura.MeTextoViejo;
    PonTextoEnCaja(RText1_, texto);
    RText1_->document()->setModified(modificado);
    const long p = s.EditorEstructura.MeSelStart;
    PonSeleccion(p < 0 || p >= static_cast<long>(texto.size()) ? 0 : p, 0);
}

namespace {

// The open dialog until the user cancels (false) or names a file that exists;
// then the file's bytes (false, told, when it cannot be read).
bool LeeScript(Sesion& s, const std::string& titulo, const std::string& filtro, std::string& script) {
    fs::path ruta;
    for (;;) {
        if (!s.UI->EligeArchivoAbrir(titulo, filtro, s.Proyecto.CarpetaProyecto, ruta)) return false;
        std::error_code ec;
        // The error_code form does not throw: a path that cannot be examined counts as missing,
        // and the dialog opens again.
        if (fs::is_regular_file(ruta, ec)) break;
        s.UI->Mensaje("No existe " + TextoExactoDeRuta(ruta));
    }
    if (LeeArchivo(ruta, script)) return true;
    s.UI->Mensaje("No se pudo leer " + TextoExactoDeRuta(ruta));
    return false;
}

} // namespace

void frmNombres::MnuUtilZEFI_Click() {
    Sesion& s = sesion_;
    std::string script;
    if (!LeeScript(s, "QST de ZEFI", "QST (*.qst) |*.qst", script)) return;
    const ResultadoZefi r = ConvierteZefi(script);
    // Notices are shown even when an error follows; only the error keeps the converted text from
    // being shown.
    for (const std::string& aviso : r.avisos) s.UI->Mensaje(aviso);
    if (!r.error.empty()) {
        s.UI->Mensaje(r.error);
        return;
    }
    MuestraTextoEnEditor(s, 0, r.texto, "ZEFI", this);
}

void frmNombres::MnuUtilCaminoZEFI_Click() {
    Sesion& s = sesion_;
    std::string script;
    if (!LeeScript(s, "CAMINO DE ZEFI", "*.*", script)) return;
    // CaminoZefi reports no errors, so its result is shown as it comes, even when empty.
    MuestraTextoEnEditor(s, 0, CaminoZefi(script), "Camino", this);
}

} // namespace orva
