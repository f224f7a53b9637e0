// Named blocks (CB / FB / PB): the first of the late passes, which work on whole
// statements.
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "platform/texto.h"
#include "syntax/preprocesador.h"
#include "syntax/preprocesador_pasos.h"

namespace orva::preproceso {

namespace {

// Block statements are known by their first two letters alone.
bool EmpiezaCon(std::string_view comando, const char* clave) {
    return comando.size() >= 2 && MayusculaCp1252(comando[0]) == clave[0] &&
           MayusculaCp1252(comando[1]) == clave[1];
}

// "PB NAME(a)(b)": the name, and the arguments that become statements before the copy.
std::string ExtraeNombreLlamada(const std::string& comando) {
    return Recorta(std::string_view(comando).substr(2, comando.find('(') == std::string::npos
                                                           ? std::string::npos
                                                           : comando.find('(') - 2));
}

std::vector<std::string> ArgumentosLlamada(const std::string& comando) {
    std::vector<std::string> argumentos;
    size_t desde = comando.find('(');
    if (desde == std::string::npos) return argumentos;
    for (size_t cierre; (cierre = comando.find(')', desde)) != std::string::npos; desde = cierre + 1)
        argumentos.push_back(Recorta(Reemplaza(std::string_view(comando).substr(desde, cierre - desde), "(", " ")));
    return argumentos;
}

// The statements of the block passes, each distinct text held once: the list is
// a row of indices into them, so that a call costs one index per statement of
// the copy it inserts, and the size the expanded text would have is known, and
// refused, before any text is copied.
class Sentencias {
public:
    enum class Clase : uint8_t { Otra, Comienzo, Fin, Llamada };

    // The texts of the list's statements become the table's first ones, where they are.
    Sentencias(const Apartadas& apartadas, std::vector<std::string>&& textos)
        : apartadas_(apartadas), textos_(std::move(textos)) {
        for (size_t i = 0; i < textos_.size(); ++i) Describe(textos_[i]);
    }

    uint32_t Agrega(std::string texto) {
        const auto i = static_cast<uint32_t>(textos_.size());
        Describe(texto);
        textos_.push_back(std::move(texto));
        return i;
    }
    // The statement trimmed; itself when it already is.
    uint32_t Recortada(uint32_t i) { return recortadas_[i] ? i : Agrega(Recorta(textos_[i])); }
    // The arguments of a call, as statements; computed once per call text.
    const std::vector<uint32_t>& Argumentos(uint32_t i) {
        if (auto a = argumentos_.find(i); a != argumentos_.end()) return a->second;
        std::vector<uint32_t> r;
        for (std::string& a : ArgumentosLlamada(textos_[i])) r.push_back(Agrega(std::move(a)));
        return argumentos_.emplace(i, std::move(r)).first->second;
    }

    const std::string& Texto(uint32_t i) const { return textos_[i]; }
    // The statement given away, once nothing else will read it.
    std::string Toma(uint32_t i) { return std::move(textos_[i]); }
    Clase ClaseDe(uint32_t i) const { return clases_[i]; }
    const CuentaDeInstrucciones::Forma& FormaDe(uint32_t i) const { return formas_[i]; }
    size_t Cuantas() const { return textos_.size(); }
    // The number of the name a call calls (kNinguna for a statement that is
    // none), and that of a name (kNinguna when no call names it).
    static constexpr uint32_t kNinguna = UINT32_MAX;
    uint32_t Llamada(uint32_t i) const { return llamadas_[i]; }
    uint32_t Llamado(const std::string& nombre) const {
        const auto n = nombres_.find(nombre);
        return n == nombres_.end() ? kNinguna : n->second;
    }
    size_t Memoria(uint32_t i) const { return memoria_[i]; }
    // How many statements it stands for.
    size_t Veces(uint32_t i) const { return Apartadas::Es(textos_[i]) ? apartadas_.Cuantas(textos_[i]) : 1; }
    // Only the texts are read from now on (Texto, Toma, Cuantas): what the
    // passes read of each goes before the final list is written.
    void SoloTextos() {
        std::vector<Clase>().swap(clases_);
        std::vector<CuentaDeInstrucciones::Forma>().swap(formas_);
        std::vector<uint32_t>().swap(llamadas_);
        std::unordered_map<std::string, uint32_t>().swap(nombres_);
        std::vector<size_t>().swap(memoria_);
        std::vector<bool>().swap(recortadas_);
        std::unordered_map<uint32_t, std::vector<uint32_t>>().swap(argumentos_);
    }

private:
    // What the passes read of a statement, noted as it is added.
    void Describe(const std::string& texto) {
        clases_.push_back(EmpiezaCon(texto, "CB")   ? Clase::Comienzo
                          : EmpiezaCon(texto, "FB") ? Clase::Fin
                          : EmpiezaCon(texto, "PB") ? Clase::Llamada
                                                    : Clase::Otra);
        formas_.emplace_back(texto, true);
        // A named-block statement sure to stay as it is counts as any other, as
        // it does in a run set aside.
        if (clases_.back() != Clase::Otra) formas_.back().inerte = apartadas_.Inerte(RecortaVista(texto));
        llamadas_.push_back(clases_.back() == Clase::Llamada ? Nombre(Mayusculas(ExtraeNombreLlamada(texto))) : kNinguna);
        // A run set aside is its statements.
        const bool aparte = Apartadas::Es(texto);
        memoria_.push_back(aparte ? apartadas_.Memoria(texto) : texto.size() + sizeof(std::string));
        recortadas_.push_back(texto.empty() || (texto.front() != ' ' && texto.back() != ' '));
    }

