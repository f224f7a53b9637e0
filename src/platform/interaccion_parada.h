// An interaction that passes everything to another one and adds a stop that a
// window can set (its Cancelar button): Cede then answers true, as for Esc.
#pragma once

#include "platform/interaccion.h"

namespace orva {

// Wraps another interaction so that a window can stop a run without the base knowing. Boxes,
// panels and choosers go straight to the base; the flag set by Detiene is only looked at in Cede,
// so the run stops at its next yield and not at once. The flag is never lowered, so each run that
// may be stopped needs an object of its own, and the base must outlive it.
class InteraccionConParada : public Interaccion {
public:
    explicit InteraccionConParada(Interaccion& base) : base_(base) {}

    void Detiene() { detenida_ = true; }
    bool Detenida() const { return detenida_; }

    // The base yields first, even once stopped, so window events go on being processed. A click
    // handled during that yield that calls Detiene is seen by the same call, because the flag is
    // read afterwards.
    bool Cede() override { return base_.Cede() || detenida_; }
    // The base class has a rhythm of its own; without this override, painters asking through the
    // wrapper would follow a different one from those asking the base.
    RitmoDePintado& Ritmo() override { return base_.Ritmo(); }

    Respuesta Mensaje(const std::string& texto, Botones botones, Icono icono, int defecto,
                      const std::string& titulo) override {
        return base_.Mensaje(texto, botones, icono, defecto, titulo);
    }
    bool PideTexto(const std::string& pregunta, const std::string& titulo, const std::string& defecto,
                   std::string& resultado) override {
        return base_.PideTexto(pregunta, titulo, defecto, resultado);
    }
    void PanelEstado(int panel, const std::string& texto) override { base_.PanelEstado(panel, texto); }
    // The inherited version does nothing, so without this line PanelesAgrupados would have no
    // effect through the wrapper, and the compiler would not complain.
    void AgrupaPaneles(bool agrupar) override { base_.AgrupaPaneles(agrupar); }
    void Progreso(long actual, long maximo) override { base_.Progreso(actual, maximo); }
    void MuestraTexto(const std::string& titulo, const std::string& texto) override {
        base_.MuestraTexto(titulo, texto);
    }
    bool EligeArchivoAbrir(const std::string& titulo, const std::string& filtro, const std::filesystem::path& inicial,
                           std::filesystem::path& elegido) override {
        return base_.EligeArchivoAbrir(titulo, filtro, inicial, elegido);
    }
    bool EligeArchivoGrabar(const std::string& titulo, const std::string& filtro, const std::filesystem::path& inicial,
                            std::filesystem::path& elegido) override {
        return base_.EligeArchivoGrabar(titulo, filtro, inicial, elegido);
    }
    bool EligeArchivoAbrirONuevo(const std::string& titulo, const std::string& filtro,
                                 const std::filesystem::path& inicial, std::filesystem::path& elegido) override {
        return base_.EligeArchivoAbrirONuevo(titulo, filtro, inicial, elegido);
    }
    bool EligeCarpeta(const std::string& titulo, const std::filesystem::path& inicial,
                      std::filesystem::path& elegida) override {
        return base_.EligeCarpeta(titulo, inicial, elegida);
    }
    bool EligeColor(long inicial, long& elegido) override { return base_.EligeColor(inicial, elegido); }
    bool EligeFuente(const Fuente& inicial, Fuente& elegida) override { return base_.EligeFuente(inicial, elegida); }

private:
    Interaccion& base_;
    bool detenida_ = false;
};

} // namespace orva
