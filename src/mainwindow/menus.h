// The menu bar of the main window as built (captions, shortcuts, hidden and
// disabled items) and the menus, items and button rows offered in each process mode.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "mainwindow/geometria.h"

namespace orva {

struct ItemMenu {
    std::string nombre;              // Mnu + the menu path; "-" for a separator
    std::string titulo;              // caption, exactly as shown
    std::string atajo;               // "F4", "Ctrl+A" ...; "" none
    std::vector<ItemMenu> items;     // a sub-menu when not empty
    bool oculto = false;             // exists but is never shown
    bool deshabilitado = false;      // disabled as designed
    int16_t modo = -1;               // PROCESO items: the mode they choose
    bool EsSeparador() const { return nombre == "-"; }
};

// The top menus from left to right (SALIR is a command with no items).
const std::vector<ItemMenu>& BarraMenus();

// The item of that name anywhere in the bar; nullptr when there is none.
const ItemMenu* BuscaItemMenu(std::string_view nombre);

// A row of the button bar: its buttons' captions by index, and what each one
// reaches: a menu of the bar (shown as a pop-up) or an item (run).
struct FilaBotones {
    std::string nombre;                  // BotGen, BotTab, BotVar, BotEle, BotPri
    std::vector<std::string> titulos;
    std::vector<std::string> destinos;
};
const std::vector<FilaBotones>& FilasBotones();

// What the layout offers in a mode.
struct EstadoMenus {
    std::map<std::string, bool> Visible;      // top menus shown
    std::map<std::string, bool> Habilitado;   // items the layout sets; the rest keep their design
    std::string TituloNavegar;                // MÓDULO > Navegar
    std::string TituloBotones;                // OPCIONES > Botones
    std::array<bool, 6> BotGen{};
    std::array<bool, 7> BotTab{};
    std::array<bool, 7> BotVar{};
    std::array<bool, 6> BotEle{};
    bool MuestraFg3 = true;                   // false: no project, no grid and no box
    bool MuestraCaja = true;
    bool MuestraFg4 = true;
};

EstadoMenus CalculaMenus(int16_t proceso, bool hayProyecto, bool mostrarBotones, const Disposicion& d);

// Whether an item can be chosen: its own state (set by the layout or as designed)
// and that of every menu above it.
bool HabilitadoEfectivo(const EstadoMenus& e, std::string_view nombre);

} // namespace orva
