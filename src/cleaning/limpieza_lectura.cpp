/*
 * Turns the two syntax boxes of cleaning into numbered commands, runs their edition blocks and,
 * when the commands have changed since the last successful reading, fills the rule tables.
 * LeeCondicionesClean drives it: it resolves names, then LeeInstrucciones counts the statements,
 * sizes the tables and hands each chosen one to Lector. Lists go into one shared pool and
 * conditions into one list of texts, to which a rule keeps indexes; the texts are compiled
 * together at the end. A failure travels as a FinLectura exception up to LeeCondicionesClean, so
 * callers look at MensajeError alone.
 */
#include "cleaning/limpieza_lectura.h"

#include <algorithm>
#include <array>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "edition/frente_proceso.h"
#include "platform/numeros.h"
#include "platform/paneles.h"
#include "platform/texto.h"
#include "records/registros.h"
#include "sesion/sesion.h"
#include "syntax/condiciones.h"
#include "edition/edicion.h"
#include "syntax/listas.h"
#include "syntax/referencias.h"
#include "sesion/procesos.h"

namespace orva {

namespace {

// Rule, condition and part numbers are 16-bit.
constexpr long kLimite = 32767;

const char* const kErrorSintaxis = "ERROR DE SINTAXIS. LAS INSTRUCCIONES DEBEN COMENZAR CON Y, F, C ó G";

// Cut at every comma (an empty text is one empty part).
std::vector<std::string> Partes(const std::string& t) { return Divide(t, ","); }

// Puts the separator between parts and none at the ends, so Divide with the same separator gives
// the parts back; Marcas and the kept commands of LeeCondicionesClean rely on it.
std::string Une(const std::vector<std::string>& partes, const char* separador) {
    std::string r;
    for (size_t i = 0; i < partes.size(); ++i) {
        if (i) r += separador;
        r += partes[i];
    }
    return r;
}

// The first two characters and a blank, upper-cased and trimmed.
std::string Clave(const std::string& comando) { return Recorta(Mayusculas(comando.substr(0, 2) + " ")); }

// A failure that ends the reading: the text stays in MensajeError.
struct FinLectura {};

// The text is taken by value because ColumnaMarcada passes MensajeError itself. Being noreturn, it
// can also close Tipo, which has no return after its last call.
[[noreturn]] void Termina(Sesion& s, std::string mensaje, bool muestra) {
    s.MensajeError = std::move(mensaje);
    if (muestra) s.UI->Mensaje(s.MensajeError);
    throw FinLectura{};
}

// Only these kinds are acted on by the run; a kind outside them would check nothing.
constexpr std::array<std::string_view, 7> kTiposDobles = {"VU", "VN", "<=", "=<", ">=", "=>", "TN"};
constexpr std::string_view kTiposSimples = "ABCIERTVMP=<>S";

// Kinds whose own argument lists columns; codes for them come in brackets. The kinds of
// EsTipoValores list codes directly.
bool EsTipoColumnas(std::string_view t) {
    return t == "=" || t == "<" || t == ">" || t == "<=" || t == ">=" || t == "=<" || t == "=>" || t == "T" ||
           t == "TN";
}
bool EsTipoValores(std::string_view t) {
    return t == "M" || t == "P" || t == "S" || t == "E" || t == "V" || t == "VU" || t == "VN";
}

// Fills the tables one statement at a time. Instruccion sets the rule number that At uses for
// every cell, then strips the marks, keeps the text as written and passes the statement on by its
// opening letter. The tables must already have their size.
class Lector {
public:
    Lector(Sesion& s) : s_(s), r_(s.Limpieza.Reglas) {}

