// The rows of a sheet as bytes, and back: how the child process of an .xls
// reading hands its rows over (libro_xls.h), and how a walk of a sheet is kept
// for a second one (libro_filas.h). Records of a byte of kind and their data,
// whole numbers and doubles as the machine keeps them (the reader is the same
// program): 'N' a sheet's name, 'H' the rows of a sheet begin (its number),
// 'R' a row, 'T' a text of the shared table (its number and its text), 'C' a
// letter read as its closest one (its code point), 'F' the workbook counts its
// dates from 1904, 'E' a refusal, 'Z' the end.
#pragma once

#include "libro/fila_leida.h"
#include "libro/libro.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>

namespace orva::filas {

void PonFila(std::string& b, const FilaLeida& f);
void PonTexto(std::string& b, char tipo, std::string_view t);  // 'N', 'E'
void PonCambiada(std::string& b, char32_t codigo);
void PonHoja(std::string& b, uint32_t i);
inline void PonFechas1904(std::string& b) { b += 'F'; }
void PonCompartido(std::string& b, uint32_t id, std::string_view t);
inline void PonFin(std::string& b) { b += 'Z'; }

// The records of bytes that come a piece at a time.
class Registros {
public:
    // Takes `bytes`; calls `registro(kind, data)` for each whole record, whose
    // data stays valid for the call. False when a call says to stop (or a
    // record of no known kind comes: `ajeno` then tells).
    template <class F>
    bool Toma(std::string_view bytes, F&& registro) {
        b_.append(bytes);
        size_t p = 0;
        bool sigue = true;
        while (sigue) {
            const size_t largo = Largo(p);
            if (largo == SIZE_MAX) {
                ajeno = true;
                sigue = false;
                break;
            }
            if (largo == 0 || b_.size() - p < largo) break;
            sigue = registro(b_[p], std::string_view(b_).substr(p + 1, largo - 1));
            p += largo;
        }
        b_.erase(0, p);
        return sigue;
    }
    bool ajeno = false;

private:
    // The length of the record at `p` (its kind included); 0 while it is not
    // whole, SIZE_MAX when it is of no known kind.
    size_t Largo(size_t p) const;

    std::string b_;
};

// The data of a record, taken from its front.
template <class T>
T Toma(std::string_view& d) {
    T v{};
    std::memcpy(&v, d.data(), sizeof v);
    d.remove_prefix(sizeof v);
    return v;
}
std::string_view TomaTexto(std::string_view& d);

// A row's record read into `f`: its texts views of `datos`, those of the
// shared table views of `cadenas` (read into `copias`, one each, when the
// table keeps them in its file).
void LeeFila(std::string_view datos, const TextosCompartidos& cadenas, std::deque<std::string>& copias, FilaLeida& f);

} // namespace orva::filas
