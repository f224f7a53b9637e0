// "&" variables: each reference replaced by the value of the nearest definition
// before its statement, the value's own references resolved in turn; then the
// definitions are emptied.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/texto.h"
#include "syntax/clausulas.h"
#include "syntax/preprocesador.h"
#include "syntax/preprocesador_pasos.h"

namespace orva::preproceso {

namespace {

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
// ones for as long as none of the names it went through is defined again.
// The names an expansion went through, without repeats (sorted again whenever
// the list has doubled since it last was).
struct Nombres {
    std::vector<uint32_t> lista;
    size_t limite = 32;

    void Anota(const std::vector<uint32_t>& nombres) {
        lista.insert(lista.end(), nombres.begin(), nombres.end());
        if (lista.size() >= limite) Ordena();
    }
    void Ordena() {
        std::sort(lista.begin(), lista.end());
        lista.erase(std::unique(lista.begin(), lista.end()), lista.end());
        limite = std::max<size_t>(32, 2 * lista.size());
    }
};

class Sustitucion {
public:
    Sustitucion(Sesion& s, Obra& obra) : s_(s), obra_(obra) {}

    // Resolves the references of one statement, with the definitions met so far.
    bool Resuelve(std::string& comando);
    // The definition that `comando`, as it stands resolved, makes (if any)
    // applies from the next statement on.
    void Anota(const std::string& comando);

private:
    struct Expansion {
        std::string texto;
        bool detenido = false;
        bool reusable = false;
        std::vector<uint32_t> nombres;     // every name expanded on the way, sorted
        std::vector<uint32_t> versiones;   // the definition of each that it was worked out with
    };
    static constexpr int kProfundidadMaxima = 64;   // nested expansions worked out at once
    static constexpr size_t kNombresMaximos = 64;   // names an expansion may go through to be reused

    Sesion& s_;
    Obra& obra_;   // every value put in place, and every look-up, counts in it
    std::unordered_map<std::string, uint32_t> ids_;   // upper-cased name -> id
    std::vector<std::string> claves_, valores_;        // by id; an empty value: not defined
    std::vector<uint32_t> versiones_;                  // by id: how many times it has been defined
    std::vector<int> abiertos_;                        // by id: how many of its values the scan is inside
    std::vector<std::optional<Expansion>> expansiones_;
    std::vector<uint32_t> sinReuso_;                   // ids whose expansion serves one statement only
    int profundidad_ = 0;