    // Reads statement `comando` (names resolved) with its copy as written `copia` as rule k.
    void Instruccion(std::string comando, std::string copia, int32_t k) {
        k_ = k;
        // Messages go first: a pair of @m is erased with all it encloses, so a "@c" inside a
        // message is not taken for a column mark.
        Marcas(comando, copia, "@m");
        Marcas(comando, copia, "@c");
        const std::vector<std::string> textos = Partes(copia);
        for (size_t m = 0; m < textos.size() && static_cast<int32_t>(m) <= r_.D; ++m) At(r_.TextoRegla, m) = textos[m];
        // The letter needs a blank or the end of the text after it: "Y 5" gives "Y", but "Y5"
        // gives "Y5", which no branch accepts.
        const std::string clave = Clave(comando);
        if (clave == "F") {
            At(r_.TipoRegla, 0) = "F";
            std::string condicion = Recorta(comando.substr(1));
            // With a bracket, the condition is what follows the first one: "F Adultos (P2=1)"
            // leaves "P2=1", and the words before it survive in TextoRegla.
            if (const size_t p = condicion.find('('); p != std::string::npos)
                condicion = Recorta(Reemplaza(condicion.substr(p + 1), ")", " "));
            // An empty condition still takes a number in the list of texts, but the rule's cell is
            // not pointed at it.
            const int16_t n = NuevaCondicion(condicion);
            if (!condicion.empty()) At(r_.CondicionRegla, 0) = n;
        } else if (clave == "Y" || clave == "YS") {
            ReglaColumnas(comando, clave);
        } else if (clave == "C") {
            Condicion(comando);
        } else if (!comando.empty() && comando[0] == '&') {
            // passed over: it keeps its number and no kind
        } else {
            Termina(s_, comando + "\n" + kErrorSintaxis, false);
        }
    }

private:
    template <class T>
    T& At(std::vector<T>& v, size_t m) {
        return v[r_.I(static_cast<int32_t>(m), k_)];
    }

    // Message marks ("@m") or column marks ("@c"): the first pair of each part.
    void Marcas(std::string& comando, std::string& copia, const char* marca) {
        const bool columna = marca[1] == 'c';
        std::vector<std::string> partes = Partes(comando);
        std::vector<std::string> copias = Partes(copia);
        // Each comma part is treated alone, so both marks of a pair must lie in the same part. In
        // "T 7 @c5@c" the marks are at 4 and 7: one character is taken from 6, and five are erased
        // from 4.
        for (size_t m = 0; m < partes.size(); ++m) {
            std::string& parte = partes[m];
            const size_t p = parte.find(marca);
            if (p == std::string::npos) continue;
            const size_t q = parte.find(marca, p + 2);
            if (q == std::string::npos)
                Termina(s_, std::string(columna ? "No se encuentra el final de la columna en"
                                                : "No se encuentra el final del mensaje en") +
                                "\n" + parte,
                        true);
            const std::string texto = parte.substr(p + 2, q - p - 2);
            if (static_cast<int32_t>(m) <= r_.D) {
                if (columna) At(r_.ColumnaRegla, m) = ColumnaMarcada(texto, parte);
                else At(r_.MensajeRegla, m) = texto + ". ";
            }
            const std::string marcado = std::string(marca) + texto + marca;
            parte.erase(p, q + 2 - p);
            if (m < copias.size()) {
                // The mark is searched by its text, not by its position, since resolved names may
                // have moved it in the statement but not in the copy.
                if (const size_t c = copias[m].find(marcado); c != std::string::npos) copias[m].erase(c, marcado.size());
            }
        }
        comando = Une(partes, ",");
        copia = Une(copias, ",");
    }

    std::string ColumnaMarcada(const std::string& texto, const std::string& parte) {
        std::vector<int16_t> columnas;
        // Cleared first, so that a message left by an earlier list is not taken for a failure of
        // this column.
        s_.MensajeError.clear();
        LeeColumnaMencion(s_, texto, columnas);
        if (!s_.MensajeError.empty()) Termina(s_, s_.MensajeError, true);
        // The columns are counted from element 1, so one column means a size of 2.
        if (columnas.size() != 2) Termina(s_, "Debe haber una sola columna definida entre @c\n" + parte, true);
        if (columnas[1] > NumColumnasEntero(s_))
            Termina(s_, "La columna definida entre @c no debe ser temporaria\n" + parte, true);
        return TextoEntero(columnas[1]);
    }

