#include "tables/conteo.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <cstring>

#include "sesion/sesion.h"

namespace orva {

namespace {

constexpr float ValorAusente = -10000001.0f;

// Calls f with the 0-based offset of every "1" among n characters, eight
// characters at a time: masks are mostly runs of "0" or of "1".
template <typename F>
void RecorreUnos(const char* m, size_t n, F&& f) {
    constexpr uint64_t Unos = 0x3131313131313131ull, Bajos = 0x7F7F7F7F7F7F7F7Full;
    size_t q = 0;
    for (; q + 8 <= n; q += 8) {
        uint64_t v;
        std::memcpy(&v, m + q, 8);
        uint64_t x = v ^ Unos;   // a zero byte where the mask has "1"
        uint64_t ceros = ~(((x & Bajos) + Bajos) | x | Bajos);
        while (ceros) {
            f(q + static_cast<size_t>(std::countr_zero(ceros)) / 8);
            ceros &= ceros - 1;
        }
    }
    for (; q < n; ++q)
        if (m[q] == '1') f(q);
}

// Per universe position, the elements whose mask holds it, in ascending order:
// a compressed index (Inicio[p]..Inicio[p+1] in Elementos). It is built a block
// of positions at a time: the masks are scanned once into a list of hits, which
// is then placed by position, so that the work stays in cache.
struct IndicePosiciones {
    std::vector<int32_t> Inicio;
    std::vector<int32_t> Elementos;

