// Marks a long run for its whole life (EstadoVentana::ProcesoEnCurso), so that
// the windows run no command while it yields; a run inside another keeps the mark.
#pragma once

#include "sesion/sesion.h"

namespace orva {

class MarcaProcesoEnCurso {
public:
    explicit MarcaProcesoEnCurso(Sesion& s) : s_(s), anterior_(s.Ventana.ProcesoEnCurso) {
        s.Ventana.ProcesoEnCurso = true;
    }
    ~MarcaProcesoEnCurso() { s_.Ventana.ProcesoEnCurso = anterior_; }
    MarcaProcesoEnCurso(const MarcaProcesoEnCurso&) = delete;
    MarcaProcesoEnCurso& operator=(const MarcaProcesoEnCurso&) = delete;

private:
    Sesion& s_;
    bool anterior_;
};

} // namespace orva