    // Returns the position of the text in the list, which is the number rules store; a stored 0
    // reads as no condition in the run. The last text accepted gets number 32767, the highest a
    // 16-bit cell holds.
    int16_t NuevaCondicion(const std::string& texto) {
        auto& t = r_.TextosCondicionLimpieza;
        if (static_cast<long>(t.size()) > kLimite)
            Termina(s_, "Hay más de " + TextoEntero(kLimite) + " condiciones en la sintaxis de limpieza", false);
        t.push_back(texto);
        return static_cast<int16_t>(t.size() - 1);
    }

    // Appends a list; its first and last indexes (an empty list: first one above
    // last), and the words that gave its values as written.
    void Agrega(int modo, const std::string& texto, int32_t& inicio, int32_t& fin,
                std::vector<std::string>& escritos) {
        std::vector<double> lista;
        // The earlier message is put aside so that one from LeeLista can be told apart, and it
        // comes back when the list is accepted. After a refused list the message stays, and
        // LeeCondicionesClean does not record the syntax as compiled.
        const std::string error = s_.MensajeError;
        s_.MensajeError.clear();
        LeeLista(s_, modo, texto, lista, escritos);
        // A refused list leaves its message; the reading goes on with what it returned.
        if (s_.MensajeError.empty()) s_.MensajeError = error;
        auto& pool = r_.ListasLimpieza;
        inicio = static_cast<int32_t>(pool.size());
        // Element 0 holds how many values follow. With 10 elements in the pool, a list {3, 5, 6,
        // 7} gets the indexes 10 to 12; an empty one gets 10 and 9, so a loop over it does not
        // run.
        const size_t n = lista.empty() ? 0 : static_cast<size_t>(std::max(0.0, lista[0]));
        for (size_t i = 1; i <= n && i < lista.size(); ++i) pool.push_back(static_cast<float>(lista[i]));
        fin = static_cast<int32_t>(pool.size()) - 1;
    }
    void Agrega(int modo, const std::string& texto, int32_t& inicio, int32_t& fin) {
        std::vector<std::string> escritos;
        Agrega(modo, texto, inicio, fin, escritos);
    }

    // The first column of a rule must be a data column: a temporary cannot be
    // cleaned, a column 0 or below is not allowed, and one past the temporaries
    // (or past every 16-bit column) is out of range, named as written.
    void PrimeraColumna(const std::string& comando, float primera, const std::string& escrito) {
        const int columnas = NumColumnasEntero(s_);
        // Temporaries are accepted in this lookup to tell the two refusals apart: a column found
        // above the data columns is a temporary, and one not found is judged by its value.
        const std::optional<int16_t> c = ColumnaDeLista(s_, primera, VariablesLista::ConTemporarias);
        if (c && *c <= columnas) return;
        // A number beyond a double reads as 0: its sign tells where it lies.
        const double valor = MasAllaDeUnDoble(escrito) ? *LeeNumeroSinTope(escrito) : RedondeaPar(primera);
        if (c) Termina(s_, comando + "\nLAS VARIABLES 'EDO' NO PUEDEN LIMPIARSE", false);
        if (valor <= 0) Termina(s_, comando + "\nCOLUMNA NO PERMITIDA", false);
        Termina(s_, comando + "\n" + ValorNombrado(escrito, TextoReal(primera)) + ": COLUMNA FUERA DE RANGO", false);
    }

