// The plan of SALIDA EXCEL: the statement check, the local statements with their
// subcommands, the rotation, the filter and the global options, then each
// variable's columns, labels flag, recodes, multiple mode, title and name.
#include "exports/excel.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/numeros.h"
#include "platform/texto.h"
#include "records/estructura.h"
#include "project/etiquetas.h"
#include "records/registros.h"
#include "sesion/sesion.h"
#include "syntax/referencias.h"

namespace orva {

namespace {

// Every command word this export lets through; the search is plain, so the ending of
// a listed word passes too (the selection marks, of codes 1 and 2, pass as well).
const std::string& ComandosValidos() {
    // Built on the first call and shared afterwards. Each word needs its closing blank, the last
    // one included, because CompruebaComandos searches for the word with a blank behind it.
    static const std::string lista = std::string("\x01 \x02 ") +
                                     "BASE BASETEST PONDERA AVH DECP DECM BMD SP IDIOMA CERO PM NOTAS O LIMCAB OX IM I0 TEST "
                                     "Y YA YS SALIDA FILTRO MUL EXT FORMATO BLANCOS ROTAR "
                                     "NOMBRE ";
    return lista;
}

const FormaLocales& FormaLocalesExcel() {
    // The braces fill the fields by position, so their order has to follow the declaration of
    // FormaLocales.
    static const FormaLocales forma{false,
                                    {"Y", "YA", "YS"},
                                    "{E}\nLos comandos locales deben comenzar con Y (numéricas), YA (textuales)",
                                    " ETI TIT REC NOM EXT MUL ",
                                    {{"T", "La nueva versión del comando T es TIT"},
                                     {"E", "La nueva versión del comando E es REC"}}};
    return forma;
}

bool CompruebaComandos(Sesion& s, const SentenciasExportacion& sentencias) {
    for (const std::string& comando : sentencias.Comandos) {
        const std::string t = Recorta(comando);
        // The added blank stops a shortened word from passing: "FIL " is not in the list, "FILTRO
        // " is. A blank statement leaves just " ", which is found, so it passes.
        const std::string palabra = Mayusculas(t.substr(0, t.find(' '))) + " ";
        if (ComandosValidos().find(palabra) == std::string::npos)
            return RechazaExportacion(s, comando + "\n" + palabra + " no es un comando válido");
    }
    return true;
}

// A whole number of the syntax: blanks around it allowed, a fraction rounded half to even.
std::optional<int16_t> EnteroCorto(std::string_view texto) {
    const auto n = LeeNumero(texto);
    if (!n) return std::nullopt;
    const double r = RedondeaPar(*n);
    // Tested after rounding and before the cast, because converting a double outside the range of
    // int16_t is undefined. 32767.4 is accepted as 32767; 32767.5 rounds to 32768 and gives no
    // value, just like a text that is no number.
    if (r < -32768 || r > 32767) return std::nullopt;
    return static_cast<int16_t>(r);
}

bool LeeEnteroGlobal(Sesion& s, const PlanExcel& plan, std::string_view palabra, int16_t& valor) {
    bool hay = false;
    const std::string texto = ValorGlobal(plan.Sentencias, palabra, &hay);
    // An absent command leaves the default of the option in place and is no error; a refused one
    // leaves it unchanged too.
    if (!hay) return true;
    const auto n = EnteroCorto(texto);
    if (!n)
        return RechazaExportacion(s, Recorta(palabra) + " " + texto + "\nEl parámetro de " + Recorta(palabra) +
                                         " debe ser un número entero");
    valor = *n;
    return true;
}

// On success the variable has at least one column, which the later steps rely on when they take
// the first one without checking.
bool LeeVariable(Sesion& s, const EnunciadoLocal& l, VariableExcel& v) {
    v.Variable = l.Lista;
    // A slash or a blank in the reference would mean more than one variable, and each local
    // statement describes exactly one.
    if (v.Variable.find('/') != std::string::npos || v.Variable.find(' ') != std::string::npos) {
        s.UI->Mensaje(l.Enunciado + "\nDebe definirse una sola variable en cada comando local");
        return false;
    }
    std::vector<int16_t> columnas;
    s.MensajeError.clear();
    LeeColumnaMencion(s, v.Variable, columnas);
    // The columns start at index 1, so fewer than two elements means there are none. A message
    // already set by the reading is kept.
    if (s.MensajeError.empty() && columnas.size() < 2) s.MensajeError = "No hay columnas en el comando";
    if (!s.MensajeError.empty())
        return RechazaExportacion(s, Recorta(l.Enunciado) + "\nError en la variable " + v.Variable + "\n" +
                                         s.MensajeError);
    v.Columnas.assign(columnas.begin() + 1, columnas.end());
    // The limits below apply to YA only: numeric variables may have several columns and may lie
    // outside the structure.
    if (!v.Textual) return true;
    if (v.Columnas.size() > 1)
        return RechazaExportacion(s, Recorta(l.Enunciado) + "\nLas variables múltiples no pueden ser YA");
    // The cells of a YA variable are the characters of its field, so its column has to be between
    // 1 and the number of columns in the structure.
    if (v.Columnas[0] < 1 || v.Columnas[0] > NumColumnasEntero(s))
        return RechazaExportacion(s, Recorta(l.Enunciado) + "\nLas variables YA tienen que estar en la estructura");
    return true;
}

// REC pairs: a "from" is the word right before an "=", its "to" all that lies between
// that "=" and the blank before the next "from".
bool LeeRecodificacionExcel(Sesion& s, const EnunciadoLocal& l, VariableExcel& v) {
    // Each "=" and the blank before its "from" become a mark, and the text is then cut at the
    // marks. "1=A B 2=C" yields an empty piece, 1, "A B", 2 and C, that is 1 to "A B" and 2 to C.
    // Targets may therefore contain blanks.
    std::string rec = Subcomando(l, "REC");
    if (rec.empty()) return true;
    // Relies on the ETI flag, so LeePlanExcel sets it before calling.
    if (v.Etiquetas) return RechazaExportacion(s, l.Enunciado + "\nETI y REC son incompatibles");
    while (rec.find(" =") != std::string::npos) rec = Reemplaza(rec, " =", "=");
    // The added blank gives the first "from" one to be cut at, like the others.
    rec = " " + rec;
    for (size_t igual = rec.find('='); igual != std::string::npos; igual = rec.find('=', igual + 1)) {
        rec[igual] = '\x01';
        const size_t blanco = rec.rfind(' ', igual);
        if (blanco != std::string::npos) rec[blanco] = '\x01';
    }
    const std::vector<std::string> elementos = Divide(rec, "\x01");
    // The piece before the first mark is not part of a pair, hence the minus one. "1=2=3" leaves
    // three pieces after it and is refused.
    if ((elementos.size() - 1) % 2 != 0)
        return RechazaExportacion(s, l.Enunciado + "\nREC debe tener una cantidad par de elementos separados por =");
    for (size_t k = 1; k + 1 < elementos.size(); k += 2) {
        const auto desde = LeeNumero(elementos[k]);
        if (!desde)
            return RechazaExportacion(s, l.Enunciado + "\nEn REC el primer elemento de cada par debe numérico");
        std::string hacia = elementos[k + 1];
        s.MensajeError.clear();
        // References in a target are resolved here, once, so the data pass only copies the
        // finished text.
        ResuelveReferencias(s, hacia);
        if (!s.MensajeError.empty()) return false;
        v.Recodificacion.emplace_back(*desde, hacia);
    }
    return true;
}

} // namespace

// Fills the plan in passes over the same local statements: variables first, then ETI and REC, MUL,
// TIT and finally the names. A failure at any point returns false with the plan half filled, so it
// must not be used then.
bool LeePlanExcel(Sesion& s, PlanExcel& plan) {
    plan = PlanExcel{};
    FormaExportacion forma;
    forma.CortaEnExclamacion = true;
    forma.ResuelveNombres = false;   // each variable reads its own quoted multiple
    forma.PrefijoEdo = "PROBLEMA EN EDO: ";
    if (!PreparaSentencias(s, forma, plan.Sentencias)) return false;
    if (!CompruebaComandos(s, plan.Sentencias)) return false;

    std::vector<EnunciadoLocal> locales;
    if (!LeeEnunciadosLocales(s, plan.Sentencias, FormaLocalesExcel(), locales)) return false;

    OpcionesExportacionExcel& o = plan.Opciones;
    o.Filtro = ValorGlobal(plan.Sentencias, "FILTRO ");
    o.Rotacion = ValorGlobal(plan.Sentencias, "ROTAR ");
    // The rotations and the filter are prepared in the session, not just stored in the plan: the
    // row passes later ask only the session for them.
    if (!PreparaRotaciones(s, o.Rotacion, MensajesRotacion::Oracion)) return false;
    if (!PreparaFiltro(s, o.Filtro)) return false;
    if (!LeeEnteroGlobal(s, plan, "FORMATO ", o.Formato)) return false;
    if (!LeeEnteroGlobal(s, plan, "BLANCOS ", o.Blancos)) return false;

    // One variable is added per local statement, in order, so the same index serves both lists in
    // all the loops below.
    for (const EnunciadoLocal& l : locales) {
        VariableExcel v;
        v.Enunciado = l.Enunciado;
        // Y and YS are treated alike from here on; only YA is textual.
        v.Textual = l.Clase == "YA";
        if (!LeeVariable(s, l, v)) return false;
        plan.Variables.push_back(std::move(v));
    }
    bool hayExt = false;
    const std::string ext = ValorGlobal(plan.Sentencias, "EXT ", &hayExt);
    // The flag tells an EXT without text from no EXT at all: the first sets an empty separator,
    // the second keeps "_".
    if (hayExt) o.Separador = ext;
    for (size_t i = 0; i < locales.size(); ++i) {
        VariableExcel& v = plan.Variables[i];
        v.Etiquetas = !Subcomando(locales[i], "ETI").empty();
        if (!LeeRecodificacionExcel(s, locales[i], v)) return false;
        // A labelled zero kept apart from 10 goes back as the value the structure gives it.
        const auto cero = v.Etiquetas || v.Textual ? std::nullopt : ValorCampoCeros(s, v.Columnas[0]);
        // The number ValorCelda forms from a field of zeros: 100 for "00" and 1000 for "000".
        const double codigo = LongitudCampo(s, v.Columnas[0]) == 2 ? 100 : 1000;
        // A pair written by the user for that number takes precedence, even when it recodes the
        // number to itself.
        const bool recodificado = std::any_of(v.Recodificacion.begin(), v.Recodificacion.end(),
                                              [&](const auto& p) { return p.first == codigo; });
        // With this pair ValorCelda finds the zeros recoded and does not refuse them, and
        // Categorias shows the same text in the code list.
        if (cero && !recodificado) v.Recodificacion.emplace_back(codigo, TextoDoble(*cero));
    }
    if (!LeeEnteroGlobal(s, plan, "MUL ", o.Multiple)) return false;
    for (size_t i = 0; i < locales.size(); ++i) {
        const std::string mul = Subcomando(locales[i], "MUL");
        // The global MUL is the starting value and the statement's own MUL replaces it. Any whole
        // number is accepted, but only 1 splits the columns.
        plan.Variables[i].Multiple = o.Multiple;
        if (mul.empty()) continue;
        const auto n = EnteroCorto(mul);
        if (!n) return RechazaExportacion(s, locales[i].Enunciado + "\nEl subcomando MUL debe tener un número entero");
        plan.Variables[i].Multiple = *n;
    }
    for (size_t i = 0; i < locales.size(); ++i) {
        std::string tit = Recorta(Subcomando(locales[i], "TIT"));
        // Without TIT the title stays empty, and PreparaMatrizExcel then uses the variable's own.
        if (tit.empty()) continue;
        s.MensajeError.clear();
        ResuelveReferencias(s, tit);
        if (!s.MensajeError.empty()) return false;
        plan.Variables[i].Titulo = tit;
    }
    o.Patron = ValorGlobal(plan.Sentencias, "NOMBRE ");
    const ReglaNombres regla{o.Patron, false, false, true};
    for (size_t i = 0; i < locales.size(); ++i) {
        VariableExcel& v = plan.Variables[i];
        // Each variable gets one name, based on its first column; the numbered endings of split
        // variables are added later by PreparaMatrizExcel.
        if (!NombraVariable(s, regla, locales[i], v.Columnas[0], v.Nombre)) return false;
    }
    return true;
}

} // namespace orva
