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

constexpr char kMarcaInicio = '\x01';
constexpr char kMarcaFin = '\x02';
// The greatest index a mark may take in the statement list (a 16-bit integer).
constexpr size_t kMarcaMaxima = 32767;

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
        if ((esInicio || esFin) && i > kMarcaMaxima) {
            s.MensajeError = kProblemaGeneracionComandos;
            return false;
        }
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
    if (!ExpandeBloquesLlaves(s, obra, t)) return false;
    std::vector<std::string> c;
    if (!ExpandeListasEnComandos(s, obra, t, c)) return false;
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

CuentaDeInstrucciones::CuentaDeInstrucciones(const std::vector<std::string>& sentencias) {
    int inicios = 0, fines = 0;
    std::string_view anterior;
    for (const std::string& sentencia : sentencias) {
        const std::string_view t = SinBlancos(sentencia);
        const bool marca = t.size() == 1 && (t[0] == kMarcaInicio || t[0] == kMarcaFin);
        if (marca) {
            // A mark framed as ever follows an empty statement, which ends any
            // continuation; one that does not, or a second one (a block copied it),
            // is for the later passes to judge.
            if (!anterior.empty()) return;
            ++(t[0] == kMarcaInicio ? inicios : fines);
        } else if (TieneMarca(t, 0)) {
            return;
        } else if (fines == 0 && (EsDeBloque(t) || t.substr(0, 2).find('\'') != std::string_view::npos)) {
            // A named block may start here, or a list may write its first letters.
            return;
        }
        anterior = t;
    }
    segura_ = inicios == 1 && fines == 1;
}

bool CuentaDeInstrucciones::Agrega(Sesion& s, std::string_view comando, bool copia) {
    if (!segura_ || terminada_) return true;
    // As the continuation pass joins them: a statement that ends with "_" goes on
    // into the next ones, up to an empty one.
    std::string_view t = SinBlancos(comando);
    if (!t.empty() && t.back() == '_') {
        t.remove_suffix(1);
        continua_ = true;
    } else if (t.empty()) {
        continua_ = false;
    }
    if (primera_ == 0 && !SinBlancos(t).empty()) primera_ = SinBlancos(t)[0];
    if (continua_) return true;
    if (primera_ == kMarcaFin) {
        terminada_ = true;
        return true;
    }
    if (primera_ != 0 && primera_ != '&') ++ciertas_;
    primera_ = 0;
    // Element 0 and 1 are empty: the end mark comes at 2 plus what stands before it.
    if (copia && 2 + ciertas_ > kMarcaMaxima) {
        s.MensajeError = kProblemaGeneracionComandos;
        return false;
    }
    return true;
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
