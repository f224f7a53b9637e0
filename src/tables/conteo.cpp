#include "tables/conteo.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "platform/hilos.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

constexpr float ValorAusente = -10000001.0f;
constexpr size_t kTramo = 64;   // cases crossed together: one word of every element's bits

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
    ConjuntoCasos& m = eje.Meje[1];
    if (m.Largo() == de && m.Lleno()) m.Asigna(a, true);
}

// Checks that both axes and the filters share a universe and sets LargoUniverso.
bool CompruebaUniversos(Sesion& s, size_t a, size_t b) {
    if (a != b) {
        s.MensajeError = "Universos incompatibles 0";
        return false;
    }
    size_t casos = static_cast<size_t>(s.Proyecto.NumCasos);
    size_t largo = std::max(casos, a);
    for (const ConjuntoCasos& m : s.Tablas.Filtros.MascarasFiltro) largo = std::max(largo, m.Largo());
    s.Tablas.Universo.LargoUniverso = static_cast<int32_t>(largo);
    if (a != casos && a < largo) {
        s.MensajeError = "Universos incompatibles 1";
        return false;
    }
    for (const ConjuntoCasos& m : s.Tablas.Filtros.MascarasFiltro) {
        if (!m.EsVacio() && m.Largo() != casos && m.Largo() < largo) {
            s.MensajeError = "Universos incompatibles 3";
            s.UI->Mensaje(s.MensajeError);
            return false;
        }
    }
    return true;
}

