/*
 * Turns the choices on a table's properties into clauses of text, and reads such clauses back to
 * fill the properties panel. New clauses go in front of PropiedadesTabla, with the older ones left
 * behind them. LlenaPanel gathers the values in force, and AplicaPanel writes the user's choices,
 * counts the table and shows it. The element options go into the text of EjeF instead and start no
 * count.
 */
#include "builder/propiedades_tabla.h"

#include <algorithm>

#include "platform/numeros.h"
#include "platform/texto.h"
#include "syntax/clausulas.h"
#include "tables/conteo.h"
#include "tables/muestra_tabla.h"

namespace orva {

namespace {

void CuentaYMuestra(Sesion& s) {
    ProcesaTabla(s);
    MuestraTabla(s);
}

// Each clause goes in front of the last, so avh 3 leaves ",bmd 2,test 0,avh 3" followed by the
// earlier text.
void PonSolo(Sesion& s, int avh) {
    PonDelante(s, ",avh " + TextoEntero(avh));
    PonDelante(s, ",test 0");
    PonDelante(s, ",bmd 2");
}

bool Contiene(const std::string& texto, const std::string& buscado) { return texto.find(buscado) != std::string::npos; }

// The value in force of an option: the last non-empty one of the general options,
// the X and Y axis texts and (unless left out) the table's own clauses.
std::string ValorEnVigor(const Sesion& s, const std::string& clave, const std::string& defecto, bool propias = true) {
    std::string valor = BuscaClausula(s.Tablas.OpcionesGenerales, clave);
    // The default stands in for the general options only, so an axis or the table can still
    // override it. With 1 in the general options, 2 in Y and 3 in the table the result is 3, or 2
    // when the table's own clauses are left out.
    if (valor.empty()) valor = defecto;
    std::vector<const std::string*> textos{&s.Constructor.EjeX.Peje, &s.Constructor.EjeY.Peje};
    if (propias) textos.push_back(&s.Tablas.PropiedadesTabla);
    for (const std::string* t : textos)
        if (std::string v = BuscaClausula(*t, clave); !v.empty()) valor = v;
    return valor;
}

// The decimals lists: 0 to n, at least 0 to 4, with n selected.
void Decimales(const std::string& valor, std::vector<std::string>& items, int32_t& elegido) {
    // A number past every list selects none.
    const long long n = EnteroSiCabe<long long>(RedondeaPar(Val(valor))).value_or(-1);
    items.clear();
    // A value of 2 lists 0 to 4 and 7 lists 0 to 7. A value of 150 lists 0 to 99 with nothing
    // selected.
    for (long long i = 0; i <= std::max(4LL, std::min(n, 99LL)); ++i) items.push_back(TextoEntero(i));
    elegido = n >= 0 && n < static_cast<long long>(items.size()) ? static_cast<int32_t>(n) : -1;
}

// The order is that of the Tests names and of the numbers LlenaPanel gives to Test; AplicaPanel
// uses that number as the index here, so the three must change together.
const char* const ClausulasTest[] = {",test 0", ",test 1809095", ",test 1909599", ",test 28090", ",test 29095",
                                     ",test 29599"};

} // namespace

void PonDelante(Sesion& s, const std::string& clausula) { s.Tablas.PropiedadesTabla = clausula + s.Tablas.PropiedadesTabla; }

void MnuTablaConfigurarSolo_Click(Sesion& s, int avh) {
    PonSolo(s, avh);
    CuentaYMuestra(s);
}

void MnuTablaConfigurarPredeterminadas_Click(Sesion& s) {
    // Weighting switched off is the one setting that outlives the reset, and it is found by its
    // literal text, as AplicaPanel writes it.
    s.Tablas.PropiedadesTabla = Contiene(s.Tablas.PropiedadesTabla, "pondera 0") ? ",pondera 0" : "";
    s.Ventana.AnchosPredeterminados = -1;
    CuentaYMuestra(s);
}

// `marcado` is the state before the click and the result is the new one. Nothing is counted or
// shown here.
bool MnuTablaConfigurarResaltar_Click(Sesion& s, bool marcado) {
    PonDelante(s, marcado ? ",md 0" : ",md 13434879");
    return !marcado;
}

void MnuTablaTransponer_Click(Sesion& s) {
    EstadoConstructor& c = s.Constructor;
    // EjeA serves as the spare for the swap, so what it held is lost and it ends with the old X
    // axis.
    c.EjeA = c.EjeX;
    c.EjeX = c.EjeY;
    c.EjeY = c.EjeA;
    CuentaYMuestra(s);
}

void MnuElementosPropiedadesOrdenar_Click(Sesion& s, bool marcado) {
    // `marcado` is the state before the click, so the opposite is written; MnuElementos_Click
    // shows the item checked for a value of 1.
    s.Constructor.EjeF.Peje = (marcado ? ",o 0," : ",o 1,") + s.Constructor.EjeF.Peje;
}

void MnuElementosPropiedadesEliminarVacias_Click(Sesion& s, bool marcado) {
    s.Constructor.EjeF.Peje = (marcado ? ",im -1," : ",im 0,") + s.Constructor.EjeF.Peje;
}

PanelPropiedades LlenaPanel(Sesion& s) {
    PanelPropiedades p;
    p.Porcentajes = {"Absolutos", "Verticales", "Horizontales", "Diagonales", "Afinidades (V/Vmargen)"};
    const std::string avh = ValorEnVigor(s, "Avh", "1");
    // Each digit of the value is one choice: "13" selects Absolutos and Horizontales. The
    // statistics below are read the same way.
    for (int k = 1; k <= 5; ++k) p.PorcentajesElegidos.push_back(Contiene(avh, TextoEntero(k)));

    // Base, Media, Desvio, Mínimo, Máximo, Sumatoria, Test vs. 0, Error.
    for (int i : {5, 6, 7, 8, 9, 10, 12, 13}) p.Medias.push_back(s.Tablas.TextosEstadisticos[static_cast<size_t>(i)]);
    const std::string bmd = ValorEnVigor(s, "Bmd", "2");
    for (int k = 1; k <= 8; ++k) p.MediasElegidas.push_back(Contiene(bmd, TextoEntero(k)));

    p.Tests = {"Ninguno", "C/complemento 80-90-95", "C/complemento 90-95-99", "E/columnas 80-90", "E/columnas 90-95",
               "E/columnas 95-99"};
    const std::string test = ValorEnVigor(s, "Test", "0");
    // The long codes must come before the single digits, because they contain them: "1809095"
    // would otherwise match "1" and select item 2 instead of 1.
    p.Test = Contiene(test, "1809095") ? 1
             : Contiene(test, "1909599") ? 2
             : Contiene(test, "28090")   ? 3
             : Contiene(test, "29095")   ? 4
             : Contiene(test, "29599")   ? 5
             : Contiene(test, "1")       ? 2
             : Contiene(test, "2")       ? 5
                                         : 0;

    // The table's own clause is left out here, otherwise a table with "pondera 0" would lose the
    // list that lets the user turn weighting on again. Ponderar stays empty when no weight is set,
    // and the two functions that take the panel test its size for that.
    const std::string pondera = Recorta(ValorEnVigor(s, "Pondera", "", false));
    if (!pondera.empty() && pondera != "0") {
        p.Ponderar = {"No", "Si"};
        std::string propia = Recorta(BuscaClausula(s.Tablas.PropiedadesTabla, "Pondera"));
        const std::string v = propia.empty() ? pondera : propia;
        p.Pondera = v == "0" ? 0 : 1;
    }

    Decimales(ValorEnVigor(s, "Decp", "0"), p.DecPor, p.DecimalesPor);
    Decimales(ValorEnVigor(s, "Decm", "0"), p.DecMed, p.DecimalesMed);

    p.Orden = {"Natural", "Decreciente", "Creciente"};
    const std::string o = ValorEnVigor(s, "O", "0");
    p.OrdenElegido = Contiene(o, "0") ? 0 : Contiene(o, "1") ? 1 : Contiene(o, "2") ? 2 : -1;
    return p;
}

bool AplicaPanel(Sesion& s, const PanelPropiedades& p) {
    std::string a, b;
    // Positions become digits counted from 1, the form LlenaPanel reads: the first and third items
    // give "13".
    for (size_t k = 0; k < p.PorcentajesElegidos.size(); ++k)
        if (p.PorcentajesElegidos[k]) a += TextoEntero(static_cast<long long>(k) + 1);
    if (a.empty()) {
        s.UI->Mensaje("Porcentajes: Seleccione al menos un item");
        return false;
    }
    PonDelante(s, ",avh " + a);
    for (size_t k = 0; k < p.MediasElegidas.size(); ++k)
        if (p.MediasElegidas[k]) b += TextoEntero(static_cast<long long>(k) + 1);
    if (b.empty()) {
        s.UI->Mensaje("Estadísticas: Seleccione al menos un item");
        return false;
    }
    PonDelante(s, ",bmd " + b);
    if (p.Test >= 0 && p.Test <= 5) PonDelante(s, ClausulasTest[p.Test]);
    auto item = [](const std::vector<std::string>& items, int32_t i) {
        return i >= 0 && static_cast<size_t>(i) < items.size() ? items[static_cast<size_t>(i)] : std::string();
    };
    PonDelante(s, ",decp " + item(p.DecPor, p.DecimalesPor));
    PonDelante(s, ",decm " + item(p.DecMed, p.DecimalesMed));
    if (p.Ponderar.size() == 2) {
        // Weighting is turned on by taking the "pondera 0" away, which lets the weight of the
        // general options or the axes apply again.
        if (p.Pondera == 1) s.Tablas.PropiedadesTabla = Reemplaza(s.Tablas.PropiedadesTabla, "pondera 0", " ");
        else if (!Contiene(s.Tablas.PropiedadesTabla, "pondera 0")) PonDelante(s, ",pondera 0");
    }
    // The order clause serves this one count: the text is saved before it goes in and put back
    // after the table is shown.
    const std::string guardadas = s.Tablas.PropiedadesTabla;
    PonDelante(s, ",O " + (p.OrdenElegido >= 0 ? TextoEntero(p.OrdenElegido) : std::string()));
    CuentaYMuestra(s);
    s.Tablas.PropiedadesTabla = guardadas;
    return true;
}

// Shows the table again without a new count, unlike MnuTablaConfigurarSolo_Click.
void PanelSolo(Sesion& s, int avh) {
    PonSolo(s, avh);
    MuestraTabla(s);
}

void PanelPredeterminadas(Sesion& s, const PanelPropiedades& p) {
    std::string nuevo;
    if (p.Ponderar.size() == 2) {
        // Read before the text is replaced below, so that a message appears only when the
        // weighting really changes.
        const bool ponderada = !Contiene(s.Tablas.PropiedadesTabla, "pondera 0");
        if (p.Pondera == 1) {
            if (!ponderada) s.UI->Mensaje("Ponderación habilitada");
        } else {
            if (ponderada) s.UI->Mensaje("Ponderación deshabilitada");
            nuevo = ",pondera 0";
        }
    }
    s.Tablas.PropiedadesTabla = nuevo;
    CuentaYMuestra(s);
}

} // namespace orva
