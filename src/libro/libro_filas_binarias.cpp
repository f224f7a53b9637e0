/*
 * Packs a sheet's records onto the end of a byte string and takes rows apart again. The Pon
 * functions append; Registros::Largo finds from the bytes alone where a record ends, so that
 * Registros::Toma can cut a stream that comes in pieces; LeeFila then unpacks a row. The layout of
 * a row is spelled out in PonFila, Largo and LeeFila alike, so a change to one needs the same
 * change in the other two.
 */
#include "libro/libro_filas_binarias.h"

namespace orva::filas {

namespace {

template <class T>
void Pon(std::string& b, T v) {
    b.append(reinterpret_cast<const char*>(&v), sizeof v);
}

void PonLargo(std::string& b, std::string_view t) {
    Pon(b, static_cast<uint32_t>(t.size()));
    b += t;
}

// The kinds of a cell in a row's record (a format shows a number of a
// workbook that counts dates from 1904 by that count: kNumeroConFormato1904).
enum : char {
    kNumero = 0,
    kTextoPropio = 1,
    kTextoCompartido = 2,
    kNumeroConFormato = 3,
    kFormula = 4,
    kNumeroConFormato1904 = 5
};

} // namespace

// After the row's number and its count of cells, a cell takes two bytes of column, one of kind and
// its data: a plain number fills 11 bytes, a shared text 7. The row's height is not written, and a
// number without a format goes without its 1904 mark.
void PonFila(std::string& b, const FilaLeida& f) {
    b += 'R';
    Pon(b, static_cast<uint32_t>(f.numero));
    Pon(b, static_cast<uint32_t>(f.celdas.size()));
    for (const CeldaLeida& c : f.celdas) {
        Pon(b, static_cast<uint16_t>(c.columna));
        if (c.tipo == TipoValor::Numero) {
            b += c.formato.empty() ? kNumero : c.fechas1904 ? kNumeroConFormato1904 : kNumeroConFormato;
            Pon(b, c.numero);
            if (!c.formato.empty()) PonLargo(b, c.formato);
        } else if (c.tipo == TipoValor::Formula) {
            b += kFormula;
            PonLargo(b, c.texto);
        } else if (c.compartido != CeldaLeida::kPropio) {
            b += kTextoCompartido;
            Pon(b, c.compartido);
        } else {
            b += kTextoPropio;
            PonLargo(b, c.texto);
        }
    }
}

void PonCambiada(std::string& b, char32_t codigo) {
    b += 'C';
    Pon(b, static_cast<uint32_t>(codigo));
}

void PonTexto(std::string& b, char tipo, std::string_view t) {
    b += tipo;
    PonLargo(b, t);
}

void PonHoja(std::string& b, uint32_t i) {
    b += 'H';
    Pon(b, i);
}

void PonCompartido(std::string& b, uint32_t id, std::string_view t) {
    b += 'T';
    Pon(b, id);
    PonLargo(b, t);
}

// Only measures: where a length has not come yet it gives 0, and Toma keeps the bytes until more
// arrive. A row tells its count of cells but not its size, so its cells are stepped over one by
// one; a row of one plain number is 9 + 3 + 8 = 20 bytes.
size_t Registros::Largo(size_t p) const {
    if (p >= b_.size()) return 0;
    auto lee = [&](size_t q, uint32_t& v) {
        if (b_.size() < q + sizeof v) return false;
        std::memcpy(&v, b_.data() + q, sizeof v);
        return true;
    };
    uint32_t a = 0, n = 0;
    switch (b_[p]) {
    case 'N': case 'E': return lee(p + 1, a) ? 5 + size_t{a} : 0;
    case 'H': case 'C': return 5;
    case 'F': return 1;
    case 'T': return lee(p + 5, a) ? 9 + size_t{a} : 0;
    case 'Z': return 1;
    case 'R': {
        if (!lee(p + 5, n)) return 0;
        size_t q = p + 9;
        for (uint32_t k = 0; k < n; ++k) {
            if (b_.size() < q + 3) return 0;
            const char tipo = b_[q + 2];
            q += 3;
            if (tipo == kNumero) q += 8;
            else if (tipo == kTextoCompartido) q += 4;
            else {
                if (tipo == kNumeroConFormato || tipo == kNumeroConFormato1904) q += 8;
                if (!lee(q, a)) return 0;
                q += 4 + a;
            }
            if (q > b_.size()) return 0;
        }
        return q - p;
    }
    default: return SIZE_MAX;
    }
}

// The text is a view into the bytes behind `d`, not a copy, and ends with them.
std::string_view TomaTexto(std::string_view& d) {
    const auto n = Toma<uint32_t>(d);
    const std::string_view t = d.substr(0, n);
    d.remove_prefix(n);
    return t;
}

// Needs a whole record without its kind byte, as Registros::Toma hands it over. The height, which
// the record lacks, is set to -1.
void LeeFila(std::string_view d, const TextosCompartidos& cadenas, std::deque<std::string>& copias, FilaLeida& f) {
    f.numero = static_cast<int>(Toma<uint32_t>(d));
    f.alto = -1;
    f.celdas.clear();
    size_t usadas = 0;
    for (uint32_t k = 0, n = Toma<uint32_t>(d); k < n; ++k) {
        CeldaLeida c;
        c.columna = Toma<uint16_t>(d);
        const char t = d[0];
        d.remove_prefix(1);
        if (t == kNumero || t == kNumeroConFormato || t == kNumeroConFormato1904) {
            c.tipo = TipoValor::Numero;
            c.numero = Toma<double>(d);
            if (t != kNumero) c.formato = TomaTexto(d);
            c.fechas1904 = t == kNumeroConFormato1904;
        } else if (t == kTextoCompartido) {
            c.tipo = TipoValor::Texto;
            c.compartido = Toma<uint32_t>(d);
            // A deque that grows at its end leaves its strings in place, so the views given to
            // earlier cells of the row still hold. The next row fills the same strings again,
            // which ends this row's views.
            if (usadas == copias.size()) copias.emplace_back();
            c.texto = cadenas.Texto(c.compartido, copias[usadas++]);
        } else {
            c.tipo = t == kFormula ? TipoValor::Formula : TipoValor::Texto;
            c.texto = TomaTexto(d);
        }
        f.celdas.push_back(c);
    }
}

} // namespace orva::filas
