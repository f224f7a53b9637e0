// The checks of a column rule ("Y", "YS") for the current case, in their order:
// applicability, empty columns, exclusive and repeated codes, valid codes, then
// the subcommands (allowed and refused codes, sums and comparisons, transfers).
#include <cmath>

#include "cleaning/limpieza_corrida.h"
#include "cleaning/limpieza_lectura.h"
#include "cleaning/listas_codigos.h"
#include "platform/numeros.h"
#include "platform/texto.h"
#include "records/codificacion.h"
#include "records/valores.h"
#include "syntax/condiciones.h"

namespace orva {

namespace {

// Held as float because the pool is: the marks are found by exact equality, and both sides need
// the same precision.
constexpr float kCualquiera = static_cast<float>(ValorCualquiera);
constexpr float kRango = static_cast<float>(MarcaRango);

// A column number of the pool; one no column can have reads as 0, which
// ValorColumna refuses with its message.
int16_t ColumnaDe(float v) {
    // 12.9 reads as 12 and 40000 as 0. The range is tested before the conversion because
    // converting a float that does not fit 16 bits is undefined; a NaN fails both comparisons and
    // also gives 0.
    const float c = std::trunc(v);
    return c >= -32768.0f && c <= 32767.0f ? static_cast<int16_t>(c) : int16_t{0};
}

// The valid codes of a mother column: its codes, then its ranges ("/" low high).
std::vector<float> CodigosValidos(const Sesion& s, int32_t madre) {
    // Element 0 is a filler, as the lists are used from 1. A range text with the items "/", "1"
    // and "5" adds the range mark, 1 and 5. A column beyond either table adds nothing from it.
    std::vector<float> v{0.0f};
    const EstructuraColumnas& e = s.Proyecto.Estructura;
    auto agrega = [&v](const std::string& lista, bool rangos) {
        const std::vector<std::string> items = Divide(lista, "\x01");
        for (size_t i = 1; i < items.size(); ++i) {
            const std::string item = Recorta(items[i]);
            if (rangos && item == "/") v.push_back(kRango);
            else v.push_back(static_cast<float>(Val(item)));
        }
    };
    const auto m = static_cast<size_t>(madre);
    if (m < e.CodigosColumna.size()) agrega(e.CodigosColumna[m], false);
    if (m < e.RangoColumna.size()) agrega(e.RangoColumna[m], true);
    return v;
}

// Examines one rule in one case, on top of the buffers of the run. Falla returns true when the run
// must end, and the checks then return at once; in the report mode it returns false and they go on
// to gather further failures.
class Examen {
public:
    explicit Examen(CorridaLimpieza& c)
        : c_(c), s_(c.s), r_(c.r), i_(c.regla), p_(c.preparadas[static_cast<size_t>(c.regla)]),
          pool_(c.r.ListasLimpieza.data()), columnas_(p_.columnas), valores_(c.valores) {}

