// "&" variables: each reference replaced by the value of the nearest definition
// before its statement, the value's own references resolved in turn; then the
// definitions are emptied.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/texto.h"
#include "syntax/clausulas.h"
#include "syntax/preprocesador.h"
#include "syntax/preprocesador_cuenta.h"
#include "syntax/preprocesador_pasos.h"

namespace orva::preproceso {

// The references of the statements, in order. Every reference puts the value
// of its name in its place and the scan goes on at the start of that value, so
// that the value's own references are resolved in turn: a value that names
// another twice doubles at each level. The text a name expands to is therefore
// worked out once and copied at every later reference (`Valor` below), wherever
// that gives what the scan would: the reference ends at a delimiter other than
// "&" (which the scan drops, joining the value with the text after it), it is
// not the statement's first word (which may make the statement a definition),
// and none of the names that the expansion goes through is open at that point
// (which is the error of a name defined through itself). Anywhere else the
// value is scanned as text.
// The definition that applies to a statement is the latest one before it: the
// statements are resolved in order and each, once resolved, brings the table
// of definitions up to date (`Anota`), so that no look-up reads back through
// the statements. An expansion worked out for one statement serves the next
// ones until one of the names it went through is defined again, which drops it
// at once: a reference costs what it writes, however many names its
// expansion went through.
class Sustitucion {
public:
    Sustitucion(Sesion& s, Obra& obra) : s_(s), obra_(obra) {}

    // Resolves the references of one statement, with the definitions met so far.
    bool Resuelve(std::string& comando);
    // The definition that `comando`, as it stands resolved, makes (if any)
    // applies from the next statement on.
    void Anota(const std::string& comando);
    // Whether `comando` (trimmed, beginning with "&") defines its first name.
    bool EsDefinicion(std::string_view comando) const;

private:
    struct Expansion {
        std::string texto;
        bool detenido = false;
        // The names whose values its scan read, itself or through their own
        // expansions: those it went through are these and theirs.
        std::vector<uint32_t> directos;
        uint64_t serie = 0;   // which of the expansions worked out it is
    };
    static constexpr int kProfundidadMaxima = 64;   // nested expansions worked out at once

    Sesion& s_;
    Obra& obra_;   // every value put in place, and every look-up, counts in it
    std::unordered_map<std::string, uint32_t> ids_;   // upper-cased name -> id
    std::vector<std::string> claves_, valores_;        // by id; an empty value: not defined
    std::vector<int> abiertos_;                        // by id: how many of its values the scan is inside
    int abiertosEnTotal_ = 0;
    std::vector<std::optional<Expansion>> expansiones_;
    // By id: the expansions (name and serial) that read its value or its
    // expansion, dropped with it when it is defined again.
    std::vector<std::vector<std::pair<uint32_t, uint64_t>>> dependientes_;
    uint64_t series_ = 0;
    std::vector<uint64_t> vistos_;   // by id: the last look (Abierto) that went through it
    uint64_t miradas_ = 0;
    int profundidad_ = 0;
    // The last definition noted, as it stood: the copies of a brace block
    // define the same name with the same value again and again, which changes nothing.
    std::string ultimaDefinicion_;

