// The column-list axis: one element per listed column, counting the cases in
// which that column holds one of the given codes, labelled with a cut of the
// column's title.
#include <vector>

#include "platform/paneles.h"
#include "platform/numeros.h"
#include "platform/texto.h"
#include "project/escape_estructura.h"
#include "syntax/condiciones.h"
#include "tables/eje_base.h"
#include "tables/eje_tipos.h"

namespace orva {

namespace {

// The statement is quoted by its start: an axis inside thousands of filters is
// written out with all of them (270 KB on one line).
void Refusa(Sesion& s, const std::string& mensaje) {
    s.MensajeError = mensaje;
    s.UI->Mensaje(s.MensajeError, Botones::Aceptar);
}

} // namespace

void GeneraEjeP(Sesion& s, std::string& xl, DatosEje& eje) {
    const std::string peje = eje.Peje;
    xl = ListaDelEje(xl);
    const std::vector<std::string> piezas = Divide(Reemplaza(xl, ")", "(") + "(", "(");
    if (piezas.size() < 3) {
        Refusa(s, "FALTAN VALORES EN " + CitaDeInstruccion(peje));
        return;
    }
    std::vector<std::string> escritos;
    const std::vector<double> columnas = ValoresLista(s, 1, piezas[0], escritos);
    if (!s.MensajeError.empty()) return;
    const std::vector<double> corte = ValoresLista(s, 3, piezas[2]);
    if (!s.MensajeError.empty()) return;
    const double primero = corte.size() >= 1 && corte[0] != 0 ? corte[0] : 1;
    const double ultimo = corte.size() >= 2 && corte[1] != 0 ? corte[1] : 9999;
    if (corte.size() > 2 || primero > ultimo) {
        Refusa(s, "ERROR DE LIMITES EN " + CitaDeInstruccion(peje));
        return;
    }

    ElementoBase(s, eje, peje, xl);
    ElementoTitulo(s, eje, peje);
    const auto k = static_cast<int32_t>(columnas.size());
    AvanceEnPanel avance(*s.UI);
    for (int32_t i = 1; i <= k; ++i) {
        avance.Muestra(std::to_string(static_cast<int64_t>(i) * 100 / k));
        const double c = columnas[static_cast<size_t>(i - 1)];
        const std::string titulo = TituloEje(s, c, escritos[static_cast<size_t>(i - 1)]);
        if (!s.MensajeError.empty()) return;
        const std::string etiqueta = CorteMostrado(titulo, primero, ultimo);
        AgregaElemento(s, eje, ProtegeReferenciasEje(etiqueta), (c < 0 ? "" : " ") + TextoDoble(c) + "=" + piezas[1]);
    }
    UnNivelBajoLaBase(eje);
    CompilaFiltros(s, CondicionesContables(eje));
    const int32_t n = eje.Elementos();
    RecorreUniverso(s, eje, [&s, x = &eje, n](int64_t p) {
        for (int32_t e = 3; e <= n; ++e)
            if (EvaluaFiltro(s, e)) x->Meje[static_cast<size_t>(e)].Agrega(static_cast<size_t>(p));
        return true;
    });
}

} // namespace orva
