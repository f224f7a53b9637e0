// The numeric axis: one element per listed variable, each with a numeric row
// of its values, and an optional general mean of them.
#include <vector>

#include "platform/texto.h"
#include "records/codificacion.h"
#include "project/escape_estructura.h"
#include "records/valores.h"
#include "syntax/clausulas.h"
#include "syntax/condiciones.h"
#include "tables/eje_base.h"
#include "tables/eje_tipos.h"

namespace orva {

// The elements are built first, then one pass fills their masks and rows. A refusal returns before
// that pass and can leave the axis partly built.
void GeneraEjeD(Sesion& s, std::string& xl, DatosEje& eje) {
    const std::string peje = eje.Peje;
    if (Mayusculas(peje).find(",W") != std::string::npos) {
        s.UI->Mensaje("No puede haber un comando W en un eje YD", Botones::Aceptar);
        return;
    }
    xl = ListaDelEje(xl);
    std::vector<std::string> escritos;
    // `escritos` keeps each variable as written, index for index with `columnas`, for TituloEje.
    const std::vector<double> columnas = ValoresLista(s, 1, xl, escritos);
    if (!s.MensajeError.empty()) return;
    const auto k = static_cast<int32_t>(columnas.size());

    ElementoBase(s, eje, peje, xl);
    ElementoTitulo(s, eje, peje);
    const std::string pg = BuscaClausula(peje, "PG");
    const bool general = !pg.empty();
    for (size_t i = 0; i < columnas.size(); ++i) {
        const std::string titulo = TituloEje(s, columnas[i], escritos[i]);
        if (!s.MensajeError.empty()) return;
        AgregaElemento(s, eje, ProtegeReferenciasEje(titulo), "");
    }
    // A blank PG still asks for the mean and takes the default label; only an empty clause leaves
    // it out.
    if (general) AgregaElemento(s, eje, Recorta(pg).empty() ? "Promedio General" : Recorta(pg), "");

    const int32_t largo = s.Tablas.Universo.LargoUniverso;
    eje.Weje.Redimensiona(k + (general ? 1 : 0), largo);
    // Column 0 of a row names its element, and rows start at element 3, after base and title.
    // Three variables and a mean give rows 1 to 4 for elements 3 to 6.
    for (int32_t i = 1; i <= eje.Weje.Alto; ++i) eje.Weje(i, 0) = static_cast<float>(i + 2);

    Recodificacion pares;
    if (!LeeRecodificacion(s, BuscaClausula(peje, "E"), pares)) return;
    UnNivelBajoLaBase(eje);

    const auto vacio = static_cast<float>(ValorVacio);
    CompilaFiltros(s, "\n" + eje.Feje[1]);
    RecorreUniverso(s, eje, [&s, e = &eje, k, columnas, pares, general, vacio](int64_t p) {
        DatosEje& eje = *e;
        const auto q = static_cast<size_t>(p);
        float suma = 0;
        int n = 0;
        for (int32_t i = 1; i <= k; ++i) {
            // Each variable's element takes the whole base, even where its value turns out empty.
            eje.Meje[static_cast<size_t>(i + 2)].Agrega(q);
            const auto crudo = static_cast<float>(ValorColumna(s, static_cast<int16_t>(columnas[i - 1])));
            const float v = Escala(s, pares.Aplica(crudo));
            eje.Weje(i, static_cast<int32_t>(p)) = v;
            // Empty values stay out of both sum and count: 4, empty and 8 average 12 / 2 = 6. With
            // no value at all the mean itself is empty.
            if (v != vacio) {
                suma += v;
                ++n;
            }
        }
        if (general) {
            eje.Meje[static_cast<size_t>(k + 3)].Agrega(q);
            eje.Weje(k + 1, static_cast<int32_t>(p)) = n ? suma / static_cast<float>(n) : vacio;
        }
        return true;
    });
}

} // namespace orva
