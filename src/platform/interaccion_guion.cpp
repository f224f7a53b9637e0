/*
 * Plays the user from queues filled beforehand and keeps a record of what was shown. Each call
 * first notes its arguments, then takes the front of its queue, so answers must be queued in the
 * order the boxes will appear. An empty queue never blocks: message boxes and input boxes fall
 * back to a fixed or default answer, and choosers count as cancelled.
 */
#include "platform/interaccion_guion.h"

namespace orva {

Respuesta InteraccionGuion::Mensaje(const std::string& texto, Botones botones, Icono, int defecto,
                                    const std::string& titulo) {
    PanelesAntesDeCaja(texto);
    mensajes.push_back({texto, botones, defecto, titulo});
    if (!respuestas.empty()) {
        Respuesta r = respuestas.front();
        respuestas.pop_front();
        return r;
    }
    // The fallback depends on the buttons alone and ignores `defecto`: a Yes/No question gets Si
    // even when No is its default button. Retry/Cancel gets Cancelar, so that a loop that retries
    // on failure ends.
    switch (botones) {
    case Botones::SiNo:
    case Botones::SiNoCancelar: return Respuesta::Si;
    case Botones::ReintentarCancelar: return Respuesta::Cancelar;
    default: return Respuesta::Aceptar;
    }
}

bool InteraccionGuion::PideTexto(const std::string& pregunta, const std::string&,
                                 const std::string& defecto, std::string& resultado) {
    preguntasTexto.push_back(pregunta);
    defectosTexto.push_back(defecto);
    bool cancela = false;
    // Each box uses up one entry of `cancelaciones`, but a cancelled one takes nothing from
    // `textos`. With cancelaciones {true, false} and textos {"A"}, the first box is cancelled and
    // the second returns "A".
    if (!cancelaciones.empty()) {
        cancela = cancelaciones.front();
        cancelaciones.pop_front();
    }
    if (cancela) {
        resultado.clear();
        return false;
    }
    if (!textos.empty()) {
        resultado = textos.front();
        textos.pop_front();
    } else {
        resultado = defecto;
    }
    return true;
}

void InteraccionGuion::PanelEstado(int panel, const std::string& texto) {
    // Panels are numbered from 1, so element 0 of the array stays unused; other numbers are
    // ignored.
    if (panel >= 1 && panel <= 4) paneles[panel] = texto;
}

void InteraccionGuion::Progreso(long actual, long maximo) {
    progresoActual = actual;
    progresoMaximo = maximo;
}

bool InteraccionGuion::Cede() {
    ++cesiones;
    return pedirParada;
}

void InteraccionGuion::MuestraTexto(const std::string& titulo, const std::string& texto) {
    textosMostrados.push_back(texto);
    titulosMostrados.push_back(titulo);
    if (Visor) Visor(titulo, texto);
}

namespace {

// Takes one scripted choice. A nullopt is removed from the queue and cancels just that chooser; on
// a cancel `destino` keeps what it held.
template <class T>
bool Saca(std::deque<std::optional<T>>& cola, T& destino) {
    if (cola.empty()) return false;
    std::optional<T> r = std::move(cola.front());
    cola.pop_front();
    if (!r) return false;
    destino = std::move(*r);
    return true;
}

} // namespace

bool InteraccionGuion::EligeArchivoAbrir(const std::string& titulo, const std::string& filtro,
                                         const std::filesystem::path& inicial, std::filesystem::path& elegido) {
    selectores.push_back({"abrir", titulo, filtro, inicial});
    // The open, save, open-or-new and folder choosers draw on this same queue, so their answers
    // must be queued in the order in which the choosers are shown, whatever their kind.
    return Saca(archivosElegidos, elegido);
}

bool InteraccionGuion::EligeArchivoGrabar(const std::string& titulo, const std::string& filtro,
                                          const std::filesystem::path& inicial, std::filesystem::path& elegido) {
    selectores.push_back({"grabar", titulo, filtro, inicial});
    return Saca(archivosElegidos, elegido);
}

bool InteraccionGuion::EligeArchivoAbrirONuevo(const std::string& titulo, const std::string& filtro,
                                               const std::filesystem::path& inicial, std::filesystem::path& elegido) {
    selectores.push_back({"abrir o nuevo", titulo, filtro, inicial});
    return Saca(archivosElegidos, elegido);
}

bool InteraccionGuion::EligeCarpeta(const std::string& titulo, const std::filesystem::path& inicial,
                                    std::filesystem::path& elegida) {
    selectores.push_back({"carpeta", titulo, "", inicial});
    return Saca(archivosElegidos, elegida);
}

bool InteraccionGuion::EligeColor(long, long& elegido) {
    selectores.push_back({"color", "", "", {}});
    return Saca(coloresElegidos, elegido);
}

bool InteraccionGuion::EligeFuente(const Fuente&, Fuente& elegida) {
    selectores.push_back({"fuente", "", "", {}});
    return Saca(fuentesElegidas, elegida);
}

} // namespace orva
