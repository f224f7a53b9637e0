#include "libro/presupuesto_libro.h"

#include "platform/rutas.h"

#include <algorithm>

namespace orva {

namespace {

uint64_t TamanoEnDisco(const std::filesystem::path& ruta) {
    std::error_code ec;
    const auto n = std::filesystem::file_size(ruta, ec);
    return ec ? 0 : static_cast<uint64_t>(n);
}

std::string Mb(uint64_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

} // namespace

PresupuestoLibro::PresupuestoLibro(const std::filesystem::path& ruta)
    : PresupuestoLibro(ruta, std::max(kInfladoLibro, kInfladoPorByte * TamanoEnDisco(ruta)),
                       std::max(kNodosLibro, kNodosPorByte * TamanoEnDisco(ruta)), kGuardadoLibro) {}

PresupuestoLibro::PresupuestoLibro(const std::filesystem::path& ruta, uint64_t inflado, uint64_t nodos,
                                   size_t guardado)
    : archivo_(TextoExactoDeRuta(ruta)), maxInflado_(inflado), maxNodos_(nodos), maxGuardado_(guardado) {}

bool PresupuestoLibro::Agota(std::string motivo, std::string_view donde) {
    if (motivo_.empty()) motivo_ = std::move(motivo) + (donde.empty() ? "" : " (al leer " + std::string(donde) + ")");
    return false;
}

bool PresupuestoLibro::Infla(uint64_t bytes, std::string_view donde) {
    if (Agotado()) return false;
    inflado_ += bytes;
    if (inflado_ <= maxInflado_) return true;
    return Agota("sus partes se descomprimen a más de " + Mb(maxInflado_), donde);
}

bool PresupuestoLibro::Nodos(uint64_t n, std::string_view donde) {
    if (Agotado()) return false;
    nodos_ += n;
    if (nodos_ <= maxNodos_) return true;
    return Agota("tiene más de " + std::to_string(maxNodos_) + " elementos y atributos XML", donde);
}

bool PresupuestoLibro::Guarda(size_t bytes, std::string_view donde) {
    if (Agotado()) return false;
    guardado_ += bytes;
    if (guardado_ <= maxGuardado_) return true;
    return Agota("lo que hay que guardar de él para usarlo ocupa más de " + Mb(maxGuardado_), donde);
}

void PresupuestoLibro::Devuelve(size_t bytes) { guardado_ -= std::min(bytes, guardado_); }

bool PresupuestoLibro::Ajusta(size_t& cargado, size_t costo, std::string_view donde) {
    if (costo < cargado) {
        Devuelve(cargado - costo);
        cargado = costo;
        return !Agotado();
    }
    const size_t mas = costo - cargado;
    cargado = costo;
    return Guarda(mas, donde);
}

std::string PresupuestoLibro::Mensaje() const {
    return "El libro " + archivo_ + " es demasiado grande para leerlo: " + motivo_;
}

std::string SinMemoriaLibro(const std::string& archivo) {
    return "El libro " + archivo + " es demasiado grande para leerlo: no hubo memoria suficiente para lo que pide";
}

} // namespace orva
