// The session: all shared state of one program window, the error text, the
// interaction with the user and the hooks through which a lower layer calls a
// higher one. Passed by reference; a test builds a fresh one.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/interaccion.h"
#include "sesion/estado_constructor.h"
#include "sesion/estado_datos.h"
#include "sesion/estado_estructura.h"
#include "sesion/estado_limpieza.h"
#include "sesion/estado_proyecto.h"
#include "sesion/estado_red.h"
#include "sesion/estado_salida.h"
#include "sesion/estado_sintaxis.h"
#include "sesion/estado_tablas.h"
#include "sesion/estado_ventana.h"

namespace orva {

struct Sesion;

// Calls upward, set by the layer that provides them; empty means "nothing to do yet".
struct Ganchos {
    std::function<void(Sesion&, int tipo)> GeneraSecuencia;   // entry sequence (sets MensajeError)
    std::function<void(Sesion&)> ReiniciaCasos;               // table state reset
    std::function<void(Sesion&)> FormResize;                  // main window layout
    std::function<void(Sesion&)> FormResizeDatos;             // data editor layout
    std::function<void(Sesion&)> LLenaLista;                  // labels window list
    std::function<void(Sesion&, const std::string&)> AgregaVariablesAdicionales;
    std::function<void(Sesion&)> ConstruyeMenuTemas;
    std::function<void(Sesion&, int caja)> CajaCambiada;      // the core set a syntax box's text
    std::function<void(Sesion&, const std::string&)> AbreEnEditorExterno;
    std::function<void(Sesion&)> MuestraMenuNavegacion;       // Fg5 takes the navigation rows
    std::function<void(Sesion&)> MuestraCuadro;               // Fg3 takes the table plan
    std::function<void(Sesion&)> MuestraVariableEditada;      // Fg4 takes EjeF
    std::function<void(Sesion&)> PintaElementos;              // Fg4 mirrors FilasElementos
    // The transfer window downloads UrlDescarga into ArchivoDescarga, showing the caption.
    std::function<void(Sesion&, const std::string& mensaje)> MuestraDescarga;
    // The data editor.
    std::function<void(Sesion&)> IrADatos;                     // the editor opens (main window)
    std::function<void(Sesion&)> PintaDatos;                   // the editor paints Datos.Pantalla
    std::function<void(Sesion&)> MuestraDatos;                 // Datos.Pantalla takes the current case
    std::function<bool(Sesion&)> CambiosNoGrabados;            // the editor's unsaved-changes guard (told)
    // The cleaning run from the current case (mode 0..3; the columns to list in a report).
    std::function<void(Sesion&, int16_t modo, const std::vector<int32_t>& columnas)> EjecutaClean;
    std::function<void(Sesion&)> LimpiezaAutomatica;           // Limpieza > Automática
    // The text import of card images (file "" = ask for it; modo 1 = append; the questionnaire and card fields).
    std::function<void(Sesion&, const std::string& Arc, int16_t Modo, int16_t Cues1, int16_t Cues2, int16_t Tar1,
                       int16_t Tar2)> ImportarTextoDirecto;
    // A finished workbook shown to the user (the desktop's spreadsheet program).
    std::function<void(Sesion&, const fs::path&)> MuestraLibro;
    // The structure editor opens over the window `padre` (EstadoEditorEstructura::MePadre).
    std::function<void(Sesion&, int16_t padre)> EditaEstructura;
};

struct Sesion {
    explicit Sesion(Interaccion& ui);

    EstadoProyecto Proyecto;
    EstadoSintaxis Sintaxis;
    EstadoTablas Tablas;
    EstadoConstructor Constructor;
    EstadoVentana Ventana;
    EstadoDatos Datos;
    EstadoSalida Salida;
    EstadoRed Red;
    EstadoEditorEstructura EditorEstructura;
    EstadoLimpieza Limpieza;

    std::string MensajeError;
    Interaccion* UI;
    Ganchos Hooks;

    // Pseudo-random numbers (folder number, stamps, @RND).
    std::mt19937 Aleatorio;

    // Position of each byte in AlfabetoCodigos (0 = not a code); rebuilt by ConstruyeAlfabeto.
    std::array<int16_t, 256> PosicionAlfabeto{};
};

// Sets AlfabetoCodigos to the code alphabet and rebuilds its lookup table.
void ConstruyeAlfabeto(Sesion& s);

} // namespace orva