    // The order matters: whether the rule applies decides if answers are wanted at all, and the
    // check for gaps sets n, the number of columns that the code checks after it look at.
    void Corre() {
        if (!LeeColumnas()) return;
        const int32_t N = static_cast<int32_t>(valores_.size());
        int32_t primeraRespondida = -1, primeraVacia = -1;
        for (int32_t m = 0; m < N; ++m) {
            if (Respondida(m)) {
                if (primeraRespondida < 0) primeraRespondida = m;
            } else if (primeraVacia < 0) {
                primeraVacia = m;
            }
        }
        const bool respondida = primeraRespondida >= 0;
        // An open filter level that is off settles the matter, and the condition of R is then not
        // evaluated. An R without a condition leaves the rule applying.
        bool aplica = !c_.HayCero();
        if (aplica && p_.Letra('R')) {
            const int16_t cond = Cond(p_.Letra('R'));
            if (cond > 0) aplica = c_.Condicion(cond);
        }
        // Answers are wrong where the rule does not apply, and their absence is wrong where it
        // does, unless B allows it. The rest of the checks need a rule that applies.
        if (!aplica && respondida && Falla("No corresponde código", columnas_[primeraRespondida], 0)) return;
        if (aplica && !respondida && !p_.Letra('B') && Falla("Falta respuesta", columnas_[0], 0)) return;
        if (!aplica) return;

        const bool sinA = !p_.Letra('A');
        if ((p_.y || p_.Letra('C')) && respondida && sinA && !p_.Letra('I') && primeraVacia >= 0 &&
            Falla("Vacío no permitido", columnas_[primeraVacia], -1))
            return;
        int32_t n = N;
        // An answer after a blank is a gap, reported once, on the blank. With the values 3, blank,
        // 7 the second column is shown and n becomes 1, so the 7 is not looked at by the code
        // checks that follow; the sums still read every column.
        if ((p_.ys || p_.Letra('I')) && respondida && sinA) {
            for (int32_t m = 0; m + 1 < N; ++m) {
                if (!Respondida(m) && Respondida(m + 1)) {
                    if (Falla("Vacío no permitido", columnas_[m], -1)) return;
                    break;
                }
            }
            n = primeraVacia < 0 ? N : primeraVacia;
        }
        // A code of the P list must stand alone in the first column. With 99 in the list, 99 and 3
        // fails on the second column because of the 3, and 3 and 99 fails there because of the 99.
        if (const int32_t kp = p_.Letra('P')) {
            bool exclusivo = false;
            for (int32_t m = 0; m < n; ++m) {
                if (!Respondida(m)) continue;
                if (exclusivo) {
                    if (Falla("No puede haber otros códigos además de " + NumeroMensaje(valores_[0]), columnas_[m], -1)) return;
                } else if (EnLista(kp, valores_[m])) {
                    if (m == 0) exclusivo = true;
                    else if (Falla("El código " + NumeroMensaje(valores_[m]) + " sólo puede estar en la primera columna",
                                   columnas_[m], -1))
                        return;
                }
            }
        }
        // Compares each answer with the later ones and shows the later column: 4, 2, 4 fails on
        // the third. A code in the M list may repeat, so its comparison is dropped at the first
        // match.
        if (p_.ys || p_.Letra('M')) {
            const int32_t km = p_.Letra('M');
            for (int32_t a = 0; a + 1 < n; ++a) {
                if (!Respondida(a)) continue;
                for (int32_t b = a + 1; b < n; ++b) {
                    if (valores_[b] != valores_[a]) continue;
                    if (km && EnLista(km, valores_[a])) break;
                    if (Falla(NumeroMensaje(valores_[a]) + " : Código repetido", columnas_[b], -1)) return;
                }
            }
        }
        if (!CodigosValidosMenciones(n)) return;
        if (p_.subcomandos > 0) Subcomandos(n);
    }

private:
    bool Respondida(int32_t m) const { return valores_[static_cast<size_t>(m)] != ValorVacioReal; }
    int16_t Cond(int32_t k) const { return r_.CondicionRegla[r_.I(k, i_)]; }
    bool EnLista(int32_t k, float v) const { return p_.listas[static_cast<size_t>(k)].Contiene(v); }
    bool Falla(const std::string& mensaje, int32_t columna, int32_t campo) { return c_.Reporta(mensaje, columna, campo); }

    bool LeeColumnas() {
        // Reads that leave no message are the rule; the message is looked at once after them.
        const std::vector<CampoEdicion>& campos = p_.campos;
        valores_.resize(campos.size());
        for (size_t m = 0; m < campos.size(); ++m) {
            valores_[m] = static_cast<float>(ValorCampo(s_, campos[m]));
            if (!s_.MensajeError.empty()) break;
        }
        if (c_.HayError()) return false;
        // A rule without columns is not examined; the checks can therefore use columnas_[0]
        // freely.
        return !valores_.empty();
    }

