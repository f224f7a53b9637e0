// The chart dialog: widgets and handlers; the script and the hand-off are core routines.
#include "output/frmPPT.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "output/presentacion.h"
#include "platform/qt_comandos.h"
#include "platform/qt_texto.h"
#include "platform/rutas.h"
#include "project/parametros.h"
#include "sesion/sesion.h"

using namespace Qt::StringLiterals;

namespace orva {

namespace fs = std::filesystem;

namespace {

// The dialog turns selected rows and columns plus a model path into a script the user can edit
// before sending it. Every selection change, and every model chosen through the button, rebuilds
// that script from the first sheet and discards hand edits. Charting reads the text box as it
// stands, so edits made after the last rebuild do count. The chosen model is kept as a session
// parameter, which the next dialog reads back. The constructor leaves both lists empty; their
// owner has to fill them.
std::vector<std::string> Elegidas(const QListWidget* l) {
    std::vector<std::string> r;
    // Walking by index returns the texts in list order, whatever order the user clicked them in.
    // With nothing selected the result is an empty vector.
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->isSelected()) r.push_back(DeCadenaQt(l->item(i)->text()));
    return r;
}

} // namespace

// The dialog takes over the workbook and path by move but only refers to the session, which must
// outlive it. The body has to use the members, since the parameters have been moved from.
frmPPT::frmPPT(Sesion& s, Libro libro, fs::path archivo, QWidget* padre)
    : QDialog(padre), ArchivoExcel(std::move(archivo)), s_(s), libro_(std::move(libro)) {
    setObjectName(u"frmPPT"_s);
    setWindowTitle(ACadenaQt(TituloPresentacion(s_)));
    // Integer division drops the remainder: position 333, 20 and size 446 by 520.
    setGeometry(5000 / 15, 300 / 15, 6700 / 15, 7800 / 15);
    auto* g = new QGridLayout(this);
    Label1 = new QLabel(u"Columnas"_s, this);
    Label2 = new QLabel(u"Filas"_s, this);
    for (QLabel* l : {Label1, Label2}) {
        QFont f = l->font();
        f.setPointSize(8);
        l->setFont(f);
    }
    ListX = new QListWidget(this);
    ListY = new QListWidget(this);
    ListX->setObjectName(u"ListX"_s);
    ListY->setObjectName(u"ListY"_s);
    for (QListWidget* l : {ListX, ListY}) {
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        connect(l, &QListWidget::itemSelectionChanged, this, [this] { Sintaxis(); });
    }
    Label3 = new QLabel(u"Modelo Power Point"_s, this);
    Texto_Archivo = new QLineEdit(this);
    Texto_Archivo->setObjectName(u"Texto_Archivo"_s);
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(u"Text1"_s);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setFixedHeight(1800 / 15);
    Boton_Modelo = new QPushButton(u"Modelo"_s, this);
    Boton_Graficar = new QPushButton(u"Graficar"_s, this);
    Boton_Salir = new QPushButton(u"Salir"_s, this);
    Boton_Transponer = new QPushButton(u"Series"_s, this);
    Boton_Modelo->setObjectName(u"Boton_Modelo"_s);
    Boton_Graficar->setObjectName(u"Boton_Graficar"_s);
    Boton_Salir->setObjectName(u"Boton_Salir"_s);
    Boton_Transponer->hide();
    ConectaOrden(s_.UI, Boton_Modelo, &QPushButton::clicked, this, [this] { Boton_Modelo_Click(); });
    ConectaOrden(s_.UI, Boton_Graficar, &QPushButton::clicked, this, [this] { Boton_Graficar_Click(); });
    ConectaOrden(s_.UI, Boton_Salir, &QPushButton::clicked, this, [this] { accept(); });

    g->addWidget(Label1, 0, 0);
    g->addWidget(Label2, 0, 1);
    g->addWidget(ListX, 1, 0);
    g->addWidget(ListY, 1, 1);
    g->addWidget(Label3, 2, 0, 1, 2);
    g->addWidget(Texto_Archivo, 3, 0, 1, 2);
    g->addWidget(Text1, 4, 0, 1, 2);
    auto* botones = new QHBoxLayout;
    botones->addWidget(Boton_Modelo);
    botones->addWidget(Boton_Graficar);
    botones->addWidget(Boton_Salir);
    g->addLayout(botones, 5, 0, 1, 2);

    std::string modelo;
    LeeParametro(s_, "Orvawin_modeloPPP", modelo);
    std::error_code ec;
    // A remembered model that is no longer a regular file is not offered. With the error code, a
    // failed lookup counts as absent instead of throwing. Setting the text starts no rebuild, so
    // the script stays empty until the first selection.
    if (!modelo.empty() && fs::is_regular_file(RutaDeTexto(modelo), ec)) Texto_Archivo->setText(ACadenaQt(modelo));
}

void frmPPT::Sintaxis() {
    Text1->setPlainText(QString());
    // The qualifier is needed: inside the class the bare name finds this method, not the namespace
    // routine that builds the script.
    PonTextoEnCaja(Text1, orva::Sintaxis(s_, libro_.HojaN(0), Elegidas(ListX), Elegidas(ListY),
                                         DeCadenaQt(Texto_Archivo->text())));
}

void frmPPT::Boton_Graficar_Click() { Graficar(s_, libro_, ArchivoExcel, TextoDeCaja(Text1->document())); }

void frmPPT::Boton_Modelo_Click() {
    std::string modelo;
    LeeParametro(s_, "Orvawin_modeloPPP", modelo);
    std::error_code ec;
    fs::path inicial = s_.Proyecto.CarpetaLocal;
    // The chooser starts at the remembered model while that file exists, otherwise in the
    // project's local folder.
    if (!modelo.empty() && fs::is_regular_file(RutaDeTexto(modelo), ec)) inicial = RutaDeTexto(modelo);
    fs::path elegido;
    for (;;) {
        // Cancelling leaves the model box, the stored parameter and the script untouched. A path
        // that does not exist is reported and the chooser opens again.
        if (!s_.UI->EligeArchivoAbrir("Modelo Power Point", "Power Point (*.ppt)|*.ppt", inicial, elegido)) return;
        if (fs::exists(elegido, ec)) break;
        s_.UI->Mensaje("No existe " + TextoExactoDeRuta(elegido));
    }
    // The box must be set before the rebuild below, which reads the model from it; in the other
    // order the script would be built with the previous model.
    Texto_Archivo->setText(ACadenaQt(TextoDeRuta(elegido)));
    GrabaParametro(s_, "Orvawin_modeloPPP", TextoDeRuta(elegido));
    Sintaxis();
}

} // namespace orva
