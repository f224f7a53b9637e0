// Archivo > Abrir, Guardar and Nuevo: the window gives the commands its file dialog.
#include <QFile>
#include <QFileDialog>

#include "mainwindow/comandos_archivo.h"
#include "mainwindow/form1.h"
#include "platform/qt_texto.h"
#include "platform/rutas.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

// A file dialog on the window: open or save, with its one filter.
EligeArchivo Dialogo(QWidget* padre, bool guardar) {
    return [padre, guardar](const DialogoArchivo& d) -> std::optional<fs::path> {
        QFileDialog f(padre, ACadenaQt(d.Titulo), QFile::decodeName(d.CarpetaInicial.c_str()));
        const QString filtro = ACadenaQt(d.Filtro);
        f.setNameFilter(filtro + QStringLiteral(" (") + filtro + QStringLiteral(")"));
        f.setAcceptMode(guardar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        f.setFileMode(guardar ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        // The commands ask about overwriting themselves.
        f.setOption(QFileDialog::DontConfirmOverwrite);
        if (!d.NombrePropuesto.empty()) f.selectFile(QFile::decodeName(RutaDeTextoExacto(d.NombrePropuesto).c_str()));
        if (f.exec() != QDialog::Accepted || f.selectedFiles().isEmpty()) return std::nullopt;
        return fs::path(QFile::encodeName(f.selectedFiles().constFirst()).toStdString());
    };
}

} // namespace

void form1::MnuArchivoAbrir_Click() { MnuArchivoAbrir(sesion_, Dialogo(this, false)); }
void form1::MnuArchivoGuardar_Click() { MnuArchivoGuardar(sesion_, Dialogo(this, true)); }
void form1::MnuArchivoNuevo_Click() { MnuArchivoNuevo(sesion_); }

} // namespace orva