    // A code passes by the mother column's list, by the rule's own V list, or as the wildcard
    // while that is active. Returns false when the run ends at a failure.
    bool CodigosValidosMenciones(int32_t n) {
        const Sesion& s = s_;
        const ListaConTabla& lista = *p_.validos;
        const int32_t kv = p_.Letra('V');
        for (int32_t m = 0; m < n; ++m) {
            if (!Respondida(m)) continue;
            const float x = valores_[static_cast<size_t>(m)];
            if (lista.Contiene(x)) continue;
            if (kv && EnLista(kv, x)) continue;
            if (s.Datos.ComodinActivo == 1 && x == static_cast<float>(ValorPuntos)) continue;
            std::string mensaje;
            // Non-numeric and wildcard values are reported even when the control of codes is
            // switched off; that switch spares just the ordinary codes missing from the lists.
            if (x == static_cast<float>(ValorNoNumerico)) mensaje = "Código no numérico no válido";
            else if (x == static_cast<float>(ValorPuntos)) mensaje = "Código comodín no válido";
            else if (s.Datos.SinControlCodigos == 0) mensaje = NumeroMensaje(x) + " : Código no válido";
            else continue;
            if (Falla(mensaje, columnas_[static_cast<size_t>(m)], -1)) return false;
        }
        return true;
    }

    void Subcomandos(int32_t n) {
        using Control = ReglaPreparada::Control;
        for (int32_t k = 1; k <= p_.subcomandos; ++k) {
            // A letter acts where the rule reads it, whatever its condition.
            const Control control = p_.controles[static_cast<size_t>(k)];
            // These are the letters Corre has already taken into account, such as B or M, and the
            // lists used by other checks, such as E.
            if (control == Control::Otro) continue;
            const int16_t cond = Cond(k);
            if (cond != 0 && !c_.Condicion(cond)) continue;
            const std::string& tipo = p_.tipos[static_cast<size_t>(k)];
            const std::string& texto = r_.TextoRegla[r_.I(k, i_)];
            if (control == Control::Unicos || control == Control::Prohibidos) {
                const bool unicos = control == Control::Unicos;
                for (int32_t m = 0; m < n; ++m) {
                    // One test serves both kinds: a code in the list passes for VU and fails for
                    // VN, and one outside it the reverse.
                    if (!Respondida(m) || EnLista(k, valores_[m]) == unicos) continue;
                    const std::string mensaje = unicos ? NumeroMensaje(valores_[m]) + " : Código no permido\n" + texto
                                                       : NumeroMensaje(valores_[m]) + " : Código no permitido";
                    if (Falla(mensaje, columnas_[m], k)) return;
                }
            } else if (control == Control::Suma) {
                if (!Sumas(k, tipo, texto)) return;
            } else {
                if (!Transfiere(k, control == Control::Debe, texto, n)) return;
            }
            if (c_.fin != FinCorrida::Sigue) return;
        }
    }

    // A value of a sum, recoded; false when the run ends at its failure.
    bool Sumando(float v, int32_t lista, int32_t columna, int32_t k, const std::string& texto, float& suma) {
        // Adds v to the sum, first translated through the code list of subcommand `lista` when
        // there is one; 0 means no translation. In the report mode a blank value is reported and
        // left out, and the comparison is still made with the rest.
        if (lista > 0) {
            const size_t x = r_.I(lista, i_);
            v = Recodifica(v, pool_, r_.InicioCodigosRegla[x], r_.FinCodigosRegla[x]);
        }
        if (v == ValorVacioReal) return !Falla(texto + "\nColumna vacía o sin equivalente numérico", columna, k);
        suma += v;
        return true;
    }

