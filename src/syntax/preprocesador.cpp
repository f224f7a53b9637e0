#include "syntax/preprocesador.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <iterator>

#include "libro/hoja_celdas.h"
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
using preproceso::RecortaEnSitio;
using preproceso::TieneMarca;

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
// `propio`: `t` itself, given up by the caller, or null.
bool EnmarcaSeleccion(Sesion& s, const std::string& t, long inicio, long largo, std::string& enmarcado,
                      std::string* propio) {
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
    // The text and what frames it: four line ends around the start mark and the end mark, one more before the end.
    static constexpr char kAntes[] = {'\r', '\n', kMarcaInicio, '\r', '\n'};
    static constexpr char kDespues[] = {'\r', '\n', '\r', '\n', kMarcaFin, '\r', '\n'};
    if (propio == &t && t.capacity() >= t.size() + sizeof kAntes + sizeof kDespues) {
        // Framed where it stands (the later place first): a text of megabytes is not copied.
        enmarcado = std::move(*propio);
        enmarcado.insert(static_cast<size_t>(ultima), kDespues, sizeof kDespues);
        enmarcado.insert(static_cast<size_t>(primera - 1), kAntes, sizeof kAntes);
        return true;
    }
    const std::string_view texto(t);
    enmarcado.clear();
    enmarcado.reserve(t.size() + 12);
    enmarcado += texto.substr(0, static_cast<size_t>(primera - 1));
    enmarcado += "\r\n";
    enmarcado += kMarcaInicio;
    enmarcado += "\r\n";
    enmarcado += texto.substr(static_cast<size_t>(primera - 1), static_cast<size_t>(ultima - primera + 1));
    enmarcado += "\r\n\r\n";
    enmarcado += kMarcaFin;
    enmarcado += "\r\n";
    enmarcado += texto.substr(static_cast<size_t>(ultima));
    return true;
}

// A comment runs from "¡" to the end of its line (CR LF only). Read line by
// line and written back where the text stands (what stays of a line is never
// longer than it): a text of a million lines is one string, and is not copied.
void QuitaComentarios(std::string& texto) {
    if (texto.find('\xA1') == std::string::npos) return;
    size_t escrito = 0;
    for (size_t desde = 0;;) {
        const size_t fin = texto.find("\r\n", desde);
        const std::string_view linea =
            std::string_view(texto).substr(desde, fin == std::string::npos ? std::string::npos : fin - desde);
        const size_t p = linea.find('\xA1');
        const std::string_view queda = p == std::string_view::npos ? linea : RecortaVista(linea.substr(0, p));
        if (!queda.empty()) std::memmove(texto.data() + escrito, queda.data(), queda.size());
        escrito += queda.size();
        if (fin == std::string::npos) break;
        texto[escrito++] = '\r';
        texto[escrito++] = '\n';
        desde = fin + 2;
    }
    texto.resize(escrito);
}

