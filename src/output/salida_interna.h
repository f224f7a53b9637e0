// The pieces of the Excel output shared by its units: the marks collected while
// a sheet's text is written, the formatting passes and page set-up, and the
// assembly of the result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "libro/libro.h"

namespace orva {

struct Sesion;

struct CeldaMarcada {
    int fila = 0, columna = 0;
    long color = 0;
    std::string formula;
};

// Rows and cells of a sheet that the passes format, in the order they were met.
struct MarcasHoja {
    std::vector<int> FilasSalto, FilasTitulo, FilasNegrita;
    std::vector<CeldaMarcada> CeldasDiferencia, CeldasFondo, CeldasLetra, CeldasFormula;
    // Lines of text of each sheet row (the row-height dots, or more when a cell has more).
    std::vector<int> LineasFila{0};
};

// A sheet of the run being gathered.
struct HojaSalida {
    Hoja hoja;
    MarcasHoja marcas;
    int FilaHoja = 0;
    int ColumnasHoja = 0;
};

// The formatting passes over a sheet whose text is written (the header, titles,
// bold labels, differences, colours, formulas, page breaks, finishing).
void FormateaHoja(Sesion& s, HojaSalida& h);

// The page set-up of a table sheet; `Index` chooses the page order.
void PreparaImpresion(Sesion& s, Hoja& hoja, int ColumnasHoja, int16_t Index);

// Status-bar panel 4 with the per cent of entry k of n (only when it changes).
void Avance(Sesion& s, size_t k, size_t n, int& ultimo);

} // namespace orva

namespace orva {

// A failure of the run: shown, left in MensajeError, the status bar emptied.
void FallaSalida(Sesion& s, const std::string& texto);

} // namespace orva
