#include "cleaning/celdas_ponderacion.h"

#include <algorithm>

#include "records/estructura.h"
#include "records/registros.h"
#include "sesion/sesion.h"
#include "syntax/condiciones.h"

namespace orva {

namespace {

constexpr size_t kCasosPorCombinacion = 8;
constexpr size_t kBytesCombinaciones = size_t{16} << 20;
// What one combination takes in the table at most: a place of 16 bytes in a
// block at most half full.
constexpr size_t kBytesPorCombinacion = 32;
// The combinations held at the first review: enough cases to tell how often
// they repeat.
constexpr size_t kPrimeraRevision = 8192;

// What each step costs, in nanoseconds per case, as the reading pass of
// bench/ponderacion_bench (BM_LeerCeldas) measured it on a loaded machine, the
// least time of seven runs: an evaluation, once per case and per field its
// conditions read (every case evaluated, against a table of two combinations:
// 70 ns at 2 fields read, 100 at 4, 165 at 8); taking in a new combination; a
// look-up with its key, by the bytes of the table (and BM_ConsultaCombinaciones):
// within the processor's nearest cache (1 MB, 32,768 combinations) 8 to 15 ns,
// within 2 MB (65,536) not much more, past it 75 to 250 ns as loaded as the
// machine is (120 taken: cells that read 8 fields paid for a table of 4 MB,
// those that read 2 to 4 did not). A case that the table
// does not hold costs more than its evaluation alone: the look-ups have pushed
// out of the cache what the evaluation reads (100,000 and 125,000 combinations
// with 2 MB of table).
constexpr double kCostoCaso = 40, kCostoLectura = 15, kCostoNueva = 40, kCostoFallo = 60;
constexpr size_t kBytesCercanos = size_t{1} << 20;

double CostoConsulta(size_t bytes) {
    return bytes <= kBytesCercanos ? 15 : bytes <= 2 * kBytesCercanos ? 40 : 120;
}

// The bytes of the table once it holds `combinaciones`: it doubles as it fills.
size_t BytesTabla(size_t combinaciones) {
    size_t casillas = 64;
    while (casillas < combinaciones * 2) casillas *= 2;
    return casillas * (kBytesPorCombinacion / 2);
}

// Spreads the bytes of a key over the whole number (the fields hold digits).
uint64_t Mezcla(uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return x;
}

} // namespace

size_t TablaCombinaciones::Lugar(uint64_t clave) const {
    const size_t mascara = casillas_.size() - 1;
    size_t i = static_cast<size_t>(Mezcla(clave)) & mascara;
    while (casillas_[i].ocupada && casillas_[i].clave != clave) i = (i + 1) & mascara;
    return i;
}

const int32_t* TablaCombinaciones::Busca(uint64_t clave) const {
    if (casillas_.empty()) return nullptr;
    const Casilla& c = casillas_[Lugar(clave)];
    return c.ocupada ? &c.celda : nullptr;
}

void TablaCombinaciones::Pon(uint64_t clave, int32_t celda) {
    if ((cuenta_ + 1) * 2 > casillas_.size()) {
        std::vector<Casilla> antes = std::move(casillas_);
        casillas_.assign(std::max<size_t>(64, antes.size() * 2), Casilla{});
        for (const Casilla& c : antes)
            if (c.ocupada) casillas_[Lugar(c.clave)] = c;
    }
    Casilla& c = casillas_[Lugar(clave)];
    if (!c.ocupada) ++cuenta_;
    c = Casilla{clave, celda, true};
}

void TablaCombinaciones::Vacia() {
    casillas_ = {};
    cuenta_ = 0;
}

// The table may hold as many combinations as pay for the look-ups of every case
// at the size they make it, should each of them be met once and then never
// again: it costs less than evaluating every case even when no review drops it.
CeldasVistas::CeldasVistas(size_t casos, size_t lecturas, TablaCeldas eleccion)
    : limite_(std::min(casos / kCasosPorCombinacion, kBytesCombinaciones / kBytesPorCombinacion)),
      evaluacion_(kCostoCaso + kCostoLectura * static_cast<double>(lecturas)),
      porCosto_(eleccion == TablaCeldas::PorCosto) {
    if (eleccion == TablaCeldas::Nunca) limite_ = 0;
    const auto paga = [&](size_t combinaciones) {
        const double nuevas = static_cast<double>(combinaciones) / static_cast<double>(casos);
        return CostoConsulta(BytesTabla(combinaciones)) + nuevas * (evaluacion_ + kCostoNueva) < evaluacion_;
    };
    while (porCosto_ && limite_ > 0 && !paga(limite_)) {
        const size_t menor = BytesTabla(limite_) / 2 / kBytesPorCombinacion;
        limite_ = menor < limite_ ? menor : 0;
    }
    revision_ = std::min(kPrimeraRevision, limite_);
}

// The combinations already taken in are paid for: a review weighs what the
// look-ups will cost once the table is full against the evaluations its hits
// will spare then. While it fills, the cases of a stretch meet a table that
// holds on average half the combinations at its start and end, and a full one
// will be hit as much more often as it holds more (were the combinations met
// in no order), at most always.
void CeldasVistas::Revisa() {
    const double media = static_cast<double>(revisadas_ + vistas_.Cuenta()) / 2;
    const double aciertos = std::min(1.0, static_cast<double>(aciertos_) / static_cast<double>(consultas_) *
                                              static_cast<double>(limite_) / media);
    if (porCosto_ && aciertos * evaluacion_ < CostoConsulta(BytesTabla(limite_)) + (1 - aciertos) * kCostoFallo) {
        limite_ = 0;
        vistas_.Vacia();
    }
    revisadas_ = vistas_.Cuenta();
    revision_ = std::min(revisadas_ * 2, limite_);
    consultas_ = aciertos_ = 0;
}

bool CamposDeLasCeldas(const Sesion& s, int32_t hasta, std::vector<std::pair<size_t, size_t>>& campos,
                       size_t& lecturas) {
    campos.clear();
    lecturas = 0;
    if (s.Tablas.AnchoAutomatico > 0) return false;
    const int32_t columnas = NumColumnasEntero(s);
    size_t bytes = 0;
    for (int32_t k = 1; k <= hasta; ++k)
        for (int16_t c : ColumnasLeidas(s.Sintaxis.FiltroCompilado, k)) {
            if (c < 1 || c > columnas) return false;
            ++lecturas;
            const std::pair<size_t, size_t> campo{static_cast<size_t>(c) + 3,
                                                  static_cast<size_t>(std::max<int16_t>(LongitudCampo(s, c), 0))};
            if (std::find(campos.begin(), campos.end(), campo) != campos.end()) continue;
            campos.push_back(campo);
            bytes += campo.second;
        }
    return bytes <= 8;
}

uint64_t ClaveCampos(const std::string& registro, const std::vector<std::pair<size_t, size_t>>& campos) {
    uint64_t clave = 0;
    for (const auto& [inicio, ancho] : campos)
        for (size_t i = inicio; i < inicio + ancho; ++i)
            clave = clave << 8 | (i < registro.size() ? static_cast<unsigned char>(registro[i]) : 0x20u);
    return clave;
}

} // namespace orva