    // The columns pool[desde..hasta] (written as escritos[primero...]) are read by
    // the run: one that is no variable would be refused there at every case, as
    // the number it reads as; it is refused here once, as written.
    void ColumnasLeibles(const std::string& comando, int32_t desde, int32_t hasta,
                         const std::vector<std::string>& escritos, size_t primero) {
        for (int32_t j = desde; j <= hasta; ++j) {
            const float c = r_.ListasLimpieza[static_cast<size_t>(j)];
            if (ColumnaDeLista(s_, c, VariablesLista::ConEspeciales)) continue;
            // The words run in step with the pool. For a list stored at 20..22 checked from 21
            // with primero 2, pool element 22 was written as escritos[3].
            const std::string& escrito = escritos[primero + static_cast<size_t>(j - desde)];
            Termina(s_, comando + "\n" + ValorNombrado(escrito, TextoReal(c)) + ": COLUMNA FUERA DE RANGO", false);
        }
    }

    // Part 0 holds the rule's columns and part m becomes subcommand m. The first column is checked
    // more strictly than the others, which may also be temporaries or special variables.
    void ReglaColumnas(const std::string& comando, const std::string& clave) {
        At(r_.TipoRegla, 0) = clave;
        // The limit covers a bare "Y", one character long, for which a cut at 2 would be out of
        // range. Its column list is then empty and is refused below.
        const std::vector<std::string> partes = Partes(comando.substr(std::min<size_t>(2, comando.size())));
        int32_t& inicio = At(r_.InicioColumnasRegla, 0);
        int32_t& fin = At(r_.FinColumnasRegla, 0);
        std::vector<std::string> escritos;
        Agrega(1, partes[0], inicio, fin, escritos);
        // Not a FinLectura: LeeInstrucciones catches it as a standard exception and quotes the
        // statement in its own message.
        if (fin < inicio) throw std::runtime_error("sin columnas");
        PrimeraColumna(comando, r_.ListasLimpieza[static_cast<size_t>(inicio)], escritos[1]);
        ColumnasLeibles(comando, inicio + 1, fin, escritos, 2);
        for (size_t m = 1; m < partes.size() && static_cast<int32_t>(m) <= r_.D; ++m)
            Subcomando(comando, partes[m], m);
    }

    // The kind of a subcommand and its argument; refused when no check knows it.
    std::string Tipo(const std::string& sub, size_t m, std::string& argumento) {
        if (sub.empty()) return "";
        const std::string dos = Mayusculas(sub.substr(0, 2));
        // "= " (an operator followed by a blank) is the operator's kind.
        const std::string dosRecortado = Recorta(dos);
        // The search alone would also match pairs that straddle two kinds, such as "N " or "U ",
        // so the second test confirms the kind. "<= 12" gives "<=" and " 12"; "= 12" gives "= "
        // and "12". "V 3" is not found here and falls to the single letters.
        if (dos.size() == 2 && std::string_view("VU VN <= =< >= => TN ").find(dos) != std::string_view::npos &&
            (std::find(kTiposDobles.begin(), kTiposDobles.end(), dosRecortado) != kTiposDobles.end() ||
             (dosRecortado.size() == 1 && kTiposSimples.find(dosRecortado[0]) != std::string_view::npos))) {
            argumento = sub.substr(2);
            return dos;
        }
        const char uno = MayusculaCp1252(sub[0]);
        if (kTiposSimples.find(uno) != std::string_view::npos) {
            argumento = sub.substr(1);
            return std::string(1, uno);
        }
        const std::string& regla = At(r_.TextoRegla, 0);
        if (sub.find('|') != std::string::npos)
            Termina(s_, regla + "\nSintaxis obsoleta del subcomando de transferencia", false);
        Termina(s_, regla + "\n" + At(r_.TextoRegla, m) + "\nSubcomando no definido", false);
    }

