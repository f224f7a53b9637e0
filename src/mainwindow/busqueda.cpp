/*
 * Finds the remembered word, ignoring case, in a syntax box or in the row labels of a grid. The
 * word lives in the session, so one request serves repeated searches in either place.
 */
#include "mainwindow/busqueda.h"

#include <algorithm>

#include "platform/texto.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

void NoSeEncuentra(Sesion& s) { s.UI->Mensaje("NO SE ENCUENTRA \"" + s.Ventana.PalabraBuscada + "\""); }

} // namespace

void PidePalabraBuscada(Sesion& s) {
    std::string palabra;
    s.UI->PideTexto("Buscar", "", s.Ventana.PalabraBuscada, palabra);
    s.Ventana.PalabraBuscada = palabra;
}

bool BuscarEnTexto(Sesion& s, int caja, int16_t Index) {
    if (caja < 1 || caja > 9) return false;
    CajaSintaxis& c = s.Ventana.Cajas[static_cast<size_t>(caja)];
    // With the caret at 0 in "abcabc" and the word "abc", Index 0 finds 0 again and Index 1 finds
    // 3.
    const long q = BuscaSinMayusculasDesde(c.Text, s.Ventana.PalabraBuscada, c.SelStart + Index);
    if (q < 0) {
        NoSeEncuentra(s);
        return false;
    }
    c.SelStart = q;
    c.SelLength = 0;
    return true;
}

long BuscarEnGrilla(Sesion& s, const std::vector<std::string>& etiquetas, long ultimaFilaSeleccion,
                    int16_t Index) {
    const std::string palabra = Mayusculas(s.Ventana.PalabraBuscada);
    // The lower limit covers a grid with no selected row: -1 + 0 starts at row 0.
    for (long fila = std::max(0L, ultimaFilaSeleccion + Index); fila < static_cast<long>(etiquetas.size()); ++fila)
        if (Mayusculas(etiquetas[static_cast<size_t>(fila)]).find(palabra) != std::string::npos) return fila;
    NoSeEncuentra(s);
    return -1;
}

int ColumnaEtiquetasGrilla(int grilla) { return grilla == 3 ? 1 : 0; }

} // namespace orva