    // Adds up all the rule's columns, even those after a gap. Kind S looks for the total in its
    // own list; the others compare it with the total of the columns they name. Columns holding 2
    // and 3 against one holding 6 fail "=" with 5 and 6 in the message.
    bool Sumas(int32_t k, const std::string& tipo, const std::string& texto) {
        const int32_t ke = p_.Letra('E');
        float suma = 0;
        for (size_t m = 0; m < valores_.size(); ++m)
            if (!Sumando(valores_[m], ke, columnas_[m], k, texto, suma)) return false;
        if (tipo == "S") {
            if (!EnLista(k, suma)) return !Falla(" Mal suma [" + NumeroMensaje(suma) + "]", columnas_[0], k);
            return true;
        }
        const size_t x = r_.I(k, i_);
        // The other columns are translated by the subcommand's own list if it has one, otherwise
        // by the list of E, which the rule's columns use.
        const int32_t recodifica = r_.InicioCodigosRegla[x] != 0 ? k : ke;
        float otra = 0;
        for (const CampoEdicion& campo : p_.otras[static_cast<size_t>(k)]) {
            const auto v = static_cast<float>(ValorCampo(s_, campo));
            if (c_.HayError()) return false;
            if (!Sumando(v, recodifica, static_cast<int32_t>(campo.columna), k, texto, otra)) return false;
        }
        bool bien = true;
        // The last branch stands for "<=" and "=<", the kinds left over: the control Suma is given
        // just to S and to the comparisons of EsComparacionLimpieza.
        if (tipo == "=") bien = suma == otra;
        else if (tipo == "<") bien = suma < otra;
        else if (tipo == ">") bien = suma > otra;
        else if (tipo == ">=" || tipo == "=>") bien = !(suma < otra);
        else bien = !(suma > otra);
        if (bien) return true;
        return !Falla(" La suma de las columnas es " + NumeroMensaje(suma) + " y debe ser " + tipo + " que " +
                          NumeroMensaje(otra),
                      columnas_[0], k);
    }

    // The letter suffix of a code 11..36: its character in the code alphabet.
    std::string Sufijo(float codigo) const {
        const std::string& alfabeto = s_.Ventana.AlfabetoCodigos;
        // Codes count from 1 and the alphabet from 0, so code 11 takes the character at index 10.
        // A code with decimals or past the end of the alphabet gets no suffix.
        if (codigo < 11 || codigo > 36 || codigo != std::trunc(codigo)) return "";
        const auto p = static_cast<size_t>(codigo);
        return p <= alfabeto.size() ? "-" + std::string(1, alfabeto[p - 1]) : "";
    }

    // The target's name: the subcommand's text less its keyword, cut before "(".
    static std::string NombreDestino(const std::string& texto) {
        // "T Marcas (E 1)" gives "Marcas"; a text without a blank gives an empty name.
        std::string t = Recorta(texto);
        const size_t blanco = t.find(' ');
        t = blanco == std::string::npos ? "" : t.substr(blanco + 1);
        return Recorta(t.substr(0, t.find('(')));
    }

    // Checks that each answered code among the first n appears in the target columns, or does not
    // when debe is false. A code list limits the check to its codes; a list with separators goes
    // to Agrupada, which also says which target values count.
    bool Transfiere(int32_t k, bool debe, const std::string& texto, int32_t n) {
        const size_t x = r_.I(k, i_);
        std::vector<int16_t>& destinos = c_.destinos;
        std::vector<float>& valores = c_.valoresDestino;
        destinos.clear();
        valores.clear();
        for (const CampoEdicion& campo : p_.otras[static_cast<size_t>(k)]) {
            destinos.push_back(static_cast<int16_t>(campo.columna));
            valores.push_back(static_cast<float>(ValorCampo(s_, campo)));
            if (c_.HayError()) return false;
        }
        const int32_t desde = r_.InicioCodigosRegla[x], hasta = r_.FinCodigosRegla[x];
        bool agrupada = false;
        // A 0 in the list separates source codes from target values, so finding one makes the list
        // a grouped one. A start of 0 means there is no list.
        if (desde != 0)
            for (int32_t j = desde; j <= hasta; ++j) agrupada = agrupada || pool_[j] == 0.0f;
        if (agrupada) return Agrupada(k, debe, n, destinos, valores);
        for (int32_t m = 0; m < n; ++m) {
            if (!Respondida(m)) continue;
            const float codigo = valores_[m];
            if (desde != 0 && !EnLista(k, codigo)) continue;
            int32_t hallado = -1, vacio = -1;
            for (size_t t = 0; t < destinos.size(); ++t) {
                if (valores[t] == codigo) {
                    hallado = static_cast<int32_t>(t);
                    break;
                }
                if (vacio < 0 && valores[t] == ValorVacioReal) vacio = static_cast<int32_t>(t);
            }
            // Chooses the column to show: the target holding the code, else the first blank one,
            // else the last. With targets 20, 21 and 22 holding 5, blank and blank, a missing 7 is
            // shown on 21. Without targets it is the rule's first column.
            const int32_t muestra = hallado >= 0 ? hallado : vacio >= 0 ? vacio : static_cast<int32_t>(destinos.size()) - 1;
            const int32_t columna = muestra >= 0 ? destinos[static_cast<size_t>(muestra)] : columnas_[0];
            if (debe && hallado < 0 &&
                Falla("El código " + NumeroMensaje(codigo) + Sufijo(codigo) + " debe pasar a " + NombreDestino(texto), columna, k))
                return false;
            if (!debe && hallado >= 0 &&
                Falla("El código " + NumeroMensaje(codigo) + " no debe pasar a " + NombreDestino(texto), columna, k))
                return false;
        }
        return true;
    }

