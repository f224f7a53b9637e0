// The cell of each case of a grouping found once per combination of the field
// bytes that its conditions read, where that spares work: a table of the
// combinations met and their cells, kept while what it costs (by a model of
// measured costs) stays below what evaluating every case costs. The cells are
// the same either way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "sesion/estado_limpieza.h"

namespace orva {

struct Sesion;

// The fields (start in the record and width) that conditions 1..hasta of the
// compiled filter read, when they read nothing but fields of the record, coded as
// plain values, 8 bytes in all at most: the cell of a case then depends on those
// bytes only, and each combination of them needs to be evaluated once. False
// otherwise (a temporary, the case number, a random number, automatic coding).
// `lecturas`: how many fields the conditions read, a field read by two counted twice.
bool CamposDeLasCeldas(const Sesion& s, int32_t hasta, std::vector<std::pair<size_t, size_t>>& campos,
                       size_t& lecturas);

// The bytes of those fields in the current record, as one number.
uint64_t ClaveCampos(const std::string& registro, const std::vector<std::pair<size_t, size_t>>& campos);

// The combinations and their cells in one flat block (open addressing, at most
// half full): a look-up reads one place of memory, most times, and a new
// combination takes no allocation of its own.
class TablaCombinaciones {
public:
    // The cell of `clave`, or null when the table does not hold it.
    const int32_t* Busca(uint64_t clave) const;
    void Pon(uint64_t clave, int32_t celda);
    size_t Cuenta() const { return cuenta_; }
    size_t Bytes() const { return casillas_.size() * sizeof(Casilla); }
    void Vacia();

private:
    struct Casilla {
        uint64_t clave = 0;
        int32_t celda = 0;
        bool ocupada = false;
    };
    size_t Lugar(uint64_t clave) const;
    std::vector<Casilla> casillas_;
    size_t cuenta_ = 0;
};

// The cells of the field combinations met so far. It holds at most one
// combination per 8 cases of the pass and 16 MB; once full it takes no new
// combination and goes on giving those it holds. By its cost (TablaCeldas::
// PorCosto) it holds no more combinations than would pay for the look-ups of
// every case at the size they make it, were each met once only. It is
// reviewed as it fills, each time the combinations it holds double from
// 8,192 on, then over each stretch of as many cases as it holds, and dropped
// when the evaluations its hits will spare cost less than its look-ups.
class CeldasVistas {
public:
    // `casos`: the cases of the pass; `lecturas`: the fields that a case's
    // evaluation reads (CamposDeLasCeldas); `eleccion` Nunca when the cells
    // cannot be read by their fields.
    CeldasVistas(size_t casos, size_t lecturas, TablaCeldas eleccion);

    bool Activa() const { return limite_ > 0; }

    // The cell of the combination `clave`, evaluated by `evalua` when the table does not hold it.
    template <class Evalua> int32_t Celda(uint64_t clave, const Evalua& evalua) {
        ++consultas_;
        if (const int32_t* vista = vistas_.Busca(clave)) {
            ++aciertos_;
            return *vista;
        }
        const int32_t celda = evalua();
        const bool llena = vistas_.Cuenta() >= limite_;
        if (!llena) vistas_.Pon(clave, celda);
        if ((!llena && vistas_.Cuenta() == revision_) || (llena && consultas_ >= limite_)) Revisa();
        return celda;
    }

private:
    void Revisa();

    size_t limite_;
    double evaluacion_;       // what a case's evaluation costs
    bool porCosto_;
    size_t consultas_ = 0, aciertos_ = 0;   // since the last review
    size_t revisadas_ = 0;                  // the combinations held at the last review
    size_t revision_;                       // those at which the next one comes while it fills
    TablaCombinaciones vistas_;
};

} // namespace orva