// Every line end, of whichever kind (CR LF, then a lone CR or LF), becomes a
// statement separator.
void SeparaLineas(std::string& texto) {
    // Written into its exact length: a lone CR or LF grows by one.
    size_t largo = texto.size();
    for (size_t i = 0; i < texto.size(); ++i)
        if ((texto[i] == '\r' && (i + 1 == texto.size() || texto[i + 1] != '\n')) ||
            (texto[i] == '\n' && (i == 0 || texto[i - 1] != '\r')))
            ++largo;
    if (largo == texto.size()) {
        // Only CR LF pairs, each as long as the separator: written where the text stands.
        for (size_t i = 0; i + 1 < texto.size(); ++i)
            if (texto[i] == '\r' && texto[i + 1] == '\n') {
                texto[i] = ';';
                texto[++i] = ' ';
            }
        return;
    }
    std::string r(largo, ' ');
    char* o = r.data();
    for (size_t i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        if (c != '\r' && c != '\n') {
            *o++ = c;
            continue;
        }
        if (c == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
        *o++ = ';';
        *o++ = ' ';
    }
    texto = std::move(r);
}

// Every statement trimmed and, in the processes ("T, X 5" reads "T,X 5"; structure
// texts keep their blanks), without the blanks after its commas; the empty ones
// dropped. The runs set aside stay as they are, written out as these would be
// (Apartadas::Recorre). Formed where the list stands, which a list of a million
// statements would otherwise be held twice for.
std::vector<std::string> FormaFinal(std::vector<std::string>& comandos, bool comas) {
    using preproceso::Apartadas;
    const bool vaciaAlFinal = !comandos.empty() && comandos.back().find_first_not_of(' ') == std::string::npos;
    size_t quedan = 0;
    for (size_t k = 0; k < comandos.size(); ++k) {
        std::string& c = comandos[k];
        if (!Apartadas::Es(c)) {
            if (comas) preproceso::QuitaBlancosTrasComasEn(c);
            RecortaEnSitio(c);
            if (c.empty()) continue;
        }
        if (quedan != k) comandos[quedan] = std::move(c);
        ++quedan;
    }
    comandos.resize(quedan);
    comandos.insert(comandos.begin(), 2, std::string());
    if (vaciaAlFinal) comandos.emplace_back();
    return std::move(comandos);
}

// The marks' places in the written-out list, where a run counts as its statements (none holds a mark).
bool UbicaMarcas(Sesion& s, ComandosPreparados& c) {
    int16_t& primera = c.primeraMarca;
    int16_t& ultima = c.ultimaMarca;
    primera = 0;
    ultima = 0;
    for (size_t k = 1, i = 1; k < c.Elementos(); ++k, ++i) {
        if (c.EsTramo(k)) {
            i += c.Cuantas(k) - 1;
            continue;
        }
        const std::string& e = c.elementos[k];
        if (TieneMarca(e, 1)) {
            s.MensajeError = "LA SELECCIÓN 'CORTA' A UNA INSTRUCCIÓN";
            return false;
        }
        const bool esInicio = e.size() == 1 && e[0] == kMarcaInicio;
        const bool esFin = e.size() == 1 && e[0] == kMarcaFin;
        if ((esInicio || esFin) && i > kIndiceMaximo) return preproceso::DemasiadasInstrucciones(s);
        if (esInicio) {
            primera = primera != 0 ? int16_t{-1} : static_cast<int16_t>(i);
            c.elementoPrimera = k;
        }
        if (esFin) {
            ultima = ultima != 0 ? int16_t{-1} : static_cast<int16_t>(i);
            c.elementoUltima = k;
        }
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

// The statements of `texto` into `c`, its elements once the passes have run
// (even when the marks then fail), empty before.
// `propio`: the text itself, where the caller gives it up.
bool Genera(Sesion& s, const std::string& texto, long inicio, long largo, ComandosPreparados& c,
            bool conservaParametrosP, std::string* propio) {
    using namespace preproceso;
    if (!SinCaracteresReservados(s, texto)) return false;
    // What the lists pass sets aside stands in this text, which is kept as it is from then on.
    std::string& t = c.texto;
    const size_t largoTexto = texto.size();
    if (!EnmarcaSeleccion(s, texto, inicio, largo, t, propio)) return false;
    // Nothing reads the text after this but its length: the marked copy stands for it.
    if (propio) std::string().swap(*propio);
    QuitaComentarios(t);
    CodificaEscapes(t);
    SeparaLineas(t);

    Estado(s, "Resuelve constantes de lista...", "0");
    Obra obra(s, largoTexto);
    if (!ResuelveConstantesLista(s, obra, t)) return false;
    bool escritas = false;
    if (!ExpandeBloquesLlaves(s, obra, t, escritas)) return false;
    ListaSentencias lista(&c.apartadas);
    std::string rechazo;
    if (!ExpandeListasEnComandos(s, obra, t, escritas, c.apartadas, lista, rechazo)) return false;

    Estado(s, "Resuelve bloques...", "0");
    if (!rechazo.empty()) {
        s.MensajeError = rechazo;
        return false;
    }
    std::vector<std::string> l;
    {
        VariablesEnOrden variables(s, obra);
        if (!ExpandeBloquesNombrados(s, obra, c.apartadas, std::move(lista), variables, l)) return false;
    }
    if (!VaciaDefiniciones(s, l, conservaParametrosP)) return false;
    c.comas = s.Ventana.ProcesoActual > 0;
    c.elementos = FormaFinal(l, c.comas);
    return UbicaMarcas(s, c);
}

// GeneraComandos and PreparaComandos: `escritos` (when given) takes the
// written-out list; `propio`: the text itself, where the caller gives it up.
void Prepara(Sesion& s, const std::string& texto, long inicio, long largo, ComandosPreparados& c,
             bool conservaParametrosP, std::vector<std::string>* escritos, std::string* propio = nullptr) {
    s.MensajeError.clear();
    s.Sintaxis.InstruccionesPreproceso = 0;
    // Declared first, so it writes the outcome once the error has its keys hidden.
    PanelesDeCorrida fin(*s.UI, s.MensajeError);
    c.texto.clear();
    c.apartadas.Vacia();
    c.elementos.clear();
    c.primeraMarca = c.ultimaMarca = 0;
    c.elementoPrimera = c.elementoUltima = 0;
    c.trabajo = 0;
    try {
        Genera(s, texto, inicio, largo, c, conservaParametrosP, propio);
        if (escritos && !c.elementos.empty()) c.Escribe(*escritos);
    } catch (const std::exception&) {
        s.MensajeError = kProblemaGeneracionComandos;
    }
}

} // namespace

void GeneraComandos(Sesion& s, const std::string& texto, long inicio, long largo,
                    std::vector<std::string>& comandos, int16_t& primeraMarca, int16_t& ultimaMarca,
                    bool conservaParametrosP) {
    comandos.assign(1, "");
    ComandosPreparados c;
    Prepara(s, texto, inicio, largo, c, conservaParametrosP, &comandos);
    primeraMarca = c.primeraMarca;
    ultimaMarca = c.ultimaMarca;
}

void PreparaComandos(Sesion& s, const std::string& texto, long inicio, long largo, ComandosPreparados& comandos,
                     bool conservaParametrosP) {
    Prepara(s, texto, inicio, largo, comandos, conservaParametrosP, nullptr);
}

void PreparaComandos(Sesion& s, std::string&& texto, long inicio, long largo, ComandosPreparados& comandos,
                     bool conservaParametrosP) {
    Prepara(s, texto, inicio, largo, comandos, conservaParametrosP, nullptr, &texto);
}

void ComandosPreparados::Escribe(std::vector<std::string>& comandos) {
    size_t cuantas = 0;
    for (size_t k = 0; k < Elementos(); ++k) cuantas += Cuantas(k);
    comandos.clear();
    comandos.reserve(cuantas);
    for (std::string& e : elementos) {
        if (preproceso::Apartadas::Es(e)) apartadas.Escribe(e, comas, comandos);
        else comandos.push_back(std::move(e));
    }
    elementos.clear();
}

std::string& CodificaEscapes(std::string& texto) {
    if (texto.find('\\') == std::string::npos) return texto;
    for (int k = 1; k <= 255; ++k) {
        const char par[2] = {'\\', static_cast<char>(k)};
        const std::string_view buscado(par, 2);
        if (texto.find(buscado) == std::string::npos) continue;
        texto = Reemplaza(texto, buscado, "@a" + std::to_string(k) + " ");
    }
    return texto;
}

namespace preproceso {

std::string SinMarcas(std::string cita) {
    if (!TieneMarca(cita, 0)) return cita;
    // EnmarcaSeleccion puts an empty line before each mark and one after the end
    // mark: they go with it.
    std::vector<std::string> piezas = Divide(cita, ";"), quedan;
    for (size_t i = 0; i < piezas.size(); ++i) {
        const std::string_view t = RecortaVista(piezas[i]);
        if (t.size() != 1 || (t[0] != kMarcaInicio && t[0] != kMarcaFin)) {
            quedan.push_back(std::move(piezas[i]));
            continue;
        }
        if (!quedan.empty() && RecortaVista(quedan.back()).empty()) quedan.pop_back();
        if (t[0] == kMarcaFin && i + 1 < piezas.size() && RecortaVista(piezas[i + 1]).empty()) ++i;
    }
    cita.clear();
    for (size_t i = 0; i < quedan.size(); ++i) cita += (i ? ";" : "") + quedan[i];
    std::erase_if(cita, [](char c) { return c == kMarcaInicio || c == kMarcaFin; });
    return cita;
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
