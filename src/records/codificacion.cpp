#include "records/codificacion.h"

#include <array>
#include <charconv>
#include <cmath>
#include <random>

#include "platform/numeros.h"
#include "records/estructura.h"
#include "records/registros.h"

namespace orva {

namespace {

// `columna`: the number as the message tells it.
double FueraDeRango(Sesion& s, const std::string& columna, const char* texto) {
    s.MensajeError = columna + texto;
    s.UI->Mensaje(s.MensajeError, Botones::Aceptar);
    return 0;
}

// 10 to the power w, from a table for the widths a field can have.
double Potencia10(int w) {
    static constexpr auto kPotencias = [] {
        std::array<double, 23> t{};
        double v = 1;
        for (double& x : t) {
            x = v;
            v *= 10;
        }
        return t;
    }();
    return w >= 0 && w < static_cast<int>(kPotencias.size()) ? kPotencias[static_cast<size_t>(w)] : std::pow(10.0, w);
}

// A text of the form [sign] digits [. digits] (at least one digit), as a number.
bool LeeDecimal(std::string_view t, double& valor) {
    size_t i = 0;
    bool negativo = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negativo = t[i++] == '-';
    size_t digitos = 0, j = i;
    while (j < t.size() && t[j] >= '0' && t[j] <= '9') ++j, ++digitos;
    if (j < t.size() && t[j] == '.') {
        ++j;
        while (j < t.size() && t[j] >= '0' && t[j] <= '9') ++j, ++digitos;
    }
    if (digitos == 0 || j != t.size()) return false;
    if (digitos <= 15) {
        // Up to 15 digits the number is a whole number below 2^53 over an exact
        // power of ten, and one division rounds it as the general reader would.
        int64_t m = 0;
        int decimales = 0;
        bool punto = false;
        for (size_t k = i; k < t.size(); ++k) {
            if (t[k] == '.') {
                punto = true;
                continue;
            }
            m = m * 10 + (t[k] - '0');
            decimales += punto;
        }
        valor = static_cast<double>(m) / Potencia10(decimales);
        if (negativo) valor = -valor;
        return true;
    }
    auto r = std::from_chars(t.data() + i, t.data() + t.size(), valor);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return false;
    if (negativo) valor = -valor;
    return true;
}

// The general rules for a field of two or more columns whose text is not all digits.
double DecodificaGeneral(const Sesion& s, std::string_view t, int w) {
    bool soloPuntos = true, soloGuiones = true, soloComas = true, soloCeros = true;
    size_t noBlancos = 0;
    for (char ch : t) {
        if (ch != '0') soloCeros = false;
        if (ch == ' ') continue;
        ++noBlancos;
        soloPuntos &= ch == '.';
        soloGuiones &= ch == '-';
        soloComas &= ch == ',';
    }
    if (noBlancos == 0) return ValorVacio;
    if (soloPuntos) return ValorPuntos;
    if (soloGuiones) return ValorGuiones;
    if (soloComas) return ValorComas;
    if (t.back() == ' ') return ValorNoNumerico;
    if (soloCeros) return Potencia10(w);

    t.remove_prefix(t.find_first_not_of(' '));
    if (t.find_first_of(" ,") != std::string_view::npos) return ValorNoNumerico;
    // A code letter in front stands for its two digits (Y3 is 123).
    std::string texto;
    const int p = s.PosicionAlfabeto[static_cast<unsigned char>(t[0])];
    if (p > 10) {
        texto = std::to_string(p);
        texto.append(t.substr(1));
        t = texto;
    }
    double v = 0;
    if (!LeeDecimal(t, v)) return ValorNoNumerico;
    if (v != 0) return v;
    // A zero counts only when written with zeros, blanks and at most a point.
    size_t resto = 0;
    for (char ch : t) resto += ch != '0';
    return resto == 0 || (resto == 1 && t.find('.') != std::string_view::npos) ? 0.0 : ValorNoNumerico;
}

} // namespace

double DecodificaCampo(const Sesion& s, std::string_view t, int w) {
    if (t.empty()) return ValorVacio;
    if (w == 1) {
        const unsigned char ch = static_cast<unsigned char>(t[0]);
        if (int16_t p = s.PosicionAlfabeto[ch]) return p;
        switch (ch) {
            case ' ': return ValorVacio;
            case '.': return ValorPuntos;
            case '-': return ValorGuiones;
            case ',': return ValorComas;
            case '@': return 0;
            default: return ValorNoNumerico;
        }
    }
    // Plain digits, the usual case: read them directly.
    if (t.size() <= 18) {
        int64_t v = 0;
        size_t i = 0;
        for (; i < t.size(); ++i) {
            const unsigned d = static_cast<unsigned char>(t[i]) - '0';
            if (d > 9) break;
            v = v * 10 + d;
        }
        if (i == t.size()) return v == 0 ? Potencia10(w) : static_cast<double>(v);
        // Digits, a point and digits (a weight, an amount): read as the general
        // rules read it; a zero goes through them for its own test.
        if (i > 0 && t[i] == '.' && t.find_first_not_of("0123456789", i + 1) == std::string_view::npos) {
            double decimal = 0;
            if (LeeDecimal(t, decimal) && decimal != 0) return decimal;
        }
    }
    return DecodificaGeneral(s, t, w);
}

namespace {

// Code k of automatic coding: the place of the field text in TextosAutomaticos.
double DecodificaAutomatico(const Sesion& s, std::string_view t) {
    if (t.find_first_not_of(' ') == std::string_view::npos) return ValorVacio;
    const std::string& textos = s.Tablas.TextosAutomaticos;
    const double w = s.Tablas.AnchoAutomatico;
    for (size_t pos = textos.find(t); pos != std::string::npos; pos = textos.find(t, pos + 1))
        if (pos > 0 && textos[pos - 1] == '\x01') return (static_cast<double>(pos) + w) / (w + 1);
    return ValorNoNumerico;   // not in the list: cannot happen when the list comes from the same data
}

std::string_view Campo(std::string_view registro, int c, int ancho) {
    const size_t inicio = static_cast<size_t>(c) + 3;
    if (ancho <= 0 || inicio >= registro.size()) return {};
    return std::string_view(registro).substr(inicio, static_cast<size_t>(ancho));
}

// Digits of a value rounded to a whole number, without exponent. Whole numbers
// that fit a 64-bit integer are written straight from it.
std::string TextoEnteroReal(double valor) {
    const double r = RedondeaPar(valor);
    if (r > -1e15 && r < 1e15) {
        char b[24];
        const auto fin = std::to_chars(b, b + sizeof b, static_cast<int64_t>(r)).ptr;
        return std::string(b, fin);
    }
    return TextoDoble(r);
}

} // namespace

double ValorColumnaGeneral(Sesion& s, int16_t columna) {
    switch (columna) {
        case VariableRotacion: return s.Tablas.RotacionActual;
        case VariableCaso: return s.Proyecto.CasoActual;
        case VariablePeso: return LeePeso(s, s.Proyecto.CasoActual);
        case VariableAleatoria: return std::uniform_real_distribution<double>(0.0, 1.0)(s.Aleatorio);
        default: break;
    }
    const int columnas = NumColumnasEntero(s);
    const int total = columnas + s.Sintaxis.Temp.NumTemporarias;
    if (columna < 1 || columna > total) return FueraDeRango(s, TextoEntero(columna), " Columna fuera de rango");
    int c = columna;
    if (s.Tablas.RotacionActual != 1) {
        c = ColumnaRotada(s, columna);
        if (c < 0) return ValorVacio;
        if (c < 1 || c > total) return FueraDeRango(s, TextoEntero(c), " COLUMNA FUERA DE RANGO");
    }
    if (c > columnas) {
        const auto& valores = s.Sintaxis.Temp.ValoresTemporarias;
        const size_t t = static_cast<size_t>(c - columnas);
        const int32_t caso = s.Proyecto.CasoActual;
        if (t >= valores.size() || caso < 0 || static_cast<size_t>(caso) >= valores[t].size()) return ValorVacio;
        return valores[t][static_cast<size_t>(caso)];
    }
    const std::string_view registro = RegistroEnCurso(s);
    if (s.Tablas.AnchoAutomatico > 0) {
        const auto& marcas = s.Tablas.ColumnasAutomaticas;
        if (static_cast<size_t>(c) < marcas.size() && marcas[static_cast<size_t>(c)] == -1)
            return DecodificaAutomatico(s, Campo(registro, c, s.Tablas.AnchoAutomatico));
    }
    const int w = LongitudCampo(s, c);
    return DecodificaCampo(s, Campo(registro, c, w), w);
}

void GrabaValorColumnaGeneral(Sesion& s, float columna, float valor, int16_t decimales) {
    const int columnas = NumColumnasEntero(s);
    auto& temp = s.Sintaxis.Temp;
    const double c = RedondeaPar(columna);
    // A column below 1 would write over the weight bytes, one past the
    // temporaries over nothing at all; one that is not a number nowhere.
    if (!(c >= 1 && c <= columnas + temp.NumTemporarias)) {
        s.MensajeError = TextoReal(columna) + " Columna fuera de rango";
        return;
    }
    if (c <= columnas && s.Ventana.ProcesoActual != 4 && s.Ventana.ProcesoActual != 6) {
        s.MensajeError = "Sólo se puede grabar en modo edición o de limpieza\nSe intenta grabar en columna " +
                         TextoReal(columna);
        return;
    }
    if (c > columnas) {
        const size_t t = static_cast<size_t>(c - columnas);
        if (t >= temp.ValoresTemporarias.size()) temp.ValoresTemporarias.resize(t + 1);
        auto& valores = temp.ValoresTemporarias[t];
        const int32_t caso = s.Proyecto.CasoActual;
        if (caso < 0) return;
        if (static_cast<size_t>(caso) >= valores.size())
            valores.resize(static_cast<size_t>(caso) + 1, static_cast<float>(ValorVacio));
        valores[static_cast<size_t>(caso)] = valor;
        return;
    }

    const int col = static_cast<int>(c);
    const int w = LongitudCampo(s, col);
    const size_t ancho = static_cast<size_t>(std::max(w, 0));
    const double v = valor;
    std::string texto;
    if (v == ValorVacio) texto.assign(ancho, ' ');
    else if (v == ValorPuntos) texto.assign(ancho, '.');
    else if (v == ValorGuiones) texto.assign(ancho, '-');
    else if (v == ValorComas) texto.assign(ancho, ',');
    else if (w == 1) {
        if (decimales > 0) {
            s.MensajeError = "NO PUEDEN GRABARSE DECIMALES EN UNA COLUMNA SIMPLE";
            return;
        }
        if (v < 1 || v > LargoAlfabeto) {
            s.MensajeError = TextoReal(valor) + " NO CABE EN LA COLUMNA " + TextoReal(columna);
            return;
        }
        // One character, no padding: straight into the record.
        std::string& registro = s.Proyecto.RegistroActual;
        const size_t inicio = static_cast<size_t>(col) + 3;
        if (inicio < registro.size())
            registro[inicio] = s.Ventana.AlfabetoCodigos[static_cast<size_t>(RedondeaPar(v)) - 1];
        return;
    } else if (decimales != 0) {
        texto = FormatoNumero(v, "0." + std::string(static_cast<size_t>(std::max<int16_t>(decimales, 0)), '0'));
    } else if (v == Potencia10(w)) {
        texto.assign(ancho, '0');
    } else {
        texto = TextoEnteroReal(v);
        if (w == 2 && texto.size() == 3 && texto[0] != '-') {
            const int n = (texto[0] - '0') * 10 + (texto[1] - '0');
            if (n >= 11 && n <= 36) texto = std::string(1, s.Ventana.AlfabetoCodigos[static_cast<size_t>(n) - 1]) + texto[2];
        }
    }
    if (texto.size() > ancho) {
        s.MensajeError = texto + " NO CABE EN LA COLUMNA " + TextoReal(columna);
        return;
    }
    // A positive value that rounds to 0 is filled with blanks: all zeros would read back as 10^w.
    const bool ceros = v > 0 && texto.find_first_not_of('0') != std::string::npos;
    texto.insert(0, ancho - texto.size(), ceros ? '0' : ' ');
    std::string& registro = s.Proyecto.RegistroActual;
    const size_t inicio = static_cast<size_t>(col) + 3;
    if (inicio < registro.size()) registro.replace(inicio, std::min(ancho, registro.size() - inicio), texto, 0,
                                                   std::min(ancho, registro.size() - inicio));
}

void GrabaValorColumna(Sesion& s, float columna, float valor, int16_t decimales) {
    GrabaValorCampo(s, ResuelveCampo(s, columna), valor, decimales);
}

CampoEdicion ResuelveCampo(const Sesion& s, float columna) {
    CampoEdicion r;
    r.columna = columna;
    // Only a whole column number, read as it stands, has a place of its own.
    if (!(columna >= 1 && columna <= 32767)) return r;
    const int c = static_cast<int>(columna);
    if (static_cast<float>(c) != columna || s.Tablas.RotacionActual != 1 || s.Proyecto.RegistroEnVentana) return r;
    const int columnas = NumColumnasEntero(s);
    const auto& temp = s.Sintaxis.Temp;
    if (c <= columnas) {
        const size_t inicio = static_cast<size_t>(c) + 3;
        if (s.Tablas.AnchoAutomatico > 0 || LongitudCampo(s, c) != 1 ||
            inicio >= static_cast<size_t>(LongitudRegistro(s)))
            return r;
        r.lugar = static_cast<uint32_t>(inicio);
        r.lectura = CampoEdicion::Caracter;
        if (s.Ventana.ProcesoActual == 4 || s.Ventana.ProcesoActual == 6) r.escritura = CampoEdicion::Caracter;
    } else if (c <= columnas + temp.NumTemporarias && static_cast<size_t>(c - columnas) < temp.ValoresTemporarias.size()) {
        r.lugar = static_cast<uint32_t>(c - columnas);
        r.lectura = r.escritura = CampoEdicion::Temporaria;
    }
    return r;
}

std::string FormateaCodigo(const Sesion& s, float valor, std::string_view formato) {
    const size_t w = formato.size();
    const double v = valor;
    if (v == ValorVacio) return std::string(w, ' ');
    if (v == 0) return w <= 1 ? std::string(" 0") : std::string(w - 1, ' ') + "0";
    if (w == 1 && v >= 1 && v <= LargoAlfabeto)
        return std::string(1, s.Ventana.AlfabetoCodigos[static_cast<size_t>(RedondeaPar(v)) - 1]);
    if (v == Potencia10(static_cast<int>(w))) return std::string(w, '0');
    std::string digitos = TextoEnteroReal(std::fabs(v));
    if (digitos.size() < w) digitos.insert(0, w - digitos.size(), '0');
    return v < 0 && digitos.find_first_not_of('0') != std::string::npos ? "-" + digitos : digitos;
}

} // namespace orva
