#include "exports/spss_plan.h"

#include <cmath>

#include "platform/numeros.h"
#include "platform/texto.h"
#include "project/escape_estructura.h"
#include "records/estructura.h"
#include "project/etiquetas.h"
#include "records/registros.h"
#include "records/valores.h"
#include "sesion/sesion.h"
#include "syntax/listas.h"

namespace orva {

namespace {

const FormaLocales& FormaLocalesSpss() {
    // Clauses are looked up by their keys; other pieces between commas are not refused.
    static const FormaLocales forma{true, {"Y ", "YS", "YA", "YB"}, "Error de tipo \n{E}", "", {}};
    return forma;
}

int16_t ClaseDe(const std::string& clase) {
    if (clase == "YS") return ClaseYS;
    if (clase == "YA") return ClaseYA;
    if (clase == "YB") return ClaseYB;
    return ClaseY;
}

// The column list, its count for the kind, and the labelled codes of a YB statement.
bool LeeColumnas(Sesion& s, const EnunciadoLocal& l, VariableExportada& v) {
    std::vector<double> lista;
    std::vector<std::string> escritos;
    s.MensajeError.clear();
    LeeLista(s, 1, l.Lista, lista, escritos);
    if (!s.MensajeError.empty()) return RechazaExportacion(s, l.Enunciado + "\n" + s.MensajeError);
    const auto n = static_cast<size_t>(lista[0]);
    if ((v.Clase == ClaseY || v.Clase == ClaseYA) && n != 1)
        return RechazaExportacion(s, "En comandos Y e YA tiene que haber solamente una columna\n" + l.Enunciado);
    if (n == 0) return RechazaExportacion(s, l.Enunciado + "\nNo hay columnas en el comando");
    for (size_t k = 1; k <= n; ++k) {
        const double c = lista[k];
        // A name the list does not know reads as column 0; a number past every
        // column (99999999999) is none, told as written.
        const std::optional<int16_t> columna = ColumnaDeLista(s, c, VariablesLista::ConEspeciales);
        if (!columna)
            return RechazaExportacion(s, l.Enunciado + "\n" + ValorNombrado(escritos[k], FormatoNumero(c, "0")) +
                                             " Columna fuera de rango");
        v.Columnas.push_back(*columna);
    }
    if (v.Clase == ClaseYA && (v.Columnas[0] < 1 || v.Columnas[0] > NumColumnasEntero(s)))
        return RechazaExportacion(s, l.Enunciado + "\nLas variables YA tienen que estar en la estructura");
    if (v.Clase == ClaseYB) {
        std::vector<std::string> etiquetas;
        EtiquetasColumna(s, 1, v.Columnas[0], etiquetas);
        if (!s.MensajeError.empty()) return RechazaExportacion(s, s.MensajeError + "\n" + l.Enunciado);
        for (size_t k = 1; k < etiquetas.size(); ++k)
            if (!Recorta(etiquetas[k]).empty()) v.CodigosEtiquetados.push_back(static_cast<int16_t>(k));
    }
    return true;
}

bool LeeTitulo(Sesion& s, const PlanSpss& plan, const EnunciadoLocal& l, VariableExportada& v) {
    const std::string t = Subcomando(l, "T");
    if (!t.empty()) {
        v.Titulo = Recorta(t);
        return true;
    }
    std::vector<std::string> etiquetas;
    EtiquetasColumna(s, 0, v.Columnas[0], etiquetas);
    if (!s.MensajeError.empty()) return false;
    v.Titulo = etiquetas[0];
    // TITULO- names a variable by the first word of its title, and labels it with the rest.
    if (Mayusculas(plan.Nombre) == "TITULO-") {
        const size_t blanco = v.Titulo.find(' ');
        if (blanco != std::string::npos) v.Titulo = Recorta(v.Titulo.substr(blanco));
    }
    // The title is shown text already: the one pass of the macros when the
    // labels are written gives it back as it is.
    v.Titulo = ProtegeReferencias(v.Titulo);
    return true;
}

bool LeePerdidos(Sesion& s, const EnunciadoLocal& l, VariableExportada& v) {
    const std::string vp = Subcomando(l, "VP");
    if (vp.empty()) return true;
    std::vector<double> valores;
    LeeLista(s, 3, vp, valores);
    const auto n = static_cast<size_t>(valores[0]);
    if (n < 1 || n > 3) return RechazaExportacion(s, "Deben definirse 1, 2 o 3 valores perdidos\n" + l.Enunciado);
    for (size_t k = 1; k <= n; ++k) {
        const auto valor = static_cast<float>(valores[k]);
        v.ValoresPerdidos += (valor < 0 ? "" : " ") + TextoGeneral(valor);
    }
    return true;
}

bool LeeRecodificacionSpss(Sesion& s, const EnunciadoLocal& l, VariableExportada& v) {
    const std::string e = Subcomando(l, "E");
    if (!e.empty())
        return RechazaExportacion(s, l.Enunciado + "\n" + e + "\nEl subcomando E no existe \nTal vez quiso usar REC");
    const std::string rec = Subcomando(l, "REC");
    if (rec.empty()) return true;
    const std::vector<std::string> items = Fichas(Reemplaza(rec, "=", " "));
    std::string normal;
    for (const std::string& i : items) normal += (normal.empty() ? "" : " ") + i;
    if (items.size() % 2 != 0)
        return RechazaExportacion(s, l.Enunciado + "\n" + normal +
                              "\nEn el subcomando REC debe definirse una cantidad par de números");
    for (const std::string& i : items) {
        const auto numero = LeeNumero(i);
        if (!numero)
            return RechazaExportacion(s, l.Enunciado + "\n" + i + "\nEn el subcomando REC deben definirse sólo valores numéricos");
        v.Recodificacion.push_back(static_cast<float>(*numero));
    }
    return true;
}

} // namespace

float Recodifica(const VariableExportada& v, float valor) {
    for (size_t k = 0; k + 1 < v.Recodificacion.size(); k += 2)
        if (v.Recodificacion[k] == valor) return v.Recodificacion[k + 1];
    return valor;
}

bool LeePlanSpss(Sesion& s, const FormaExportacion& forma, PlanSpss& plan) {
    plan = PlanSpss{};
    if (!PreparaSentencias(s, forma, plan.Sentencias)) return false;
    plan.Nombre = ValorGlobal(plan.Sentencias, "NOMBRE ");
    plan.Archivo = ValorGlobal(plan.Sentencias, "ARCHIVO");
    if (!PreparaRotaciones(s, ValorGlobal(plan.Sentencias, "ROTAR"), MensajesRotacion::Mayusculas)) return false;
    if (!PreparaFiltro(s, ValorGlobal(plan.Sentencias, "FILTRO"))) return false;

    std::vector<EnunciadoLocal> locales;
    if (!LeeEnunciadosLocales(s, plan.Sentencias, FormaLocalesSpss(), locales)) return false;
    s.UI->PanelEstado(3, "Columnas...");
    for (const EnunciadoLocal& l : locales) {
        VariableExportada v;
        v.Enunciado = l.Enunciado;
        v.Clase = ClaseDe(l.Clase);
        if (!LeeColumnas(s, l, v)) return false;
        plan.Variables.push_back(std::move(v));
    }
    // Phase by phase over every statement, so that the first fault of the earliest
    // phase is the one reported.
    s.UI->PanelEstado(3, "Nombres...");
    // Special variables by the names the package takes (Caso, Peso ...), not "c-9998".
    const ReglaNombres regla{plan.Nombre, true, true, false, true};
    ControlNombres control;
    for (size_t i = 0; i < locales.size(); ++i) {
        VariableExportada& v = plan.Variables[i];
        if (!NombraVariable(s, regla, locales[i], v.Columnas[0], v.Nombre, &v.NombreEspecial)) return false;
        // A special variable's own name is no name of the user's: it takes a free one
        // when the fields are named, so a user's Peso or Caso stays as written.
        if (!v.NombreEspecial && !CompruebaNombre(s, control, v.Nombre, v.Enunciado)) return false;
    }
    for (size_t i = 0; i < locales.size(); ++i)
        if (!LeeTitulo(s, plan, locales[i], plan.Variables[i])) return false;
    for (size_t i = 0; i < locales.size(); ++i)
        if (!LeePerdidos(s, locales[i], plan.Variables[i])) return false;
    for (size_t i = 0; i < locales.size(); ++i) {
        VariableExportada& v = plan.Variables[i];
        if (!LeeRecodificacionSpss(s, locales[i], v)) return false;
        // A labelled zero kept apart from 10 goes back as the value the structure gives it.
        const auto cero = v.Clase == ClaseY || v.Clase == ClaseYS ? ValorCampoCeros(s, v.Columnas[0]) : std::nullopt;
        const float codigo = LongitudCampo(s, v.Columnas[0]) == 2 ? 100.0f : 1000.0f;
        if (cero && Recodifica(v, codigo) == codigo) {
            v.Recodificacion.push_back(codigo);
            v.Recodificacion.push_back(static_cast<float>(*cero));
        }
        // The missing values the source of an import declared, as it declared them;
        // else the codes the structure leaves out of the statistics.
        if (v.ValoresPerdidos.empty() && v.Clase != ClaseYB)
            v.ValoresPerdidos = PerdidosDeclarados(s, v.Columnas[0], v.Clase == ClaseYA);
        if (v.ValoresPerdidos.empty() && (v.Clase == ClaseY || v.Clase == ClaseYS)) {
            std::vector<float> codigos;
            for (float c : CodigosSinValor(s, v.Columnas[0])) codigos.push_back(Recodifica(v, c));
            v.ValoresPerdidos = PerdidosSpss(codigos);
        }
    }
    return true;
}

} // namespace orva