    // Items of a grouped transfer list: a code or a range (low, high).
    struct Item {
        float bajo, alto;
        bool rango;
        bool Contiene(float v) const { return rango ? bajo <= v && v <= alto : v == bajo; }
    };
    struct Grupo {
        std::vector<Item> codigos, valores;
    };

    // Splits the list at each kCualquiera mark into groups, and each group at its 0. The list 1,
    // 2, 0, 5, mark, 3, 0, 6 gives codes 1 and 2 with value 5, then code 3 with value 6.
    std::vector<Grupo> Grupos(int32_t k) const {
        const size_t x = r_.I(k, i_);
        std::vector<Grupo> grupos(1);
        bool enValores = false;
        for (int32_t j = r_.InicioCodigosRegla[x]; j <= r_.FinCodigosRegla[x]; ++j) {
            const float v = pool_[j];
            if (v == kCualquiera) {
                grupos.emplace_back();
                enValores = false;
            } else if (v == 0.0f) {
                // A further part separator starts the target values again.
                if (enValores) grupos.back().valores.clear();
                enValores = true;
            } else {
                Item it{v, v, false};
                // A range takes three elements, the mark and its two limits, so j skips two more.
                // A mark too near the end to have both limits stays an ordinary item, which keeps
                // the reading inside the list.
                if (v == kRango && j + 2 <= r_.FinCodigosRegla[x]) {
                    it = Item{pool_[j + 1], pool_[j + 2], true};
                    j += 2;
                }
                (enValores ? grupos.back().valores : grupos.back().codigos).push_back(it);
            }
        }
        return grupos;
    }

    // The first group containing a code decides what its targets may hold, and a code in no group
    // is not checked. One non-blank target with an accepted value is enough to count as
    // transferred.
    bool Agrupada(int32_t k, bool debe, int32_t n, const std::vector<int16_t>& destinos, const std::vector<float>& valores) {
        const std::vector<Grupo> grupos = Grupos(k);
        for (int32_t m = 0; m < n; ++m) {
            if (!Respondida(m)) continue;
            const float codigo = valores_[m];
            const Grupo* g = nullptr;
            for (const Grupo& x : grupos) {
                for (const Item& it : x.codigos)
                    if (it.Contiene(codigo)) g = &x;
                if (g) break;
            }
            if (!g) continue;
            bool hallado = false;
            for (float v : valores) {
                if (v == ValorVacioReal) continue;
                for (const Item& it : g->valores) hallado = hallado || it.Contiene(v);
            }
            if (hallado == debe) continue;
            const int32_t primera = destinos.empty() ? columnas_[0] : destinos[0];
            // Code 3 in column 12 with target 20 and accepted values 6 and 8 to 9 reads "Pasar
            // 12=3 > 20=6 8-9 ".
            std::string mensaje = std::string(debe ? "" : "No ") + "Pasar " + TextoEntero(columnas_[0]) + "=" +
                                  NumeroMensaje(codigo) + " > " + TextoEntero(primera) + "=";
            for (const Item& it : g->valores)
                mensaje += it.rango ? NumeroMensaje(it.bajo) + "-" + NumeroMensaje(it.alto) + " " : NumeroMensaje(it.bajo) + " ";
            if (Falla(mensaje, primera, k)) return false;
        }
        return true;
    }

