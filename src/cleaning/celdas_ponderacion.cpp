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
// What one combination takes in the table: a place of 16 bytes in a block at
// most half full.
constexpr size_t kBytesPorCombinacion = 32;
// The bytes of table within which a look-up stays in the processor's cache:
// up to 32,768 combinations.
constexpr size_t kBytesCercanos = size_t{1} << 20;

// What each step costs, in nanoseconds per case, as bench/ponderacion_bench
// measured it on a loaded machine (the least time of five runs): an
// evaluation, per field its conditions read and once per case (BM_LeerCeldas: a
// case evaluated against one found in a table of two combinations, 20 to 30 ns
// more per field read); a look-up with its key in a table within the
// processor's cache (BM_ConsultaCombinaciones: 8 to 15 ns up to 1 MB); one past
// it, where the records being read share the cache (BM_LeerCeldas over 65,536
// to 125,000 combinations, a table of 2 to 4 MB: from as much as an evaluation
// of 2 to 4 fields to twice as much, as loaded as the machine is); taking in a
// new combination.
constexpr double kCostoCaso = 10, kCostoLectura = 30;
constexpr double kCostoConsultaCercana = 15, kCostoConsultaLejana = 200, kCostoNueva = 40;

double CostoConsulta(size_t bytes) { return bytes <= kBytesCercanos ? kCostoConsultaCercana : kCostoConsultaLejana; }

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

CeldasVistas::CeldasVistas(size_t casos, size_t lecturas, TablaCeldas eleccion)
    : limite_(std::min(casos / kCasosPorCombinacion, kBytesCombinaciones / kBytesPorCombinacion)),
      evaluacion_(kCostoCaso + kCostoLectura * static_cast<double>(lecturas)),
      porCosto_(eleccion == TablaCeldas::PorCosto) {
    if (eleccion == TablaCeldas::Nunca || (porCosto_ && evaluacion_ <= CostoConsulta(0))) limite_ = 0;
    else if (porCosto_ && evaluacion_ <= CostoConsulta(kBytesCercanos + 1))
        limite_ = std::min(limite_, kBytesCercanos / kBytesPorCombinacion);
}

void CeldasVistas::Revisa() {
    const double ahorro = static_cast<double>(aciertos_) * evaluacion_;
    const double costo = static_cast<double>(consultas_) * CostoConsulta(vistas_.Bytes()) +
                         static_cast<double>(nuevas_) * kCostoNueva;
    if (porCosto_ && ahorro < costo) {
        limite_ = 0;
        vistas_.Vacia();
    }
    consultas_ = aciertos_ = nuevas_ = 0;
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