// The positions every titled filter lets through; a mask shorter than the
// universe repeats once per block.
void ArmaMascaraFiltro(Sesion& s) {
    UniversoTabla& u = s.Tablas.Universo;
    const PilaFiltros& f = s.Tablas.Filtros;
    const size_t largo = static_cast<size_t>(u.LargoUniverso);
    u.MascaraFiltro.Asigna(largo, true);
    size_t ranuras = std::min(f.TitulosFiltro.size(), f.MascarasFiltro.size());
    for (size_t t = 0; t < ranuras; ++t) {
        const ConjuntoCasos& m = f.MascarasFiltro[t];
        // A titled slot without a mask has nothing to filter by.
        if (f.TitulosFiltro[t].empty() || m.EsVacio()) continue;
        ConjuntoCasos repetida = m;
        for (size_t v = 1; v < std::max<size_t>(1, largo / m.Largo()); ++v) repetida.Concatena(m);
        // Past the repeated blocks nothing is filtered out.
        if (repetida.Largo() < largo) repetida.Extiende(largo - repetida.Largo(), true);
        repetida.CambiaLargo(largo);
        u.MascaraFiltro.Intersecta(repetida);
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

// Everything one count reads, worked out once.
struct Cruce {
    const DatosEje& X;
    const DatosEje& Y;
    int32_t nX, nY;
    size_t a, b, largo, casos, rotaciones;
    const ConjuntoCasos& filtro;
    const PesosCasos& pesos;
    std::vector<int32_t> gX, gY;
    bool pesoX, pesoY;

    // Where case c of rotation r lies in the universe, and in each axis.
    size_t Posicion(size_t c, size_t r) const { return (r - 1) * casos + c; }
    size_t EnX(size_t c, size_t p) const { return a < largo ? c : p; }
    size_t EnY(size_t c, size_t p) const { return b < largo ? c : p; }
};

// The elements of an axis that hold each of the positions px(k) of a run of up
// to 64 cases (k = 0..n-1), by rotation: a compressed list per (rotation, case)
// built from one word of every element that has positions there. The words an
// element has any position in are found once, and the rotations, whose
// positions go forward, take up and drop the elements as they reach and leave
// them: a grid's items are its rotations, each with a block of the universe
// of its own, and reading a word of each of thousands of items for each of
// them was most of a grid's count.
struct ElementosDelTramo {
    std::vector<int32_t> Inicio;      // (rotation - 1) * 64 + k -> first entry
    std::vector<int32_t> Elementos;
    std::vector<std::pair<size_t, size_t>> Ocupadas;   // element -> its first and last word with a position
    std::vector<int32_t> Orden;                        // the elements with positions, by their first word

    explicit ElementosDelTramo(const Mascaras& m, int32_t n) : Ocupadas(static_cast<size_t>(n) + 1, {SIZE_MAX, 0}) {
        for (size_t i = 1; i <= static_cast<size_t>(n) && i < m.size(); ++i) {
            const auto& w = m[i].Palabras();
            size_t a = 0, b = w.size();
            while (a < b && w[a] == 0) ++a;
            while (b > a && w[b - 1] == 0) --b;
            if (a < b) {
                const size_t base = m[i].PrimeraPalabra();
                Ocupadas[i] = {base + a, base + b - 1};
                Orden.push_back(static_cast<int32_t>(i));
            }
        }
        std::stable_sort(Orden.begin(), Orden.end(), [this](int32_t x, int32_t y) {
            return Ocupadas[static_cast<size_t>(x)].first < Ocupadas[static_cast<size_t>(y)].first;
        });
    }

    // The elements reached by word w0 and not left before it, ascending: those
    // that may have positions in words w0 and w0 + 1. The words asked for go
    // forward; one that goes back starts again.
    struct Barrido {
        size_t palabra = 0, siguiente = 0;
        std::vector<int32_t> activos;
    };
    void Avanza(Barrido& b, size_t w0) const {
        if (w0 < b.palabra) b = Barrido{};
        b.palabra = w0;
        const size_t antes = b.activos.size();
        while (b.siguiente < Orden.size() && Ocupadas[static_cast<size_t>(Orden[b.siguiente])].first <= w0 + 1)
            b.activos.push_back(Orden[b.siguiente++]);
        if (b.activos.size() != antes) {
            const auto medio = b.activos.begin() + static_cast<std::ptrdiff_t>(antes);
            std::sort(medio, b.activos.end());
            std::inplace_merge(b.activos.begin(), medio, b.activos.end());
        }
        std::erase_if(b.activos, [&](int32_t i) { return Ocupadas[static_cast<size_t>(i)].second < w0; });
    }

    void Arma(const Mascaras& m, int32_t n, size_t rotaciones, size_t desde, size_t cuantos,
              const std::function<size_t(size_t c, size_t r)>& posicion, size_t largoEje) {
        Inicio.assign(rotaciones * kTramo + 1, 0);
        Elementos.clear();
        std::vector<uint64_t> palabras(static_cast<size_t>(n) + 1);
        std::vector<int32_t> cuenta(kTramo);
        Barrido barrido;
        static const std::vector<int32_t> ninguno;
        for (size_t r = 1; r <= rotaciones; ++r) {
            // The axis positions of consecutive cases are consecutive in each rotation.
            const size_t p0 = posicion(desde, r);
            // Bits(p0, cuantos) reads the word of p0 and the one after it.
            if (p0 <= largoEje) Avanza(barrido, p0 >= 1 ? (p0 - 1) >> 6 : 0);
            const std::vector<int32_t>& activos = p0 <= largoEje ? barrido.activos : ninguno;
            std::fill(cuenta.begin(), cuenta.end(), 0);
            for (const int32_t i : activos) {
                uint64_t w = m[static_cast<size_t>(i)].Bits(p0, cuantos);
                palabras[static_cast<size_t>(i)] = w;
                for (; w; w &= w - 1) ++cuenta[static_cast<size_t>(std::countr_zero(w))];
            }
            const size_t base = (r - 1) * kTramo;
            const auto primero = static_cast<int32_t>(Elementos.size());
            for (size_t k = 0; k < kTramo; ++k)
                Inicio[base + k + 1] = (k ? Inicio[base + k] : primero) + cuenta[k];
            Inicio[base] = primero;
            Elementos.resize(static_cast<size_t>(Inicio[base + kTramo]));
            for (size_t k = 0; k < kTramo; ++k) cuenta[k] = Inicio[base + k];
            // Element by element, so each list stays ascending.
            for (const int32_t i : activos)
                for (uint64_t w = palabras[static_cast<size_t>(i)]; w; w &= w - 1)
                    Elementos[static_cast<size_t>(cuenta[static_cast<size_t>(std::countr_zero(w))]++)] = i;
        }
    }
    const int32_t* Desde(size_t r, size_t k) const { return Elementos.data() + Inicio[(r - 1) * kTramo + k]; }
    const int32_t* Hasta(size_t r, size_t k) const { return Elementos.data() + Inicio[(r - 1) * kTramo + k + 1]; }
};

// Whether neither axis has a numeric or a weight row: then a cell only counts
// its positions and adds up their weights.
bool SinFilas(const Cruce& k) {
    auto alguna = [](const std::vector<int32_t>& g) { return std::any_of(g.begin(), g.end(), [](int32_t f) { return f != 0; }); };
    return !k.pesoX && !k.pesoY && !alguna(k.gX) && !alguna(k.gY);
}

// Whether every case weighs exactly 1.
bool PesosUnitarios(const Cruce& k) {
    // Cases past the end of the weights weigh 1 (no weights at all: every case).
    const size_t hasta = std::min(k.casos + 1, k.pesos.size());
    for (size_t c = 1; c < hasta; ++c)
        if (k.pesos[c] != 1.0f) return false;
    return true;
}

// Up to this many cells the count crosses whole words of every pair of elements;
// past it, crossing only the elements a position holds does less work.
constexpr size_t kCeldasPorPalabras = 4096;

// Cases counted as one range by the count on the bits: the ranges are fixed, so
// the partial sums and the order they are added in do not depend on the number
// of threads.
constexpr size_t kCasosPorRango = size_t{1} << 16;

// The count on the bits of cases desde..hasta into P (zeros on entry), 64 cases
// at a time: the words of X element i, Y element j and the filter, per rotation,
// are crossed; the number of positions is counted from the bits and, when
// weighted, the weights of the positions are added in the order of the cases
// and, within a case, of its rotations. wx and wy are room for the words.
template <bool Ponderado>
void CuentaRangoPalabras(const Cruce& k, Acumuladores& P, size_t desdeRango, size_t hasta, uint64_t* wx,
                         uint64_t* wy) {
    const size_t R = k.rotaciones, nX = static_cast<size_t>(k.nX), nY = static_cast<size_t>(k.nY);
    // The weights read without a bound test when every case has one.
    const float* pesos = k.pesos.size() > k.casos ? k.pesos.data() : nullptr;
    for (size_t desde = desdeRango; desde <= hasta; desde += kTramo) {
        const size_t cuantos = std::min(kTramo, hasta - desde + 1);
        for (size_t r = 0; r < R; ++r) {
            const size_t p0 = k.Posicion(desde, r + 1);
            const uint64_t f = p0 <= k.largo ? k.filtro.Bits(p0, cuantos) : 0;
            const size_t px = k.EnX(desde, p0), py = k.EnY(desde, p0);
            for (size_t i = 1; i <= nX; ++i) wx[r * (nX + 1) + i] = f ? k.X.Meje[i].Bits(px, cuantos) & f : 0;
            for (size_t j = 1; j <= nY; ++j) wy[r * (nY + 1) + j] = f ? k.Y.Meje[j].Bits(py, cuantos) : 0;
        }
        for (size_t i = 1; i <= nX; ++i) {
            if (R == 1) {
                const uint64_t wi = wx[i];
                if (!wi) continue;
                for (size_t j = 1; j <= nY; ++j) {
                    const uint64_t w = wi & wy[j];
                    if (!w) continue;
                    double* celda = P.Celda(static_cast<int32_t>(i), static_cast<int32_t>(j));
                    // Whole numbers: the count adds up the same in any order.
                    celda[1] += Unos(w);
                    if constexpr (Ponderado) {
                        double suma = celda[2];
                        if (pesos) {
                            for (uint64_t b = w; b; b &= b - 1) suma += pesos[desde + static_cast<size_t>(std::countr_zero(b))];
                        } else {
                            for (uint64_t b = w; b; b &= b - 1) {
                                const size_t c = desde + static_cast<size_t>(std::countr_zero(b));
                                suma += c < k.pesos.size() ? k.pesos[c] : 1.0f;
                            }
                        }
                        celda[2] = suma;
                    }
                }
                continue;
            }
            for (size_t j = 1; j <= nY; ++j) {
                uint64_t alguna = 0;
                for (size_t r = 0; r < R; ++r) alguna |= wx[r * (nX + 1) + i] & wy[r * (nY + 1) + j];
                if (!alguna) continue;
                double* celda = P.Celda(static_cast<int32_t>(i), static_cast<int32_t>(j));
                for (uint64_t b = alguna; b; b &= b - 1) {
                    const unsigned q = static_cast<unsigned>(std::countr_zero(b));
                    const size_t c = desde + q;
                    const float peso = c < k.pesos.size() ? k.pesos[c] : 1.0f;
                    for (size_t r = 0; r < R; ++r) {
                        if (!(((wx[r * (nX + 1) + i] & wy[r * (nY + 1) + j]) >> q) & 1u)) continue;
                        celda[1] += 1;
                        if constexpr (Ponderado) celda[2] += peso;
                    }
                }
            }
        }
    }
}

// The count on the bits, range by range: up to `hilos` ranges at a time, each in
// a thread of its own into a partial table, then the partial tables added to C
// in the order of the ranges.
template <bool Ponderado>
void CuentaPalabras(const Cruce& k, Acumuladores& C, unsigned hilos) {
    const size_t R = k.rotaciones, nX = static_cast<size_t>(k.nX), nY = static_cast<size_t>(k.nY);
    const size_t rangos = (k.casos + kCasosPorRango - 1) / kCasosPorRango;
    const size_t enParalelo = std::clamp<size_t>(hilos, 1, std::max<size_t>(rangos, 1));
    // Everything a thread needs is made here: a thread never allocates, so it cannot throw.
    std::vector<Acumuladores> parciales(enParalelo);
    std::vector<std::vector<uint64_t>> wx(enParalelo, std::vector<uint64_t>(R * (nX + 1))),
        wy(enParalelo, std::vector<uint64_t>(R * (nY + 1)));
    for (Acumuladores& P : parciales) P.Redimensiona(k.nX, k.nY);
    for (size_t primero = 0; primero < rangos; primero += enParalelo) {
        const size_t n = std::min(enParalelo, rangos - primero);
        const auto cuenta = [&](size_t t) {
            Acumuladores& P = parciales[t];
            std::fill(P.Valores.begin(), P.Valores.end(), 0.0);
            const size_t desde = (primero + t) * kCasosPorRango + 1;
            CuentaRangoPalabras<Ponderado>(k, P, desde, std::min(k.casos, desde + kCasosPorRango - 1), wx[t].data(),
                                           wy[t].data());
        };
        std::vector<std::thread> trabajos;
        // Ranges 1.. in threads of their own; those that get none are counted here.
        const size_t t = 1 + ArrancaHilos(trabajos, n - 1, [&cuenta](size_t i) { cuenta(i + 1); });
        for (size_t u = t; u < n; ++u) cuenta(u);
        cuenta(0);
        for (std::thread& h : trabajos) h.join();
        for (size_t u = 0; u < n; ++u) {
            for (int32_t i = 1; i <= k.nX; ++i) {
                for (int32_t j = 1; j <= k.nY; ++j) {
                    const double* p = parciales[u].Celda(i, j);
                    double* celda = C.Celda(i, j);
                    celda[1] += p[1];
                    if constexpr (Ponderado) celda[2] += p[2];
                }
            }
        }
    }
    if constexpr (!Ponderado)
        for (int32_t i = 1; i <= k.nX; ++i)
            for (int32_t j = 1; j <= k.nY; ++j) C(2, i, j) = C(1, i, j);
}

// The count position by position, cases in ascending order and within a case
// its rotations, so that every sum is added up in the same order whatever the
// axes hold.
void CuentaPosiciones(const Cruce& k, Acumuladores& C) {
    ElementosDelTramo tx(k.X.Meje, k.nX), ty(k.Y.Meje, k.nY);
    const auto enX = [&k](size_t c, size_t r) { return k.EnX(c, k.Posicion(c, r)); };
    const auto enY = [&k](size_t c, size_t r) { return k.EnY(c, k.Posicion(c, r)); };
    for (size_t desde = 1; desde <= k.casos; desde += kTramo) {
        const size_t cuantos = std::min(kTramo, k.casos - desde + 1);
        tx.Arma(k.X.Meje, k.nX, k.rotaciones, desde, cuantos, enX, k.a);
        ty.Arma(k.Y.Meje, k.nY, k.rotaciones, desde, cuantos, enY, k.b);
        for (size_t q = 0; q < cuantos; ++q) {
            const size_t c = desde + q;
            const float peso = c < k.pesos.size() ? k.pesos[c] : 1.0f;
            for (size_t r = 1; r <= k.rotaciones; ++r) {
                const size_t p = k.Posicion(c, r);
                if (p > k.largo || !k.filtro.Contiene(p)) continue;
                const size_t px = k.EnX(c, p), py = k.EnY(c, p);
                if (px > k.a || py > k.b) continue;
                double w = peso;
                auto porFila = [&](const DatosEje& eje, size_t pos) {
                    float v = Valor(eje, 1, pos);
                    return (v == ValorAusente ? 0.0f : v) * peso;
                };
                if (k.pesoX) w = porFila(k.X, px);
                if (k.pesoY) w = porFila(k.Y, py);
                for (const int32_t* i = tx.Desde(r, q); i != tx.Hasta(r, q); ++i) {
                    int32_t filaX = k.gX[*i];
                    float x = filaX ? Valor(k.X, filaX, px) : ValorAusente;
                    for (const int32_t* j = ty.Desde(r, q); j != ty.Hasta(r, q); ++j) {
                        double* celda = C.Celda(*i, *j);
                        celda[1] += 1;
                        celda[2] += w;
                        int32_t filaY = k.gY[*j];
                        if (!filaX && !filaY) continue;
                        float y = filaY ? Valor(k.Y, filaY, py) : ValorAusente;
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
    }
}

} // namespace

void CuentaTabla(Sesion& s, unsigned hilos) {
    if (!s.MensajeError.empty()) return;
    DatosEje& X = s.Constructor.EjeX;
    DatosEje& Y = s.Constructor.EjeY;
    int32_t nX = X.Elementos(), nY = Y.Elementos();
    if (nX < 1 || nY < 1) return;

    size_t a = X.Meje[1].Largo(), b = Y.Meje[1].Largo();
    EstiraTotal(X, a, b);
    EstiraTotal(Y, b, a);
    a = X.Meje[1].Largo();
    b = Y.Meje[1].Largo();
    if (!CompruebaUniversos(s, a, b)) return;
    UniversoTabla& u = s.Tablas.Universo;
    const size_t largo = static_cast<size_t>(u.LargoUniverso);
    const size_t casos = static_cast<size_t>(s.Proyecto.NumCasos);
    ArmaMascaraFiltro(s);

    Interaccion& ui = *s.UI;
    ui.PanelEstado(3, "Calculando tabla...");
    ui.PanelEstado(4, "0");
    Acumuladores& C = s.Tablas.Cuadro.Casilleros;
    C.Redimensiona(nX, nY);

    const size_t rotaciones = casos ? static_cast<size_t>(std::nearbyint(static_cast<double>(largo) / casos)) : 0;
    if (hilos == 0) hilos = ProcesadoresDisponibles();
    const Cruce k{X, Y, nX, nY, a, b, largo, casos, rotaciones, u.MascaraFiltro, u.Pesos,
                  FilasNumericas(X, nX), FilasNumericas(Y, nY), EsFilaDePeso(X), EsFilaDePeso(Y)};
    if (!SinFilas(k) || static_cast<size_t>(nX) * static_cast<size_t>(nY) > kCeldasPorPalabras) {
        CuentaPosiciones(k, C);
    } else if (PesosUnitarios(k)) {
        CuentaPalabras<false>(k, C, hilos);
    } else {
        CuentaPalabras<true>(k, C, hilos);
    }

    // The pass leaves the last case current, and the reading in rotation 1.
    if (casos >= 1) s.Proyecto.CasoActual = static_cast<int32_t>(casos);
    s.Tablas.RotacionActual = 1;
    for (int32_t i = 1; i <= nX; ++i)
        for (int32_t j = 1; j <= nY; ++j) C(0, i, j) = 1 + (k.gX[i] ? 1 : 0) + (k.gY[j] ? 2 : 0);
    ui.PanelEstado(3, "Preparado");
    ui.PanelEstado(4, AvisoPesos(s));
}

std::string AvisoPesos(const Sesion& s) {
    const int32_t n = s.Tablas.Universo.PesosNoValidos;
    if (n == 0) return "";
    return std::to_string(n) + (n == 1 ? " caso con peso no válido cuenta" : " casos con peso no válido cuentan") +
           " como 0";
}

} // namespace orva