    const Apartadas& apartadas_;
    std::vector<std::string> textos_;
    std::vector<Clase> clases_;
    std::vector<CuentaDeInstrucciones::Forma> formas_;   // what the count reads of each
    std::vector<uint32_t> llamadas_;
    std::unordered_map<std::string, uint32_t> nombres_;   // upper-cased, numbered

    uint32_t Nombre(std::string nombre) {
        return nombres_.emplace(std::move(nombre), static_cast<uint32_t>(nombres_.size())).first->second;
    }
    std::vector<size_t> memoria_;
    std::vector<bool> recortadas_;
    std::unordered_map<uint32_t, std::vector<uint32_t>> argumentos_;
};

// A pass's calls replaced by their arguments and the block's body, the list
// `largo` long once they are. The statements that the calls insert count
// against the limit as the lists' copies do: past it, the text is refused once
// the count is sure (false).
template <class E>
bool Reescribe(Sesion& s, Sentencias& sentencias, E&& esLlamada, const std::vector<uint32_t>& cuerpo, size_t largo,
               std::vector<uint32_t>& lista) {
    CuentaDeInstrucciones cuenta(true);
    std::vector<uint32_t> nueva;
    nueva.reserve(largo);
    auto agrega = [&](uint32_t i, bool insertada) {
        nueva.push_back(i);
        cuenta.AgregaIguales(sentencias.FormaDe(i), insertada, sentencias.Veces(i));
        return !cuenta.Rechaza();
    };
    bool sigue = true;
    for (size_t k = 0; k < lista.size() && sigue; ++k) {
        const uint32_t i = lista[k];
        if (!esLlamada(i)) {
            sigue = agrega(i, false);
            continue;
        }
        for (uint32_t a : sentencias.Argumentos(i)) sigue = sigue && agrega(a, true);
        for (uint32_t c : cuerpo) sigue = sigue && agrega(c, true);
    }
    s.Sintaxis.InstruccionesPreproceso = std::max(s.Sintaxis.InstruccionesPreproceso, cuenta.Ciertas());
    if (cuenta.Rechaza()) return DemasiadasInstrucciones(s);
    lista = std::move(nueva);
    return true;
}

} // namespace

bool FinDeBloqueSinComienzo(Sesion& s) {
    s.MensajeError = kFinSinComienzo;
    return false;
}

std::string MensajeBloqueNoCerrado(const std::string& comienzo) {
    return "BLOQUE " + Lugar{comienzo, 2}.CitaRecortada(0, comienzo.size() - 2) + " NO CERRADO";
}

bool ExpandeBloquesNombrados(Sesion& s, Obra& obra, const Apartadas& apartadas, ListaSentencias&& escrita,
                             VariablesEnOrden& variables, std::vector<std::string>& c) {
    using Clase = Sentencias::Clase;
    Sentencias sentencias(apartadas, std::move(escrita.textos));
    std::vector<uint32_t> lista = std::move(escrita.orden);
    escrita.clear();
    c.clear();
    size_t total = 0;
    for (const uint32_t i : lista) total += sentencias.Memoria(i);
    for (int pasada = 1;; ++pasada) {
        size_t inicio = 0, fin = 0;
        std::string nombre;
        bool definicion = false;
        for (size_t i = 0; i < lista.size() && !definicion; ++i) {
            const Clase clase = sentencias.ClaseDe(lista[i]);
            if (clase == Clase::Comienzo) {
                inicio = i;
                nombre = Recorta(std::string_view(sentencias.Texto(lista[i])).substr(2));
            } else if (clase == Clase::Fin) {
                if (nombre.empty()) return FinDeBloqueSinComienzo(s);
                fin = i;
                definicion = true;
            }
        }
        if (!definicion) {
            if (!nombre.empty()) {
                s.MensajeError = MensajeBloqueNoCerrado(sentencias.Texto(lista[inicio]));
                return false;
            }
            sentencias.SoloTextos();
            // Each statement is copied where it stands more than once, and moved to
            // its last place (a text without blocks is thus not copied at all).
            // A statement of blanks is left out: no pass after this one reads it,
            // and the final form drops it (FormaFinal), which reads only whether
            // the last one is blank: the last one stays whatever it is.
            std::vector<uint32_t> usos(sentencias.Cuantas(), 0);
            std::vector<bool> blanca(sentencias.Cuantas(), false);
            for (uint32_t i : lista) ++usos[i];
            size_t quedan = 0;
            for (size_t i = 0; i < usos.size(); ++i) {
                blanca[i] = sentencias.Texto(static_cast<uint32_t>(i)).find_first_not_of(' ') == std::string::npos;
                if (!blanca[i]) quedan += usos[i];
            }
            // The "&" variables of each statement are resolved as it is written:
            // the first that fails is refused before the rest is written.
            variables.Empieza();
            c.clear();
            c.reserve(quedan + 1 + 3);   // the last one, and the room the final list adds
            for (size_t k = 0; k < lista.size(); ++k) {
                const uint32_t i = lista[k];
                const bool ultimoUso = --usos[i] == 0;
                if (blanca[i] && k + 1 < lista.size()) continue;
                if (ultimoUso) c.push_back(sentencias.Toma(i));
                else c.push_back(sentencias.Texto(i));
                if (!variables.Resuelve(c.back())) return false;
            }
            return true;
        }
        std::vector<uint32_t> cuerpo;
        size_t copia = 0;
        for (size_t i = inicio + 1; i < fin; ++i) {
            cuerpo.push_back(sentencias.Recortada(lista[i]));
            copia += sentencias.Memoria(cuerpo.back());
        }
        for (size_t i = inicio; i <= fin; ++i) total -= sentencias.Memoria(lista[i]);
        lista.erase(lista.begin() + static_cast<long>(inicio), lista.begin() + static_cast<long>(fin) + 1);

        // A copy is not rewritten in the pass that inserts it, and the definition is
        // gone afterwards: a block that calls itself leaves its call as a plain statement.
        // The size of the new list is summed first, so that an expansion past the
        // limit is refused before it is built.
        const uint32_t llamado = sentencias.Llamado(Mayusculas(nombre));
        auto esLlamada = [&](uint32_t i) {
            return llamado != Sentencias::kNinguna && sentencias.Llamada(i) == llamado;
        };
        size_t largo = lista.size(), llamadas = 0;
        for (uint32_t i : lista) {
            if (!esLlamada(i)) continue;
            ++llamadas;
            const std::vector<uint32_t>& argumentos = sentencias.Argumentos(i);
            size_t escrito = copia;
            for (uint32_t a : argumentos) escrito += sentencias.Memoria(a);
            total += escrito - sentencias.Memoria(i);
            if (!DentroDelLimite(s, total) || !obra.Escribe(escrito)) return false;
            largo += argumentos.size() + cuerpo.size() - 1;
        }
        // With no call, the pass takes the definition out and no more (a hundred
        // definitions among a million statements).
        if (llamadas > 0 && !Reescribe(s, sentencias, esLlamada, cuerpo, largo, lista)) return false;
        if (pasada > 100) {
            s.MensajeError = kDemasiadosBloques;
            return false;
        }
    }
}

} // namespace orva::preproceso
