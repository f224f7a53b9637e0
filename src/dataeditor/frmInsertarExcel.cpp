/*
 * Picks a workbook, lists its sheets and runs the check or the import of the chosen ones. The
 * dialog's state lives in d_ and the controls show it: Pinta copies state to controls,
 * TomaControles brings back what the user can change there. Choosing a file fills d_. Informar and
 * Importar share Ejecuta, which takes the controls, hands d_ to EjecutaInsercion and paints the
 * outcome. While that runs, d_.Refresca lets the core show its progress.
 */
#include "dataeditor/frmInsertarExcel.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <exception>

#include "dataeditor/pantalla.h"
#include "platform/qt_comandos.h"
#include "platform/twips.h"
#include "libro/libro_archivos.h"
#include "platform/qt_texto.h"
#include "platform/rutas.h"
#include "project/parametros.h"
#include "sesion/sesion.h"

using namespace Qt::StringLiterals;

namespace orva {

namespace {

void Coloca(QWidget* w, double left, double top, double width, double height) {
    w->setGeometry(Px(left), Px(top), Px(width), Px(height));
}

// The report box holds LF line ends.
QString TextoCaja(const std::string& crlf) {
    // Each CR is dropped and LF kept, so "a\r\nb" becomes "a\nb". The result can only be shorter,
    // so one reserve is enough.
    std::string lf;
    lf.reserve(crlf.size());
    for (char c : crlf)
        if (c != '\r') lf += c;
    return ACadenaQt(lf);
}

} // namespace

// Builds the controls without placing them: Form_Resize does that, so the dialog is to be opened
// through Muestra.
frmInsertarExcel::frmInsertarExcel(Sesion& s, QWidget* dueno)
    : QDialog(dueno, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), s_(s) {
    setObjectName(u"frmInsertarExcel"_s);
    setWindowTitle(ACadenaQt(d_.Caption));
    auto etiqueta = [this](const QString& nombre, const QString& texto) {
        auto* l = new QLabel(texto, this);
        l->setObjectName(nombre);
        return l;
    };
    auto boton = [this](const QString& nombre, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nombre);
        // Without this, Enter typed in Texto_IDs would press one of the dialog's buttons, as
        // QDialog gives its auto-default buttons that key.
        b->setAutoDefault(false);
        return b;
    };
    Label1 = etiqueta(u"Label1"_s, u"Archivo que desea importar"_s);
    Texto_archivo = new QLineEdit(this);
    Texto_archivo->setObjectName(u"Texto_archivo"_s);
    Texto_archivo->setReadOnly(true);
    Boton_seleccionar = boton(u"Boton_seleccionar"_s, u"Seleccionar"_s);
    Label4 = etiqueta(u"Label4"_s, u"Columnas ORVA que usará como identificadores"_s);
    Texto_IDs = new QLineEdit(this);
    Texto_IDs->setObjectName(u"Texto_IDs"_s);
    Boton_editar = boton(u"Boton_editar"_s, u"Editar"_s);
    Label2 = etiqueta(u"Label2"_s, u"Hojas que desea importar"_s);
    Lista_hojas = new QListWidget(this);
    Lista_hojas->setObjectName(u"Lista_hojas"_s);
    Lista_hojas->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Boton_informar = boton(u"Boton_informar"_s, u"Informar"_s);
    Boton_importar = boton(u"Boton_importar"_s, u"Importar"_s);
    Label3 = etiqueta(u"Label3"_s, u"Informe"_s);
    Texto_mensajes = new QTextEdit(this);
    Texto_mensajes->setObjectName(u"Texto_mensajes"_s);
    Texto_mensajes->setReadOnly(true);
    Boton_Cancelar = boton(u"Boton_Cancelar"_s, u"Salir"_s);

    ConectaOrden(s_.UI, Boton_seleccionar, &QPushButton::clicked, this, [this] { Boton_seleccionar_Click(); });
    ConectaOrden(s_.UI, Boton_editar, &QPushButton::clicked, this, [this] { Boton_editar_Click(); });
    ConectaOrden(s_.UI, Boton_informar, &QPushButton::clicked, this, [this] { Boton_informar_Click(); });
    ConectaOrden(s_.UI, Boton_importar, &QPushButton::clicked, this, [this] { Boton_importar_Click(); });
    ConectaOrden(s_.UI, Boton_Cancelar, &QPushButton::clicked, this, [this] { Boton_Cancelar_Click(); });

