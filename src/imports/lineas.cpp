#include "imports/lineas.h"

#include <bit>
#include <exception>
#include <random>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "libro/hoja_celdas.h"
#include "platform/archivos.h"
#include "sesion/sesion.h"

namespace orva {

bool LectorLineas::Abre(const std::filesystem::path& ruta) {
    f_.close();
    bloque_.clear();
    pos_ = 0;
    lfPendiente_ = false;
    // A pipe or a device in the file's place would hold the reads.
    if (!RevisaArchivoComun(ruta).empty()) return false;
    f_.open(ruta, std::ios::binary);
    return f_.is_open();
}

bool LectorLineas::Llena() {
    if (!f_.is_open() || f_.eof()) return false;
    bloque_.resize(1 << 16);
    f_.read(bloque_.data(), static_cast<std::streamsize>(bloque_.size()));
    bloque_.resize(static_cast<size_t>(f_.gcount()));
    pos_ = 0;
    return !bloque_.empty();
}

bool LectorLineas::Lee(std::string& linea) {
    std::string_view vista;
    const bool hay = Lee(vista);
    linea.assign(vista);
    return hay;
}

bool LectorLineas::Lee(std::string_view& linea) {
    larga_.clear();
    bool algo = false;
    for (;;) {
        if (pos_ >= bloque_.size() && !Llena()) {
            linea = larga_;
            return algo;
        }
        if (lfPendiente_) {
            lfPendiente_ = false;
            if (bloque_[pos_] == '\n' && ++pos_ >= bloque_.size()) continue;
        }
        algo = true;
        // One fast search for each line end: a line of thousands of blanks (a
        // record) is searched at memory's speed, not a character at a time.
        const size_t fin = BuscaCualquiera(bloque_, soloRetorno ? "\r" : "\r\n", pos_);
        if (fin == std::string::npos) {
            larga_.append(bloque_, pos_, std::string::npos);
            pos_ = bloque_.size();
            continue;
        }
        const size_t desde = pos_;
        pos_ = fin + 1;
        // The LF of a CR LF may begin the next block.
        if (bloque_[fin] == '\r') {
            if (pos_ < bloque_.size()) pos_ += bloque_[pos_] == '\n';
            else lfPendiente_ = true;
        }
        if (larga_.empty()) {
            linea = std::string_view(bloque_).substr(desde, fin - desde);
        } else {
            larga_.append(bloque_, desde, fin - desde);
            linea = larga_;
        }
        return true;
    }
}

size_t PosicionControl(std::string_view linea) {
    size_t i = 0;
#ifdef __SSE2__
    // Sixteen characters at a time while none is below 32 or 127: a record of
    // thousands of columns is checked at memory's speed.
    for (; i + 16 <= linea.size(); i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(linea.data() + i));
        // 0 to 31 (a letter past 127 is negative, and no control), and 127.
        const __m128i control = _mm_or_si128(
            _mm_and_si128(_mm_cmplt_epi8(x, _mm_set1_epi8(32)), _mm_cmpgt_epi8(x, _mm_set1_epi8(-1))),
            _mm_cmpeq_epi8(x, _mm_set1_epi8(127)));
        if (const int m = _mm_movemask_epi8(control); m != 0) return i + static_cast<size_t>(std::countr_zero(static_cast<unsigned>(m))) + 1;
    }
#endif
    for (; i < linea.size(); ++i) {
        const auto c = static_cast<unsigned char>(linea[i]);
        if (c < 32 || c == 127) return i + 1;
    }
    return 0;
}

int32_t NumeroAleatorio(Sesion& s) {
    return std::uniform_int_distribution<int32_t>(0, 999999)(s.Aleatorio);
}

void SueltaEscrituras(Sesion& s) {
    try {
        s.Proyecto.Datos.AcumulaEscrituras(false);
    } catch (const std::exception&) {
    }
}

std::string TramoLinea(std::string_view linea, int desde, int hasta) {
    if (desde < 1 || hasta < desde || static_cast<size_t>(desde) > linea.size()) return "";
    return std::string(linea.substr(static_cast<size_t>(desde - 1), static_cast<size_t>(hasta - desde + 1)));
}

} // namespace orva
