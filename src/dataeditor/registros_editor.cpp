#include "dataeditor/registros_editor.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numeric>

#include "dataeditor/pantalla.h"
#include "dataeditor/teclas.h"
#include "platform/archivos.h"
#include "platform/numeros.h"
#include "platform/texto.h"
#include "project/cambio_proyecto.h"
#include "project/datos_modificados.h"
#include "project/reordenacion.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

int32_t Casos(const Sesion& s) { return static_cast<int32_t>(std::lround(s.Proyecto.NumCasos)); }

// The record numbers from..to, both included.
void AgregaTramo(std::vector<int32_t>& orden, int32_t desde, int32_t hasta) {
    for (int32_t r = desde; r <= hasta; ++r) orden.push_back(r);
}

} // namespace

bool AplicaOrdenCasos(Sesion& s, const std::vector<int32_t>& orden, const std::string& descripcion,
                      const std::string& sinCambio) {
    try {
        ReordenaCasos(s, orden, descripcion);
    } catch (const CambioPendiente& e) {
        s.UI->Mensaje(e.what(), Botones::Aceptar, Icono::Exclamacion);
        return false;
    } catch (const std::exception& e) {
        s.UI->Mensaje(TextoExcepcion(e) + "\n" + sinCambio, Botones::Aceptar, Icono::Exclamacion);
        return false;
    }
    return true;
}

void MnuCuestionarioEliminar(Sesion& s) {
    EstadoDatos& d = s.Datos;
    if (CambiosNoGrabados(s)) return;
    const int32_t casos = Casos(s);
    if (d.CasoEditor > casos) return;
    std::string defecto = TextoEntero(d.CasoEditor);
    int32_t n = 0;
    for (;;) {
        std::string respuesta;
        s.UI->PideTexto("\nEliminar cuestionarios.\nDesde el ubicado en el registro " + TextoEntero(d.CasoEditor) +
                            "\nHasta el ubicado en el registro:",
                        "Eliminar", defecto, respuesta);
        respuesta = Recorta(respuesta);
        if (respuesta.empty()) return;
        const std::optional<double> v = LeeNumero(respuesta);
        if (v && std::isfinite(*v)) {
            const double r = RedondeaPar(*v);
            if (r >= 1 && r <= casos) {
                n = static_cast<int32_t>(r);
                break;
            }
        }
        s.MensajeError = respuesta + " Caso fuera de rango";
        s.UI->Mensaje(s.MensajeError);
        defecto = respuesta;
    }
    s.MensajeError.clear();
    const int32_t bajo = std::min(n, d.CasoEditor), alto = std::max(n, d.CasoEditor);
    std::vector<int32_t> orden;
    orden.reserve(static_cast<size_t>(casos - (alto - bajo + 1)));
    AgregaTramo(orden, 1, bajo - 1);
    AgregaTramo(orden, alto + 1, casos);
    if (!AplicaOrdenCasos(s, orden,
                          "borrado de los cuestionarios " + TextoEntero(bajo) + " a " + TextoEntero(alto),
                          "No se eliminó ningún cuestionario"))
        return;
    const int32_t quedan = Casos(s);
    d.CasoEditor = quedan > 0 ? std::min(bajo, quedan) : 1;
    d.BufferEdicion.clear();
    MarcaDatosModificados(s, 0);
    MuestraDatos(s);
    if (s.Hooks.ReiniciaCasos) s.Hooks.ReiniciaCasos(s);
}

void MnuCuestionarioInsertar(Sesion& s) {
    EstadoDatos& d = s.Datos;
    if (CambiosNoGrabados(s)) return;
    const int32_t casos = Casos(s);
    if (d.CasoEditor > casos) return;
    std::vector<int32_t> orden;
    orden.reserve(static_cast<size_t>(casos) + 1);
    AgregaTramo(orden, 1, d.CasoEditor);
    AgregaTramo(orden, d.CasoEditor, casos);
    if (!AplicaOrdenCasos(s, orden, "copia del cuestionario " + TextoEntero(d.CasoEditor),
                          "No se insertó ningún cuestionario"))
        return;
    d.BufferEdicion.clear();
    MarcaDatosModificados(s, 0);
    MuestraDatos(s);
}

} // namespace orva
