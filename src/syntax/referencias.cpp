#include "syntax/referencias.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/numeros.h"
#include "platform/texto.h"
#include "records/estructura.h"
#include "records/registros.h"
#include "records/valores.h"
#include "syntax/listas.h"

namespace orva {

namespace {

// The most columns a list of references holds (its count is a 16-bit integer).
constexpr size_t MaximoColumnas = 32767;

// A text as a 16-bit integer, fractions rounded half to even; nullopt when it is
// empty, not a number or out of range.
std::optional<int> Entero16(std::string_view texto) {
    auto n = LeeNumero(texto);
    if (!n) return std::nullopt;
    double r = RedondeaPar(*n);
    if (r < -32768 || r > 32767) return std::nullopt;
    return static_cast<int>(r);
}

const std::string& Elemento(const std::vector<std::string>& v, long i) {
    static const std::string vacio;
    return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : vacio;
}

bool Agrega(Sesion& s, std::vector<int16_t>& columnas, long c) {
    if (columnas.size() > MaximoColumnas) {
        s.MensajeError = "La lista tiene más de " + TextoEntero(MaximoColumnas) + " columnas";
        return false;
    }
    columnas.push_back(static_cast<int16_t>(c));
    return true;
}

// One token of a column series; false with MensajeError set on failure.
bool ExpandeFicha(Sesion& s, const std::string& ficha, std::vector<int16_t>& columnas) {
    const long numColumnas = NumColumnasEntero(s);
    auto partes = Divide(ficha, "/");
    if (partes.size() > 3) {
        s.MensajeError = ficha + " no es una variable";
        return false;
    }
    if (partes.size() == 1) partes = {ficha, ficha, "0"};
    else if (partes.size() == 2) partes.push_back("0");

    auto fueraDeRango = [&](int c) {
        s.MensajeError = TextoEntero(c) + " está fuera de rango. Debe estar entre 1 y " +
                         TextoEntero(numColumnas);
        return false;
    };
    auto c = Entero16(partes[0]);
    if (!c) {
        s.MensajeError = ficha + " no es una variable";
        return false;
    }
    if (*c < 1 || *c > numColumnas) return fueraDeRango(*c);
    auto d = Entero16(partes[1]);
    if (!d) {
        s.MensajeError = "Error en segunda columna de la serie: " + ficha;
        return false;
    }
    if (*d < 1 || *d > numColumnas) return fueraDeRango(*d);
    auto paso = Entero16(partes[2]);
    if (!paso || *paso < -numColumnas || *paso > numColumnas ||
        (*paso != 0 && *d != *c && (*d - *c > 0) != (*paso > 0))) {
        s.MensajeError = "Error en el paso de la serie: " + ficha;
        return false;
    }
    if (*paso != 0) {
        for (long v = *c; *paso > 0 ? v <= *d : v >= *d; v += *paso)
            if (!Agrega(s, columnas, v)) return false;
        return true;
    }
    if (*d < *c) {
        s.MensajeError = "La primera columna tiene que ser menor o igual que la segunda: " + ficha;
        return false;
    }
    for (long v = *c; v <= *d;) {
        if (!Agrega(s, columnas, v)) return false;
        int ancho = LongitudCampo(s, static_cast<int>(v));
        // A width below 1 would never advance.
        if (ancho < 1) {
            s.MensajeError = MensajeLongitudInvalida(s, static_cast<int>(v), ficha);
            return false;
        }
        v += ancho;
    }
    return true;
}

} // namespace

void ExpandeSeriesColumnas(Sesion& s, const std::string& texto, std::vector<int16_t>& columnas) {
    columnas.assign(1, 0);
    auto fichas = Fichas(texto);
    if (fichas.empty()) fichas.emplace_back();
    for (const auto& ficha : fichas)
        if (!ExpandeFicha(s, ficha, columnas)) return;
}

void ResuelveNombres(Sesion& s, std::string& texto) {
    // The blank goes in without doubling the room of a text that has none to
    // spare: an edition of hundreds of thousands of statements is held once.
    if (texto.size() < texto.capacity()) {
        texto += ' ';
    } else {
        std::string r(texto.size() + 1, ' ');
        texto.copy(r.data(), texto.size());
        texto = std::move(r);
    }
    ResuelveNombresEnParte(s, texto);
}

void ResuelveNombresEnParte(Sesion& s, std::string& texto) {
    if (texto.find('"') == std::string::npos) return;
    const auto& e = s.Proyecto.Estructura;
    const std::string& delim = s.Ventana.DelimitadoresNombre;
    const long numColumnas = NumColumnasEntero(s);
    // Written from the left into a text of its own: each list was put in place
    // and the text searched again from its start, which took the square of a
    // statement that names thousands of multiples. A list that holds a double
    // quote is read again with the text after it, as it was.
    // Room for lists a little longer than the names they stand for; a text that
    // outgrows it is given back its room (thousands of statements are resolved so).
    std::string r;
    r.reserve(texto.size() + 4 * static_cast<size_t>(std::count(texto.begin(), texto.end(), '"')));
    std::string aparte;
    const std::string* fuente = &texto;
    size_t desde = 0;
    for (;;) {
        const std::string& t = *fuente;
        const size_t comilla = t.find('"', desde);
        auto termina = [&] {
            r.append(t, desde);
            if (r.capacity() > r.size() + r.size() / 4 + 64) r.shrink_to_fit();
            texto = std::move(r);
        };
        if (comilla == std::string::npos) return termina();
        size_t fin = t.find_first_of(delim, comilla + 1);
        if (fin == std::string::npos) fin = t.size();
        std::string referencia = Recorta(std::string_view(t).substr(comilla + 1, fin - comilla - 1));
        if (!referencia.empty() && !EsNumerico(referencia)) {
            for (size_t i = 1; i < e.ColumnasConNombre.size(); ++i) {
                int c = e.ColumnasConNombre[i];
                if (IgualesSinMayusculas(Elemento(e.NombreColumna, c), referencia)) {
                    referencia = TextoEntero(c);
                    break;
                }
            }
        }
        auto numero = LeeNumero(referencia);
        // A number past every long is no column either (lround would make it some other number).
        const std::optional<long> entero = numero ? EnteroSiCabe<long>(RedondeaPar(*numero)) : std::nullopt;
        const long columna = entero.value_or(0);
        if (!entero || columna > numColumnas) {
            s.MensajeError = referencia + " no es una columna";
            return termina();
        }
        const std::string& menciones = Elemento(e.ListaMenciones, columna);
        if (menciones.empty()) {
            s.MensajeError = "La columna " + referencia + " [ " + Elemento(e.NombreColumna, columna) +
                             " ] no es múltiple";
            return termina();
        }
        r.append(t, desde, comilla - desde);
        if (menciones.find('"') == std::string::npos) {
            r += menciones;
            desde = fin;
            continue;
        }
        std::string siguiente = menciones;
        siguiente.append(t, fin);
        aparte = std::move(siguiente);
        fuente = &aparte;
        desde = 0;
    }
}

namespace {

// One token of LeeColumnaMencion; false with MensajeError set on failure.
bool LeeReferencia(Sesion& s, const std::string& ficha, std::vector<int16_t>& columnas) {
    const auto& e = s.Proyecto.Estructura;
    const Temporarias& t = s.Sintaxis.Temp;
    const long numColumnas = NumColumnasEntero(s);

    bool comillas = !ficha.empty() && ficha[0] == '"';
    std::string resto = comillas ? ficha.substr(1) : ficha;
    std::string referencia = resto;
    std::optional<int> mencion;
    std::string prefijo;
    size_t guion = resto.find('-');
    if (guion != std::string::npos) referencia = resto.substr(0, guion);
    prefijo = (comillas ? "\"" : "") + referencia;
    auto falla = [&](const std::string& mensaje) {
        s.MensajeError = prefijo + mensaje;
        return false;
    };
    if (guion != std::string::npos) {
        std::string k = resto.substr(guion + 1);
        mencion = Entero16(k);
        if (!mencion) return falla(": El número de mención (" + k + ") debe ser numérico");
        if (TextoEntero(*mencion) != k) return falla(": El número de mención (" + k + ") debe ser entero");
        if (*mencion < 1) return falla(": El número de mención (" + k + ") debe ser mayor que 0");
    }

    static const std::pair<const char*, int> especiales[] = {{"@RND", VariableAleatoria},
                                                              {"@ROT", VariableRotacion},
                                                              {"@R", VariableRotacion},
                                                              {"@N", VariableCaso},
                                                              {"@W", VariablePeso}};
    for (const auto& [nombre, numero] : especiales) {
        if (!IgualesSinMayusculas(referencia, nombre)) continue;
        if (comillas) return falla(":  No debe tener comillas porque es una variable especial simple");
        if (mencion)
            return falla(": No debe tener número de mención porque es una variable especial simple");
        return Agrega(s, columnas, numero);
    }

    // A group of several columns: a multiple's mentions or a temporary declared with a count.
    auto agregaGrupo = [&](const std::vector<int16_t>& grupo) {
        long m = static_cast<long>(grupo.size()) - 1;
        if (mencion && *mencion > m) return falla(": Tiene hasta " + TextoEntero(m) + " menciones");
        if (mencion) return Agrega(s, columnas, grupo[static_cast<size_t>(*mencion)]);
        for (long i = 1; i <= m; ++i)
            if (!Agrega(s, columnas, grupo[static_cast<size_t>(i)])) return false;
        return true;
    };
    auto agregaSimple = [&](long c) {
        if (comillas) return falla(": No debe tener comillas porque es simple");
        if (mencion) return falla(": No debe tener número de mención porque es simple");
        return Agrega(s, columnas, c);
    };

    for (size_t i = 1; i < e.ColumnasConNombre.size(); ++i) {
        int c = e.ColumnasConNombre[i];
        bool esNumero = TextoEntero(c) == referencia;
        if (!esNumero && (referencia.empty() ||
                          !IgualesSinMayusculas(Elemento(e.NombreColumna, c), referencia)))
            continue;
        const std::string& lista = Elemento(e.ListaMenciones, c);
        if (lista.empty() || (esNumero && !comillas)) return agregaSimple(c);
        // An error in the stored mention list stays in MensajeError while the reading goes on.
        std::vector<int16_t> grupo;
        ExpandeSeriesColumnas(s, lista, grupo);
        return agregaGrupo(grupo);
    }

    if (t.NumTemporarias > 0 && !referencia.empty()) {
        for (size_t k = 1; k + 1 < t.NombresTemporarias.size() && k + 1 < t.InicioTemporaria.size(); ++k) {
            if (!IgualesSinMayusculas(t.NombresTemporarias[k], referencia)) continue;
            long primera = t.InicioTemporaria[k], ultima = t.InicioTemporaria[k + 1] - 1;
            if (ultima <= primera) return agregaSimple(numColumnas + primera);
            std::vector<int16_t> grupo{0};
            for (long v = primera; v <= ultima; ++v) grupo.push_back(static_cast<int16_t>(numColumnas + v));
            return agregaGrupo(grupo);
        }
    }

    s.MensajeError.clear();
    std::vector<int16_t> serie;
    ExpandeSeriesColumnas(s, ficha, serie);
    if (!s.MensajeError.empty()) return false;
    for (size_t i = 1; i < serie.size(); ++i)
        if (!Agrega(s, columnas, serie[i])) return false;
    return true;
}

} // namespace

void LeeColumnaMencion(Sesion& s, const std::string& texto, std::vector<int16_t>& columnas) {
    columnas.assign(1, 0);
    for (const auto& ficha : Fichas(texto))
        if (!LeeReferencia(s, ficha, columnas)) return;
}

} // namespace orva
