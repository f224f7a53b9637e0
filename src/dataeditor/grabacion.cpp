#include "dataeditor/grabacion.h"

#include <algorithm>
#include <exception>

#include "dataeditor/teclas.h"
#include "platform/archivos.h"
#include "platform/numeros.h"
#include "platform/texto.h"
#include "project/datos_modificados.h"
#include "records/cambio_proyecto.h"
#include "records/registros.h"
#include "sesion/sesion.h"

namespace orva {

bool GrabaCasoEditor(Sesion& s) {
    EstadoDatos& d = s.Datos;
    EstadoProyecto& p = s.Proyecto;
    const bool nuevo = d.CasoEditor > p.NumCasos;
    if (nuevo && p.NumCasos >= MaximoCasos) {
        s.UI->Mensaje("No se pueden agregar más cuestionarios: el proyecto ya tiene " + TextoReal(p.NumCasos),
                      Botones::Aceptar, Icono::Exclamacion);
        return false;
    }
    try {
        if (nuevo) {
            // Appended as every append is: the count takes it in once it is on
            // disk, and what the file holds past the count stays after it.
            AgregaRegistros(s, 1, [&d](int32_t, std::string& registro) {
                registro.replace(0, std::min(registro.size(), d.BufferEdicion.size()), d.BufferEdicion, 0,
                                 std::min(registro.size(), d.BufferEdicion.size()));
            });
        } else {
            // Through the journal: an interruption leaves the case as it was or as saved.
            p.RegistroActual = d.BufferEdicion;
            RegistrosEnSitio registro(s);
            registro.Graba(d.CasoEditor, p.RegistroActual);
            registro.Confirma("cambio del cuestionario " + TextoEntero(d.CasoEditor));
        }
    } catch (const CambioPendiente& e) {
        // Decided: the case is saved when the project is opened again.
        s.UI->Mensaje(e.what(), Botones::Aceptar, Icono::Exclamacion);
        return false;
    } catch (const std::exception& e) {
        if (!nuevo) MarcaDatosModificados(s, d.CasoEditor);
        s.UI->Mensaje("No se pudo grabar el cuestionario.\n" + TextoExcepcion(e), Botones::Aceptar,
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
