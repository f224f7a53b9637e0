// Automatic coding (subcommand A): the distinct texts of the axis columns become
// categories numbered in ascending order, for as long as the axis is being built.
#include <algorithm>
#include <set>

#include "platform/numeros.h"
#include "platform/texto.h"
#include "records/registros.h"
#include "records/estructura.h"
#include "syntax/clausulas.h"
#include "tables/eje_n_pasos.h"
#include "tables/rotaciones.h"

namespace orva {

void ApagaCodificacion(Sesion& s) {
    EstadoTablas& t = s.Tablas;
    t.ColumnasAutomaticas.assign(static_cast<size_t>(std::max(NumColumnasEntero(s), 0)) + 1, 0);
    t.AnchoAutomatico = 0;
    t.TextosAutomaticos.clear();
}

bool PreparaCodificacion(EjeCategorico& c) {
    Sesion& s = c.s;
    EstadoTablas& t = s.Tablas;
    ApagaCodificacion(s);
    const std::string a = BuscaClausula(c.eje.Peje, "A");
    if (a.empty()) return true;

    // Temporaries and special variables have no field to read a text from: they
    // keep their own values.
    const int32_t columnas = NumColumnasEntero(s);
    std::vector<int16_t> marcadas;
    for (size_t i = 1; i < c.Columnas.size(); ++i) {
        const int16_t col = c.Columnas[i];
        if (col < 1 || col > columnas) continue;
        t.ColumnasAutomaticas[static_cast<size_t>(col)] = -1;
        marcadas.push_back(col);
    }
    const double v = Val(a);
    if (v != 0 && (v < 1 || v > 100)) return ParaConError(s, "El parámetro del subcomando A deber estar entre 0 y 100");
    const auto ancho = static_cast<int16_t>(v != 0 ? RedondeaPar(v) : LongitudCampo(s, c.Columnas[1]));

    // std::string orders by unsigned character codes: the order of the codes.
    std::set<std::string> textos;
    const auto casos = static_cast<int32_t>(s.Proyecto.NumCasos);
    const int32_t rotaciones = NumRotaciones(s);
    for (int32_t caso = 1; caso <= casos; ++caso) {
        if (caso % 100 == 0) s.UI->PanelEstado(4, std::to_string(static_cast<int64_t>(caso) * 100 / casos));
        s.Proyecto.CasoActual = caso;
        LeeRegistroActual(s);
        for (int32_t r = 1; r <= rotaciones; ++r) {
            s.Tablas.RotacionActual = static_cast<int16_t>(r);
            for (int16_t col : marcadas) {
                if (!s.MensajeError.empty()) return false;
                std::string texto = LeeCampo(s, col, ancho);
                // A field cut by the record end keeps the fixed width the readers rely on.
                texto.resize(static_cast<size_t>(ancho), ' ');
                if (!Recorta(texto).empty()) textos.insert(std::move(texto));
            }
        }
    }
    s.Tablas.RotacionActual = 1;
    for (const std::string& texto : textos) t.TextosAutomaticos += "\x01" + texto;
    t.AnchoAutomatico = ancho;
    return true;
}

} // namespace orva
