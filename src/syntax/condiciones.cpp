#include "syntax/condiciones.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/texto.h"
#include "records/codificacion.h"
#include "records/registros.h"
#include "records/valores.h"
#include "syntax/listas.h"

namespace orva {

namespace {

struct Termino {
    float tipo = 1;   // 1 and, 2 or; negative when negated
    std::vector<double> columnas;
    std::vector<double> valores;
};

// A column written with a fraction is the nearest one, halves to the even one,
// as a 16-bit column number reads it.
// A value that no 16-bit column can be (not a number, out of range) gives 0, no column.
int16_t Columna16(float c) {
    // A whole number, the usual column, is its own nearest (read at every check of every case).
    if (c >= -32768 && c <= 32767) {
        const auto n = static_cast<int16_t>(c);
        if (static_cast<float>(n) == c) return n;
    }
    const float r = std::nearbyint(c);
    return r >= -32768 && r <= 32767 ? static_cast<int16_t>(r) : int16_t{0};
}

// One line into its terms; false with MensajeError set when a column list names no variable.
bool CompilaLinea(Sesion& s, std::string_view texto, std::vector<Termino>& terminos) {
    std::string resto = Recorta(texto);
    float operador = 1;
    while (!resto.empty()) {
        Termino t;
        t.tipo = operador;
        size_t y = resto.find('*'), o = resto.find('+');
        size_t fin = std::min(y, o);
        std::string termino = resto.substr(0, fin);
        if (fin == std::string::npos) {
            resto.clear();
        } else {
            operador = fin == y ? 1 : 2;
            resto.erase(0, fin + 1);
        }
        if (termino.find('~') != std::string::npos) t.tipo = -t.tipo;

        size_t igual = termino.find('=');
        std::string columnas = Recorta(termino.substr(0, igual));
        std::replace(columnas.begin(), columnas.end(), '~', ' ');
        std::vector<std::string> escritos;
        t.columnas = ValoresLista(s, 1, columnas, escritos);
        // Refused here, once, as written, rather than reported by the decoding for every case.
        for (size_t k = 0; k < t.columnas.size(); ++k) {
            if (ColumnaDeLista(s, t.columnas[k], VariablesLista::ConEspeciales)) continue;
            s.MensajeError = ValorNombrado(escritos[k], Recorta(columnas)) + " no es una variable\n" + Recorta(texto);
            return false;
        }
        if (igual != std::string::npos && igual + 1 < termino.size())
            t.valores = ValoresLista(s, 2, termino.substr(igual + 1));
        terminos.push_back(std::move(t));
    }
    return true;
}

bool Compila(Sesion& s, const std::string& texto, CondicionesCompiladas& cc) {
    // The lines after the first line break (the whole text where it has none),
    // read where the text holds them: the conditions of an edition may be megabytes.
    std::vector<std::string_view> lineas;
    if (size_t salto = texto.find('\n'); salto != std::string::npos) {
        for (size_t desde = salto + 1;; desde = salto + 1) {
            salto = texto.find('\n', desde);
            lineas.push_back(std::string_view(texto).substr(desde, salto == std::string::npos ? salto : salto - desde));
            if (salto == std::string::npos) break;
        }
    } else {
        lineas.push_back(texto);
    }
    std::vector<std::vector<Termino>> condiciones(lineas.size());
    for (size_t k = 0; k < lineas.size(); ++k) {
        if (!CompilaLinea(s, lineas[k], condiciones[k])) {
            cc = CondicionesCompiladas{};
            return false;
        }
    }

    CondicionesCompiladas r;
    r.L = static_cast<int>(lineas.size());
    for (const auto& terminos : condiciones) {
        r.T = std::max(r.T, static_cast<int>(terminos.size()));
        for (const auto& t : terminos) {
            r.C = std::max(r.C, static_cast<int>(t.columnas.size()));
            r.V = std::max(r.V, static_cast<int>(t.valores.size()));
        }
    }
    size_t celdas = static_cast<size_t>(r.L + 1) * static_cast<size_t>(r.T + 1);
    r.TerminosCondicion.assign(celdas, 0.0f);
    r.ColumnasCondicion.assign(celdas * static_cast<size_t>(r.C + 1), 0.0f);
    r.ValoresCondicion.assign(celdas * static_cast<size_t>(r.V + 1), 0.0f);
    for (int k = 1; k <= r.L; ++k) {
        const auto& terminos = condiciones[static_cast<size_t>(k - 1)];
        r.TerminosCondicion[r.Termino(k, 0)] = static_cast<float>(terminos.size());
        for (int j = 1; j <= static_cast<int>(terminos.size()); ++j) {
            const Termino& t = terminos[static_cast<size_t>(j - 1)];
            r.TerminosCondicion[r.Termino(k, j)] = t.tipo;
            r.ColumnasCondicion[r.Columna(k, j, 0)] = static_cast<float>(t.columnas.size());
            for (size_t i = 0; i < t.columnas.size(); ++i)
                r.ColumnasCondicion[r.Columna(k, j, static_cast<int>(i + 1))] = static_cast<float>(t.columnas[i]);
            r.ValoresCondicion[r.Valor(k, j, 0)] = static_cast<float>(t.valores.size());
            for (size_t i = 0; i < t.valores.size(); ++i)
                r.ValoresCondicion[r.Valor(k, j, static_cast<int>(i + 1))] = static_cast<float>(t.valores[i]);
        }
    }
    cc = std::move(r);
    return true;
}

bool AbreAlternativa(float tipo) { return tipo == 2 || tipo == -2; }

} // namespace

void CompilaCondiciones(Sesion& s, const std::string& texto, CondicionesCompiladas& condiciones) {
    Compila(s, texto, condiciones);
}

void CompilaFiltros(Sesion& s, const std::string& texto) {
    EstadoSintaxis& e = s.Sintaxis;
    if (!texto.empty() && texto == e.FiltroTexto && e.FiltroInvalido == 0) return;
    // A refused text is not remembered, so that the next user compiles (and refuses) it again.
    e.FiltroTexto = Compila(s, texto, e.FiltroCompilado) ? texto : std::string();
    e.FiltroInvalido = 0;
}

namespace {

// Whether a column's value meets a term's values (count nv, from [1]): none means
// any answer; a range mark with two values after it is a range.
bool Coincide(float v, const float* valores, int nv) {
    if (nv == 0) return v != static_cast<float>(ValorVacio);
    const float rango = static_cast<float>(MarcaRango);
    for (int x = 1; x <= nv; ++x) {
        if (valores[x] == rango && x + 2 <= nv) {
            if (valores[x + 1] <= v && v <= valores[x + 2]) return true;
            x += 2;
        } else if (valores[x] == v) {
            return true;
        }
    }
    return false;
}

// Condition k, the value of column i of term j given by lee(j, i, column).
template <class Lee>
bool Evalua(int k, const CondicionesCompiladas& cc, Lee&& lee) {
    if (k < 1 || k > cc.L) return false;
    const float* tipos = &cc.TerminosCondicion[cc.Termino(k, 0)];
    const int n = static_cast<int>(tipos[0]);
    bool resultado = true;
    for (int j = 1; j <= n; ++j) {
        if (resultado) {
            if (AbreAlternativa(tipos[j])) return true;
        } else {
            // This alternative failed: go on with the next one.
            while (j <= n && !AbreAlternativa(tipos[j])) ++j;
            if (j > n) return false;
        }
        const float* columnas = &cc.ColumnasCondicion[cc.Columna(k, j, 0)];
        const float* valores = &cc.ValoresCondicion[cc.Valor(k, j, 0)];
        const int nc = static_cast<int>(columnas[0]), nv = static_cast<int>(valores[0]);
        for (int i = 1; i <= nc; ++i) {
            // Compared as stored, as 4-byte reals, so that a code such as 0.1 matches itself.
            resultado = Coincide(static_cast<float>(lee(j, i, columnas[i])), valores, nv);
            if (resultado) break;
        }
        if (tipos[j] < 0) resultado = !resultado;
    }
    return resultado;
}

} // namespace

bool EvaluaCondicion(Sesion& s, int k, const CondicionesCompiladas& cc) {
    return Evalua(k, cc, [&s](int, int, float columna) { return ValorColumna(s, Columna16(columna)); });
}

void ResuelveCondiciones(const Sesion& s, const CondicionesCompiladas& cc, CamposCondiciones& r) {
    r.primero.assign(static_cast<size_t>(std::max(cc.L, 0)) + 1, 0);
    r.simple.assign(r.primero.size(), 0);
    r.campos.clear();
    for (int k = 1; k <= cc.L; ++k) {
        r.primero[static_cast<size_t>(k)] = static_cast<uint32_t>(r.campos.size());
        const float* tipos = &cc.TerminosCondicion[cc.Termino(k, 0)];
        const int n = static_cast<int>(tipos[0]);
        for (int j = 1; j <= n; ++j) {
            const float* columnas = &cc.ColumnasCondicion[cc.Columna(k, j, 0)];
            // One field for every place (j, i) a column can stand, read or not.
            for (int i = 1; i <= cc.C; ++i)
                r.campos.push_back(i <= static_cast<int>(columnas[0]) ? ResuelveCampo(s, static_cast<float>(Columna16(columnas[i])))
                                                                      : CampoEdicion{});
        }
        // One term of one column, the most usual condition, is read straight.
        r.simple[static_cast<size_t>(k)] =
            n == 1 && !AbreAlternativa(tipos[1]) && static_cast<int>(cc.ColumnasCondicion[cc.Columna(k, 1, 0)]) == 1;
    }
}

bool EvaluaCondicion(Sesion& s, int k, const CondicionesCompiladas& cc, const CamposCondiciones& campos) {
    if (k < 1 || static_cast<size_t>(k) >= campos.primero.size()) return EvaluaCondicion(s, k, cc);
    const CampoEdicion* propios = campos.campos.data() + campos.primero[static_cast<size_t>(k)];
    if (campos.simple[static_cast<size_t>(k)]) {
        const float* valores = &cc.ValoresCondicion[cc.Valor(k, 1, 0)];
        const bool cumple = Coincide(static_cast<float>(ValorCampo(s, propios[0])), valores, static_cast<int>(valores[0]));
        return cc.TerminosCondicion[cc.Termino(k, 1)] < 0 ? !cumple : cumple;
    }
    const size_t porTermino = static_cast<size_t>(cc.C);
    return Evalua(k, cc, [&s, propios, porTermino](int j, int i, float) {
        return ValorCampo(s, propios[static_cast<size_t>(j - 1) * porTermino + static_cast<size_t>(i - 1)]);
    });
}

bool EvaluaFiltro(Sesion& s, int k) { return EvaluaCondicion(s, k, s.Sintaxis.FiltroCompilado); }

bool CondicionSiempreCierta(const CondicionesCompiladas& cc, int k) {
    if (k < 1 || k > cc.L) return false;
    const int n = static_cast<int>(cc.TerminosCondicion[cc.Termino(k, 0)]);
    return n == 0 || (n == 1 && cc.TerminosCondicion[cc.Termino(k, 1)] > 0 &&
                      static_cast<int>(cc.ColumnasCondicion[cc.Columna(k, 1, 0)]) == 0);
}

std::vector<int16_t> ColumnasLeidas(const CondicionesCompiladas& cc, int k) {
    std::vector<int16_t> r;
    if (k < 1 || k > cc.L) return r;
    const int n = static_cast<int>(cc.TerminosCondicion[cc.Termino(k, 0)]);
    for (int j = 1; j <= n; ++j) {
        const float* columnas = &cc.ColumnasCondicion[cc.Columna(k, j, 0)];
        for (int i = 1; i <= static_cast<int>(columnas[0]); ++i) r.push_back(Columna16(columnas[i]));
    }
    return r;
}

} // namespace orva