    void Subcomando(const std::string& comando, const std::string& escrito, size_t m) {
        // A last index of -1 makes both lists empty until one is read, even for a subcommand that
        // turns out blank.
        At(r_.FinColumnasRegla, m) = -1;
        At(r_.FinCodigosRegla, m) = -1;
        const std::string sub = Recorta(escrito);
        std::string argumento;
        const std::string tipo = Tipo(sub, m, argumento);
        At(r_.TipoRegla, m) = tipo;
        if (tipo.empty()) return;
        const std::string t = Recorta(tipo);
        // The condition of R may come with or without brackets. Both forms are rewritten as an F
        // piece, "R P3=1" becoming "(F  P3=1)", so that the loop below stores it like any other
        // condition.
        if (t == "R") {
            if (argumento.find('(') == std::string::npos) argumento = "(F " + argumento + ")";
            else argumento = Reemplaza(argumento, "(", "(F ");
        }
        // Piece 0 is the subcommand's own argument and each later one a bracket. In "T 7 8 (E 1
        // 2)" the pieces are " 7 8 " and "E 1 2)"; the latter loses its last character and leaves
        // the codes 1 and 2.
        const std::vector<std::string> piezas = Divide(argumento, "(");
        for (size_t p = 1; p < piezas.size(); ++p) {
            std::string pieza = Recorta(piezas[p]);
            if (!pieza.empty()) pieza.pop_back();
            pieza = Recorta(pieza);
            const std::string letra = Mayusculas(pieza.substr(0, 2));
            // An empty piece or a lone "E" is also found in this text and counts as values; the
            // test for an empty remainder below then refuses it.
            const bool valores = std::string_view("E V ").find(letra) != std::string_view::npos;
            const bool condicion = !valores && std::string_view("F ").find(letra) != std::string_view::npos;
            if (!valores && !condicion)
                Termina(s_, At(r_.TextoRegla, m) + "\nTipo de sub-subcomando no definido (debe ser E, V o F)", false);
            const std::string resto = pieza.size() > 1 ? pieza.substr(1) : "";
            if (Recorta(resto).empty()) Termina(s_, At(r_.TextoRegla, m) + "\nSub-subcomando no definido", false);
            // E and V brackets share one pair of cells, which the own argument of a value kind
            // also uses, so the last list read is the one the rule points to.
            if (valores) Agrega(2, resto, At(r_.InicioCodigosRegla, m), At(r_.FinCodigosRegla, m));
            else At(r_.CondicionRegla, m) = NuevaCondicion(Recorta(resto));
        }
        const std::string propia = piezas[0];
        if (Recorta(propia).empty()) return;
        if (EsTipoColumnas(t)) {
            std::vector<std::string> escritos;
            Agrega(1, propia, At(r_.InicioColumnasRegla, m), At(r_.FinColumnasRegla, m), escritos);
            ColumnasLeibles(comando, At(r_.InicioColumnasRegla, m), At(r_.FinColumnasRegla, m), escritos, 1);
        } else if (EsTipoValores(t)) {
            Agrega(2, propia, At(r_.InicioCodigosRegla, m), At(r_.FinCodigosRegla, m));
        }
    }

    // Splits a condition rule in two and puts the premise in field 0. "C P1=1 > P2=3" and "C P2=3
    // < P1=1" store the same pair, because a "<" swaps the sides. Without a sign there is just
    // field 1, and the kind is "C>".
    void Condicion(const std::string& comando) {
        const std::string texto = comando.substr(1);
        const bool menor = texto.find('<') != std::string::npos;
        const bool dosPuntos = comando.find(':') != std::string::npos;
        const std::string unido = Reemplaza(Reemplaza(texto, ">", ":"), "<", ":");
        const size_t corte = unido.find(':');
        std::string primera, segunda;
        bool hayPrimera = true;
        if (corte == std::string::npos) {
            segunda = unido;
            hayPrimera = false;
        } else if (!menor) {
            primera = unido.substr(0, corte);
            segunda = unido.substr(corte + 1);
        } else {
            primera = unido.substr(corte + 1);
            segunda = unido.substr(0, corte);
        }
        if (hayPrimera) At(r_.CondicionRegla, 0) = NuevaCondicion(primera);
        At(r_.CondicionRegla, 1) = NuevaCondicion(segunda);
        At(r_.TipoRegla, 0) = dosPuntos ? "C:" : "C>";
    }

