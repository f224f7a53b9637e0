#include "dataeditor/grabacion.h"

#include <exception>
#include <optional>

#include "dataeditor/teclas.h"
#include "platform/numeros.h"
#include "platform/texto.h"
#include "project/datos_modificados.h"
#include "records/registros.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

// The most cases whose count the header's 4-byte real holds exactly.
constexpr float kMaximoCasos = 16777216.0f;

} // namespace

bool GrabaCasoEditor(Sesion& s) {
    EstadoDatos& d = s.Datos;
    EstadoProyecto& p = s.Proyecto;
    const bool nuevo = d.CasoEditor > p.NumCasos;
    if (nuevo && p.NumCasos >= kMaximoCasos) {
        s.UI->Mensaje("No se pueden agregar más cuestionarios: el proyecto ya tiene " + TextoReal(p.NumCasos),
                      Botones::Aceptar, Icono::Exclamacion);
        return false;
    }
    // A failure puts the file back as it was, records past the count included.
    std::optional<AntesDeAgregar> antes;
    try {
        if (nuevo) antes.emplace(s, 1);
        p.RegistroActual = d.BufferEdicion;
        GrabaRegistro(s, d.CasoEditor);
        if (nuevo) {
            // The record reaches the disk before the count that takes it in.
            p.Datos.Sincroniza();
            GrabaRealCabecera(s, PosNumCasos, p.NumCasos + 1);
            p.NumCasos += 1;
        }
    } catch (const std::exception& e) {
        if (nuevo) {
            // What reached the file of a case the count does not take in is taken back.
            if (antes) antes->Restaura(s);
        } else {
            MarcaDatosModificados(s, d.CasoEditor);
        }
        s.UI->Mensaje(std::string("No se pudo grabar el cuestionario.\n") + e.what(), Botones::Aceptar,
                      Icono::Exclamacion);
        return false;
    }
    MarcaDatosModificados(s, nuevo ? 0 : d.CasoEditor);
    return true;
}

bool CambiosNoGrabados(Sesion& s) {
    EstadoDatos& d = s.Datos;
    if (d.BufferEdicion.empty()) return false;
    if (d.CasoEditor <= s.Proyecto.NumCasos) {
        LeeRegistro(s, d.CasoEditor);
        if (s.Proyecto.RegistroActual == d.BufferEdicion) return false;
    } else if (Recorta(d.BufferEdicion).empty()) {
        return false;
    }
    s.UI->Mensaje("Grabe o descarte los cambios realizados", Botones::Aceptar, Icono::Exclamacion);
    return true;
}

} // namespace orva
