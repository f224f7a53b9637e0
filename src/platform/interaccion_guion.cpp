#include "platform/interaccion_guion.h"

namespace orva {

Respuesta InteraccionGuion::Mensaje(const std::string& texto, Botones botones, Icono, int defecto,
                                    const std::string& titulo) {
    mensajes.push_back({texto, botones, defecto, titulo});
    if (!respuestas.empty()) {
        Respuesta r = respuestas.front();
        respuestas.pop_front();
        return r;
    }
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
    bool cancela = false;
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

void InteraccionGuion::MuestraTexto(const std::string&, const std::string& texto) {
    textosMostrados.push_back(texto);
}

} // namespace orva
