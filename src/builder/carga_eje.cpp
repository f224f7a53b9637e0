#include "builder/carga_eje.h"

#include "builder/lineas_tabla.h"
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

// Additional variables have their own loader, not part of the program yet.
void NoDisponible(Sesion& s, const std::string& que) {
    s.MensajeError = que + " todavía no se puede cargar en esta versión";
    s.UI->Mensaje(s.MensajeError, Botones::Aceptar, Icono::Exclamacion);
}

} // namespace

void CargaEje(Sesion& s, const std::string& comando, const std::string& eje) {
    const std::string inicio = Recorta(Mayusculas(Medio(comando, 1, 3)));
    if (inicio == "YS," || inicio == "XS,") return CargaSuma(s, comando, eje);
    if (Mayusculas(Medio(comando, 1, 5)) == "Y@VAR") return NoDisponible(s, "Una variable adicional");
    if (DatosEje* destino = Destino(s, eje)) GeneraEje(s, comando, *destino);
}

} // namespace orva
