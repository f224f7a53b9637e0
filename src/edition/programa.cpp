// Preparation of the edition program: "DEC" declarations, the rewrite of ">",
// and the two passes that turn the edition's own statements into instructions.
#include "edition/programa.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "platform/numeros.h"
#include "platform/texto.h"
#include "project/escape_estructura.h"
#include "project/etiquetas.h"
#include "records/valores.h"
#include "sesion/sesion.h"
#include "syntax/clausulas.h"
#include "syntax/condiciones.h"
#include "edition/comandos.h"
#include "syntax/listas.h"
#include "syntax/referencias.h"
#include "syntax/temporarias.h"

namespace orva {

const char* const PalabrasComando[20] = {"EXN", "FIJ", "DER", "IZQ", "BAJ", "MED", "SUM",
                                         "COL", "VAL", "BIN", "AGR", "PRO", "COC", "CAT",
                                         "MAX", "MXM", "YPL", "POR", "MAS", "REC"};

namespace {

constexpr int kModoColumnas = 1;
constexpr int kModoValores = 3;

bool EnBlanco(std::string_view texto) { return texto.find_first_not_of(' ') == std::string_view::npos; }

// Whether a column or a temporary has a name made of blanks, which a list of
// columns would read in its blanks.
bool HayNombreEnBlanco(const Sesion& s) {
    const auto& e = s.Proyecto.Estructura;
    for (size_t i = 1; i < e.ColumnasConNombre.size(); ++i) {
        const int c = e.ColumnasConNombre[i];
        if (c >= 0 && static_cast<size_t>(c) < e.NombreColumna.size()) {
            const std::string& nombre = e.NombreColumna[static_cast<size_t>(c)];
            if (!nombre.empty() && EnBlanco(nombre)) return true;
        }
    }
    for (const std::string& nombre : s.Sintaxis.Temp.NombresTemporarias)
        if (!nombre.empty() && EnBlanco(nombre)) return true;
    return false;
}

// A list read by the list parser, kept as its count at [0] and its values; the
// words that gave them, as written, in `escritos` when asked for.
std::vector<float> Lista(Sesion& s, int modo, const std::string& texto, std::vector<std::string>* escritos = nullptr) {
    // A clause that is not there, or has no value, is an empty list: most clauses
    // of a statement are absent, and the parser is not worth calling.
    if (EnBlanco(texto) && (modo == kModoValores || !HayNombreEnBlanco(s))) return {0};
    std::vector<double> leida;
    std::vector<std::string> palabras;
    LeeLista(s, modo, texto, leida, palabras);
    size_t n = leida.empty() ? 0 : static_cast<size_t>(leida[0]);
    if (n + 1 > leida.size()) n = leida.empty() ? 0 : leida.size() - 1;
    std::vector<float> r(leida.begin(), leida.begin() + static_cast<long>(n + 1));
    if (r.empty()) r.push_back(0);
    if (escritos) *escritos = std::move(palabras);
    return r;
}

size_t Cuenta(const std::vector<float>& lista) { return static_cast<size_t>(lista[0]); }

// A list of columns read for instruction `instruccion`. Columns are 16-bit numbers:
// a number beyond them (1E40, or the "*" mark) would turn into another column. The
// sources that the run reads (`leidas`) must be variables it can read: a data
// column, a temporary or a special variable; any other (a misspelt name, a mark,
// a column past the project) would be refused at the first case as the number it
// reads as, and the refused value written. Each is refused here, named as
// written, with the statement. False with MensajeError set on a refusal.
bool ListaColumnas(Sesion& s, const std::string& texto, const std::string& instruccion, std::vector<float>& lista,
                   bool leidas) {
    std::vector<std::string> escritos;
    lista = Lista(s, kModoColumnas, texto, &escritos);
    for (size_t k = 1; k <= Cuenta(lista); ++k) {
        const bool cabe = lista[k] >= -32768 && lista[k] <= 32767;
        if (cabe && (!leidas || ColumnaDeLista(s, lista[k], VariablesLista::ConEspeciales))) continue;
        const std::string escrito = k < escritos.size() ? escritos[k] : std::string();
        s.MensajeError = ValorNombrado(escrito, TextoReal(lista[k])) + " COLUMNA FUERA DE RANGO EN: \n" + instruccion;
        return false;
    }
    return true;
}

// The first command word of the precedence list found as a clause; "" when none.
// A clause's word runs from the blanks after its comma to a blank, a comma or the
// end, as BuscaClausula reads a key: each word of the statement is read once and
// looked up in the list.
const char* BuscaPalabraComando(const std::string& comando) {
    constexpr size_t kPalabras = std::size(PalabrasComando);
    size_t primera = kPalabras;
    for (size_t coma = comando.find(','); coma != std::string::npos; coma = comando.find(',', coma + 1)) {
        const size_t inicio = std::min(comando.find_first_not_of(' ', coma + 1), comando.size());
        const std::string_view palabra =
            std::string_view(comando).substr(inicio, comando.find_first_of(" ,", inicio) - inicio);
        for (size_t k = 0; k < primera; ++k)
            if (IgualesSinMayusculas(palabra, PalabrasComando[k])) primera = k;
    }
    return primera < kPalabras ? PalabrasComando[primera] : "";
}

// "F" alone or followed by a blank, in either case.
bool EsLineaFiltro(const std::string& comando) {
    return !comando.empty() && MayusculaCp1252(comando[0]) == 'F' && (comando.size() == 1 || comando[1] == ' ');
}

void CreaTablas(ProgramaEdicion& p, size_t n) {
    p.ComandoInstruccion.assign(n + 1, "");
    p.TextoInstruccion.assign(n + 1, "");
    p.SentenciaInstruccion.assign(n + 1, "");
    p.CondicionInstruccion.assign(n + 1, 0);
    for (auto* t : {&p.DestinoInstruccion, &p.OrigenInstruccion, &p.ValoresE, &p.ValoresW,
                    &p.ValoresV, &p.ColumnasXpl})
        t->assign(n + 1, std::vector<float>{0});
    p.ValorOtrosE.assign(n + 1, 0);
    p.HayOtrosE.assign(n + 1, 0);
    p.FactorInstruccion.assign(n + 1, 1);
    p.SumandoInstruccion.assign(n + 1, 0);
    p.DecimalesInstruccion.assign(n + 1, 0);
    p.RepInstruccion.assign(n + 1, 0);
    p.NumCondiciones = 0;
    p.InstruccionActual = 0;
    p.LineasCondicion.clear();
}

// First pass: instructions and conditions, to size the tables, and the command
// word of each statement (desde first) for the second. False when there are more
// than the 16-bit instruction numbers can hold.
bool CuentaInstrucciones(Sesion& s, const std::vector<std::string>& comandos, int desde, int hasta,
                         std::vector<const char*>& palabras) {
    ProgramaEdicion& p = s.Sintaxis.Edicion;
    int instrucciones = 0, condiciones = 0;
    palabras.clear();
    for (int i = desde; i <= hasta; ++i) {
        const std::string& c = comandos[static_cast<size_t>(i)];
        palabras.push_back(BuscaPalabraComando(c));
        if (EsLineaFiltro(c)) {
            ++instrucciones;
            if (c.find_first_not_of(' ', 1) != std::string::npos) ++condiciones;
        } else if (*palabras.back()) {
            ++instrucciones;
            if (!BuscaClausula(c, "R").empty()) ++condiciones;
        }
    }
    if (instrucciones > INT16_MAX) {
        s.MensajeError = "La sintaxis de edición tiene más de " + TextoEntero(INT16_MAX) + " instrucciones";
        return false;
    }
    p.NumInstrucciones = static_cast<int16_t>(instrucciones);
    p.NumCondicionesContadas = static_cast<int16_t>(condiciones);
    CreaTablas(p, static_cast<size_t>(instrucciones));
    return true;
}

// The columns c .. c + LongitudColumna(c) - 1 of one data field, for BAJ.
bool ColumnasDelCampo(Sesion& s, std::vector<float>& lista, const std::string& texto,
                      const char* mensaje, const std::string& instruccion) {
    std::vector<float> col;
    if (!ListaColumnas(s, texto, instruccion, col, false)) return false;
    if (Cuenta(col) < 1) return true;
    long c = static_cast<long>(RedondeaPar(col[1]));
    if (c > static_cast<long>(s.Proyecto.NumColumnas)) {
        s.MensajeError = std::string(mensaje) + "\n" + instruccion;
        return false;
    }
    if (c < 1) return true;   // left to the command's own range check
    const auto& longitud = s.Proyecto.Estructura.LongitudColumna;
    int w = static_cast<size_t>(c) < longitud.size() ? std::max<int>(1, longitud[static_cast<size_t>(c)]) : 1;
    lista.assign(1, static_cast<float>(w));
    for (int k = 0; k < w; ++k) lista.push_back(static_cast<float>(c + k));
    return true;
}

// Destinations of instruction n read from the text before the first comma.
bool LeeDestinos(Sesion& s, int n, const std::string& comando, const std::string& palabra) {
    ProgramaEdicion& p = s.Sintaxis.Edicion;
    const std::string& instruccion = p.TextoInstruccion[static_cast<size_t>(n)];
    std::string texto = comando.substr(0, comando.find(','));
    auto& destino = p.DestinoInstruccion[static_cast<size_t>(n)];
    if (palabra == "BAJ") {
        destino = Lista(s, kModoValores, texto);
        if (Cuenta(destino) == 1 &&
            !ColumnasDelCampo(s, destino, texto, "La variable de destino no puede ser temporaria",
                              instruccion))
            return false;
    } else {
        destino = Lista(s, kModoColumnas, texto);
    }
    if (Cuenta(destino) == 0) {
        s.MensajeError = "VARIABLE DE DESTINO NO DEFINIDA EN\n" + instruccion;
        return false;
    }
    const float maximo = s.Proyecto.NumColumnas + s.Sintaxis.Temp.NumTemporarias;
    for (size_t j = 1; j <= Cuenta(destino); ++j) {
        if (destino[j] < 1 || destino[j] > maximo) {
            s.MensajeError = "VARIABLE DE DESTINO NO DECLARADA EN\n" + instruccion;
            return false;
        }
    }
    return true;
}

bool EsTemporaria(const Sesion& s, float columna) {
    return columna > s.Proyecto.NumColumnas &&
           columna <= s.Proyecto.NumColumnas + s.Sintaxis.Temp.NumTemporarias;
}

std::string& DefinicionTemporaria(Sesion& s, float columna) {
    return s.Sintaxis.Temp.TitulosTemporarias[static_cast<size_t>(columna - s.Proyecto.NumColumnas)];
}

// CAT labels its destination with the titles of its sources.
bool TitulaCAT(Sesion& s, int n) {
    ProgramaEdicion& p = s.Sintaxis.Edicion;
    const auto& origen = p.OrigenInstruccion[static_cast<size_t>(n)];
    const auto& destino = p.DestinoInstruccion[static_cast<size_t>(n)];
    std::string etiquetas;
    for (size_t k = 1; k <= Cuenta(origen); ++k) {
        std::vector<std::string> titulo;
        EtiquetasColumna(s, 0, static_cast<int16_t>(origen[k]), titulo);
        if (!s.MensajeError.empty()) return false;
        // The title is shown text: the labels of the temporary go through the macros again.
        etiquetas += (titulo.empty() ? std::string() : ProtegeReferencias(titulo[0])) + " (" +
                     TextoEntero(static_cast<long long>(k)) + ") ";
    }
    for (size_t j = 1; j <= Cuenta(destino); ++j) {
        if (!EsTemporaria(s, destino[j])) continue;
        if (j == 1) DefinicionTemporaria(s, destino[j]) += etiquetas;
        else DefinicionTemporaria(s, destino[j]) = "titulo (0)";
    }
    return true;
}

// Second pass for one statement that holds a command word.
bool PreparaInstruccion(Sesion& s, std::string comando, std::string palabra) {
    ProgramaEdicion& p = s.Sintaxis.Edicion;
    const int n = ++p.InstruccionActual;
    const size_t i = static_cast<size_t>(n);
    p.ComandoInstruccion[i] = palabra;
    p.TextoInstruccion[i] = comando;
    p.SentenciaInstruccion[i] = comando;

    std::string r = BuscaClausula(comando, "R");
    if (!r.empty()) {
        p.CondicionInstruccion[i] = ++p.NumCondiciones;
        p.LineasCondicion += "\n" + r;
    }

    // POR, MAS and REC are COL of the destination onto itself.
    if (palabra == "POR" || palabra == "MAS" || palabra == "REC") {
        palabra = "COL";
        p.ComandoInstruccion[i] = palabra;
        std::string destino = comando.substr(0, comando.find(','));
        comando = Mayusculas(comando);
        comando = Reemplaza(comando, ",REC ", ",E ");
        comando = Reemplaza(comando, ",POR ", ",EF ");
        comando = Reemplaza(comando, ",MAS ", ",EF 1 ");
        comando += ",COL " + destino;
    }

    if (!LeeDestinos(s, n, comando, palabra)) return false;

    std::string fuente = BuscaClausula(comando, palabra);
    if (size_t igual = fuente.find('='); igual != std::string::npos) {
        comando += ",V " + fuente.substr(igual + 1);
        fuente.resize(igual);
    }
    auto& origen = p.OrigenInstruccion[i];
    if (palabra == "VAL") {
        origen = Lista(s, kModoValores, fuente);
    } else if (palabra == "BAJ") {
        origen = Lista(s, kModoValores, fuente);
        if (Cuenta(origen) == 1 &&
            !ColumnasDelCampo(s, origen, fuente, "La variable de origen no puede ser temporaria",
                              p.TextoInstruccion[i]))
            return false;
    } else if (!ListaColumnas(s, fuente, p.TextoInstruccion[i], origen, true)) {
        return false;
    }

    if (palabra == "CAT" && !TitulaCAT(s, n)) return false;

    const auto& destino = p.DestinoInstruccion[i];
    if (std::string t = BuscaClausula(comando, "T"); !t.empty() && EsTemporaria(s, destino[1]))
        DefinicionTemporaria(s, destino[1]) += t;

    if (!BuscaClausula(comando, "REP").empty()) {
        if (!AceptaVersionRestringida(
                s, comando, "En la versión 6.12, el subcomando REP es de uso restringido",
                "Si acepta, el comando REP podrá ser utilizado y el usuario estará obligado a "
                "trabajar con la versión 6.12.27 o superior"))
            return false;
        p.RepInstruccion[i] = 1;
    }

    p.ValoresE[i] = Lista(s, kModoValores, BuscaClausula(comando, "E"));
    const auto& e = p.ValoresE[i];
    for (size_t k = 1; k + 1 <= Cuenta(e); ++k) {
        if (e[k] == static_cast<float>(ValorCualquiera)) {
            p.ValorOtrosE[i] = e[k + 1];
            p.HayOtrosE[i] = 1;
            break;
        }
    }

    if (std::string ef = BuscaClausula(comando, "EF"); !ef.empty()) {
        std::vector<float> v = Lista(s, kModoValores, ef);
        if (Cuenta(v) >= 1) p.FactorInstruccion[i] = v[1];
        if (Cuenta(v) >= 2) p.SumandoInstruccion[i] = v[2];
    }
    if (std::string por = BuscaClausula(comando, "POR"); !por.empty()) {
        std::vector<float> v = Lista(s, kModoValores, por);
        if (Cuenta(v) >= 1) p.FactorInstruccion[i] = v[1];
    }
    if (std::string mas = BuscaClausula(comando, "MAS"); !mas.empty()) {
        std::vector<float> v = Lista(s, kModoValores, mas);
        if (Cuenta(v) >= 1) p.SumandoInstruccion[i] = v[1];
    }

    p.ValoresW[i] = Lista(s, kModoValores, BuscaClausula(comando, "W"));
    std::string v = BuscaClausula(comando, "V");
    if (v.empty()) v = BuscaClausula(comando, "MAT");
    if (v.empty()) v = BuscaClausula(comando, "X");
    p.ValoresV[i] = Lista(s, kModoValores, v);

    // Without a D clause, no decimal places: the list "0".
    std::string d = BuscaClausula(comando, "D");
    std::vector<float> decimales = d.empty() ? std::vector<float>{1, 0} : Lista(s, kModoValores, d);
    if (Cuenta(decimales) != 1) {
        s.MensajeError = comando + "\nERROR 'D'" + TextoEntero(static_cast<long long>(Cuenta(decimales)));
        return false;
    }
    // The places are kept in 16 bits: a greater number would turn into another one.
    const double lugares = RedondeaPar(decimales[1]);
    if (!(lugares >= -32768 && lugares <= 32767)) {
        s.MensajeError = comando + "\nERROR 'D': " + Recorta(d) + " no es un número de decimales válido";
        return false;
    }
    p.DecimalesInstruccion[i] = static_cast<int16_t>(lugares);

    return ListaColumnas(s, BuscaClausula(comando, "XPL"), p.TextoInstruccion[i], p.ColumnasXpl[i], true);
}

// `comando` is the program's from here on: one of its texts is the statement itself.
void PreparaFiltroEdicion(ProgramaEdicion& p, std::string comando) {
    const size_t i = static_cast<size_t>(++p.InstruccionActual);
    p.ComandoInstruccion[i] = "FIL";
    std::string condicion = Recorta(comando.substr(1));
    if (condicion.empty()) return;
    p.TextoInstruccion[i] = comando;
    p.SentenciaInstruccion[i] = std::move(comando);
    p.CondicionInstruccion[i] = ++p.NumCondiciones;
    condicion = Reemplaza(Reemplaza(condicion, "(", ""), ")", "");
    p.LineasCondicion += "\n" + condicion;
}

void MuestraAvance(Sesion& s, size_t indice, size_t total) {
    long pc = static_cast<long>(RedondeaPar(static_cast<double>(indice) * 100.0 /
                                            static_cast<double>(total ? total : 1)));
    s.UI->PanelEstado(4, TextoEntero(pc) + "%");
    s.Datos.Label3 = "Interpreta instrucciones de edición " + TextoEntero(pc) + "%";
}

} // namespace

bool PreparaEdicion(Sesion& s, std::vector<std::string>& comandos, int desde, int hasta) {
    ProgramaEdicion& p = s.Sintaxis.Edicion;
    s.Sintaxis.FiltroInvalido = -1;
    p.TextoPreparado.clear();
    s.Tablas.ColumnaPonderacion = 0;

    for (size_t i = 1; i < comandos.size(); ++i) ResuelveNombres(s, comandos[i]);
    for (size_t i = 1; i < comandos.size(); ++i) {
        std::string& c = comandos[i];
        if (size_t mayor = c.find('>'); mayor != std::string::npos)
            c = c.substr(mayor + 1) + ",R " + c.substr(0, mayor);
    }

    s.UI->PanelEstado(3, "Interpreta edición...");
    s.UI->PanelEstado(4, "0");
    // The declaration errors end the run; the other routines' errors wait for the execution.
    std::string pendiente = s.MensajeError;
    s.MensajeError.clear();
    DeclaraTemporarias(s, comandos);   // empties the temporaries first
    if (!s.MensajeError.empty()) return false;
    s.MensajeError = pendiente;

    s.Tablas.IndiceRotado.assign(
        static_cast<size_t>(s.Proyecto.NumColumnas) + static_cast<size_t>(s.Sintaxis.Temp.NumTemporarias) + 1, 0);

    if (hasta >= static_cast<int>(comandos.size())) hasta = static_cast<int>(comandos.size()) - 1;
    std::vector<const char*> palabras;
    if (!CuentaInstrucciones(s, comandos, desde, hasta, palabras)) return false;
    for (int i = desde; i <= hasta; ++i) {
        if (i % 100 == 0) MuestraAvance(s, static_cast<size_t>(i), comandos.size() - 1);
        const std::string& c = comandos[static_cast<size_t>(i)];
        if (const char* palabra = palabras[static_cast<size_t>(i - desde)]; *palabra) {
            if (!PreparaInstruccion(s, c, palabra)) return false;
        } else if (EsLineaFiltro(c)) {
            // Nothing reads the statement after this: the program takes it.
            PreparaFiltroEdicion(p, std::move(comandos[static_cast<size_t>(i)]));
        }
    }

    s.UI->PanelEstado(3, "Carga filtros...");
    s.UI->PanelEstado(4, "0");
    CompilaCondiciones(s, p.LineasCondicion, p.CondicionesEdicion);
    return true;
}

} // namespace orva
