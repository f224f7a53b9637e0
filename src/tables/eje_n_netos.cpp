// Nets and groups of categories (J, J0, I0, OE) with the code map of the
// counting, and OX, rewritten from codes into element numbers.
#include <algorithm>
#include <set>

#include "platform/numeros.h"
#include "platform/texto.h"
#include "records/registros.h"
#include "syntax/clausulas.h"
#include "syntax/listas.h"
#include "tables/eje_base.h"
#include "tables/eje_n_pasos.h"

namespace orva {

// Positions count from 1 on the way in and out, and 0 means not found. At each position the cut
// test comes before the match, so a cut character ends the search even where the sought text would
// start with it. With "(" as the cut, ")" is found at 4 in "1 2)" but gives 0 in "B(1 2)".
int64_t BuscaHastaCorte(int64_t inicio, const std::string& texto, const std::string& buscado,
                        const std::string& cortes) {
    for (int64_t i = std::max<int64_t>(inicio, 1); i <= static_cast<int64_t>(texto.size()); ++i) {
        const auto j = static_cast<size_t>(i - 1);
        if (cortes.find(texto[j]) != std::string::npos) return 0;
        if (texto.compare(j, buscado.size(), buscado) == 0) return i;
    }
    return 0;
}

namespace {

// The first "(" whose group holds another "(" before its first ")".
size_t GrupoAnidado(const std::string& t) {
    for (size_t p = t.find('('); p != std::string::npos; p = t.find('(', p + 1)) {
        // The "(" at p is counted too, hence the test for more than one: in "A(B(1 2)C(3))" the
        // stretch "(B(1 2" holds two. Without a ")" the count runs to the end of the text.
        const size_t cierre = std::min(t.find(')', p), t.size());
        if (std::count(t.begin() + static_cast<std::ptrdiff_t>(p), t.begin() + static_cast<std::ptrdiff_t>(cierre), '(') > 1)
            return p;
    }
    return std::string::npos;
}

// Nested groups become groups of their own, each outer group listing the codes
// of all its innermost groups, in front of them.
void Aplana(std::string& t) {
    // "A(B(1 2)C(3))" becomes "A ( 1 2 3)B(1 2)C(3) ", so labels and lists still alternate when
    // the text is cut at its parentheses. Each pass dissolves one outer pair and adds a flat
    // group; deeper nesting is left to later passes.
    for (size_t p = GrupoAnidado(t); p != std::string::npos; p = GrupoAnidado(t)) {
        int nivel = 0;
        size_t q = std::string::npos;
        for (size_t i = p; i < t.size() && q == std::string::npos; ++i) {
            nivel += t[i] == '(' ? -1 : t[i] == ')' ? 1 : 0;
            if (nivel == 0) q = i;
        }
        // Grupos compares only the totals of "(" and ")", not their order, so a group may still
        // lack its end. Going on would find the same group again without end.
        if (q == std::string::npos) return;
        const std::string grupo = t.substr(p, q - p + 1);
        std::string codigos;
        for (size_t i = grupo.find('('); i != std::string::npos; i = grupo.find('(', i + 1)) {
            // An outer "(" meets another "(" before any ")" and gives 0, which keeps the inner
            // labels out of the code list. i counts from 0, so i + 2 is the 1-based position just
            // after the parenthesis.
            const int64_t r = BuscaHastaCorte(static_cast<int64_t>(i) + 2, grupo, ")", "(");
            if (r > 0) codigos += " " + grupo.substr(i + 1, static_cast<size_t>(r) - i - 2);
        }
        // The outer pair is blanked rather than erased so that q stays valid, and the insertion
        // comes last because it shifts everything behind p.
        t[p] = ' ';
        t[q] = ' ';
        t.insert(p + 1, "(" + codigos + ")");
    }
}

// The codes of a written list, rounded.
std::vector<int32_t> Codigos(Sesion& s, const std::string& texto) {
    std::vector<double> v;
    LeeLista(s, 3, texto, v);
    std::vector<int32_t> r;
    // v[0] holds the number of values, which start at index 1.
    for (size_t i = 1; i <= static_cast<size_t>(v[0]); ++i) r.push_back(static_cast<int32_t>(RedondeaPar(v[i])));
    return r;
}

// Every code of the nets must have a place in the label table; the report lists
// the groups as written.
bool ValidaNetos(EjeCategorico& c, const std::vector<std::string>& piezas, std::set<int32_t>& listados) {
    Sesion& s = c.s;
    std::string todas;
    for (size_t g = 1; g < piezas.size(); g += 2) todas += " " + piezas[g];
    std::vector<double> v;
    LeeLista(s, 3, todas, v);
    if (!s.MensajeError.empty()) return false;
    for (size_t i = 1; i <= static_cast<size_t>(v[0]); ++i) {
        // The range is tested before rounding, so 0.6 is refused. A code in range with an empty
        // label passes here and is skipped later by Grupo.
        if (v[i] >= 1 && v[i] <= c.Tope()) {
            listados.insert(static_cast<int32_t>(RedondeaPar(v[i])));
            continue;
        }
        s.MensajeError = TextoReal(static_cast<float>(v[i])) + " : CÓDIGO NO VÁLIDO EN NETOS ";
        std::string informe = s.MensajeError + "\r\n";
        for (size_t g = 1; g < piezas.size(); g += 2) informe += Recorta(piezas[g]) + "\r\n";
        s.UI->MuestraTexto("Error", informe);
        return false;
    }
    return true;
}

// Appends one group's element and its categories, and enters them in the code map.
void Grupo(EjeCategorico& c, std::string etiqueta, const std::string& lista, bool modoJ0, bool ordena) {
    std::string tipo = "N";
    bool sinCategorias = modoJ0;
    if (Mayusculas(etiqueta).find("@J0") != std::string::npos) {
        etiqueta = Reemplaza(Reemplaza(etiqueta, "@J0", ""), "@j0", "");
        sinCategorias = true;
    }
    if (Mayusculas(etiqueta).find("@J1") != std::string::npos) {
        etiqueta = Reemplaza(Reemplaza(etiqueta, "@J1", ""), "@j1", "");
        sinCategorias = true;
        tipo = "";
    }
    etiqueta = Recorta(etiqueta);
    // This comes after the "@J0" and "@J1" marks are removed, so "T" replaces whatever type they
    // left. A lone "-" stays as the label, as happens with the group of leftover codes.
    if (!etiqueta.empty() && etiqueta[0] == '-') {
        tipo = "T";
        etiqueta = Recorta(etiqueta.substr(1));
        if (etiqueta.empty()) etiqueta = "-";
    }
    const int32_t grupo = AgregaElemento(c.s, c.eje, etiqueta, tipo);

    std::vector<int32_t> codigos = Codigos(c.s, lista);
    // Codes without a place in the structure hold 0 and come first; the stable sort keeps the
    // written order among equal places.
    if (ordena)
        std::stable_sort(codigos.begin(), codigos.end(), [&c](int32_t a, int32_t b) {
            return c.OrdenEstructura[static_cast<size_t>(a)] < c.OrdenEstructura[static_cast<size_t>(b)];
        });
    for (int32_t codigo : codigos) {
        if (!c.ConEtiqueta(codigo)) continue;
        const auto k = static_cast<size_t>(codigo);
        const int32_t elemento = sinCategorias ? grupo : AgregaElemento(c.s, c.eje, c.Etiquetas[k], "");
        // With its own element a code enters both that and the group's; without one it enters the
        // group's alone, and the test below prevents marking it twice. A code listed in several
        // groups gathers the elements of each.
        c.Mapa[k].push_back(elemento);
        if (elemento != grupo) c.Mapa[k].push_back(grupo);
    }
}

} // namespace

void OrdenDeEstructura(EjeCategorico& c) {
    Sesion& s = c.s;
    const int16_t col = c.Columnas[1];
    if (col < 1 || col > NumColumnasEntero(s) || !BuscaClausula(c.eje.Peje, "A").empty()) return;
    const EstructuraColumnas& e = s.Proyecto.Estructura;
    c.OrdenEstructura.assign(static_cast<size_t>(c.Tope()) + 1, 0);
    const auto madre = static_cast<size_t>(e.ColumnaMadre[static_cast<size_t>(col)]);
    // A mother column outside the table leaves every place at 0, so sorting by structure keeps the
    // written order.
    if (madre >= e.CodigosColumna.size()) return;
    const std::vector<std::string> codigos = Divide(e.CodigosColumna[madre], "\x01");
    // Places start at 1 because the piece before the first separator is skipped: codes 3 and 1, in
    // that order, get places 1 and 2. A repeated code keeps its last place.
    for (size_t i = 1; i < codigos.size(); ++i) {
        const auto v = LeeNumero(codigos[i]);
        if (v && *v >= 0 && *v <= c.Tope())
            c.OrdenEstructura[static_cast<size_t>(RedondeaPar(*v))] = static_cast<int32_t>(i);
    }
}

bool Grupos(EjeCategorico& c) {
    Sesion& s = c.s;
    const std::string& peje = c.eje.Peje;
    const std::string j0 = BuscaClausula(peje, "J0");
    std::string netos = j0.empty() ? BuscaClausula(peje, "J") : j0;
    const auto balance = std::count(netos.begin(), netos.end(), '(') - std::count(netos.begin(), netos.end(), ')');
    if (balance != 0) return ParaConError(s, "Paréntesis mal anidados en NETOS [" + std::to_string(balance) + "]");
    Aplana(netos);
    const bool modoJ0 = !j0.empty() || !BuscaClausula(peje, "I0").empty();

    std::set<int32_t> listados;
    if (!ValidaNetos(c, PiezasParentesis(netos), listados)) return false;
    std::string resto;
    // Labelled codes in no net form a closing group: with labels 1 to 5, "Alto(4 5)" becomes
    // "Alto(4 5) - ( 1 2 3)". Without nets they form one group with an empty label.
    for (int32_t k = 1; k <= c.Tope(); ++k)
        if (c.ConEtiqueta(k) && !listados.contains(k)) resto += " " + std::to_string(k);
    if (!resto.empty()) netos += (netos.empty() ? "(" : " - (") + resto + ")";

    // The map is indexed by code, so entry 0 stays empty, as do the entries of unlabelled codes,
    // which therefore mark nothing.
    c.Mapa.assign(static_cast<size_t>(c.Tope()) + 1, {});
    const bool ordena = !BuscaClausula(peje, "OE").empty() && !c.OrdenEstructura.empty();
    const std::vector<std::string> piezas = PiezasParentesis(netos);
    for (size_t g = 1; g < piezas.size(); g += 2) {
        Grupo(c, piezas[g - 1], piezas[g], modoJ0, ordena);
        if (!s.MensajeError.empty()) return false;
    }
    return true;
}

// Genera calls this after Bloques, so the search also covers the repeated blocks and one code can
// yield several element numbers.
void ReescribeOx(EjeCategorico& c) {
    std::string& peje = c.eje.Peje;
    const std::string ox = BuscaClausula(peje, "OX");
    if (ox.empty()) return;
    std::vector<double> v;
    LeeLista(c.s, 3, ox, v);
    std::string numeros;
    for (size_t i = 1; i <= static_cast<size_t>(v[0]); ++i) {
        // Codes below 1 and codes without a label have no category to put last.
        if (v[i] < 1 || v[i] > c.Tope()) continue;
        const std::string& etiqueta = c.Etiquetas[static_cast<size_t>(RedondeaPar(v[i]))];
        if (Recorta(etiqueta).empty()) continue;
        // Elements are matched by label text, so codes sharing a label bring in each other's
        // elements.
        for (int32_t k = 1; k <= c.eje.Elementos(); ++k)
            if (c.eje.Neje[static_cast<size_t>(k)] == etiqueta) numeros += " " + std::to_string(k);
    }
    // The clause as the lookup finds it: after a comma and any blanks, the key
    // followed by a blank, a comma or the end.
    for (size_t coma = peje.find(','); coma != std::string::npos; coma = peje.find(',', coma + 1)) {
        // clave counts from 0 while Medio is given a 1-based start, hence the + 1.
        const size_t clave = peje.find_first_not_of(' ', coma + 1);
        if (clave == std::string::npos || !IgualesSinMayusculas(Medio(peje, clave + 1, 2), "OX")) continue;
        const size_t tras = clave + 2;
        if (tras < peje.size() && peje[tras] != ' ' && peje[tras] != ',') continue;
        // The comma that ends the clause is kept, so the next clause remains separate.
        const size_t fin = std::min(peje.find(',', clave), peje.size());
        peje.replace(clave, fin - clave, "OX " + numeros);
        return;
    }
}

} // namespace orva
