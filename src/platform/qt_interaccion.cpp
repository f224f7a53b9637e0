#include "platform/qt_interaccion.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QMessageBox>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "platform/colores.h"
#include "platform/qt_texto.h"

using namespace Qt::StringLiterals;

namespace orva {

void InteraccionQt::FijaPaneles(QLabel* p1, QLabel* p2, QLabel* p3, QLabel* p4) {
    paneles_[1] = p1;
    paneles_[2] = p2;
    paneles_[3] = p3;
    paneles_[4] = p4;
}

void InteraccionQt::FijaPanelesVentana(QLabel* actividad, QLabel* progreso) {
    panelesVentana_[3] = actividad;
    panelesVentana_[4] = progreso;
}

namespace {

// What `panel` shows of `texto`, and its tooltip. Its width is measured only
// for a path: a run sets the panels thousands of times with short words.
std::pair<QString, QString> TextoDePanel(const QString& texto, const QLabel* panel) {
    qsizetype fin = 0;
    while (fin < texto.size() && texto[fin] != u'\r' && texto[fin] != u'\n') ++fin;
    const QString linea = texto.left(fin);
    const QString ayuda = fin < texto.size() ? texto : QString();
    // A path runs from a "/" that opens the text or follows a blank, and is
    // followed by a name ("1 / 3" holds none), to the end of the line.
    qsizetype barra = -1;
    for (qsizetype i = 0; i + 1 < linea.size() && barra < 0; ++i)
        if (linea[i] == u'/' && (i == 0 || linea[i - 1] == u' ') && linea[i + 1] != u' ') barra = i;
    // A panel is never wider than a screen, and a line's first thousands of
    // characters are wider than any: the panel shows and sizes them as it
    // would the whole line, where a statement of 270 KB quoted by a message was
    // laid out whole (0.3 s).
    constexpr qsizetype kLargoMostrado = 4096;
    if (barra < 0 || linea.endsWith(u'/')) return {linea.left(kLargoMostrado), ayuda};
    const QFontMetrics letra(panel->font());
    const int ancho = panel->contentsRect().width() - letra.horizontalAdvance(u'x');
    const QString prefijo = linea.left(barra), ruta = linea.mid(barra);
    if (letra.horizontalAdvance(linea) <= ancho) return {linea, ruta};
    // The folders give way from the left, the file's name stays.
    const QStringList partes = ruta.split(u'/');
    QString visto;
    for (qsizetype k = 1; k < partes.size() - 1; ++k) {
        const QString candidato = prefijo + u"…/"_s + partes.mid(partes.size() - k).join(u'/');
        if (letra.horizontalAdvance(candidato) > ancho) break;
        visto = candidato;
    }
    // Too narrow for that: the file's name first, with what the text says when it fits.
    if (visto.isEmpty()) visto = partes.last() + u" — "_s + prefijo.trimmed();
    if (letra.horizontalAdvance(visto) > ancho) visto = letra.elidedText(partes.last(), Qt::ElideMiddle, ancho);
    return {visto, ruta};
}

void AjustaPanel(QLabel* panel, const QString& texto) {
    const auto [visto, ayuda] = TextoDePanel(texto, panel);
    panel->setText(visto);
    if (panel->toolTip() != ayuda) panel->setToolTip(ayuda);   // most have none, and keep it
}

// A panel's whole text, kept beside it (a property is looked up by its name,
// and a run sets the panels thousands of times), shown again when the panel's
// width changes.
class AjustePanel : public QObject {
public:
    using QObject::QObject;
    QString texto;
    bool eventFilter(QObject* objeto, QEvent* e) override {
        if (e->type() == QEvent::Resize)
            if (auto* panel = qobject_cast<QLabel*>(objeto)) AjustaPanel(panel, texto);
        return false;
    }
};

AjustePanel* AjusteDe(QLabel* panel) {
    for (QObject* hijo : panel->children())
        if (auto* a = dynamic_cast<AjustePanel*>(hijo)) return a;
    return nullptr;
}

// The whole text a panel was given ("" for none).
QString TextoEnPanel(QLabel* panel) {
    const AjustePanel* a = AjusteDe(panel);
    return a ? a->texto : QString();
}

} // namespace

void MuestraEnPanel(QLabel* panel, const QString& texto) {
    if (!panel) return;
    AjustePanel* a = AjusteDe(panel);
    if (!a) panel->installEventFilter(a = new AjustePanel(panel));
    a->texto = texto;
    AjustaPanel(panel, texto);
}

namespace {

// A box with no title of its own carries the program's name, as the system's
// boxes do (Qt would put the executable's name there).
QString TituloCaja(const std::string& titulo) { return titulo.empty() ? u"ORVAwin"_s : ACadenaQt(titulo); }

} // namespace

Respuesta InteraccionQt::Mensaje(const std::string& texto, Botones botones, Icono icono, int defecto,
                                 const std::string& titulo) {
    PonPendientes();
    PanelesAntesDeCaja(texto);
    QMessageBox caja(padre_);
    caja.setWindowTitle(TituloCaja(titulo));
    caja.setText(ACadenaQtVisible(texto));
    switch (icono) {
    case Icono::Critico: caja.setIcon(QMessageBox::Critical); break;
    case Icono::Pregunta: caja.setIcon(QMessageBox::Question); break;
    case Icono::Exclamacion: caja.setIcon(QMessageBox::Warning); break;
    case Icono::Informacion: caja.setIcon(QMessageBox::Information); break;
    case Icono::Ninguno: break;
    }
    struct Boton {
        QString texto;
        QMessageBox::ButtonRole rol;
        Respuesta respuesta;
    };
    std::vector<Boton> lista;
    switch (botones) {
    case Botones::Aceptar: lista = {{u"Aceptar"_s, QMessageBox::AcceptRole, Respuesta::Aceptar}}; break;
    case Botones::AceptarCancelar:
        lista = {{u"Aceptar"_s, QMessageBox::AcceptRole, Respuesta::Aceptar},
                 {u"Cancelar"_s, QMessageBox::RejectRole, Respuesta::Cancelar}};
        break;
    case Botones::SiNo:
        lista = {{u"Sí"_s, QMessageBox::YesRole, Respuesta::Si}, {u"No"_s, QMessageBox::NoRole, Respuesta::No}};
        break;
    case Botones::SiNoCancelar:
        lista = {{u"Sí"_s, QMessageBox::YesRole, Respuesta::Si},
                 {u"No"_s, QMessageBox::NoRole, Respuesta::No},
                 {u"Cancelar"_s, QMessageBox::RejectRole, Respuesta::Cancelar}};
        break;
    case Botones::ReintentarCancelar:
        lista = {{u"Reintentar"_s, QMessageBox::AcceptRole, Respuesta::Reintentar},
                 {u"Cancelar"_s, QMessageBox::RejectRole, Respuesta::Cancelar}};
        break;
    }
    std::vector<QPushButton*> creados;
    for (const Boton& b : lista) creados.push_back(caja.addButton(b.texto, b.rol));
    if (defecto >= 0 && defecto < static_cast<int>(creados.size()))
        caja.setDefaultButton(creados[static_cast<size_t>(defecto)]);
    caja.exec();
    for (size_t i = 0; i < creados.size(); ++i)
        if (caja.clickedButton() == creados[i]) return lista[i].respuesta;
    // Closed without a button: the cancelling answer.
    return lista.back().respuesta == Respuesta::No || lista.size() == 1 ? lista.back().respuesta
                                                                          : Respuesta::Cancelar;
}

bool InteraccionQt::PideTexto(const std::string& pregunta, const std::string& titulo,
                              const std::string& defecto, std::string& resultado) {
    PonPendientes();
    QInputDialog caja(padre_);
    caja.setWindowTitle(TituloCaja(titulo));
    caja.setLabelText(ACadenaQtVisible(pregunta));
    caja.setTextValue(ACadenaQt(defecto));
    caja.setOkButtonText(u"Aceptar"_s);
    caja.setCancelButtonText(u"Cancelar"_s);
    const bool ok = caja.exec() == QDialog::Accepted;
    resultado = ok ? DeCadenaQt(caja.textValue()) : std::string();
    return ok;
}

void InteraccionQt::PanelEstado(int panel, const std::string& texto) {
    if (panel < 1 || panel > 4) return;
    if (agrupados_ > 0) {
        // Grouped: set when it is painted; in between only the last text is kept.
        const int64_t antes = pintados_[panel];
        if (!Ritmo().Toca(pintados_[panel])) {
            pendientes_[panel] = texto;
            return;
        }
        pendientes_[panel].reset();
        pintados_[panel] = antes;   // the turn is taken where the text changes, as ungrouped
    }
    PonPanel(panel, texto);
}

void InteraccionQt::AgrupaPaneles(bool agrupar) {
    agrupados_ += agrupar ? 1 : -1;
    if (agrupados_ <= 0) {
        agrupados_ = 0;
        PonPendientes();
    }
}

void InteraccionQt::PonPendientes() {
    for (int panel = 1; panel <= 4; ++panel)
        if (pendientes_[panel]) PonPanel(panel, *std::exchange(pendientes_[panel], std::nullopt));
}

void InteraccionQt::PonPanel(int panel, const std::string& texto) {
    const QString q = ACadenaQtVisible(texto);
    // A run writes its steps while the window system waits: a panel is painted at
    // once when its text changes, but no more often than the rule allows (a loop
    // over 32,000 rows painted it 32,000 times, for seconds); in between, the text
    // is set and painted when the window system next runs.
    QLabel* cambiados[2] = {};
    int n = 0;
    for (QLabel* l : {paneles_[panel].data(), panelesVentana_[panel].data()}) {
        if (!l || TextoEnPanel(l) == q) continue;
        MuestraEnPanel(l, q);
        cambiados[n++] = l;
    }
    if (n == 0 || !Ritmo().Toca(pintados_[panel])) return;
    for (int i = 0; i < n; ++i) cambiados[i]->repaint();
}

void InteraccionQt::Progreso(long actual, long maximo) {
    PonPendientes();
    const QString texto = maximo > 0 ? QString::number(actual) + u" / "_s + QString::number(maximo) : QString();
    for (QLabel* l : {paneles_[4].data(), panelesVentana_[4].data()}) MuestraEnPanel(l, texto);
}

namespace {

// Drops the user's input while the run yields, noting Esc.
class FiltroCesion : public QObject {
public:
    bool esc = false;
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) esc = true;
            return true;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd: return true;
        default: return false;
        }
    }
};

} // namespace

