/*
 * Builds the arrays of a project without variables, sized so that a column number is their index.
 */
#include "records/estructura.h"

#include <algorithm>

#include "records/registros.h"

namespace orva {

EstructuraColumnas EstructuraSinVariables(int32_t columnas) {
    // Element 0 stands for no column, so 80 columns need 81 elements; a negative count leaves
    // element 0 alone.
    const size_t n = static_cast<size_t>(std::max<int32_t>(0, columnas)) + 1;
    EstructuraColumnas e;   // ColumnasConNombre holds its element 0 only
    for (auto* textos : {&e.TituloColumna, &e.RangoColumna, &e.CodigosColumna, &e.EtiquetasCodigos,
                         &e.ListaMenciones, &e.PpdColumna, &e.NombreColumna})
        textos->assign(n, std::string());
    for (auto* enteros : {&e.GrupoMultiple, &e.InicioPregunta}) enteros->assign(n, 0);
    e.ColumnaMadre.resize(n);
    e.LongitudColumna.assign(n, 1);
    for (size_t c = 0; c < n; ++c) e.ColumnaMadre[c] = static_cast<int16_t>(c);
    // Undoes the width of 1 just given to element 0.
    e.LongitudColumna[0] = 0;
    return e;
}

void EstructuraVacia(Sesion& s) {
    s.Proyecto.Estructura = EstructuraSinVariables(NumColumnasEntero(s));
    s.Proyecto.TituloEstudio.clear();
}

} // namespace orva
