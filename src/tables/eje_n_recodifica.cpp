// The label-table edits that come before any element: the blank accumulator
// (a structure label ending in "=", or AB), code prefixes (PC) and the merging of
// categories (REC) with the recode table the counting applies.
#include "platform/numeros.h"
#include "platform/texto.h"
#include "records/estructura.h"
#include "records/registros.h"
#include "syntax/clausulas.h"
#include "syntax/listas.h"
#include "tables/eje_n_pasos.h"

namespace orva {

// Trims the right end of every label and drops the closing "=" that marks the blank accumulator;
// with several marks the last one is kept. Runs before AcumuladorBlancos, which refuses AB once
// Acumulador is set.
void MarcaBlancos(EjeCategorico& c) {
    for (int32_t k = 1; k <= c.Tope(); ++k) {
        std::string& e = c.Etiquetas[static_cast<size_t>(k)];
        e = RecortaDerecha(e);
        if (!e.empty() && e.back() == '=') {
            e.pop_back();
            c.Acumulador = k;
        }
    }
}

bool AcumuladorBlancos(EjeCategorico& c) {
    Sesion& s = c.s;
    const std::string ab = BuscaClausula(c.eje.Peje, "AB");
    if (ab.empty()) return true;
    if (c.Acumulador > 0)
        return ParaConError(s, "YA HAY UN ACUMULADOR DE BLANCOS: " + c.Etiquetas[static_cast<size_t>(c.Acumulador)]);
    const std::string valor = Reemplaza(ab, ")", "");
    const size_t abre = valor.find('(');
    if (abre == std::string::npos) return ParaConError(s, "FALTA PARENTESIS EN EL ACUMULADOR DE BLANCOS");
    const std::string titulo = Recorta(valor.substr(0, abre));
    std::vector<double> v;
    LeeLista(s, 2, valor.substr(abre + 1), v);
    // An empty list becomes code 0, which the range check below refuses.
    const double codigo = v[0] >= 1 ? v[1] : 0;
    if (codigo < 1 || codigo > 9999) return ParaConError(s, "LA CATEGORÍA DEL ACUMULADOR DE BLANCOS NO ES VÁLIDA");
    c.Acumulador = static_cast<int32_t>(RedondeaPar(codigo));
    const auto k = static_cast<size_t>(c.Acumulador);
    // A code past the last category lengthens the label table: with 8 categories, code 12 leaves 9
    // to 11 with empty labels. An existing category takes the title only when its label is blank;
    // if it has a label, AB must come without a title.
    if (c.Acumulador > c.Tope()) {
        c.Etiquetas.resize(k + 1);
        c.Etiquetas[k] = titulo;
    } else if (Recorta(c.Etiquetas[k]).empty()) {
        c.Etiquetas[k] = titulo;
    } else if (!titulo.empty()) {
        return ParaConError(s, "EL ACUMULADOR DE BLANCOS YA TIENE TITULO: " + c.Etiquetas[k]);
    }
    if (c.Etiquetas[k].empty()) return ParaConError(s, "EL ACUMULADOR DE BLANCOS NO TIENE TITULO");
    return true;
}

void PrefijosCodigo(EjeCategorico& c) {
    Sesion& s = c.s;
    const std::string pc = BuscaClausula(c.eje.Peje, "PC");
    // Recodificaciones reads Pc to decide on its own prefix, so this step has to come before it.
    c.Pc = !pc.empty() && Recorta(pc) != "0";
    if (!c.Pc) return;
    const int16_t col = c.Columnas[1];
    const bool datos = col >= 1 && col <= NumColumnasEntero(s);
    const int16_t ancho = LongitudCampo(s, col);
    const std::string& alfabeto = s.Ventana.AlfabetoCodigos;
    for (int32_t k = 1; k <= c.Tope(); ++k) {
        std::string& e = c.Etiquetas[static_cast<size_t>(k)];
        if (Recorta(e).empty()) continue;
        std::string codigo = std::to_string(k);
        // In a one-character field, code k is shown as the k-th character of the alphabet; codes
        // past its end fall to the digits below.
        if (datos && ancho == 1 && static_cast<size_t>(k) <= alfabeto.size()) {
            codigo = alfabeto.substr(static_cast<size_t>(k) - 1, 1);
        } else if (datos) {
            // The last digits when the code is wider than its field.
            const std::string relleno = std::string(static_cast<size_t>(std::max<int16_t>(ancho, 0)), '0') + codigo;
            // Width 3 turns code 7 into "0007" and then "007", and code 1234 into "0001234" and
            // then "234"; a width of 0 or less gives an empty code.
            codigo = relleno.substr(relleno.size() - static_cast<size_t>(std::max<int16_t>(ancho, 0)));
        }
        e = "[ " + codigo + " ] " + e;
    }
}

bool Recodificaciones(EjeCategorico& c) {
    Sesion& s = c.s;
    const std::string rec = BuscaClausula(c.eje.Peje, "REC");
    if (rec.empty()) return true;
    c.Recodifica.resize(static_cast<size_t>(c.Tope()) + 1);
    for (int32_t k = 0; k <= c.Tope(); ++k) c.Recodifica[static_cast<size_t>(k)] = k;
    const std::vector<std::string> piezas = PiezasParentesis(rec);
    for (size_t g = 1; g < piezas.size(); g += 2) {
        const std::string& escrita = piezas[g];
        std::vector<double> codigos;
        LeeLista(s, 3, escrita, codigos);
        if (!s.MensajeError.empty()) return false;
        const auto n = static_cast<size_t>(codigos[0]);
        // The whole group is checked before any of its labels or table entries change, since the
        // codes serve as indexes below.
        for (size_t i = 1; i <= n; ++i)
            if (!c.ConEtiqueta(codigos[i]))
                return ParaConCaja(s, TextoReal(static_cast<float>(codigos[i])) + ": Código no permitido en " + escrita);
        if (n == 0) continue;
        const auto primero = static_cast<size_t>(RedondeaPar(codigos[1]));
        std::string& etiqueta = c.Etiquetas[primero];
        const std::string titulo = Recorta(piezas[g - 1]);
        // The joined label is built before the loop below clears the merged ones. With no title,
        // codes 1, 2 and 3 labelled A, B and C leave "A/ B/ C" on label 1, empty labels on 2 and
        // 3, and table entries 2 and 3 pointing to 1.
        std::string unida = etiqueta;
        for (size_t i = 2; i <= n; ++i) unida += "/ " + c.Etiquetas[static_cast<size_t>(RedondeaPar(codigos[i]))];
        // A first code written again in its own group keeps its element.
        for (size_t i = 2; i <= n; ++i) {
            const auto otro = static_cast<size_t>(RedondeaPar(codigos[i]));
            if (otro == primero) continue;
            c.Recodifica[otro] = static_cast<int32_t>(primero);
            c.Etiquetas[otro].clear();
        }
        etiqueta = titulo.empty() ? unida : titulo;
        // Joined labels already carry their own PC prefixes; the group's list as written goes in
        // front of them, or of the title.
        if (c.Pc) etiqueta = "[" + escrita + "] " + etiqueta;
    }
    return true;
}

} // namespace orva
