// The options of the current table: the Tabla > Configurar commands and the
// properties panel write the table's own clauses (PropiedadesTabla) in front of
// the old ones, so that the newest clause of a key is the one read; X<>Y
// exchanges the axes; Elementos > Varios writes the edited variable's options.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sesion/sesion.h"

namespace orva {

// PropiedadesTabla = clausula followed by the old PropiedadesTabla.
void PonDelante(Sesion& s, const std::string& clausula);

// Tabla > Configurar: Sólo Absolutos (1) or Sólo Verticales (2), then count and show.
void MnuTablaConfigurarSolo_Click(Sesion& s, int avh);
// Tabla > Configurar > Propiedades Predeterminadas: the weighting state stays, the rest goes.
void MnuTablaConfigurarPredeterminadas_Click(Sesion& s);
// Tabla > Configurar > Resaltar Diferencias en Excel: returns the new check mark.
bool MnuTablaConfigurarResaltar_Click(Sesion& s, bool marcado);
// Tabla > X<>Y: the axes exchanged through EjeA, then count and show.
void MnuTablaTransponer_Click(Sesion& s);
// Elementos > Varios > Ordenar and Eliminar Categorías Vacías, by their check mark.
void MnuElementosPropiedadesOrdenar_Click(Sesion& s, bool marcado);
void MnuElementosPropiedadesEliminarVacias_Click(Sesion& s, bool marcado);

// What the properties panel shows: its lists' items and their selection.
struct PanelPropiedades {
    std::vector<std::string> Porcentajes, Medias, Tests, Ponderar, DecPor, DecMed, Orden;
    std::vector<bool> PorcentajesElegidos, MediasElegidas;
    int32_t Test = -1, Pondera = -1, DecimalesPor = -1, DecimalesMed = -1, OrdenElegido = -1;   // -1 none
};
// Fills the panel from the value in force of each option.
PanelPropiedades LlenaPanel(Sesion& s);

// Aplicar: the panel's choices as clauses, the count and the display (the order
// for this count only). False when it stopped with a message.
bool AplicaPanel(Sesion& s, const PanelPropiedades& p);
// The panel's Sólo Absolutos (1) and Sólo Verticales (2): clauses, then show (no count).
void PanelSolo(Sesion& s, int avh);
// The panel's Predeterminadas: weighting as the Ponderar list says, the rest reset.
void PanelPredeterminadas(Sesion& s, const PanelPropiedades& p);

} // namespace orva
