// The cursor's walk along the entry sequence during one key: the moves by
// column, by field, by group and to the separators the sequencer names.
#pragma once

#include <cstdint>
#include <string>

#include "sesion/estado_datos.h"

namespace orva {

class Recorrido {
public:
    Recorrido(const SecuenciaEditor& q, int32_t posicion) : p(posicion), ultimo(q.Ultimo()), q_(q) {}

    int32_t p;             // the index of the entry the cursor stands on
    const int32_t ultimo;  // the last index

    int32_t Entrada(int32_t i) const { return q_.SecuenciaDatos[static_cast<size_t>(i)]; }
    bool Columna(int32_t i) const { return i >= 1 && i <= ultimo && Entrada(i) > 0; }
    bool Marca(int32_t i) const { return q_.MarcaSecuencia[static_cast<size_t>(i)]; }
    // A separator whose (non-blank) character the setting names.
    bool Marcador(int32_t i, const std::string& ajuste) const {
        const int32_t e = Entrada(i);
        if (e >= 0) return false;
        const char c = static_cast<char>(static_cast<unsigned char>(-e));
        return c != ' ' && ajuste.find(c) != std::string::npos;
    }

    // Back to the previous column entry (or forward to the nearest one at the start).
    void AtrasAColumna() {
        while (p > 1) {
            --p;
            if (Columna(p)) break;
        }
        while (!Columna(p) && p < ultimo) ++p;
    }
    // Forward to the first column entry from here, past the end back to the start.
    void AdelanteAColumna() {
        for (int32_t vueltas = 0; vueltas <= ultimo + 1; ++vueltas) {
            if (p > ultimo || p < 1) p = 1;
            if (Columna(p)) return;
            ++p;
        }
    }
    // Left: the first column of this field, or of the one before when already there.
    void Izquierda(bool paraEnGrupos) {
        AtrasAColumna();
        while (p > 1 && Columna(p - 1) && !(paraEnGrupos && Marca(p))) --p;
    }
    // Right: the first column of the next field or group.
    void Derecha() {
        while (p < ultimo) {
            ++p;
            if (Marca(p) || !Columna(p)) break;
        }
        AdelanteAColumna();
    }
    // Ctrl+Right: only a group start or a separator ends a field.
    void DerechaLarga() {
        while (p < ultimo) {
            ++p;
            if (Marca(p) || Entrada(p) < 0) break;
        }
        AdelanteAColumna();
    }
    // Shift+Right: the next column entry, not past the last.
    void SiguienteColumna() {
        while (p < ultimo) {
            ++p;
            if (Columna(p)) break;
        }
        while (!Columna(p) && p > 1) --p;
    }
    // Tab: past the next separator named by TAB, then to a column (from the start past the end).
    void Tabulador(const std::string& marcas) {
        while (p < ultimo) {
            ++p;
            if (Marcador(p, marcas)) break;
        }
        ++p;
        AdelanteAColumna();
    }
    // Enter: the next group, or past the next separator named by ENTRAR.
    void Entrar(const std::string& marcas) {
        while (p < ultimo) {
            ++p;
            if (Marca(p) || Marcador(p, marcas)) break;
        }
        AdelanteAColumna();
    }
    // Backspace: back to the start of the group holding the previous column, or past an ATRAS separator.
    void Retroceso(const std::string& marcas) {
        while (p > 1) {
            --p;
            if (Columna(p)) break;
        }
        while (p > 1 && !Marca(p) && !Marcador(p, marcas)) --p;
        AdelanteAColumna();
    }
    // After typing: past the separators to the next column; true in `dejado` when a field was
    // left. Stops (and says so) at a separator named by PARAR; stays on a column.
    bool AvanzaTecleando(const std::string& parar, bool& dejado) {
        bool pita = false;
        while (p < ultimo) {
            ++p;
            if (Marca(p)) dejado = true;
            if (Entrada(p) < 0) {
                dejado = true;
                if (Marcador(p, parar)) {
                    pita = true;
                    break;
                }
            }
            if (Entrada(p) > 0) break;
        }
        for (int32_t vueltas = 0; !Columna(p) && vueltas <= ultimo; ++vueltas)
            if (--p < 1) p = ultimo;
        return pita;
    }

private:
    const SecuenciaEditor& q_;
};

} // namespace orva
