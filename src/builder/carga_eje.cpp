#include "builder/carga_eje.h"

#include "builder/lineas_tabla.h"
#include "builder/variable_adicional.h"
#include "builder/variable_editada.h"
#include "platform/texto.h"
#include "tables/eje.h"

namespace orva {

namespace {

// The list a target letter names; nullptr for any other letter.
DatosEje* Destino(Sesion& s, const std::string& eje) {
    EstadoConstructor& c = s.Constructor;
    if (eje == "X") return &c.EjeX;
    if (eje == "Y") return &c.EjeY;
    if (eje == "F") return &c.EjeF;
    if (eje == "E") return &c.EjeE;
    if (eje == "A") return &c.EjeA;
    return nullptr;
}

// An additional-variable row: its file is read into EjeE, then handed on by target.
void CargaAdicional(Sesion& s, const std::string& comando, const std::string& eje) {
    CargaVariableAdicional(s, Medio(comando, 6));
    if (!s.MensajeError.empty()) return;
    if (eje == "X" || eje == "Y" || eje == "F") {
        CopiarFE(s);
        // The elements grid shows EjeF: rows and marks of the list just replaced
        // would point the element commands at elements that are gone.
        MuestraVariableEditada(s);
    }
    if (eje == "X") CopiarXF(s);
    if (eje == "Y") CopiarYF(s);
    if (eje == "A") CopiarAE(s);
}

} // namespace

namespace {

// `propio`: `comando` itself, given up by the caller.
void CargaEjeDe(Sesion& s, const std::string& comando, const std::string& eje, std::string* propio) {
    const std::string inicio = Recorta(Mayusculas(Medio(comando, 1, 3)));
    if (Mayusculas(Medio(comando, 1, 5)) == "Y@VAR") return CargaAdicional(s, comando, eje);
    if (inicio == "YS," || inicio == "XS,") CargaSuma(s, comando, eje);
    else if (DatosEje* destino = Destino(s, eje)) {
        if (propio) GeneraEje(s, std::move(*propio), *destino);
        else GeneraEje(s, comando, *destino);
    }
    if (eje == "F") MuestraVariableEditada(s);
}

} // namespace

void CargaEje(Sesion& s, const std::string& comando, const std::string& eje) { CargaEjeDe(s, comando, eje, nullptr); }

void CargaEje(Sesion& s, std::string&& comando, const std::string& eje) { CargaEjeDe(s, comando, eje, &comando); }

} // namespace orva