    CorridaLimpieza& c_;
    Sesion& s_;
    const ReglasLimpieza& r_;
    const int32_t i_;
    const ReglaPreparada& p_;
    const float* pool_;
    const std::vector<int16_t>& columnas_;
    std::vector<float>& valores_;
};

} // namespace

std::string NumeroMensaje(double valor) { return TextoReal(static_cast<float>(valor)); }

namespace {

// Whether the case passes a direct rule without a failure, read from the bytes of
// its columns; false when it may fail, and the full examination decides.
bool PasaDirecta(CorridaLimpieza& c, const ReglaPreparada& p) {
    // Gathers the classes of the bytes by OR, then decides from the union. A false answer reports
    // nothing; it just sends the case to Examen, so any doubt may be answered with false.
    const std::string& registro = c.s.Proyecto.RegistroActual;
    unsigned clases = 0;
    if (!p.sinHuecos && !p.sinRepetidos) {
        // Each column on its own: the classes of its bytes are enough.
        for (const CampoEdicion& campo : p.campos) {
            if (campo.lugar >= registro.size()) return false;
            clases |= p.bytes[static_cast<unsigned char>(registro[campo.lugar])];
        }
    } else {
        const auto& posiciones = c.s.PosicionAlfabeto;
        uint64_t vistos[4] = {};   // the codes answered so far, for repeated ones
        for (const CampoEdicion& campo : p.campos) {
            if (campo.lugar >= registro.size()) return false;
            const auto b = static_cast<unsigned char>(registro[campo.lugar]);
            const uint8_t clase = p.bytes[b];
            // An answer after a blank where gaps are refused, or a code given
            // twice that may not be: the full examination reports it.
            if ((clases & ReglaPreparada::Blanco) && !(clase & ReglaPreparada::Blanco) && p.sinHuecos) return false;
            clases |= clase;
            // A repeatable code carries a second bit, so it differs from a plain Valido and is not
            // noted as seen.
            if (clase != ReglaPreparada::Valido || !p.sinRepetidos) continue;
            const auto codigo = static_cast<unsigned>(posiciones[b]) & 255u;
            // One bit per code in four words of 64: code 70 is bit 6 of word 1. PreparaDirecta
            // marks a byte valid only when its value lies between 0 and 256, which is what the
            // four words cover.
            uint64_t& palabra = vistos[codigo >> 6];
            const uint64_t bit = uint64_t{1} << (codigo & 63u);
            if (palabra & bit) return false;
            palabra |= bit;
        }
    }
    if (clases & ReglaPreparada::Otro) return false;
    // The same decision as in Examen::Corre, filters first and then the condition of R; the two
    // must stay in step or a failing case would pass here.
    bool aplica = !c.HayCero();
    if (aplica && p.Letra('R')) {
        const int16_t cond = c.r.CondicionRegla[c.r.I(p.Letra('R'), c.regla)];
        if (cond > 0) aplica = c.Condicion(cond);
    }
    // Not applying, only blanks pass; applying, all blank passes where the rule
    // allows it, and answers with blanks where the rule takes blanks among them.
    const bool respondida = clases & ReglaPreparada::Valido;
    if (!aplica) return !respondida;
    if (!respondida) return p.Letra('B') != 0;
    return !((clases & ReglaPreparada::Blanco) && p.sinVacios);
}

// Whether rule p can be a direct one, its columns resolved, and if so its bytes.
void PreparaDirecta(const Sesion& s, const ReglasLimpieza& r, int32_t i, ReglaPreparada& p) {
    using Control = ReglaPreparada::Control;
    // Columns may be resolved several times in a run, and each early return below must leave the
    // rule on the full examination.
    p.directa = false;
    if (p.campos.empty()) return;
    for (const CampoEdicion& campo : p.campos)
        if (campo.lectura != CampoEdicion::Caracter) return;
    std::vector<int32_t> unicos, prohibidos;
    for (int32_t k = 1; k <= p.subcomandos; ++k) {
        const std::string& tipo = p.tipos[static_cast<size_t>(k)];
        const Control control = p.controles[static_cast<size_t>(k)];
        if (control == Control::Unicos || control == Control::Prohibidos) {
            // A list under a condition holds in some cases and not in others, which one table of
            // bytes for all cases cannot express.
            if (r.CondicionRegla[r.I(k, i)] != 0) return;
            (control == Control::Unicos ? unicos : prohibidos).push_back(k);
        } else if (tipo != "B" && tipo != "V" && tipo != "R" && tipo != "M") {
            // Any other kind, such as A, I, P, a sum or a transfer, changes the checks in ways
            // that PasaDirecta does not follow.
            return;
        }
    }
    // What the examination asks of several columns: the plain kind every one
    // answered, the multiple kind no gaps and no code twice (but those of M).
    p.sinVacios = p.y;
    p.sinHuecos = p.ys;
    p.sinRepetidos = p.ys || p.Letra('M');
    const int32_t kv = p.Letra('V'), km = p.Letra('M');
    // Each byte is judged once, with the same lists that Examen uses, so a case costs one table
    // lookup per column.
    for (int b = 0; b < 256; ++b) {
        uint8_t& clase = p.bytes[static_cast<size_t>(b)];
        // The byte read as the full examination reads a one-character field.
        double valor;
        if (!ValorCaracterSimple(s, static_cast<char>(b), valor)) {
            clase = ReglaPreparada::Otro;
            continue;
        }
        if (valor == ValorVacio) {
            clase = ReglaPreparada::Blanco;
            continue;
        }
        const auto v = static_cast<float>(valor);
        bool bien = v > 0 && v < 256;
        // Valid here means listed. Wildcards and codes let through by the editor's settings are
        // not considered and end as Otro unless listed, so the table does not depend on those
        // settings.
        bien = bien && (p.validos->Contiene(v) || (kv && p.listas[static_cast<size_t>(kv)].Contiene(v)));
        for (int32_t k : unicos) bien = bien && p.listas[static_cast<size_t>(k)].Contiene(v);
        for (int32_t k : prohibidos) bien = bien && !p.listas[static_cast<size_t>(k)].Contiene(v);
        clase = bien ? ReglaPreparada::Valido : ReglaPreparada::Otro;
        if (bien && km && p.listas[static_cast<size_t>(km)].Contiene(v)) clase |= ReglaPreparada::Repetible;
    }
    p.directa = true;
}

// Out of line, so that the rules decided from their bytes do not pay for its frame.
[[gnu::noinline]] void Examina(CorridaLimpieza& c) { Examen(c).Corre(); }

} // namespace

// The rule must have been through PreparaReglaColumnas and ResuelveCampos, which supply its lists,
// fields and valid codes.
void ExaminaReglaColumnas(CorridaLimpieza& c) {
    const ReglaPreparada& p = c.preparadas[static_cast<size_t>(c.regla)];
    if (p.directa && PasaDirecta(c, p)) return;
    Examina(c);
}

// Compares seven values describing the record, the temporaries and the rotation with those of the
// last resolution and returns when they agree. The key starts with -1, which a count of columns
// does not match, so the first call does the work.
void CorridaLimpieza::ResuelveCampos() {
    const auto& temp = s.Sintaxis.Temp;
    const std::array<int64_t, 7> ahora{NumColumnasEntero(s),         LongitudRegistro(s),
                                       temp.NumTemporarias,          static_cast<int64_t>(temp.ValoresTemporarias.size()),
                                       s.Tablas.AnchoAutomatico,     s.Tablas.RotacionActual,
                                       s.Proyecto.RegistroEnVentana != nullptr};
    if (ahora == clave) return;
    clave = ahora;
    // A column of a rule reads as its number cut to 16 bits (ColumnaDe).
    auto resuelve = [this](float columna) { return ResuelveCampo(s, static_cast<float>(ColumnaDe(columna))); };
    const float* pool = r.ListasLimpieza.data();
    const auto& madres = s.Proyecto.Estructura.ColumnaMadre;
    for (int32_t i = 1; i < static_cast<int32_t>(preparadas.size()); ++i) {
        ReglaPreparada& p = preparadas[static_cast<size_t>(i)];
        if (p.clase != 'Y') continue;
        p.campos.clear();
        for (int16_t columna : p.columnas) p.campos.push_back(resuelve(columna));
        p.otras.assign(static_cast<size_t>(p.subcomandos) + 1, {});
        for (int32_t k = 1; k <= p.subcomandos; ++k) {
            const size_t x = r.I(k, i);
            for (int32_t j = r.InicioColumnasRegla[x]; j <= r.FinColumnasRegla[x]; ++j)
                p.otras[static_cast<size_t>(k)].push_back(resuelve(pool[j]));
        }
        // The valid codes of the mother column, built once for every rule on it.
        const int16_t primera = p.columnas.empty() ? int16_t{0} : p.columnas[0];
        // Slot 0 serves the columns without a mother column, with a list that holds no codes.
        int32_t madre = primera >= 1 && static_cast<size_t>(primera) < madres.size() ? madres[static_cast<size_t>(primera)] : 0;
        if (madre < 1) madre = 0;
        // Growing the vector moves the owning pointers but not the lists they own, so the
        // addresses already given to earlier rules stay good.
        if (static_cast<size_t>(madre) >= validos.size()) validos.resize(static_cast<size_t>(madre) + 1);
        auto& v = validos[static_cast<size_t>(madre)];
        if (!v) {
            v = std::make_unique<Validos>();
            v->codigos = madre >= 1 ? CodigosValidos(s, madre) : std::vector<float>{0.0f};
            // Three codes make a vector of four and the list 1..3; with the filler alone the list
            // starts at 0.
            v->lista = ListaConTabla(v->codigos.data(), v->codigos.size() > 1 ? 1 : 0, static_cast<int32_t>(v->codigos.size()) - 1);
        }
        p.validos = &v->lista;
        // Comes after the fields and valid codes are set, because the table of bytes is built from
        // both.
        PreparaDirecta(s, r, i, p);
    }
    ResuelveCondiciones(s, s.Limpieza.CondicionesLimpieza, camposCondiciones);
}

// Depends on the rule tables alone, not on the case or the record's shape, so once per run is
// enough; whatever does depend on them is left to ResuelveCampos.
void PreparaReglaColumnas(const ReglasLimpieza& r, int32_t i, ReglaPreparada& p) {
    using Control = ReglaPreparada::Control;
    const float* pool = r.ListasLimpieza.data();
    const size_t x = r.I(0, i);
    p.columnas.clear();
    for (int32_t j = r.InicioColumnasRegla[x]; j <= r.FinColumnasRegla[x]; ++j) p.columnas.push_back(ColumnaDe(pool[j]));
    p.controles.assign(static_cast<size_t>(p.subcomandos) + 1, Control::Otro);
    p.listas.clear();
    // Starts at 0, although the rule's own field makes no check, so that listas has the same index
    // as the subcommands. Letters keep the control Otro given above.
    for (int32_t k = 0; k <= p.subcomandos; ++k) {
        const size_t xk = r.I(k, i);
        p.listas.emplace_back(pool, r.InicioCodigosRegla[xk], r.FinCodigosRegla[xk]);
        if (k == 0) continue;
        const std::string& tipo = p.tipos[static_cast<size_t>(k)];
        Control& control = p.controles[static_cast<size_t>(k)];
        if (tipo == "VU") control = Control::Unicos;
        else if (tipo == "VN") control = Control::Prohibidos;
        else if (tipo == "S" || EsComparacionLimpieza(tipo)) control = Control::Suma;
        else if (tipo == "T") control = Control::Debe;
        else if (tipo == "TN") control = Control::NoDebe;
    }
}

} // namespace orva
