// Price sensitivity on a multiple-answer axis: levels of the categories (NIV),
// the units counted instead of cases (VOL), and where the levels are shown (TES).
#include <algorithm>

#include "platform/numeros.h"
#include "platform/texto.h"
#include "records/valores.h"
#include "syntax/clausulas.h"
#include "syntax/listas.h"
#include "tables/eje_n_pasos.h"
#include "tables/eje_tipos.h"

namespace orva {

// Reads pairs of category and level into Niveles, indexed by category code. It has to run before
// LeeVolumen and PrefijosNivel, which test HayNiv, and before ReglaNivel, which reads the two
// arrays sized here.
bool LeeNiveles(EjeCategorico& c) {
    Sesion& s = c.s;
    const std::string niv = BuscaClausula(c.eje.Peje, "NIV");
    if (niv.empty()) return true;
    if (!BuscaClausula(c.eje.Peje, "E").empty()) return ParaConError(s, "LOS COMANDOS E Y NIV SON INCOMPATIBLES");
    std::vector<double> v;
    LeeLista(s, 2, niv, v);
    if (!s.MensajeError.empty()) return false;
    const auto n = static_cast<size_t>(v[0]);
    if (n % 2 != 0) return ParaConError(s, niv + " DEBE TENER UN NUMERO PAR DE VALORES");
    if (!c.Multiple) return ParaConError(s, "EL COMANDO NIV DEBE ESTAR EN UN EJE TIPO S");

    c.Niveles.assign(static_cast<size_t>(c.Tope()) + 1, 0);
    c.Ocurrencias.assign(c.Niveles.size(), 1);
    // The "*" pair fills the whole table first, so a named category keeps its own level wherever
    // "*" stands in the list; only the first "*" counts.
    for (size_t i = 1; i < n; i += 2) {
        if (v[i] != ValorCualquiera) continue;
        std::fill(c.Niveles.begin(), c.Niveles.end(), v[i + 1]);
        break;
    }
    for (size_t i = 1; i < n; i += 2) {
        if (v[i] == ValorCualquiera) continue;
        if (v[i] < 1 || !c.ConEtiqueta(v[i])) return ParaConCaja(s, niv + "\n" + TextoConSigno(v[i]) + ": CATEGORÍA NO VÁLIDA");
        c.Niveles[static_cast<size_t>(RedondeaPar(v[i]))] = v[i + 1];
    }
    c.HayNiv = true;
    return true;
}

bool LeeVolumen(EjeCategorico& c) {
    Sesion& s = c.s;
    const std::string vol = BuscaClausula(c.eje.Peje, "VOL");
    if (vol.empty()) return true;
    std::vector<double> v;
    std::vector<std::string> escritos;
    LeeLista(s, 2, vol, v, escritos);
    if (!s.MensajeError.empty()) return false;
    if (!c.HayNiv) return ParaConCaja(s, "EL COMANDO VOL SE ESTABLECE SÓLO PARA SENSIBILIDAD DE PRECIOS");
    // Slot 0 of Columnas is not a column: four entries mean three columns, and VOL must then list
    // exactly three.
    const auto n = static_cast<int32_t>(c.Columnas.size()) - 1;
    if (static_cast<int32_t>(v[0]) != n)
        return ParaConCaja(s, "LA LISTA DEL COMANDO VOL DEBE TENER" + TextoConSigno(n) + " COLUMNAS");
    for (int32_t i = 1; i <= n; ++i) {
        const double columna = v[static_cast<size_t>(i)];
        if (!ColumnaPosible(s, columna, escritos[static_cast<size_t>(i)])) return false;
        c.ColumnasUnidades.push_back(static_cast<int16_t>(RedondeaPar(columna)));
    }
    c.HayVol = true;
    return true;
}

void PrefijosNivel(EjeCategorico& c) {
    if (!c.HayNiv) return;
    const std::string tes = Recorta(BuscaClausula(c.eje.Peje, "TES"));
    const bool enEtiquetas = tes.empty() || tes == "1";
    std::string& titulo = c.eje.Neje[2];
    // Outside the labels, the title is rebuilt from empty as a legend: category 3 at level 2 gets
    // the prefix "[ 3 ] " and adds "[3]=P2" to the title. With TES blank or 1 the title is kept
    // and the label starts "[ P2 ] ".
    if (!enEtiquetas) titulo.clear();
    for (int32_t k = 1; k <= c.Tope(); ++k) {
        const auto i = static_cast<size_t>(k);
        if (!c.ConEtiqueta(k) || k == c.Acumulador || c.Niveles[i] == 0) continue;
        const std::string nivel = TextoReal(static_cast<float>(c.Niveles[i]));
        if (enEtiquetas) {
            c.Etiquetas[i] = "[ P" + nivel + " ] " + c.Etiquetas[i];
        } else {
            c.Etiquetas[i] = "[ " + std::to_string(k) + " ] " + c.Etiquetas[i];
            titulo += "[" + std::to_string(k) + "]=P" + nivel + "  ";
        }
    }
}

double ReglaNivel(EjeCategorico& c, double v) {
    if (v == ValorVacio) return c.Acumulador;
    // The subtraction is done in double, so an empty Niveles gives a limit of -1 and no code
    // reaches the index below.
    if (v >= 1 && v <= static_cast<double>(c.Niveles.size()) - 1) {
        const auto k = static_cast<size_t>(RedondeaPar(v));
        // Ocurrencias starts at 1, so a level of 3 returns 0 for the first two sightings and the
        // code from the third on, when the count stops rising. Level 0 is not reached by a count
        // that starts above it.
        if (c.Niveles[k] != c.Ocurrencias[k]) {
            c.Ocurrencias[k] += 1;
            return 0;
        }
        return v;
    }
    return 0;
}

} // namespace orva
