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
std::string NombreLlamada(const std::string& comando) {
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
    // What a statement is to the count before the end mark.
    enum class Cuenta : uint8_t { Nada, Una, Inicio, Fin };

    uint32_t Agrega(std::string texto) {
        const auto i = static_cast<uint32_t>(textos_.size());
        clases_.push_back(EmpiezaCon(texto, "CB")   ? Clase::Comienzo
                          : EmpiezaCon(texto, "FB") ? Clase::Fin
                          : EmpiezaCon(texto, "PB") ? Clase::Llamada
                                                    : Clase::Otra);
        const size_t primera = texto.find_first_not_of(' ');
        const bool marca = primera != std::string::npos && texto.find_last_not_of(' ') == primera;
        cuentas_.push_back(primera == std::string::npos || texto[primera] == '&' ? Cuenta::Nada
                           : marca && texto[primera] == kMarcaInicio              ? Cuenta::Inicio
                           : marca && texto[primera] == kMarcaFin                 ? Cuenta::Fin
                                                                                  : Cuenta::Una);
        llamadas_.push_back(clases_.back() == Clase::Llamada ? Mayusculas(NombreLlamada(texto)) : std::string());
        memoria_.push_back(texto.size() + sizeof(std::string));
        recortadas_.push_back(texto.empty() || (texto.front() != ' ' && texto.back() != ' '));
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
    Cuenta CuentaDe(uint32_t i) const { return cuentas_[i]; }
    size_t Cuantas() const { return textos_.size(); }
    const std::string& Llamada(uint32_t i) const { return llamadas_[i]; }
    size_t Memoria(uint32_t i) const { return memoria_[i]; }

private:
    std::vector<std::string> textos_;
    std::vector<Clase> clases_;
    std::vector<Cuenta> cuentas_;
    std::vector<std::string> llamadas_;
    std::vector<size_t> memoria_;
    std::vector<bool> recortadas_;
    std::unordered_map<uint32_t, std::vector<uint32_t>> argumentos_;
};

// The statements before the end mark as a pass of the named blocks writes its
// new list, in order: those the calls insert count against the limit as the
// lists' copies do. Sure only when the marks stand once each outside every
// definition left (a later pass removes only definitions, and a call adds its
// copy or nothing in place of itself) and the copies inserted hold no mark and
// open or close no definition.
class CuentaDeLlamadas {
public:
    using Clase = Sentencias::Clase;
    using Cuenta = Sentencias::Cuenta;

    // `lista`: the list of the pass, the definition found taken out; `inertes`:
    // whether every statement that a call inserts is Inerte.
    CuentaDeLlamadas(const Sentencias& sentencias, const std::vector<uint32_t>& lista, bool inertes)
        : sentencias_(sentencias) {
        if (!inertes) return;
        int definiciones = 0, inicios = 0, fines = 0;
        for (uint32_t i : lista) {
            if (!Paso(i, definiciones)) return;
            const Cuenta c = sentencias.CuentaDe(i);
            if (c == Cuenta::Inicio || c == Cuenta::Fin) {
                if (definiciones > 0) return;
                ++(c == Cuenta::Inicio ? inicios : fines);
            }
        }
        segura_ = inicios == 1 && fines == 1;
    }
    // Whether a statement can be inserted by a call without making the count
    // unsure: no mark, and it neither opens nor closes a definition.
    static bool Inerte(const Sentencias& sentencias, uint32_t i) {
        const Cuenta c = sentencias.CuentaDe(i);
        const Clase k = sentencias.ClaseDe(i);
        return c != Cuenta::Inicio && c != Cuenta::Fin && k != Clase::Comienzo && k != Clase::Fin;
    }
    // One more statement of the new list; `copia`: a call inserted it. False,
    // with MensajeError set, when an inserted one passes the limit.
    bool Agrega(Sesion& s, uint32_t i, bool copia) {
        if (!segura_ || terminada_) return true;
        Paso(i, definiciones_);
        const Cuenta c = sentencias_.CuentaDe(i);
        if (c == Cuenta::Fin) {
            terminada_ = true;
            return true;
        }
        if (definiciones_ > 0 || c == Cuenta::Nada || sentencias_.ClaseDe(i) != Clase::Otra) return true;
        if (copia && ciertas_ + 1 > kInstruccionesAntesDeLaMarca) {
            s.MensajeError = kProblemaGeneracionComandos;
            s.Sintaxis.InstruccionesPreproceso = ciertas_;
            return false;
        }
        ++ciertas_;
        return true;
    }
    size_t Ciertas() const { return segura_ ? ciertas_ : 0; }

private:
    // The definitions open after statement `i`; false at a close with none open.
    bool Paso(uint32_t i, int& definiciones) const {
        const Clase k = sentencias_.ClaseDe(i);
        if (k == Clase::Comienzo) ++definiciones;
        if (k == Clase::Fin && definiciones-- == 0) return false;
        return true;
    }

    const Sentencias& sentencias_;
    bool segura_ = false;
    bool terminada_ = false;
    int definiciones_ = 0;
    size_t ciertas_ = 0;
};

} // namespace

