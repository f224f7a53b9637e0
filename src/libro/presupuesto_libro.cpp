/*
 * Charges what a workbook makes the program inflate, parse and keep against limits, and words the
 * refusal when one is passed. The inflate and parse limits are worked out again at each charge
 * from the cells and texts counted so far, while the limit on kept bytes is fixed. The first
 * charge over a limit stores its reason in motivo_, and that text being non-empty is what makes
 * later charges fail.
 */
#include "libro/presupuesto_libro.h"

#include "platform/rutas.h"

#include <algorithm>

namespace orva {

namespace {

std::string Mb(uint64_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

} // namespace

PresupuestoLibro::PresupuestoLibro(const std::filesystem::path& ruta)
    : PresupuestoLibro(ruta, kInfladoLibro, kNodosLibro, kGuardadoLibro) {}

PresupuestoLibro::PresupuestoLibro(const std::filesystem::path& ruta, uint64_t inflado, uint64_t nodos,
                                   size_t guardado)
    : archivo_(TextoExactoDeRuta(ruta)), maxInflado_(inflado), maxNodos_(nodos), maxGuardado_(guardado) {}

// Keeps only the first reason, so the message names the limit that was really passed first.
// Returns false so that a charge can refuse and record in one statement.
bool PresupuestoLibro::Agota(std::string motivo, std::string_view donde) {
    if (motivo_.empty()) motivo_ = std::move(motivo) + (donde.empty() ? "" : " (al leer " + std::string(donde) + ")");
    return false;
}

std::string PresupuestoLibro::Permitido(uint64_t fijo, uint64_t porDato, bool bytes) const {
    const std::string f = bytes ? Mb(fijo) : std::to_string(fijo);
    const std::string d = bytes ? std::to_string(porDato >> 10) + " KB" : std::to_string(porDato);
    return " y da " + std::to_string(datos_) + " celdas con valor" +
           (bytes ? "" : " y " + std::to_string(textos_) + " textos") + " (se leen a lo sumo " + f + " y " + d +
           " por cada " + (bytes ? "celda" : "una") + ")";
}

bool PresupuestoLibro::Infla(uint64_t bytes, std::string_view donde) {
    if (Agotado()) return false;
    // Counted before the test: with 512 cells read the limit is the fixed allowance plus 512 *
    // 2048 bytes, 1 MB more.
    inflado_ += bytes;
    if (inflado_ <= maxInflado_ + kInfladoPorDato * datos_) return true;
    return Agota("sus partes se descomprimen a más de " + Mb(maxInflado_ + kInfladoPorDato * datos_) +
                     Permitido(maxInflado_, kInfladoPorDato, true),
                 donde);
}

// The slow path of Nodos, which has not yet added `n`, so it is added here. Ten cells and five
// texts raise the limit by 15 * 32 = 480 nodes.
bool PresupuestoLibro::NodosPasados(uint64_t n, std::string_view donde) {
    if (Agotado()) return false;
    nodos_ += n;
    if (nodos_ <= maxNodos_ + kNodosPorDato * (datos_ + textos_)) return true;
    return Agota("tiene más de " + std::to_string(maxNodos_ + kNodosPorDato * (datos_ + textos_)) +
                     " elementos y atributos XML" + Permitido(maxNodos_, kNodosPorDato, false),
                 donde);
}

bool PresupuestoLibro::Guarda(size_t bytes, std::string_view donde) {
    if (Agotado()) return false;
    guardado_ += bytes;
    if (guardado_ <= maxGuardado_) return true;
    return Agota("lo que hay que guardar de él para usarlo ocupa más de " + Mb(maxGuardado_), donde);
}

// Clamped at zero because the count is unsigned and would wrap. More can come back than was
// charged: once the budget has run out, Ajusta still records a growth that Guarda did not add.
void PresupuestoLibro::Devuelve(size_t bytes) { guardado_ -= std::min(bytes, guardado_); }

bool PresupuestoLibro::Ajusta(size_t& cargado, size_t costo, std::string_view donde) {
    if (costo < cargado) {
        Devuelve(cargado - costo);
        cargado = costo;
        return !Agotado();
    }
    // Only the difference is charged: going from 100 to 160 charges 60, and an equal cost charges
    // 0 and just reports whether the budget still holds.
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
