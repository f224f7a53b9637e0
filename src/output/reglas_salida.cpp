// The cell rules of COLORF, COLORL and FORMU. A rule is read once per table and
// checked whole before the table is written, so that a mistyped rule stops the
// output with its text instead of colouring or emptying cells it did not mean.
#include "output/reglas_salida.h"

#include <cmath>

#include "platform/numeros.h"
#include "platform/texto.h"
#include "project/etiquetas.h"
#include "sesion/sesion.h"
#include "syntax/clausulas.h"
#include "syntax/listas.h"

namespace orva {

namespace {

// Puts back the ")" that the split in Piezas took away, so the user sees the rule as it was typed.
std::string ReglaNoValida(const std::string& clave, const std::string& pieza, const std::string& motivo) {
    return "Regla no válida en " + clave + ": " + Recorta(pieza) + ")" + "\n" + motivo;
}

// The rules of an option value: the pieces closed by ")". A text after the last
// ")" is a rule left open.
std::string Piezas(const std::string& clave, const std::string& valor, std::vector<std::string>& piezas) {
    // "255(NUM=1/5)" splits into "255(NUM=1/5" and an empty tail. The tail is taken off the list
    // in any case, so the callers see closed rules alone; back() relies on Divide giving at least
    // one piece, also for an empty value.
    piezas = Divide(valor, ")");
    const std::string resto = Recorta(piezas.back());
    piezas.pop_back();
    if (!resto.empty()) return "Regla no válida en " + clave + ": " + resto + "\nFalta cerrar la regla con \")\"";
    return "";
}

// On false `tipo` keeps its earlier value, so callers must refuse the rule and not go on with it.
bool Tipo(const std::string& texto, TipoRegla& tipo) {
    const std::string t = Mayusculas(Recorta(texto));
    if (t == "NUM") tipo = TipoRegla::Num;
    else if (t == "NOMY") tipo = TipoRegla::NomY;
    else if (t == "NOMX") tipo = TipoRegla::NomX;
    else return false;
    return true;
}

} // namespace

// The order of `textos` is the precedence: an option present but blank in one text does not hide a
// value in a later one.
std::string OpcionSalida(const std::vector<const std::string*>& textos, const std::string& clave) {
    for (const std::string* t : textos) {
        const std::string v = Recorta(BuscaClausula(*t, clave));
        if (!v.empty()) return v;
    }
    return "";
}

bool NumeroDeCelda(const std::string& texto, double& numero) {
    // A cell of several lines stays text even if a number could be read from it.
    if (texto.find_first_of("\r\n") != std::string::npos) return false;
    const auto n = LeeNumero(texto);
    // Infinities and NaN are refused too, as they could be neither written as a cell number nor
    // compared with bounds. `numero` is changed only on success.
    if (!n || !std::isfinite(*n)) return false;
    numero = *n;
    return true;
}

std::string LeeReglasColor(const std::string& clave, const std::string& valor, std::vector<ReglaColor>& reglas) {
    reglas.clear();
    std::vector<std::string> piezas;
    if (std::string e = Piezas(clave, valor, piezas); !e.empty()) return e;
    for (const std::string& pieza : piezas) {
        // With all separators turned into "=", one split gives the fields: "255(NUM=1/5" becomes
        // 255, NUM, 1 and 5.
        const std::vector<std::string> f = Divide(Reemplaza(Reemplaza(pieza, "(", "="), "/", "="), "=");
        ReglaColor r;
        const auto color = LeeNumero(f[0]);
        // The missing value is tested first, since the other tests dereference it. NaN fails the
        // comparison with its own floor, so the cast below gets a whole number within range.
        if (!color || *color != std::floor(*color) || *color < 0 || *color > 16777215)
            return ReglaNoValida(clave, pieza, "El color debe ser un número de 0 a 16777215");
        r.color = static_cast<long>(*color);
        if (f.size() < 2 || !Tipo(f[1], r.tipo))
            return ReglaNoValida(clave, pieza, "El tipo de regla debe ser NUM, NOMY o NOMX");
        if (r.tipo == TipoRegla::Num) {
            // Exactly four fields are required, so a missing bound or an extra one refuses the
            // rule, and f[2] and f[3] are not touched unless they exist.
            const auto a = f.size() == 4 ? LeeNumero(f[2]) : std::nullopt;
            const auto b = f.size() == 4 ? LeeNumero(f[3]) : std::nullopt;
            if (!a || !b) return ReglaNoValida(clave, pieza, "NUM lleva dos límites numéricos: NUM=inferior/superior");
            r.inferior = *a;
            r.superior = *b;
        } else {
            if (f.size() < 3) return ReglaNoValida(clave, pieza, "Falta el texto a buscar: " + Recorta(f[1]) + "=texto");
            // The text keeps a "/" of its own: the bar separates only the bounds of NUM.
            const std::vector<std::string> g = Divide(Reemplaza(pieza, "(", "="), "=");
            r.texto = g.size() > 2 ? g[2] : "";
            // Puts back the "=" signs the split removed: "255(NOMY=A/B=C" gives the text "A/B=C".
            for (size_t k = 3; k < g.size(); ++k) r.texto += "=" + g[k];
        }
        reglas.push_back(std::move(r));
    }
    return "";
}

std::string LeeReglasFormula(Sesion& s, const std::string& valor, std::vector<ReglaFormula>& reglas) {
    reglas.clear();
    std::vector<std::string> piezas;
    if (std::string e = Piezas("FORMU", valor, piezas); !e.empty()) return e;
    for (const std::string& pieza : piezas) {
        const std::vector<std::string> f = Divide(Reemplaza(pieza, "(", "="), "=");
        const std::string nombre = Mayusculas(Recorta(f[0]));
        ReglaFormula r;
        if (nombre.rfind("PROMEDIO", 0) != 0)
            return ReglaNoValida("FORMU", pieza, "La única fórmula conocida es PROMEDIO<lista>");
        // NUM is refused here because formulas are placed by row or column label;
        // ReglaFormulaQueCoincide counts on it and treats whatever is not NOMY as NOMX.
        if (f.size() < 3 || !Tipo(f[1], r.tipo) || r.tipo == TipoRegla::Num)
            return ReglaNoValida("FORMU", pieza, "La regla debe decir NOMY=texto o NOMX=texto");
        r.texto = f[2];
        for (size_t k = 3; k < f.size(); ++k) r.texto += "=" + f[k];
        // The list parser shows its own refusal; its message is not this routine's.
        const std::string previo = s.MensajeError;
        // PROMEDIO has eight letters, so the list begins at position 9.
        const std::vector<double> l = ValoresLista(s, 3, Medio(nombre, 9));
        // Restored because LeeReglasTabla and SalidaExcel take a filled MensajeError as a reason
        // to stop; the refusal travels in the returned text instead.
        s.MensajeError = previo;
        if (l.empty()) return ReglaNoValida("FORMU", pieza, "PROMEDIO lleva la lista de filas o columnas a promediar");
        bool consecutiva = true;
        // A single value also counts as consecutive, and so does 2, 3, 4, while 1, 3 or a
        // descending list does not.
        for (size_t v = 1; v < l.size(); ++v) consecutiva = consecutiva && l[v - 1] + 1 == l[v];
        // The numbers are offsets from the cell that gets the formula, not sheet positions. NOMY
        // picks a row by its label and averages other rows of the same column; NOMX averages other
        // columns of the same row.
        auto ref = [&](double k) {
            const std::string n = TextoDoble(k);
            return r.tipo == TipoRegla::NomY ? "R[" + n + "]C" : "RC[" + n + "]";
        };
        r.formula = "=AVERAGE(";
        // For NOMY, the list 2, 3, 4 gives "=AVERAGE(R[2]C:R[4]C)", and 1, 3 gives
        // "=AVERAGE(R[1]C,R[3]C)".
        if (consecutiva) {
            r.formula += ref(l.front()) + ":" + ref(l.back());
        } else {
            for (size_t v = 0; v < l.size(); ++v) r.formula += (v ? "," : "") + ref(l[v]);
        }
        r.formula += ")";
        reglas.push_back(std::move(r));
    }
    return "";
}

ReglasTabla LeeReglasTabla(Sesion& s, std::string& error) {
    ReglasTabla r;
    const std::vector<const std::string*> textos{&s.Tablas.PropiedadesTabla, &s.Constructor.EjeY.Peje,
                                                 &s.Tablas.OpcionesGenerales};
    // The first option that fails ends the reading, so `error` holds one message and the later
    // lists stay empty.
    error = LeeReglasColor("COLORF", OpcionSalida(textos, "COLORF"), r.fondo);
    if (error.empty()) error = LeeReglasColor("COLORL", OpcionSalida(textos, "COLORL"), r.letra);
    if (error.empty()) {
        std::string formu = OpcionSalida(textos, "FORMU");
        if (!formu.empty()) {
            // A macro that cannot be expanded is shown there and left in MensajeError.
            ResuelveReferencias(s, formu);
            // `error` is still empty on this way out, so the caller must test MensajeError as
            // well. It must also be empty on entry, or an older message would drop the formulas
            // here.
            if (!s.MensajeError.empty()) return r;
        }
        error = LeeReglasFormula(s, formu, r.formulas);
    }
    return r;
}

// The order of the rules matters: when two fit a cell, the one written first gives the colour.
int ReglaColorQueCoincide(const std::vector<ReglaColor>& reglas, const Celdas& t, int32_t r, int32_t c, int filaHoja) {
    for (size_t k = 0; k < reglas.size(); ++k) {
        const ReglaColor& g = reglas[k];
        bool si = false;
        switch (g.tipo) {
        case TipoRegla::Num: {
            double v = 0;
            // Both bounds belong to the range: with 1/5 a cell of 5 matches and one of 6 does not.
            // A cell that is not a number matches no NUM rule.
            si = NumeroDeCelda(t(1, r, c), v) && g.inferior <= v && v <= g.superior;
            break;
        }
        case TipoRegla::NomY: si = t(1, r, 1).find(g.texto) != std::string::npos; break;
        // The heading is read from table row 2 even for tables written from row 3 on, so the rule
        // works on every table of a sheet; the sheet's first row is left out.
        case TipoRegla::NomX: si = filaHoja > 1 && t(1, 2, c).find(g.texto) != std::string::npos; break;
        }
        if (si) return static_cast<int>(k);
    }
    return -1;
}

int ReglaFormulaQueCoincide(const std::vector<ReglaFormula>& reglas, const Celdas& t, int32_t r, int32_t c) {
    for (size_t k = 0; k < reglas.size(); ++k) {
        const ReglaFormula& g = reglas[k];
        // The label column is left out for NOMY and the first three table rows for NOMX, so a
        // formula does not replace the labels the rules are matched against.
        const bool si = g.tipo == TipoRegla::NomY ? c > 1 && t(1, r, 1).find(g.texto) != std::string::npos
                                                  : r > 3 && t(1, 2, c).find(g.texto) != std::string::npos;
        if (si) return static_cast<int>(k);
    }
    return -1;
}

} // namespace orva
