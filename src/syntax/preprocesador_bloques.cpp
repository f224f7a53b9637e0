// Named blocks (CB / FB / PB) and "&" variables: the late passes, which work on
// whole statements.
#include <unordered_map>
#include <utility>

#include "platform/texto.h"
#include "syntax/preprocesador.h"
#include "syntax/preprocesador_pasos.h"

namespace orva::preproceso {

namespace {

// Block statements are known by their first two letters alone.
bool EmpiezaCon(const std::string& comando, const char* clave) {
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

// The definition of `nombre` nearest before statement `i`. Statement i itself
// never qualifies: when it begins with the name followed by "=", it is a definition
// and is not resolved.
bool BuscaDefinicion(const std::vector<std::string>& c, size_t i, const std::string& nombre, std::string& valor) {
    for (size_t j = i; j-- > 0;) {
        // A name holds no blank, so the blank that ends a name at the end of the
        // statement need not be appended to find it.
        std::string_view t(c[j]);
        const size_t inicio = t.find_first_not_of(' ');
        if (inicio == std::string_view::npos || t[inicio] != '&') continue;
        t.remove_prefix(inicio);
        if (t.size() < nombre.size() || !IgualesSinMayusculas(t.substr(0, nombre.size()), nombre)) continue;
        const std::string_view resto = t.substr(nombre.size());
        if (RecortaIzquierda(resto).starts_with('=')) {
            valor = Recorta(resto.substr(resto.find('=') + 1));
            return true;
        }
    }
    return false;
}

} // namespace

bool ExpandeBloquesNombrados(Sesion& s, std::vector<std::string>& c) {
    for (int pasada = 1;; ++pasada) {
        size_t inicio = 0, fin = 0;
        std::string nombre;
        bool definicion = false;
        for (size_t i = 0; i < c.size() && !definicion; ++i) {
            if (EmpiezaCon(c[i], "CB")) {
                inicio = i;
                nombre = Recorta(std::string_view(c[i]).substr(2));
            } else if (EmpiezaCon(c[i], "FB")) {
                if (nombre.empty()) {
                    s.MensajeError = "FIN DE BLOQUE SIN COMIENZO";
                    return false;
                }
                fin = i;
                definicion = true;
            }
        }
        if (!definicion) {
            if (nombre.empty()) return true;
            s.MensajeError = "BLOQUE " + nombre + " NO CERRADO";
            return false;
        }
        std::vector<std::string> cuerpo;
        for (size_t i = inicio + 1; i < fin; ++i) cuerpo.push_back(Recorta(c[i]));
        c.erase(c.begin() + static_cast<long>(inicio), c.begin() + static_cast<long>(fin) + 1);

        // A copy is not rewritten in the pass that inserts it, and the definition is
        // gone afterwards: a block that calls itself leaves its call as a plain statement.
        std::vector<std::string> nueva;
        const size_t copia = Memoria(cuerpo);
        size_t total = Memoria(c);
        for (auto& comando : c) {
            if (EmpiezaCon(comando, "PB") && IgualesSinMayusculas(NombreLlamada(comando), nombre)) {
                for (auto& a : ArgumentosLlamada(comando)) nueva.push_back(std::move(a));
                nueva.insert(nueva.end(), cuerpo.begin(), cuerpo.end());
                total += copia;
                if (!DentroDelLimite(s, total)) return false;
            } else {
                nueva.push_back(std::move(comando));
            }
        }
        c = std::move(nueva);
        if (pasada > 100) {
            s.MensajeError = "DEMASIADOS BLOQUES";
            return false;
        }
    }
}

// Resolves the references of statement i. The text before the reference being
// resolved never changes again, so it is kept apart (`hecho`) and the rest is kept
// reversed (`pendiente`), where putting a value in front of it is an append.
static bool SustituyeEn(Sesion& s, std::vector<std::string>& c, size_t i) {
    const std::string& delimitadores = s.Ventana.DelimitadoresNombre;
    const std::string t = Recorta(c[i]) + " ";
    const size_t primera = t.find('&');
    if (primera == std::string::npos || primera > t.find('!')) return true;
    std::string hecho = t.substr(0, primera);
    std::string pendiente(t.rbegin(), t.rend() - static_cast<long>(primera));
    std::unordered_map<std::string, std::string> valores;
    // The names being expanded and where their values end: a reference inside the
    // value of the same name would never end.
    std::vector<std::pair<std::string, size_t>> abiertas;
    for (;;) {
        // pendiente.back() is the "&"; the statement ends with a blank, so the name ends.
        const size_t n = pendiente.size();
        size_t largo = 1;
        while (delimitadores.find(pendiente[n - 1 - largo]) == std::string::npos) ++largo;
        const std::string nombre(pendiente.rbegin(), pendiente.rbegin() + static_cast<long>(largo));
        if (hecho.empty()) {
            size_t k = n - 1 - largo;
            while (k > 0 && pendiente[k] == ' ') --k;
            if (pendiente[k] == '=') break;  // the statement defines this name
        }
        const std::string clave = Mayusculas(nombre);
        auto v = valores.find(clave);
        if (v == valores.end()) {
            std::string valor;
            BuscaDefinicion(c, i, nombre, valor);
            v = valores.emplace(clave, std::move(valor)).first;
        }
        const std::string& valor = v->second;
        if (valor.empty()) {
            s.MensajeError = "Variable " + clave + " no resuelta";
            s.UI->Mensaje(s.MensajeError, Botones::Aceptar);
            return false;
        }
        const size_t lugar = hecho.size();
        while (!abiertas.empty() && abiertas.back().second <= lugar) abiertas.pop_back();
        for (const auto& a : abiertas) {
            if (a.first == clave) {
                s.MensajeError = "Variable " + clave + " definida a través de sí misma";
                return false;
            }
        }
        const size_t quitado = largo + (pendiente[n - 1 - largo] == '&' ? 1 : 0);
        for (auto& a : abiertas) a.second = a.second + valor.size() - quitado;
        abiertas.emplace_back(clave, lugar + valor.size());
        pendiente.resize(n - quitado);
        pendiente.append(valor.rbegin(), valor.rend());
        if (!DentroDelLimite(s, hecho.size() + pendiente.size())) return false;
        while (!pendiente.empty() && pendiente.back() != '&' && pendiente.back() != '!') {
            hecho += pendiente.back();
            pendiente.pop_back();
        }
        if (pendiente.empty() || pendiente.back() == '!') break;
    }
    c[i] = hecho + std::string(pendiente.rbegin(), pendiente.rend());
    return true;
}

bool SustituyeVariables(Sesion& s, std::vector<std::string>& c) {
    for (size_t i = 0; i < c.size(); ++i)
        if (!SustituyeEn(s, c, i)) return false;
    return true;
}

bool VaciaDefiniciones(Sesion& s, std::vector<std::string>& c, bool conservaParametrosP) {
    for (auto& comando : c) {
        const std::string t = Recorta(comando);
        if (t.empty() || t[0] != '&') continue;
        if (conservaParametrosP && Mayusculas(t.substr(0, 3)) == "&P.") continue;
        if (t.find('>') != std::string::npos) {
            s.MensajeError = t + "\nNo se puede poner un '>' en una variable &\n"
                                 "Es posible que esté usando la sintaxis obsoleta del filtro R en un EDO";
            return false;
        }
        comando.clear();
    }
    return true;
}

} // namespace orva::preproceso