bool EsDeBloque(std::string_view comando) {
    return EmpiezaCon(comando, "CB") || EmpiezaCon(comando, "FB") || EmpiezaCon(comando, "PB");
}

bool ExpandeBloquesNombrados(Sesion& s, Obra& obra, std::vector<std::string>& c) {
    using Clase = Sentencias::Clase;
    Sentencias sentencias;
    std::vector<uint32_t> lista;
    lista.reserve(c.size());
    size_t total = 0;
    for (std::string& comando : c) {
        lista.push_back(sentencias.Agrega(std::move(comando)));
        total += sentencias.Memoria(lista.back());
    }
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
                if (nombre.empty()) {
                    s.MensajeError = "FIN DE BLOQUE SIN COMIENZO";
                    return false;
                }
                fin = i;
                definicion = true;
            }
        }
        if (!definicion) {
            if (!nombre.empty()) {
                const std::string& comienzo = sentencias.Texto(lista[inicio]);
                s.MensajeError = "BLOQUE " + Lugar{comienzo, 2}.CitaRecortada(0, comienzo.size() - 2) + " NO CERRADO";
                return false;
            }
            // Each statement is copied where it stands more than once, and moved to
            // its last place (a text without blocks is thus not copied at all).
            std::vector<uint32_t> usos(sentencias.Cuantas(), 0);
            for (uint32_t i : lista) ++usos[i];
            c.clear();
            c.reserve(lista.size());
            for (uint32_t i : lista) {
                if (--usos[i] == 0) c.push_back(sentencias.Toma(i));
                else c.push_back(sentencias.Texto(i));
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
        const std::string llamado = Mayusculas(nombre);
        auto esLlamada = [&](uint32_t i) {
            return sentencias.ClaseDe(i) == Clase::Llamada && sentencias.Llamada(i) == llamado;
        };
        size_t largo = lista.size();
        bool inertes = std::all_of(cuerpo.begin(), cuerpo.end(),
                                   [&](uint32_t c) { return CuentaDeLlamadas::Inerte(sentencias, c); });
        for (uint32_t i : lista) {
            if (!esLlamada(i)) continue;
            const std::vector<uint32_t>& argumentos = sentencias.Argumentos(i);
            size_t escrito = copia;
            for (uint32_t a : argumentos) {
                escrito += sentencias.Memoria(a);
                inertes = inertes && CuentaDeLlamadas::Inerte(sentencias, a);
            }
            total += escrito - sentencias.Memoria(i);
            if (!DentroDelLimite(s, total) || !obra.Escribe(escrito)) return false;
            largo += argumentos.size() + cuerpo.size() - 1;
        }
        CuentaDeLlamadas cuenta(sentencias, lista, inertes);
        std::vector<uint32_t> nueva;
        nueva.reserve(largo);
        for (uint32_t i : lista) {
            if (!esLlamada(i)) {
                nueva.push_back(i);
                if (!cuenta.Agrega(s, i, false)) return false;
                continue;
            }
            const std::vector<uint32_t>& argumentos = sentencias.Argumentos(i);
            for (uint32_t a : argumentos) {
                nueva.push_back(a);
                if (!cuenta.Agrega(s, a, true)) return false;
            }
            for (uint32_t c : cuerpo) {
                nueva.push_back(c);
                if (!cuenta.Agrega(s, c, true)) return false;
            }
        }
        s.Sintaxis.InstruccionesPreproceso = std::max(s.Sintaxis.InstruccionesPreproceso, cuenta.Ciertas());
        lista = std::move(nueva);
        if (pasada > 100) {
            s.MensajeError = "DEMASIADOS BLOQUES";
            return false;
        }
    }
}

} // namespace orva::preproceso