bool CedeAVentanas() {
    FiltroCesion filtro;
    QCoreApplication::instance()->installEventFilter(&filtro);
    QApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(&filtro);
    return filtro.esc;
}

bool CargaTraduccionQt(QCoreApplication& app) {
    auto* t = new QTranslator(&app);
    if (!t->load(QLocale(QLocale::Spanish), u"qtbase"_s, u"_"_s,
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    return QCoreApplication::installTranslator(t);
}

bool InteraccionQt::Cede() {
    // However often a run yields, the window system runs as the rule allows: it
    // then paints what the run wrote and takes Esc (a loop that yielded at every
    // group painted the window thousands of times, for seconds).
    if (!Ritmo().Toca(cedido_)) return false;
    PonPendientes();
    return CedeAVentanas();
}

void InteraccionQt::Pita() { QApplication::beep(); }

void InteraccionQt::MuestraTexto(const std::string& titulo, const std::string& texto) {
    PonPendientes();
    if (Visor) {
        Visor(titulo, texto);
        return;
    }
    // Without the program's viewer (a window run on its own): a plain dialog.
    QDialog d(padre_);
    d.setWindowTitle(ACadenaQt(titulo));
    auto* l = new QVBoxLayout(&d);
    auto* t = new QPlainTextEdit(&d);
    t->setReadOnly(true);
    t->setPlainText(ACadenaQt(texto));
    l->addWidget(t);
    d.resize(700, 500);
    d.exec();
}

namespace {

// "Desc (*.a;*.b)|*.a;*.b|Todos|*.*" to Qt's "Desc (*.a *.b);;Todos (*)".
QString FiltroQt(const std::string& filtro) {
    QStringList partes = ACadenaQt(filtro).split(u'|');
    QStringList r;
    for (qsizetype i = 0; i + 1 < partes.size(); i += 2) {
        QString patrones = partes[i + 1];
        patrones.replace(u';', u' ');
        if (patrones.trimmed() == u"*.*"_s) patrones = u"*"_s;
        QString desc = partes[i];
        qsizetype paren = desc.indexOf(u'(');
        if (paren >= 0) desc = desc.left(paren).trimmed();
        r << desc + u" ("_s + patrones + u")"_s;
    }
    return r.join(u";;"_s);
}


} // namespace

bool InteraccionQt::EligeArchivoAbrir(const std::string& titulo, const std::string& filtro,
                                      const std::filesystem::path& inicial, std::filesystem::path& elegido) {
    QString r = QFileDialog::getOpenFileName(padre_, ACadenaQt(titulo), QRuta(inicial), FiltroQt(filtro));
    if (r.isEmpty()) return false;
    elegido = DeQRuta(r);
    return true;
}

bool InteraccionQt::EligeArchivoGrabar(const std::string& titulo, const std::string& filtro,
                                       const std::filesystem::path& inicial, std::filesystem::path& elegido) {
    QString r = QFileDialog::getSaveFileName(padre_, ACadenaQt(titulo), QRuta(inicial), FiltroQt(filtro));
    if (r.isEmpty()) return false;
    elegido = DeQRuta(r);
    return true;
}

bool InteraccionQt::EligeArchivoAbrirONuevo(const std::string& titulo, const std::string& filtro,
                                            const std::filesystem::path& inicial, std::filesystem::path& elegido) {
    // An open chooser that takes any name: a save chooser would ask about replacing it.
    QFileDialog d(padre_, ACadenaQt(titulo), QRuta(inicial), FiltroQt(filtro));
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(QFileDialog::AnyFile);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return false;
    elegido = DeQRuta(d.selectedFiles().constFirst());
    return true;
}

bool InteraccionQt::EligeCarpeta(const std::string& titulo, const std::filesystem::path& inicial,
                                 std::filesystem::path& elegida) {
    QString r = QFileDialog::getExistingDirectory(padre_, ACadenaQt(titulo), QRuta(inicial));
    if (r.isEmpty()) return false;
    elegida = DeQRuta(r);
    return true;
}

bool InteraccionQt::EligeColor(long inicial, long& elegido) {
    ColorRgb c = RgbDeColorWindows(inicial);
    QColor q = QColorDialog::getColor(QColor(c.r, c.g, c.b), padre_);
    if (!q.isValid()) return false;
    elegido = ColorWindowsDeRgb({static_cast<uint8_t>(q.red()), static_cast<uint8_t>(q.green()),
                                 static_cast<uint8_t>(q.blue())});
    return true;
}

bool InteraccionQt::EligeFuente(const Fuente& inicial, Fuente& elegida) {
    QFont f(ACadenaQt(inicial.nombre));
    f.setPointSizeF(inicial.tamano);
    f.setBold(inicial.negrita);
    f.setItalic(inicial.cursiva);
    f.setUnderline(inicial.subrayado);
    f.setStrikeOut(inicial.tachado);
    bool ok = false;
    QFont r = QFontDialog::getFont(&ok, f, padre_);
    if (!ok) return false;
    elegida = inicial;
    elegida.nombre = DeCadenaQt(r.family());
    elegida.tamano = r.pointSizeF();
    elegida.negrita = r.bold();
    elegida.cursiva = r.italic();
    elegida.subrayado = r.underline();
    elegida.tachado = r.strikeOut();
    return true;
}

} // namespace orva