    // Pinta sets the list's selection from d_, so TomaControles must have run before a refresh can
    // come. User input is held back while the window redraws: a click handled here could start a
    // second run on the same d_.
    d_.Refresca = [this] {
        Pinta();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

// Modo is set first because Form_Resize reads it to enable or lock Texto_IDs.
void frmInsertarExcel::Muestra(int16_t modo) {
    d_.Modo = modo;
    Form_Resize();
    exec();
}

void frmInsertarExcel::Form_Resize() {
    // Report lines are never wrapped.
    Texto_mensajes->setLineWrapMode(QTextEdit::NoWrap);
    const EstadoProyecto& p = s_.Proyecto;
    const auto id = static_cast<size_t>(p.ColumnaIdentificador);
    const auto& nombres = p.Estructura.NombreColumna;
    // The identifier is proposed by its column name, or by its number when it has none: column 12
    // without a name gives "12". A negative number turns into a huge index, fails the range test
    // and is shown as a number too.
    d_.Texto_IDs = id < nombres.size() && !nombres[id].empty() ? nombres[id] : std::to_string(p.ColumnaIdentificador);
    Texto_IDs->setText(ACadenaQt(d_.Texto_IDs));
    // In Modo 1 the box shows the project's identifier and cannot be changed.
    Texto_IDs->setEnabled(d_.Modo != 1);
    // resize takes the size without the window's frame, so the frame is subtracted from the outer
    // measures.
    resize(Px(6700 - MarcoHorizontal), Px(8000 - MarcoVertical));
    // The controls keep their places: a smaller window would cut them.
    setMinimumSize(size());
    move(Px(7000), Px(1000));
    Coloca(Label1, 240, 240, 3135, 255);
    Coloca(Texto_archivo, 240, 600, 4695, 375);
    Coloca(Boton_seleccionar, 5280, 600, 1095, 615);
    Coloca(Label4, 240, 1200, 4695, 255);
    Coloca(Texto_IDs, 240, 1560, 4695, 375);
    Coloca(Boton_editar, 5280, 1560, 1095, 615);
    Coloca(Label2, 240, 2160, 3015, 255);
    Coloca(Lista_hojas, 240, 2520, 4695, 1425);
    Coloca(Boton_informar, 5280, 2520, 1095, 615);
    Coloca(Boton_importar, 5280, 3600, 1095, 615);
    Coloca(Label3, 240, 4200, 3615, 255);
    Coloca(Texto_mensajes, 240, 4560, 4695, 2535);
    Coloca(Boton_Cancelar, 5280, 4680, 1095, 615);
    Boton_seleccionar->setText(u"Seleccionar\narchivo"_s);
    Boton_editar->setText(u"Editar\narchivo"_s);
    Boton_informar->setText(u"Informar\nerrores"_s);
}

void frmInsertarExcel::Pinta() {
    setWindowTitle(ACadenaQt(d_.Caption));
    Texto_archivo->setText(ACadenaQt(d_.Texto_archivo));
    // Only the counts are compared, which keeps the items during progress repaints. A new workbook
    // with as many sheets as the last is still listed afresh, because Boton_seleccionar_Click
    // first paints an empty list.
    if (Lista_hojas->count() != static_cast<int>(d_.Lista_hojas.size())) {
        Lista_hojas->clear();
        for (const std::string& h : d_.Lista_hojas) Lista_hojas->addItem(ACadenaQt(h));
    }
    for (int i = 0; i < Lista_hojas->count(); ++i)
        Lista_hojas->item(i)->setSelected(static_cast<size_t>(i) < d_.Seleccionadas.size() &&
                                          d_.Seleccionadas[static_cast<size_t>(i)]);
    Texto_mensajes->setPlainText(TextoCaja(d_.Texto_mensajes));
    // The last progress text or the end of the report in view.
    QTextCursor c = Texto_mensajes->textCursor();
    // ensureCursorVisible scrolls to the cursor, so the cursor has to be at the end before it.
    c.movePosition(QTextCursor::End);
    Texto_mensajes->setTextCursor(c);
    Texto_mensajes->ensureCursorVisible();
}

// Takes the identifiers and the selected sheets, the two things the user can change; the path and
// the report are read-only. Seleccionadas gets one flag per sheet in d_, and the loop stops at the
// shorter of the two lists.
void frmInsertarExcel::TomaControles() {
    d_.Texto_IDs = DeCadenaQt(Texto_IDs->text());
    d_.Seleccionadas.assign(d_.Lista_hojas.size(), false);
    for (int i = 0; i < Lista_hojas->count() && static_cast<size_t>(i) < d_.Seleccionadas.size(); ++i)
        d_.Seleccionadas[static_cast<size_t>(i)] = Lista_hojas->item(i)->isSelected();
}

// The state is emptied before the question, so a cancelled choice or an unreadable workbook leaves
// no file selected.
void frmInsertarExcel::Boton_seleccionar_Click() {
    d_.Texto_archivo.clear();
    d_.Lista_hojas.clear();
    d_.Seleccionadas.clear();
    d_.Texto_mensajes.clear();
    Pinta();
    std::string anterior;
    LeeParametro(s_, "orvawin_insertarexcel", anterior);
    fs::path elegido = anterior.empty() ? fs::path() : RutaDeTexto(anterior);
    // Asks until the choice is an existing regular file or the user cancels. A rejected path
    // becomes the starting point of the next question.
    for (;;) {
        fs::path inicial = elegido;
        if (!s_.UI->EligeArchivoAbrir("Insertar planilla Excel", "Excel (*.xls;*.xlsx)|*.xls;*.xlsx", inicial, elegido))
            return;
        std::error_code ec;
        if (fs::is_regular_file(elegido, ec)) break;
        s_.UI->Mensaje("No existe " + TextoExactoDeRuta(elegido));
    }
    const std::string ruta = TextoDeRuta(elegido);
    // Stored before the workbook is opened: one that fails to open is still proposed next time.
    GrabaParametro(s_, "orvawin_insertarexcel", ruta);
    std::vector<std::string> hojas;
    const std::string error = LeeHojasLibro(ruta, hojas);
    if (!error.empty()) {
        s_.UI->Mensaje("No se pudo abrir " + ruta + "\n" + error, Botones::Aceptar, Icono::Exclamacion);
        return;
    }
    d_.Texto_archivo = ruta;
    d_.Lista_hojas = hojas;
    // A single sheet comes already selected; with three, the flags are false, false, false and the
    // user chooses.
    d_.Seleccionadas.assign(hojas.size(), hojas.size() == 1);
    Pinta();
}

void frmInsertarExcel::Boton_editar_Click() {
    if (d_.Texto_archivo.empty()) {
        s_.UI->Mensaje("Debe seleccionar un archivo");
        return;
    }
    // An installed hook takes the place of the platform's own MuestraLibro.
    if (s_.Hooks.MuestraLibro) {
        s_.Hooks.MuestraLibro(s_, RutaDeTexto(d_.Texto_archivo));
    } else if (const std::string error = MuestraLibro(RutaDeTexto(d_.Texto_archivo)); !error.empty()) {
        s_.UI->Mensaje(error, Botones::Aceptar, Icono::Exclamacion);
    }
    // The sheet list was read before the edit and may no longer match the file. The workbook has
    // to be chosen again, which reads its sheets anew; this holds also when it could not be shown.
    d_.Texto_archivo.clear();
    d_.Texto_mensajes.clear();
    d_.Lista_hojas.clear();
    d_.Seleccionadas.clear();
    Pinta();
}

// Index 0 reports and 1 imports. The controls are taken first, since the Pinta at the end would
// otherwise overwrite the user's selection with the old one.
void frmInsertarExcel::Ejecuta(int16_t Index) {
    TomaControles();
    // A failure is told as the button's, and the dialog still shows what the run left.
    EjecutaComandoDe(*s_.UI, Index == 0 ? Boton_informar : Boton_importar, [&] { EjecutaInsercion(s_, d_, Index); });
    Pinta();
}

void frmInsertarExcel::Boton_informar_Click() { Ejecuta(0); }

// An import may change the very case being edited. With the buffer emptied, CambiosNoGrabados sees
// no edit in progress, and the old text cannot be saved over the imported data.
void frmInsertarExcel::Boton_importar_Click() {
    Ejecuta(1);
    // The editor shows the records as they are stored now.
    s_.Datos.BufferEdicion.clear();
    EjecutaComandoDe(*s_.UI, Boton_importar, [this] { MuestraDatos(s_); });
}

// accept, because reject is overridden to do nothing; it ends the exec in Muestra.
void frmInsertarExcel::Boton_Cancelar_Click() { accept(); }

} // namespace orva
