// Scripted interaction for tests and for running without a display: records
// everything shown and answers from queues (Aceptar / Si and "" when empty).
#pragma once

#include "platform/interaccion.h"

#include <array>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orva {

struct MensajeMostrado {
    std::string texto;
    Botones botones;
    int defecto;
    std::string titulo;
};

// A chooser that was shown: its kind ("abrir", "grabar", "carpeta", "color", "fuente"),
// title, filter and where it opened.
struct SelectorMostrado {
    std::string tipo;
    std::string titulo;
    std::string filtro;
    std::filesystem::path inicial;
};

class InteraccionGuion : public Interaccion {
public:
    std::deque<Respuesta> respuestas;          // answers to message boxes, in order
    std::deque<std::string> textos;            // answers to input boxes
    std::deque<bool> cancelaciones;            // input boxes cancelled (true) or accepted
    std::vector<MensajeMostrado> mensajes;     // every message box shown
    std::vector<std::string> preguntasTexto;   // every input-box prompt
    std::vector<std::string> defectosTexto;    // and its default answer
    std::array<std::string, 5> paneles{};      // last text of each status-bar panel
    std::vector<std::string> textosMostrados;  // texts sent to the text viewer
    std::vector<std::string> titulosMostrados; // and their titles
    // Answers of the choosers in order; nullopt (or an empty queue) cancels.
    std::deque<std::optional<std::filesystem::path>> archivosElegidos;  // open, save and folder
    std::deque<std::optional<long>> coloresElegidos;
    std::deque<std::optional<Fuente>> fuentesElegidas;
    std::vector<SelectorMostrado> selectores;  // every chooser shown
    long progresoActual = 0, progresoMaximo = 0;
    int cesiones = 0;
    int pitidos = 0;                           // beeps sounded
    bool pedirParada = false;                  // what Cede answers

    Respuesta Mensaje(const std::string& texto, Botones botones, Icono icono, int defecto,
                      const std::string& titulo) override;
    bool PideTexto(const std::string& pregunta, const std::string& titulo,
                   const std::string& defecto, std::string& resultado) override;
    void PanelEstado(int panel, const std::string& texto) override;
    void Progreso(long actual, long maximo) override;
    bool Cede() override;
    void Pita() override { ++pitidos; }
    void MuestraTexto(const std::string& titulo, const std::string& texto) override;
    bool EligeArchivoAbrir(const std::string& titulo, const std::string& filtro,
                           const std::filesystem::path& inicial, std::filesystem::path& elegido) override;
    bool EligeArchivoGrabar(const std::string& titulo, const std::string& filtro,
                            const std::filesystem::path& inicial, std::filesystem::path& elegido) override;
    bool EligeArchivoAbrirONuevo(const std::string& titulo, const std::string& filtro,
                                 const std::filesystem::path& inicial, std::filesystem::path& elegido) override;
    bool EligeCarpeta(const std::string& titulo, const std::filesystem::path& inicial,
                      std::filesystem::path& elegida) override;
    bool EligeColor(long inicial, long& elegido) override;
    bool EligeFuente(const Fuente& inicial, Fuente& elegida) override;

    // The text of the last message box, "" when none was shown.
    std::string UltimoMensaje() const { return mensajes.empty() ? std::string() : mensajes.back().texto; }
};

} // namespace orva
