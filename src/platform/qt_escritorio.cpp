/*
 * Starts the desktop's opener without waiting for it to end: a notifier on the launch's descriptor
 * later reads one int, and a nonzero value becomes a message.
 */
#include "platform/qt_escritorio.h"

#include <QSocketNotifier>

#include <cerrno>
#include <unistd.h>

#include "platform/interaccion.h"
#include "platform/programas.h"
#include "platform/rutas.h"

namespace orva {

namespace {

void AvisaNoAbierto(Interaccion& ui, const std::filesystem::path& archivo, const std::string& motivo) {
    ui.Mensaje("No se pudo abrir " + TextoExactoDeRuta(archivo.filename()) + " con el programa del escritorio (" + motivo +
                   ").\n\nEl archivo está en:\n" + TextoExactoDeRuta(archivo),
               Botones::Aceptar, Icono::Exclamacion);
}

} // namespace

void MuestraConEscritorio(Interaccion& ui, QObject* dueno, const std::filesystem::path& archivo) {
    const Programa abridor = AbridorDelEscritorio(archivo);
    std::string error;
    const int fd = LanzaVigilado(abridor, error);
    if (fd < 0) {
        AvisaNoAbierto(ui, archivo, abridor.ejecutable + ": " + error);
        return;
    }
    auto* vigia = new QSocketNotifier(fd, QSocketNotifier::Read, dueno);
    // Runs after a result or when `dueno` dies first, so either way the descriptor is closed once,
    // after the notifier stops watching it.
    QObject::connect(vigia, &QObject::destroyed, [fd] { ::close(fd); });
    // `ui` is held by reference and must outlive the notifier; the path and program are copies.
    QObject::connect(vigia, &QSocketNotifier::activated, vigia, [&ui, vigia, fd, archivo, abridor] {
        // Disabled first, since a message box's own event loop could activate it again while the
        // descriptor stays readable.
        vigia->setEnabled(false);
        vigia->deleteLater();
        int codigo = 0;
        ssize_t n;
        do n = ::read(fd, &codigo, sizeof codigo);
        while (n < 0 && errno == EINTR);
        // Nothing read: the watcher did not learn the end; nothing to tell.
        if (n != static_cast<ssize_t>(sizeof codigo) || codigo == 0) return;
        // 3 gives "terminó con el código 3"; a negative value is told as a signal, without its
        // number.
        AvisaNoAbierto(ui, archivo,
                       codigo < 0 ? abridor.ejecutable + " terminó por una señal"
                                  : abridor.ejecutable + " terminó con el código " + std::to_string(codigo));
    });
}

} // namespace orva
