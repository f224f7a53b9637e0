// Code lists and recode lists read in place from a stretch of an array of
// 4-byte reals (first and last index, both included; first 0 = no list). A code
// list holds codes and ranges (MarcaRango, low, high); a recode list holds
// (from, to) pairs where a from of ValorCualquiera stands for any other value.
#pragma once

#include <array>
#include <cstdint>

#include "records/valores.h"

namespace orva {

// Whether the value is one of the list's codes or lies in one of its ranges.
inline bool EstaEnLista(float valor, const float* lista, int32_t primero, int32_t ultimo) {
    if (primero == 0 || primero > ultimo) return false;
    constexpr float rango = static_cast<float>(MarcaRango);
    for (int32_t i = primero; i <= ultimo;) {
        if (lista[i] == rango) {
            // A range cut short by the end of the list holds nothing.
            if (i + 2 <= ultimo && lista[i + 1] <= valor && valor <= lista[i + 2]) return true;
            i += 3;
        } else {
            if (valor == lista[i]) return true;
            ++i;
        }
    }
    return false;
}

// A code list asked about every case: the answers for the whole values 0..255
// are worked out once from the list itself, any other value is looked up in it.
// The array it reads must outlive it unchanged.
class ListaConTabla {
public:
    ListaConTabla() = default;
    ListaConTabla(const float* lista, int32_t primero, int32_t ultimo)
        : lista_(lista), primero_(primero), ultimo_(ultimo) {
        for (int v = 0; v < kTabla; ++v) tabla_[static_cast<size_t>(v)] = EstaEnLista(static_cast<float>(v), lista, primero, ultimo);
    }
    bool Contiene(float valor) const {
        if (valor >= 0 && valor < static_cast<float>(kTabla)) {
            const int i = static_cast<int>(valor);
            if (static_cast<float>(i) == valor) return tabla_[static_cast<size_t>(i)];
        }
        return EstaEnLista(valor, lista_, primero_, ultimo_);
    }

private:
    static constexpr int kTabla = 256;
    const float* lista_ = nullptr;
    int32_t primero_ = 0, ultimo_ = 0;
    std::array<bool, kTabla> tabla_{};
};

// The value recoded by the first pair whose from equals it, else by the last
// "any other" pair, else unchanged.
inline float Recodifica(float valor, const float* lista, int32_t primero, int32_t ultimo) {
    if (primero == 0) return valor;
    constexpr float cualquiera = static_cast<float>(ValorCualquiera);
    bool hayOtro = false;
    float otro = 0;
    for (int32_t i = primero; i <= ultimo - 1; i += 2) {
        if (valor == lista[i]) return lista[i + 1];
        if (lista[i] == cualquiera) {
            hayOtro = true;
            otro = lista[i + 1];
        }
    }
    return hayOtro ? otro : valor;
}

} // namespace orva