    IndicePosiciones(const std::vector<std::string>& masks, size_t largo) {
        constexpr size_t Bloque = 16384;
        Inicio.assign(largo + 2, 0);
        std::vector<int32_t> cuenta(Bloque);
        std::vector<uint32_t> posiciones;
        std::vector<int32_t> elementos;
        for (size_t b0 = 0; b0 < largo; b0 += Bloque) {
            size_t b = std::min(Bloque, largo - b0);
            posiciones.clear();
            elementos.clear();
            std::fill(cuenta.begin(), cuenta.begin() + b, 0);
            for (size_t i = 1; i < masks.size(); ++i) {
                if (masks[i].size() <= b0) continue;
                RecorreUnos(masks[i].data() + b0, std::min(b, masks[i].size() - b0), [&](size_t q) {
                    posiciones.push_back(static_cast<uint32_t>(q));
                    elementos.push_back(static_cast<int32_t>(i));
                    ++cuenta[q];
                });
            }
            for (size_t q = 0; q < b; ++q) Inicio[b0 + q + 2] = Inicio[b0 + q + 1] + cuenta[q];
            Elementos.resize(Inicio[b0 + b + 1]);
            for (size_t q = 0; q < b; ++q) cuenta[q] = Inicio[b0 + q + 1];
            // The hits come element by element, so each position's list stays ascending.
            for (size_t h = 0; h < posiciones.size(); ++h) Elementos[cuenta[posiciones[h]]++] = elementos[h];
        }
    }
    const int32_t* Desde(size_t p) const { return Elementos.data() + Inicio[p]; }
    const int32_t* Hasta(size_t p) const { return Elementos.data() + Inicio[p + 1]; }
};

// The numeric row that serves each element (0 = none).
std::vector<int32_t> FilasNumericas(const DatosEje& eje, int32_t n) {
    std::vector<int32_t> fila(n + 1, 0);
    for (int32_t r = 1; r <= eje.Weje.Alto; ++r) {
        float k = eje.Weje(r, 0);
        if (k == 0) {
            std::fill(fila.begin() + 1, fila.end(), r);
        } else {
            double e = std::nearbyint(k);
            if (e >= 1 && e <= n) fila[static_cast<int32_t>(e)] = r;
        }
    }
    return fila;
}

// A value of a numeric row at a position; absent beyond its end.
float Valor(const DatosEje& eje, int32_t fila, size_t p) {
    return static_cast<int64_t>(p) <= eje.Weje.Ancho ? eje.Weje(fila, static_cast<int32_t>(p)) : ValorAusente;
}

bool EsFilaDePeso(const DatosEje& eje) { return eje.Weje.Alto == 1 && eje.Weje(1, 0) == -1; }

// A list of one all-ones element takes the universe length of the other axis.
void EstiraTotal(DatosEje& eje, size_t de, size_t a) {
    if (eje.Elementos() != 1) return;
    std::string& m = eje.Meje[1];
    if (m.size() == de && m.find_first_not_of('1') == std::string::npos) m.assign(a, '1');
}

// Checks that both axes and the filters share a universe and sets LargoUniverso.
bool CompruebaUniversos(Sesion& s, size_t a, size_t b) {
    if (a != b) {
        s.MensajeError = "Universos incompatibles 0";
        return false;
    }
    size_t casos = static_cast<size_t>(s.Proyecto.NumCasos);
    size_t largo = std::max(casos, a);
    for (const std::string& m : s.Tablas.Filtros.MascarasFiltro) largo = std::max(largo, m.size());
    s.Tablas.Universo.LargoUniverso = static_cast<int32_t>(largo);
    if (a != casos && a < largo) {
        s.MensajeError = "Universos incompatibles 1";
        return false;
    }
    for (const std::string& m : s.Tablas.Filtros.MascarasFiltro) {
        if (!m.empty() && m.size() != casos && m.size() < largo) {
            s.MensajeError = "Universos incompatibles 3";
            s.UI->Mensaje(s.MensajeError);
            return false;
        }
    }
    return true;
}

// 1 where every titled filter lets the position through; a mask shorter than
// the universe repeats once per block.
void ArmaMascaraFiltro(Sesion& s) {
    UniversoTabla& u = s.Tablas.Universo;
    const PilaFiltros& f = s.Tablas.Filtros;
    size_t largo = static_cast<size_t>(u.LargoUniverso);
    u.MascaraFiltro.assign(largo + 1, 1);
    u.MascaraFiltro[0] = 0;
    size_t ranuras = std::min(f.TitulosFiltro.size(), f.MascarasFiltro.size());
    for (size_t t = 0; t < ranuras; ++t) {
        const std::string& m = f.MascarasFiltro[t];
        // A titled slot without a mask has nothing to filter by.
        if (f.TitulosFiltro[t].empty() || m.empty()) continue;
        size_t veces = std::max<size_t>(1, largo / m.size());
        for (size_t v = 0; v < veces; ++v)
            for (size_t q = 0; q < m.size() && v * m.size() + q < largo; ++q)
                if (m[q] == '0') u.MascaraFiltro[v * m.size() + q + 1] = 0;
    }
}

// Adds one value of a numeric row of one axis to the cell.
void SumaValor(double* celda, double w, float v, int ranuraSuma) {
    if (celda[3] != 0) {
        if (static_cast<float>(celda[9]) > v) celda[9] = v;
        if (static_cast<float>(celda[10]) < v) celda[10] = v;
    } else {
        celda[9] = v;
        celda[10] = v;
    }
    celda[3] += w;
    celda[ranuraSuma] += v * w;
    celda[ranuraSuma + 1] += static_cast<double>(v) * v * w;
}

} // namespace

void CuentaTabla(Sesion& s) {
    if (!s.MensajeError.empty()) return;
    DatosEje& X = s.Constructor.EjeX;
    DatosEje& Y = s.Constructor.EjeY;
    int32_t nX = X.Elementos(), nY = Y.Elementos();
    if (nX < 1 || nY < 1) return;

    size_t a = X.Meje[1].size(), b = Y.Meje[1].size();
    EstiraTotal(X, a, b);
    EstiraTotal(Y, b, a);
    a = X.Meje[1].size();
    b = Y.Meje[1].size();
    if (!CompruebaUniversos(s, a, b)) return;
    UniversoTabla& u = s.Tablas.Universo;
    size_t largo = static_cast<size_t>(u.LargoUniverso);
    size_t casos = static_cast<size_t>(s.Proyecto.NumCasos);

    std::vector<int32_t> gX = FilasNumericas(X, nX), gY = FilasNumericas(Y, nY);
    IndicePosiciones indiceX(X.Meje, a), indiceY(Y.Meje, b);
    ArmaMascaraFiltro(s);

    Interaccion& ui = *s.UI;
    ui.PanelEstado(3, "Calculando tabla...");
    ui.PanelEstado(4, "0");
    Acumuladores& C = s.Tablas.Cuadro.Casilleros;
    C.Redimensiona(nX, nY);

    bool pesoX = EsFilaDePeso(X), pesoY = EsFilaDePeso(Y);
    size_t rotaciones = casos ? static_cast<size_t>(std::nearbyint(static_cast<double>(largo) / casos)) : 0;
    for (size_t c = 1; c <= casos; ++c) {
        s.Proyecto.CasoActual = static_cast<int32_t>(c);
        if (c % 100 == 0) ui.PanelEstado(4, std::to_string(c * 100 / casos));
        float peso = c < u.Pesos.size() ? u.Pesos[c] : 1.0f;
        for (size_t r = 1; r <= rotaciones; ++r) {
            s.Tablas.RotacionActual = static_cast<int16_t>(r);
            size_t p = (r - 1) * casos + c;
            if (p > largo || u.MascaraFiltro[p] == 0) continue;
            size_t px = a < largo ? c : p, py = b < largo ? c : p;
            if (px > a || py > b) continue;
            double w = peso;
            auto porFila = [&](const DatosEje& eje, size_t q) {
                float v = Valor(eje, 1, q);
                return (v == ValorAusente ? 0.0f : v) * peso;
            };
            if (pesoX) w = porFila(X, px);
            if (pesoY) w = porFila(Y, py);
            for (const int32_t* i = indiceX.Desde(px); i != indiceX.Hasta(px); ++i) {
                int32_t filaX = gX[*i];
                float x = filaX ? Valor(X, filaX, px) : ValorAusente;
                for (const int32_t* j = indiceY.Desde(py); j != indiceY.Hasta(py); ++j) {
                    double* celda = C.Celda(*i, *j);
                    celda[1] += 1;
                    celda[2] += w;
                    int32_t filaY = gY[*j];
                    if (!filaX && !filaY) continue;
                    float y = filaY ? Valor(Y, filaY, py) : ValorAusente;
                    if (filaX && filaY) {
                        if (x == ValorAusente || y == ValorAusente) continue;
                        celda[3] += w;
                        celda[4] += w * x;
                        celda[5] += static_cast<double>(x) * x * w;
                        celda[6] += w * y;
                        celda[7] += static_cast<double>(y) * y * w;
                        celda[8] += static_cast<double>(x) * y * w;
                    } else if (filaX) {
                        if (x != ValorAusente) SumaValor(celda, w, x, 4);
                    } else if (y != ValorAusente) {
                        SumaValor(celda, w, y, 6);
                    }
                }
            }
        }
    }
    // Later readers of the current case must not stay redirected to the last rotation.
    s.Tablas.RotacionActual = 1;
    for (int32_t i = 1; i <= nX; ++i)
        for (int32_t j = 1; j <= nY; ++j) C(0, i, j) = 1 + (gX[i] ? 1 : 0) + (gY[j] ? 2 : 0);
    ui.PanelEstado(3, "Preparado");
    ui.PanelEstado(4, "");
}

} // namespace orva