    // The resolved text of `texto` (which ends with a delimiter). `enSentencia`:
    // it is the statement itself, whose first word may make it a definition.
    // `detenido`: a "!" stopped the scan, and what follows it stays as written.
    bool Expande(const std::string& texto, bool enSentencia, std::string& resultado, bool& detenido,
                 Nombres& usados);
    uint32_t Id(std::string_view nombre);
    bool Abierto(const Expansion& e) const {
        return std::any_of(e.nombres.begin(), e.nombres.end(), [this](uint32_t n) { return abiertos_[n] > 0; });
    }
    // The expansion of name `id` worked out before, while every name it went
    // through keeps that definition; nullptr otherwise.
    Expansion* Vigente(uint32_t id);
    // The expansion of name `id`, worked out the first time; nullptr after an error.
    const Expansion* Valor(uint32_t id);
};

uint32_t Sustitucion::Id(std::string_view nombre) {
    std::string clave = Mayusculas(nombre);
    auto [it, nuevo] = ids_.emplace(clave, static_cast<uint32_t>(claves_.size()));
    if (nuevo) {
        claves_.push_back(std::move(clave));
        valores_.emplace_back();
        versiones_.push_back(0);
        abiertos_.push_back(0);
        expansiones_.emplace_back();
    }
    return it->second;
}

void Sustitucion::Anota(const std::string& comando) {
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
    ++versiones_[id];
    expansiones_[id].reset();
}

Sustitucion::Expansion* Sustitucion::Vigente(uint32_t id) {
    std::optional<Expansion>& e = expansiones_[id];
    if (!e) return nullptr;
    for (size_t k = 0; k < e->nombres.size(); ++k) {
        if (versiones_[e->nombres[k]] != e->versiones[k]) {
            e.reset();
            return nullptr;
        }
    }
    return &*e;
}

const Sustitucion::Expansion* Sustitucion::Valor(uint32_t id) {
    if (const Expansion* e = Vigente(id)) return e;
    Expansion e;
    Nombres nombres;
    ++profundidad_;
    ++abiertos_[id];
    const bool bien = Expande(valores_[id] + " ", false, e.texto, e.detenido, nombres);
    --abiertos_[id];
    --profundidad_;
    if (!bien) return nullptr;
    e.texto.pop_back();   // the blank appended to end the last name
    nombres.Anota({id});
    nombres.Ordena();
    e.nombres = std::move(nombres.lista);
    for (uint32_t n : e.nombres) e.versiones.push_back(versiones_[n]);
    e.reusable = e.nombres.size() <= kNombresMaximos;
    if (!e.reusable) sinReuso_.push_back(id);
    expansiones_[id] = std::move(e);
    return &*expansiones_[id];
}

bool Sustitucion::Expande(const std::string& texto, bool enSentencia, std::string& hecho, bool& detenido,
                          Nombres& usados) {
    // The text before the reference being resolved never changes again, so it is
    // kept apart (`hecho`) and the rest is kept reversed (`pendiente`), where
    // putting a value in front of it is an append.
    const std::string& delimitadores = s_.Ventana.DelimitadoresNombre;
    hecho.clear();
    detenido = false;
    std::string pendiente(texto.rbegin(), texto.rend());
    // The values being scanned as text and where they end (the names of the
    // expansions being worked out are open too, in `abiertos_`).
    std::vector<std::pair<uint32_t, size_t>> abiertas;
    auto cierra = [&](size_t lugar) {
        while (!abiertas.empty() && abiertas.back().second <= lugar) {
            --abiertos_[abiertas.back().first];
            abiertas.pop_back();
        }
    };
    bool bien = true;
    for (;;) {
        while (!pendiente.empty() && pendiente.back() != '&' && pendiente.back() != '!') {
            hecho += pendiente.back();
            pendiente.pop_back();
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
        const size_t lugar = hecho.size();
        cierra(lugar);
        if (abiertos_[id] > 0) {
            s_.MensajeError = "Variable " + mostrado() + " definida a través de sí misma";
            bien = false;
            break;
        }
        usados.Anota({id});
        const char final = pendiente[n - 1 - largo];
        const Expansion* hecha = Vigente(id);
        if (final != '&' && !primeraPalabra &&
            (hecha ? hecha->reusable && !Abierto(*hecha) : profundidad_ < kProfundidadMaxima)) {
            const Expansion* e = Valor(id);
            if (!e) {
                bien = false;
                break;
            }
            if (!DentroDelLimite(s_, hecho.size() + e->texto.size() + n - largo) || !obra_.Escribe(e->texto.size())) {
                bien = false;
                break;
            }
            // The values around it end further on by what the reference grew to.
            for (auto& a : abiertas) a.second = a.second + e->texto.size() - largo;
            hecho += e->texto;
            usados.Anota(e->nombres);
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
        for (auto& a : abiertas) a.second = a.second + valor.size() - quitado;
        abiertas.emplace_back(id, lugar + valor.size());
        ++abiertos_[id];
        pendiente.resize(n - quitado);
        pendiente.append(valor.rbegin(), valor.rend());
        if (!DentroDelLimite(s_, hecho.size() + pendiente.size())) {
            bien = false;
            break;
        }
    }
    cierra(static_cast<size_t>(-1));
    hecho.append(pendiente.rbegin(), pendiente.rend());
    return bien;
}

bool Sustitucion::Resuelve(std::string& comando) {
    const std::string t = Recorta(comando) + " ";
    const size_t primera = t.find('&');
    if (primera == std::string::npos || primera > t.find('!')) return true;
    // An expansion that cannot be reused is worked out afresh in each statement,
    // as the scan that it stands for would write it.
    for (uint32_t id : sinReuso_) expansiones_[id].reset();
    sinReuso_.clear();
    std::string resultado;
    bool detenido = false;
    Nombres usados;
    if (!Expande(t, true, resultado, detenido, usados)) return false;
    comando = std::move(resultado);
    return true;
}

} // namespace

bool SustituyeVariables(Sesion& s, Obra& obra, std::vector<std::string>& c) {
    Sustitucion sustitucion(s, obra);
    for (std::string& comando : c) {
        if (comando.find('&') == std::string::npos) continue;   // neither references nor defines
        if (!sustitucion.Resuelve(comando)) return false;
        sustitucion.Anota(comando);
    }
    return true;
}

bool VaciaDefiniciones(Sesion& s, std::vector<std::string>& c, bool conservaParametrosP) {
    for (auto& comando : c) {
        const size_t inicio = comando.find_first_not_of(' ');
        if (inicio == std::string::npos || comando[inicio] != '&') continue;
        const std::string_view t = std::string_view(comando).substr(inicio, comando.find_last_not_of(' ') + 1 - inicio);
        if (conservaParametrosP && Mayusculas(t.substr(0, 3)) == "&P.") continue;
        if (t.find('>') != std::string_view::npos) {
            s.MensajeError = OcultaClaves(t) + "\nNo se puede poner un '>' en una variable &\n"
                                 "Es posible que esté usando la sintaxis obsoleta del filtro R en un EDO";
            return false;
        }
        comando.clear();
    }
    return true;
}

} // namespace orva::preproceso