    Sesion& s_;
    ReglasLimpieza& r_;
    int32_t k_ = 0;
};

// The progress of the reading in the panel and in the data editor's activity
// text; the editor (its four boxes) is repainted as the painting rule allows,
// `pintado` being its last painting in this reading.
void Progreso(Sesion& s, size_t i, size_t total, int64_t& pintado) {
    const std::string p = TextoEntero(static_cast<long long>(i * 100 / std::max<size_t>(1, total)));
    s.UI->PanelEstado(4, p + " %");
    s.Datos.Label3 = "Interpreta instrucciones de limpieza " + p + " %";
    if (s.Hooks.PintaDatos && s.UI->Ritmo().Toca(pintado)) s.Hooks.PintaDatos(s);
}

// Steps that read the instructions into fresh tables; false with MensajeError set.
void LeeInstrucciones(Sesion& s, std::vector<std::string>& comandos, const std::vector<std::string>& copias,
                      int16_t r, size_t fin) {
    // Goes over the statements twice: once to choose and count them, since the tables need their
    // size beforehand, and once to read them.
    EstadoLimpieza& l = s.Limpieza;
    std::vector<size_t> elegidos;
    size_t comas = 2;
    for (size_t i = 1; i < fin; ++i) {
        const std::string clave = Clave(comandos[i]);
        // Filters are taken even at or before mark r, so later rules are still read under them.
        // With r = 4, an F at 2, a Y at 3 and a Y at 5, statements 2 and 5 become rules 1 and 2.
        if ((static_cast<long>(i) > r && !clave.empty()) || clave == "F") {
            elegidos.push_back(i);
            // The number of commas is the number of the last part. The minimum of 2 leaves room
            // for field 1, which a condition rule writes even without a comma.
            comas = std::max<size_t>(comas, static_cast<size_t>(std::count(comandos[i].begin(), comandos[i].end(), ',')));
        }
    }
    if (static_cast<long>(elegidos.size()) > kLimite)
        Termina(s, "Hay más de " + TextoEntero(kLimite) + " instrucciones en la sintaxis de limpieza", false);
    if (static_cast<long>(comas) > kLimite)
        Termina(s, "Una instrucción de limpieza tiene más de " + TextoEntero(kLimite) + " subcomandos", false);
    l.Reglas.Dimensiona(static_cast<int32_t>(comas), static_cast<int32_t>(elegidos.size()));
    s.UI->PanelEstado(3, "Interpreta comandos...");
    Lector lector(s);
    // Follows the statement being read, so that an unexpected exception can quote it.
    size_t actual = fin;
    try {
        int32_t k = 0;
        size_t siguiente = 0;
        int64_t pintado = -1;
        for (size_t i = 1; i < fin; ++i) {
            actual = i;
            if (i % 50 == 0) Progreso(s, i, fin - 1, pintado);
            if (siguiente >= elegidos.size() || elegidos[siguiente] != i) continue;
            ++siguiente;
            lector.Instruccion(comandos[i], copias[i], ++k);
        }
        actual = fin;
        std::string textos;
        // One text per line in the order of their numbers, empty ones included; skipping one would
        // shift the numbers already stored in the rules.
        for (size_t n = 0; n < l.Reglas.TextosCondicionLimpieza.size(); ++n) {
            if (n) textos += '\n';
            textos += l.Reglas.TextosCondicionLimpieza[n];
        }
        CompilaCondiciones(s, textos, l.CondicionesLimpieza);
    } catch (const FinLectura&) {
        throw;
    } catch (const std::exception&) {
        Termina(s, "ERROR EN: \n" + (actual < comandos.size() ? comandos[actual] : std::string()), false);
    }
}

} // namespace

// Two results are kept between calls: the commands made from the text, reused while text and
// selection are the same, and the tables, reused while the commands are the same and the project
// has not marked them out of date.
void LeeCondicionesClean(Sesion& s) {
    s.MensajeError.clear();
    PanelesDeCorrida paneles(*s.UI, s.MensajeError);
    EstadoLimpieza& l = s.Limpieza;
    LecturaLimpieza& leido = l.Lectura;
    const CajaSintaxis& caja = s.Ventana.Cajas[CajaLimpieza];
    if (caja.Text.empty()) {
        s.MensajeError = "No hay condiciones ";
        return;
    }
    const std::string& inicio = s.Ventana.Cajas[CajaInicio].Text;
    long desde = caja.SelStart, largo = caja.SelLength;
    if (largo == 0) {
        desde = 0;
        largo = static_cast<long>(caja.Text.size());
    }
    const std::string combinado = Reemplaza(inicio + "\r\n" + caja.Text, "!", "¡");
    // The selection is counted from the start of the joined text: with 10 characters in the Inicio
    // box, a selection at 5 is kept as 10 + 5 + 2 = 17, the 2 being the line break.
    const long desdeCombinado = desde + static_cast<long>(inicio.size()) + 2;

    std::vector<std::string> comandos;
    int16_t r = 0, fin = 0;
    if (combinado == leido.TextoLeido && desdeCombinado == leido.InicioSeleccionLeido &&
        largo == leido.LargoSeleccionLeido && !leido.ComandosLeidos.empty()) {
        comandos = Divide(leido.ComandosLeidos, "\r\n");
        r = leido.MarcaInicioLeida;
        fin = leido.MarcaFinLeida;
    } else {
        GeneraComandosTexto(s, caja.Text, desde, largo, false, comandos, r, fin);
        if (!s.MensajeError.empty()) return;
        leido.TextoLeido = combinado;
        leido.InicioSeleccionLeido = desdeCombinado;
        leido.LargoSeleccionLeido = largo;
        leido.ComandosLeidos = Une(comandos, "\r\n");
        leido.MarcaInicioLeida = r;
        leido.MarcaFinLeida = fin;
    }

    // Done on both paths and ahead of the comparison below, which would otherwise skip the blocks
    // when the syntax is unchanged.
    ExtraeBloquesEdo(comandos, l.EdoLimpieza);
    if (!l.EdoLimpieza.empty()) {
        EjecutaEdicion(s, l.EdoLimpieza);
        if (!s.MensajeError.empty()) {
            s.UI->Mensaje("Problema en EDO: \r" + s.MensajeError);
            return;
        }
    }

    const std::string unidos = Une(comandos, "\r\n");
    if (unidos == leido.ComandosCompilados && s.Proyecto.LimpiezaDesactualizada == 0) return;
    // Forgotten before the tables are touched: after a failure on the way, the next call reads
    // everything again instead of accepting half-filled tables.
    leido.ComandosCompilados.clear();

    // With 8 commands, a mark of 5 ends the reading at 5; a mark of 0 or one past the end takes
    // them all.
    const size_t ultimo = fin > 0 && static_cast<size_t>(fin) < comandos.size() ? static_cast<size_t>(fin) : comandos.size();
    const std::vector<std::string> copias = comandos;
    for (size_t i = 1; i <= ultimo && i < comandos.size(); ++i) ResuelveNombres(s, comandos[i]);
    if (!s.MensajeError.empty()) {
        s.UI->Mensaje(s.MensajeError);
        return;
    }
    try {
        LeeInstrucciones(s, comandos, copias, r, ultimo);
    } catch (const FinLectura&) {
        return;
    }
    // A refused list leaves a message without an exception, so reaching this point is not yet a
    // success.
    if (s.MensajeError.empty()) leido.ComandosCompilados = unidos;
    s.Proyecto.LimpiezaDesactualizada = 0;
}

bool EsComparacionLimpieza(std::string_view t) {
    return t == "=" || t == "<" || t == ">" || t == "<=" || t == ">=" || t == "=<" || t == "=>";
}

} // namespace orva
