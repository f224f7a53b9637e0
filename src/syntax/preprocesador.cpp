#include "syntax/preprocesador.h"

#include <algorithm>
#include <exception>

#include "platform/numeros.h"
#include "platform/paneles.h"
#include "platform/texto.h"
#include "syntax/clausulas.h"
#include "syntax/preprocesador_pasos.h"

namespace orva {

namespace {

using preproceso::kIndiceMaximo;
using preproceso::kMarcaFin;
using preproceso::kMarcaInicio;

// Character at a 1-based position, 0 outside the text.
char Caracter(const std::string& t, long i) {
    return (i >= 1 && i <= static_cast<long>(t.size())) ? t[static_cast<size_t>(i - 1)] : '\0';
}

bool EsSaltoEn(const std::string& t, long i) {
    return Caracter(t, i) == '\r' && Caracter(t, i + 1) == '\n';
}

// Codes 1 to 5 are the preprocessor's own marks; a text that carries them
// would move or duplicate the selection marks without the user seeing why.
bool SinCaracteresReservados(Sesion& s, const std::string& texto) {
    for (char c : texto) {
        if (c >= 1 && c <= 5) {
            s.MensajeError = "LA SINTAXIS CONTIENE UN CARÁCTER DE CONTROL RESERVADO (CÓDIGO " +
                             TextoEntero(c) + ")";
            return false;
        }
    }
    return true;
}

// Widens the selection to whole lines and frames those lines with the marks.
bool EnmarcaSeleccion(Sesion& s, const std::string& t, long inicio, long largo, std::string& enmarcado) {
    const long n = static_cast<long>(t.size());
    long primera = 1, ultima = n;
    if (largo > 0) {
        if (inicio < 0) inicio = 0;
        long a = inicio + 1, b = inicio + largo;
        primera = 1;
        for (long i = a; i > 1; --i) {
            if (EsSaltoEn(t, i)) {
                primera = i + 2;
                break;
            }
        }
        if (b > 2) b -= 2;
        if (b < 1) b = 1;
        for (long i = b;; ++i) {
            if (i >= n) {
                ultima = n;
                break;
            }
            if (EsSaltoEn(t, i)) {
                ultima = i - 1;
                break;
            }
        }
        if (primera > ultima + 1) {
            s.MensajeError = kProblemaGeneracionComandos;
            return false;
        }
    }
    const std::string salto = "\r\n";
    enmarcado = t.substr(0, static_cast<size_t>(primera - 1));
    enmarcado += salto + kMarcaInicio + salto;
    enmarcado += t.substr(static_cast<size_t>(primera - 1), static_cast<size_t>(ultima - primera + 1));
    enmarcado += salto + salto + kMarcaFin + salto;
    enmarcado += t.substr(static_cast<size_t>(ultima));
    return true;
}

// A comment runs from "¡" to the end of its line (CR LF only).
std::string QuitaComentarios(const std::string& texto) {
    std::vector<std::string> lineas = Divide(texto, "\r\n");
    std::string r;
    for (size_t i = 0; i < lineas.size(); ++i) {
        if (i > 0) r += "\r\n";
        size_t p = lineas[i].find("¡");
        r += p == std::string::npos ? lineas[i] : Recorta(std::string_view(lineas[i]).substr(0, p));
    }
    return r;
}

// Every line end, of whichever kind, becomes a statement separator.
std::string SeparaLineas(const std::string& texto) {
    std::string r = Reemplaza(texto, "\r\n", "; ");
    r = Reemplaza(r, "\r", "; ");
    return Reemplaza(r, "\n", "; ");
}

// Blanks removed at either end, in place (statements can be megabytes long).
void RecortaEnSitio(std::string& t) {
    t.erase(0, std::min(t.find_first_not_of(' '), t.size()));
    t.resize(t.find_last_not_of(' ') + 1);
}

// A statement ending in "_" continues into the following ones up to the next empty
// one. The statements, each ended by ";" when no continuation is open, joined
// with blanks and split at ";" again (none holds a ";" of its own): each piece is
// the statements of one continuation joined with blanks, and after the last ";"
// comes one more piece, empty unless a continuation was left open.
std::vector<std::string> UneContinuaciones(std::vector<std::string>& comandos) {
    std::vector<std::string> piezas;
    std::string pieza;
    bool continua = false, abierta = false;
    for (size_t i = 1; i < comandos.size(); ++i) {
        std::string& c = comandos[i];
        const size_t ultimo = c.find_last_not_of(' ');
        if (ultimo != std::string::npos && c[ultimo] == '_') {
            c.resize(ultimo + 1);
            c.back() = ' ';
            continua = true;
        } else if (ultimo == std::string::npos) {
            continua = false;
        }
        if (abierta) {
            pieza += ' ';
            pieza += c;
        } else {
            pieza = std::move(c);
        }
        abierta = continua;
        if (!continua) {
            RecortaEnSitio(pieza);
            piezas.push_back(std::move(pieza));
            pieza.clear();
        }
    }
    RecortaEnSitio(pieza);
    piezas.push_back(std::move(pieza));
    return piezas;
}

// "T, X 5" reads "T,X 5" in the processes; structure texts keep their blanks.
void QuitaBlancosTrasComas(std::vector<std::string>& comandos) {
    for (auto& c : comandos) {
        if (c.find(", ") == std::string::npos) continue;
        std::string r;
        for (size_t i = 0; i < c.size(); ++i) {
            r += c[i];
            if (c[i] == ',')
                while (i + 1 < c.size() && c[i + 1] == ' ') ++i;
        }
        c = std::move(r);
    }
}

std::vector<std::string> FormaFinal(std::vector<std::string>& comandos) {
    const bool vaciaAlFinal = !comandos.empty() && comandos.back().find_first_not_of(' ') == std::string::npos;
    std::vector<std::string> r{"", ""};
    r.reserve(comandos.size() + 3);
    for (auto& c : comandos) {
        RecortaEnSitio(c);
        if (!c.empty()) r.push_back(std::move(c));
    }
    if (vaciaAlFinal) r.push_back("");
    return r;
}

// Whether a mark character stands in the text from `desde` on (searched one
// character at a time, which is many times faster than a search for either).
bool TieneMarca(std::string_view t, size_t desde) {
    return t.find(kMarcaInicio, desde) != std::string_view::npos || t.find(kMarcaFin, desde) != std::string_view::npos;
}

bool UbicaMarcas(Sesion& s, const std::vector<std::string>& c, int16_t& primera, int16_t& ultima) {
    primera = 0;
    ultima = 0;
    for (size_t i = 1; i < c.size(); ++i) {
        if (TieneMarca(c[i], 1)) {
            s.MensajeError = "LA SELECCIÓN 'CORTA' A UNA INSTRUCCIÓN";
            return false;
        }
        const bool esInicio = c[i].size() == 1 && c[i][0] == kMarcaInicio;
        const bool esFin = c[i].size() == 1 && c[i][0] == kMarcaFin;
        if ((esInicio || esFin) && i > kIndiceMaximo) return preproceso::DemasiadasInstrucciones(s);
        if (esInicio) primera = primera != 0 ? int16_t{-1} : static_cast<int16_t>(i);
        if (esFin) ultima = ultima != 0 ? int16_t{-1} : static_cast<int16_t>(i);
        if (primera == -1 || ultima == -1) {
            s.MensajeError = "LA SELECCIÓN 'CORTA' A UN BLOQUE";
            return false;
        }
    }
    return true;
}

void Estado(Sesion& s, const char* actividad, const char* progreso) {
    s.UI->PanelEstado(3, actividad);
    s.UI->PanelEstado(4, progreso);
}

bool Genera(Sesion& s, const std::string& texto, long inicio, long largo,
            std::vector<std::string>& comandos, int16_t& primeraMarca, int16_t& ultimaMarca,
            bool conservaParametrosP) {
    using namespace preproceso;
    if (!SinCaracteresReservados(s, texto)) return false;
    std::string t;
    if (!EnmarcaSeleccion(s, texto, inicio, largo, t)) return false;
    t = QuitaComentarios(t);
    CodificaEscapes(t);
    t = SeparaLineas(t);

    Estado(s, "Resuelve constantes de lista...", "0");
    Obra obra(s, texto.size());
    if (!ResuelveConstantesLista(s, obra, t)) return false;
    bool escritas = false;
    if (!ExpandeBloquesLlaves(s, obra, t, escritas)) return false;
    std::vector<std::string> c;
    if (!ExpandeListasEnComandos(s, obra, t, escritas, c)) return false;
    c = UneContinuaciones(c);

    Estado(s, "Resuelve bloques...", "0");
    if (!ExpandeBloquesNombrados(s, obra, c)) return false;
    Estado(s, "Resuelve constantes...", "0");
    if (!SustituyeVariables(s, obra, c)) return false;
    if (!VaciaDefiniciones(s, c, conservaParametrosP)) return false;
    if (s.Ventana.ProcesoActual > 0) QuitaBlancosTrasComas(c);

    comandos = FormaFinal(c);
    if (!UbicaMarcas(s, comandos, primeraMarca, ultimaMarca)) return false;
    return true;
}

} // namespace

void GeneraComandos(Sesion& s, const std::string& texto, long inicio, long largo,
                    std::vector<std::string>& comandos, int16_t& primeraMarca, int16_t& ultimaMarca,
                    bool conservaParametrosP) {
    s.MensajeError.clear();
    s.Sintaxis.InstruccionesPreproceso = 0;
    // Declared first, so it writes the outcome once the error has its keys hidden.
    PanelesDeCorrida fin(*s.UI, s.MensajeError);
    comandos.assign(1, "");
    primeraMarca = 0;
    ultimaMarca = 0;
    try {
        Genera(s, texto, inicio, largo, comandos, primeraMarca, ultimaMarca, conservaParametrosP);
    } catch (const std::exception&) {
        s.MensajeError = kProblemaGeneracionComandos;
    }
}

std::string& CodificaEscapes(std::string& texto) {
    for (int k = 1; k <= 255; ++k) {
        const char par[2] = {'\\', static_cast<char>(k)};
        const std::string_view buscado(par, 2);
        if (texto.find(buscado) == std::string::npos) continue;
        texto = Reemplaza(texto, buscado, "@a" + std::to_string(k) + " ");
    }
    return texto;
}

namespace preproceso {

namespace {

std::string_view SinBlancos(std::string_view t) {
    const size_t a = t.find_first_not_of(' ');
    return a == std::string_view::npos ? std::string_view() : t.substr(a, t.find_last_not_of(' ') - a + 1);
}

} // namespace

std::string SinMarcas(std::string cita) {
    if (!TieneMarca(cita, 0)) return cita;
    // EnmarcaSeleccion puts an empty line before each mark and one after the end
    // mark: they go with it.
    std::vector<std::string> piezas = Divide(cita, ";"), quedan;
    for (size_t i = 0; i < piezas.size(); ++i) {
        const std::string_view t = SinBlancos(piezas[i]);
        if (t.size() != 1 || (t[0] != kMarcaInicio && t[0] != kMarcaFin)) {
            quedan.push_back(std::move(piezas[i]));
            continue;
        }
        if (!quedan.empty() && SinBlancos(quedan.back()).empty()) quedan.pop_back();
        if (t[0] == kMarcaFin && i + 1 < piezas.size() && SinBlancos(piezas[i + 1]).empty()) ++i;
    }
    cita.clear();
    for (size_t i = 0; i < quedan.size(); ++i) cita += (i ? ";" : "") + quedan[i];
    std::erase_if(cita, [](char c) { return c == kMarcaInicio || c == kMarcaFin; });
    return cita;
}

namespace {

// A named-block statement ("CB", "FB", "PB": its upper-cased first letter) or 0.
char ClaseDeBloque(std::string_view t) { return EsDeBloque(t) ? MayusculaCp1252(t[0]) : '\0'; }

// What a list or a block writes comes from the text itself (a series writes
// digits, a point and a minus): a statement that they make can be a named-block
// statement only when that text holds a "B", and continue only when it holds a "_".
bool PuedeSerDeBloque(std::string_view t) { return t.find_first_of("Bb") != std::string_view::npos; }
bool PuedeContinuar(std::string_view t) { return t.find('_') != std::string_view::npos; }

// Whether a statement with lists may be left empty: nothing but blanks stands
// outside its lists (an element may be empty).
bool PuedeVaciarse(std::string_view t) {
    bool dentro = false;
    for (char c : t) {
        if (c == '\'') dentro = !dentro;
        else if (!dentro && c != ' ') return false;
    }
    return true;
}

} // namespace

CuentaDeInstrucciones::Efecto CuentaDeInstrucciones::EfectoDeListas(std::string_view sentencia) const {
    const std::string_view t = SinBlancos(sentencia);
    if (t.empty() || TieneMarca(t, 0)) return Efecto::Copias;
    // Inside a continuation the copies join the statement at hand, up to an empty one.
    if (continua_) return PuedeVaciarse(t) ? Efecto::Copias : Efecto::Una;
    if (t.back() == '\'' && PuedeContinuar(t)) return Efecto::Copias;
    if (t.substr(0, 2).find('\'') != std::string_view::npos && PuedeSerDeBloque(t)) return Efecto::Copias;
    // Each copy opens or closes a definition.
    const char clase = ClaseDeBloque(t);
    if (clase == 'C' || clase == 'F') return Efecto::Copias;
    return PuedeVaciarse(t) ? Efecto::Ninguna : Efecto::Una;
}

bool DemasiadasInstrucciones(Sesion& s) {
    s.MensajeError = kDemasiadasInstrucciones;
    return false;
}

CuentaDeInstrucciones::Forma::Forma(std::string_view comando, bool unidas) {
    std::string_view t = SinBlancos(comando);
    if (!unidas && !t.empty() && t.back() == '_') {
        t = SinBlancos(t.substr(0, t.size() - 1));
        continua = true;
    }
    vacia = t.empty();
    if (vacia) return;
    cabeza[0] = t[0];
    cabeza[1] = t.size() >= 2 ? t[1] : ' ';
    sola = t.size() == 1;
    conMarca = TieneMarca(t, 0);
}

void CuentaDeInstrucciones::Agrega(const Forma& f, bool escrita) {
    if (Decidida()) return;
    // As the continuation pass joins them: a statement that ends with "_" goes on
    // into the next ones, up to an empty one; the first with a character heads them.
    if (!unidas_) {
        if (f.continua) continua_ = true;
        else if (f.vacia) continua_ = false;
    }
    escrita_ = escrita_ || escrita;
    if (actual_.vacia) {
        actual_ = f;
    } else if (!f.vacia) {
        actual_.sola = false;
        actual_.conMarca = actual_.conMarca || f.conMarca;
    }
    if (!continua_ || unidas_) Cierra();
}

void CuentaDeInstrucciones::Cierra() {
    const bool escrita = escrita_;
    const Forma f = actual_;
    escrita_ = false;
    actual_ = Forma();
    if (f.vacia) return;   // empty, dropped at the end
    if (f.conMarca) {
        // A mark stands on its own, once, outside definitions: else the later
        // passes judge the selection.
        const bool esInicio = f.sola && f.cabeza[0] == kMarcaInicio, esFin = f.sola && f.cabeza[0] == kMarcaFin;
        if ((!esInicio && !esFin) || definiciones_ > 0 || (esInicio && inicio_) || (esFin && !inicio_)) {
            insegura_ = true;
            return;
        }
        if (esFin) {
            fin_ = true;
            return;
        }
        inicio_ = true;
    }
    // A definition goes with its body; a call may put nothing in its place.
    const char clase = ClaseDeBloque(std::string_view(f.cabeza, 2));
    if (clase == 'C') ++definiciones_;
    if (clase == 'F' && definiciones_-- == 0) {
        insegura_ = true;   // a refusal of the named-block pass
        return;
    }
    if (clase != 0 || definiciones_ > 0 || f.cabeza[0] == '&' || pasada_) return;
    if (escrita && ciertas_ >= kInstruccionesAntesDeLaMarca) {
        pasada_ = true;
        return;
    }
    ++ciertas_;
}

size_t Memoria(const std::vector<std::string>& comandos) {
    size_t n = 0;
    for (const auto& c : comandos) n += c.size() + sizeof(std::string);
    return n;
}

namespace {

bool DemasiadoGrande(Sesion& s) {
    s.MensajeError = "LAS LISTAS, BLOQUES Y VARIABLES DE LA SINTAXIS SE EXPANDEN A UN TEXTO DEMASIADO GRANDE";
    return false;
}

} // namespace

bool DentroDelLimite(Sesion& s, size_t bytes, size_t limite) {
    return bytes <= std::min(limite, s.Sintaxis.LimiteExpansion) || DemasiadoGrande(s);
}

Obra::Obra(Sesion& s, size_t largoTexto)
    : s_(s), limite_(std::min(s.Sintaxis.LimiteExpansion,
                              kLimiteCopias + kCopiasPorByte * std::min(largoTexto, kLimiteExpansion))) {}

Obra::~Obra() { s_.Sintaxis.TrabajoPreproceso = escrito_; }

bool Obra::Escribe(size_t bytes, size_t veces) {
    // bytes * veces may not fit in a size_t: compared by division.
    if (veces > 0 && bytes > (limite_ - escrito_) / veces) return DemasiadoGrande(s_);
    escrito_ += bytes * veces;
    return true;
}

} // namespace preproceso

} // namespace orva
