// A two-index array with inclusive upper bounds (0..Alto, 0..Ancho), stored by
// rows so that a row is contiguous; what the element lists keep their nesting
// and numeric rows in.
#pragma once

#include <cstdint>
#include <vector>

namespace orva {

template <typename T>
struct Matriz {
    int32_t Alto = 0;    // upper bound of the first index
    int32_t Ancho = 0;   // upper bound of the second index
    std::vector<T> Datos = std::vector<T>(1);

    // Re-creates it with the given upper bounds, all zero (like ReDim).
    void Redimensiona(int32_t alto, int32_t ancho) {
        Alto = alto;
        Ancho = ancho;
        Datos.assign(static_cast<size_t>(alto + 1) * static_cast<size_t>(ancho + 1), T{});
    }
    T& operator()(int32_t i, int32_t j) { return Datos[static_cast<size_t>(i) * (Ancho + 1) + j]; }
    const T& operator()(int32_t i, int32_t j) const {
        return Datos[static_cast<size_t>(i) * (Ancho + 1) + j];
    }
    // Row i as a contiguous run of Ancho + 1 values.
    const T* Fila(int32_t i) const { return Datos.data() + static_cast<size_t>(i) * (Ancho + 1); }
    T* Fila(int32_t i) { return Datos.data() + static_cast<size_t>(i) * (Ancho + 1); }

    bool operator==(const Matriz&) const = default;
};

} // namespace orva