    // The resolved text of `texto` (which ends with a delimiter). `enSentencia`:
    // it is the statement itself, whose first word may make it a definition.
    // `detenido`: a "!" stopped the scan, and what follows it stays as written.
    // `usados` (when given) gathers the names whose values or expansions it read.
    bool Expande(std::string texto, bool enSentencia, std::string& resultado, bool& detenido,
                 std::vector<uint32_t>* usados);
    uint32_t Id(std::string_view nombre);
    void Abre(uint32_t id, int veces) {
        abiertos_[id] += veces;
        abiertosEnTotal_ += veces;
    }
    // Whether a name that the expansion went through is open (only then is it looked for).
    bool Abierto(const Expansion& e);
    // The expansion of name `id` and every one that read it go.
    void Descarta(uint32_t id);
    // The expansion of name `id` worked out before, while every name it went
    // through keeps that definition; nullptr otherwise.
    const Expansion* Vigente(uint32_t id) const { return expansiones_[id] ? &*expansiones_[id] : nullptr; }
    // The expansion of name `id`, worked out the first time; nullptr after an error.
    const Expansion* Valor(uint32_t id);
};

uint32_t Sustitucion::Id(std::string_view nombre) {
    std::string clave = Mayusculas(nombre);
    auto [it, nuevo] = ids_.emplace(clave, static_cast<uint32_t>(claves_.size()));
    if (nuevo) {
        claves_.push_back(std::move(clave));
        valores_.emplace_back();
        abiertos_.push_back(0);
        expansiones_.emplace_back();
        dependientes_.emplace_back();
        vistos_.push_back(0);
    }
    return it->second;
}

void Sustitucion::Anota(const std::string& comando) {
    if (comando == ultimaDefinicion_) return;
    // A name ends at the first delimiter, and ignoring case maps no delimiter onto
    // a character of a name: the statement's own first name is the only one it
    // can define, when what follows that name begins with "=".
    const std::string& delimitadores = s_.Ventana.DelimitadoresNombre;
    const size_t inicio = comando.find_first_not_of(' ');
    if (inicio == std::string::npos || comando[inicio] != '&') return;
    size_t fin = inicio + 1;
    while (fin < comando.size() && delimitadores.find(comando[fin]) == std::string::npos) ++fin;
    const std::string_view resto = std::string_view(comando).substr(fin);
    const size_t igual = resto.find_first_not_of(' ');
    if (igual == std::string_view::npos || resto[igual] != '=') return;
    const uint32_t id = Id(std::string_view(comando).substr(inicio, fin - inicio));
    valores_[id] = Recorta(resto.substr(igual + 1));
    Descarta(id);
    ultimaDefinicion_ = comando;
}

void Sustitucion::Descarta(uint32_t id) {
    // Each expansion goes once, with the list of those that read it: the work is
    // what working them out took.
    std::vector<uint32_t> pendientes{id};
    while (!pendientes.empty()) {
        const uint32_t n = pendientes.back();
        pendientes.pop_back();
        expansiones_[n].reset();
        for (auto [d, serie] : dependientes_[n])
            if (expansiones_[d] && expansiones_[d]->serie == serie) {
                expansiones_[d].reset();
                pendientes.push_back(d);
            }
        dependientes_[n].clear();
    }
}

bool Sustitucion::Abierto(const Expansion& e) {
    if (abiertosEnTotal_ == 0) return false;
    const uint64_t mirada = ++miradas_;
    std::vector<const Expansion*> pendientes{&e};
    while (!pendientes.empty()) {
        const Expansion* x = pendientes.back();
        pendientes.pop_back();
        for (uint32_t n : x->directos) {
            if (vistos_[n] == mirada) continue;
            vistos_[n] = mirada;
            if (abiertos_[n] > 0) return true;
            if (expansiones_[n]) pendientes.push_back(&*expansiones_[n]);
        }
    }
    return false;
}

const Sustitucion::Expansion* Sustitucion::Valor(uint32_t id) {
    if (const Expansion* e = Vigente(id)) return e;
    Expansion e;
    std::vector<uint32_t> usados{id};
    ++profundidad_;
    Abre(id, 1);
    const bool bien = Expande(valores_[id] + " ", false, e.texto, e.detenido, &usados);
    Abre(id, -1);
    --profundidad_;
    if (!bien) return nullptr;
    e.texto.pop_back();   // the blank appended to end the last name
    std::sort(usados.begin(), usados.end());
    usados.erase(std::unique(usados.begin(), usados.end()), usados.end());
    e.directos = std::move(usados);
    e.serie = ++series_;
    for (uint32_t n : e.directos)
        if (n != id) dependientes_[n].emplace_back(id, e.serie);
    expansiones_[id] = std::move(e);
    return &*expansiones_[id];
}

// Appends `texto` turned round, written in place (an append from reverse
// iterators first builds a string of its own: megabytes once more).
namespace {

void AgregaAlReves(std::string& destino, std::string_view texto) {
    const size_t antes = destino.size();
    destino.resize(antes + texto.size());
    std::reverse_copy(texto.begin(), texto.end(), destino.begin() + static_cast<long>(antes));
}

} // namespace

bool Sustitucion::Expande(std::string texto, bool enSentencia, std::string& hecho, bool& detenido,
                          std::vector<uint32_t>* usados) {
    // The text before the reference being resolved never changes again, so it is
    // kept apart (`hecho`) and the rest is kept reversed (`pendiente`), where
    // putting a value in front of it is an append.
    const std::string& delimitadores = s_.Ventana.DelimitadoresNombre;
    hecho.clear();
    // Most of a long statement is no reference: the text is made once, not doubled as it grows.
    hecho.reserve(texto.size());
    detenido = false;
    // Turned round where it stands: a statement may be megabytes long.
    std::string pendiente = std::move(texto);
    std::reverse(pendiente.begin(), pendiente.end());
    // The values being scanned as text, each with what follows its end: the text
    // after a value never changes while the scan is inside it, so a value is
    // left when no more than that remains to be read (the names of the
    // expansions being worked out are open too, in `abiertos_`).
    std::vector<std::pair<uint32_t, size_t>> abiertas;
    auto cierra = [&](size_t quedan) {
        while (!abiertas.empty() && abiertas.back().second >= quedan) {
            Abre(abiertas.back().first, -1);
            abiertas.pop_back();
        }
    };
    bool bien = true;
    for (;;) {
        // Up to the next "&" or "!" the text is done: moved in one go (it is
        // kept turned round, so the next one is the last in `pendiente`).
        {
            const char* const datos = pendiente.data();
            const void* y = memrchr(datos, '&', pendiente.size());
            const size_t desdeY = y ? static_cast<size_t>(static_cast<const char*>(y) - datos) + 1 : 0;
            const void* alto = memrchr(datos + desdeY, '!', pendiente.size() - desdeY);
            const size_t desde = alto ? static_cast<size_t>(static_cast<const char*>(alto) - datos) + 1 : desdeY;
            AgregaAlReves(hecho, std::string_view(pendiente).substr(desde));
            pendiente.resize(desde);
        }
        if (pendiente.empty()) break;
        if (pendiente.back() == '!') {
            detenido = true;
            break;
        }
        // pendiente.back() is the "&"; the text ends with a delimiter, so the name ends.
        const size_t n = pendiente.size();
        size_t largo = 1;
        while (delimitadores.find(pendiente[n - 1 - largo]) == std::string::npos) ++largo;
        const std::string nombre(pendiente.rbegin(), pendiente.rbegin() + static_cast<long>(largo));
        const bool primeraPalabra = enSentencia && hecho.empty();
        if (primeraPalabra) {
            size_t k = n - 1 - largo;
            while (k > 0 && pendiente[k] == ' ') --k;
            if (pendiente[k] == '=') break;  // the statement defines this name
        }
        if (!obra_.Lee(largo)) {   // the look-up reads the name
            bien = false;
            break;
        }
        const uint32_t id = Id(nombre);
        // A name written in a password ("pass" clause) of the statement, or of the
        // value it is read in, is not quoted.
        auto mostrado = [&]() -> std::string {
            return EnValorDeClave(hecho + '&', hecho.size()) ? "****" : claves_[id];
        };
        if (valores_[id].empty()) {
            s_.MensajeError = "Variable " + mostrado() + " no resuelta";
            s_.UI->Mensaje(s_.MensajeError, Botones::Aceptar);
            bien = false;
            break;
        }
        cierra(n);
        if (abiertos_[id] > 0) {
            s_.MensajeError = "Variable " + mostrado() + " definida a través de sí misma";
            bien = false;
            break;
        }
        if (usados) usados->push_back(id);
        const char final = pendiente[n - 1 - largo];
        const Expansion* hecha = Vigente(id);
        if (final != '&' && !primeraPalabra && (hecha ? !Abierto(*hecha) : profundidad_ < kProfundidadMaxima)) {
            const Expansion* e = Valor(id);
            if (!e) {
                bien = false;
                break;
            }
            if (!DentroDelLimite(s_, hecho.size() + e->texto.size() + n - largo) || !obra_.Escribe(e->texto.size())) {
                bien = false;
                break;
            }
            hecho += e->texto;
            pendiente.resize(n - largo);
            if (e->detenido) {
                detenido = true;
                break;
            }
            continue;
        }
        const std::string& valor = valores_[id];
        if (!obra_.Escribe(valor.size())) {
            bien = false;
            break;
        }
        const size_t quitado = largo + (final == '&' ? 1 : 0);
        pendiente.resize(n - quitado);
        abiertas.emplace_back(id, pendiente.size());
        Abre(id, 1);
        AgregaAlReves(pendiente, valor);
        if (!DentroDelLimite(s_, hecho.size() + pendiente.size())) {
            bien = false;
            break;
        }
    }
    cierra(0);
    AgregaAlReves(hecho, pendiente);
    return bien;
}

bool Sustitucion::EsDefinicion(std::string_view comando) const {
    // As the scan reads the first word: the name up to a delimiter, then blanks, then "=".
    const std::string& delimitadores = s_.Ventana.DelimitadoresNombre;
    size_t k = 1;
    while (k < comando.size() && delimitadores.find(comando[k]) == std::string::npos) ++k;
    while (k < comando.size() && comando[k] == ' ') ++k;
    return k < comando.size() && comando[k] == '=';
}

bool Sustitucion::Resuelve(std::string& comando) {
    const std::string_view recortado = RecortaVista(comando);
    const size_t primera = recortado.find('&');
    if (primera == std::string_view::npos || primera > recortado.find('!')) return true;
    // Read trimmed and ended by a blank, in place: a continuation may have made
    // it megabytes long. A refused statement is not read again.
    RecortaEnSitio(comando);
    comando += ' ';
    // A definition's value is read where a reference uses it: the statement
    // stays as it is (the scan would stop at its first word).
    if (primera == 0 && (comando == ultimaDefinicion_ || EsDefinicion(comando))) return true;
    std::string resultado;
    bool detenido = false;
    if (!Expande(std::move(comando), true, resultado, detenido, nullptr)) return false;
    comando = std::move(resultado);
    return true;
}

VariablesEnOrden::VariablesEnOrden(Sesion& s, Obra& obra)
    : s_(s), sustitucion_(std::make_unique<Sustitucion>(s, obra)) {}

VariablesEnOrden::~VariablesEnOrden() = default;

void VariablesEnOrden::Empieza() {
    s_.UI->PanelEstado(3, "Resuelve constantes...");
    s_.UI->PanelEstado(4, "0");
}

bool VariablesEnOrden::Resuelve(std::string& comando) {
    if (comando.find('&') == std::string::npos) return true;   // neither references nor defines
    if (!sustitucion_->Resuelve(comando)) return false;
    sustitucion_->Anota(comando);
    return true;
}

bool VaciaDefiniciones(Sesion& s, std::vector<std::string>& c, bool conservaParametrosP) {
    for (auto& comando : c) {
        const size_t inicio = comando.find_first_not_of(' ');
        if (inicio == std::string::npos || comando[inicio] != '&') continue;
        const std::string_view t = std::string_view(comando).substr(inicio, comando.find_last_not_of(' ') + 1 - inicio);
        if (conservaParametrosP && Mayusculas(t.substr(0, 3)) == "&P.") continue;
        if (t.find('>') != std::string_view::npos) {
            s.MensajeError = CitaDeInstruccion(OcultaClaves(t)) + "\nNo se puede poner un '>' en una variable &\n"
                                 "Es posible que esté usando la sintaxis obsoleta del filtro R en un EDO";
            return false;
        }
        comando.clear();
    }
    return true;
}

} // namespace orva::preproceso
