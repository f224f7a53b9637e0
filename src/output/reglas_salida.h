// The cell rules of the table options COLORF (background colours), COLORL
// (letter colours) and FORMU (formulas) of the Excel output: how they are read
// from the option texts, checked, and matched against the cells of a table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orva {

struct Sesion;
struct Celdas;

enum class TipoRegla : uint8_t { Num, NomY, NomX };

// One rule of COLORF or COLORL: colour(NUM=lower/upper) or colour(NOMY=text) / colour(NOMX=text).
struct ReglaColor {
    long color = 0;
    TipoRegla tipo = TipoRegla::Num;
    std::string texto;
    double inferior = 0, superior = 0;
};

// One rule of FORMU: PROMEDIO<list>(NOMY=text) or PROMEDIO<list>(NOMX=text); the
// formula is in R1C1 form, relative to the cell it goes to.
struct ReglaFormula {
    std::string formula;
    TipoRegla tipo = TipoRegla::NomY;
    std::string texto;
};

struct ReglasTabla {
    std::vector<ReglaColor> fondo, letra;
    std::vector<ReglaFormula> formulas;
};

// The value of an option of the output: the first of the texts that holds it
// with a value (trimmed; "" when none does).
std::string OpcionSalida(const std::vector<const std::string*>& textos, const std::string& clave);

// Reads the three rule lists of the table the axes hold (the table properties,
// the Y axis text, then the general options). Every rule is checked: a rule
// that cannot be read gives in `error` the option and the rule, and the lists
// are then incomplete. A FORMU macro that cannot be expanded is shown and left
// in MensajeError.
ReglasTabla LeeReglasTabla(Sesion& s, std::string& error);

// The pieces read separately, for the tests: `valor` is the option's value.
std::string LeeReglasColor(const std::string& clave, const std::string& valor, std::vector<ReglaColor>& reglas);
std::string LeeReglasFormula(Sesion& s, const std::string& valor, std::vector<ReglaFormula>& reglas);

// A cell's text as a number: the whole single-line text reads as one in the C
// locale. The sheet holds such a cell as a number, and NUM rules compare it.
bool NumeroDeCelda(const std::string& texto, double& numero);

// The first rule that matches the cell of table row `r`, column `c` written as
// sheet row `filaHoja` (-1 when none).
int ReglaColorQueCoincide(const std::vector<ReglaColor>& reglas, const Celdas& t, int32_t r, int32_t c, int filaHoja);
int ReglaFormulaQueCoincide(const std::vector<ReglaFormula>& reglas, const Celdas& t, int32_t r, int32_t c);

} // namespace orva
