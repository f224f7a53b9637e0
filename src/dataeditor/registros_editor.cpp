/*
 * Deletes and copies whole cases and asks which columns a card import should read. Deleting and
 * inserting only write the wanted result as a list of stored record numbers, one per new position;
 * AplicaOrdenCasos has it carried out and turns a failure into a message. The menu commands stop
 * at once when CambiosNoGrabados returns true, and after their work they clear the edit buffer,
 * whose text predates the change, and redraw the editor.
 */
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
#include "records/cambio_proyecto.h"
#include "project/datos_modificados.h"
#include "project/reordenacion.h"
#include "sesion/sesion.h"

namespace orva {

namespace {


// The record numbers from..to, both included.
void AgregaTramo(std::vector<int32_t>& orden, int32_t desde, int32_t hasta) {
    // A stretch whose end lies before its start adds nothing; deleting from case 1 relies on this
    // when it asks for 1 to 0.
    for (int32_t r = desde; r <= hasta; ++r) orden.push_back(r);
}

} // namespace

bool AplicaOrdenCasos(Sesion& s, const std::vector<int32_t>& orden, const std::string& descripcion,
                      const std::string& sinCambio) {
    try {
        ReordenaCasos(s, orden, descripcion);
    } catch (const CambioPendiente& e) {
        // Kept ahead of the general handler so that this text goes out alone, without the
        // sinCambio line.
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
    const int32_t casos = s.Proyecto.Casos();
    // The editor can stand on a new case past the last record, which has nothing stored to delete.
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
            // Tested while still a double, so a huge number is refused before the cast to int32_t
            // could overflow.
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
    // The typed record may lie before the current one. With 10 cases, current 7 and answer 4, bajo
    // is 4 and alto 7, and the list becomes 1, 2, 3, 8, 9, 10.
    const int32_t bajo = std::min(n, d.CasoEditor), alto = std::max(n, d.CasoEditor);
    std::vector<int32_t> orden;
    orden.reserve(static_cast<size_t>(casos - (alto - bajo + 1)));
    AgregaTramo(orden, 1, bajo - 1);
    AgregaTramo(orden, alto + 1, casos);
    if (!AplicaOrdenCasos(s, orden,
                          "borrado de los cuestionarios " + TextoEntero(bajo) + " a " + TextoEntero(alto),
                          "No se eliminó ningún cuestionario"))
        return;
    const int32_t quedan = s.Proyecto.Casos();
    // The editor lands on the case that moved up into the gap, or on the last one if the end was
    // cut off: deleting 8 to 10 of 10 leaves 7, and min(8, 7) gives 7. With no cases left it
    // stands on 1.
    d.CasoEditor = quedan > 0 ? std::min(bajo, quedan) : 1;
    d.BufferEdicion.clear();
    MarcaDatosModificados(s, 0);
    MuestraDatos(s);
    if (s.Hooks.ReiniciaCasos) s.Hooks.ReiniciaCasos(s);
}

// The caller may use campos only when "" comes back: a refusal can leave it empty or partly
// filled. "1/4 5/6" becomes "1 4 5 6" and yields 1, 4, 5, 6.
std::string LeeCamposTarjetas(const std::string& respuesta, std::vector<double>& campos) {
    // Slashes and blanks are the same separator.
    std::string t = Recorta(Reemplaza(respuesta, "/", " "));
    while (t.find("  ") != std::string::npos) t = Reemplaza(t, "  ", " ");
    const std::vector<std::string> valores = t.empty() ? std::vector<std::string>{} : Divide(t, " ");
    campos.clear();
    if (valores.size() != 4) return "Tiene que haber 4 valores y hay " + TextoEntero(static_cast<long long>(valores.size()));
    std::string error;
    for (const std::string& v : valores) {
        const std::optional<double> n = LeeNumero(v);
        // The loop goes on after a bad value, so with several of them the message names the last.
        if (!n || !std::isfinite(*n)) error = v + " no es un número";
        else campos.push_back(*n);
    }
    if (!error.empty()) return error;
    auto texto = [](double v) { return TextoDoble(v); };
    const double c1 = campos[0], c2 = campos[1], t1 = campos[2], t2 = campos[3];
    if (!(c1 >= 1 && c1 <= c2 && c2 <= 100)) return texto(c1) + "/" + texto(c2) + " no es un rango para cuestionario";
    if (!(t1 >= 1 && t1 <= t2 && t2 <= 100)) return texto(t1) + "/" + texto(t2) + " no es un rango para tarjeta";
    // Two ranges overlap when each ends at or after the start of the other: 1/5 and 5/6 share
    // column 5 and are refused. The card range may also come first, as in 5/6 1/4.
    if (c2 >= t1 && t2 >= c1)
        return "Los rangos " + texto(c1) + "/" + texto(c2) + " y " + texto(t1) + "/" + texto(t2) + " se superponen";
    return "";
}

void MnuDatosImportarFormatoTextoTarjetas(Sesion& s) {
    EstadoDatos& d = s.Datos;
    if (CambiosNoGrabados(s)) return;
    std::string defecto = d.UltimaRespuestaTarjetas;
    std::vector<double> campos;
    for (;;) {
        std::string respuesta;
        s.UI->PideTexto("Ingrese los campos cuestionario y tarjeta en formato \nC1/C2   T1/T2\n"
                        "C1 y C2 son el inicio y el fin del número de cuestionario\n"
                        "T1 y T2 son el inicio y el fin del número de tarjeta",
                        "Cuestionario y Tarjeta", defecto, respuesta);
        if (respuesta.empty()) return;
        // Remembered even if it is refused below, but a cancelled question keeps the earlier
        // answer.
        d.UltimaRespuestaTarjetas = respuesta;
        s.MensajeError = LeeCamposTarjetas(respuesta, campos);
        if (s.MensajeError.empty()) break;
        s.UI->Mensaje(s.MensajeError);
        defecto = respuesta;
    }
    // The accepted fields lie between 1 and 100, so they fit an int16_t.
    auto campo = [&campos](size_t i) { return static_cast<int16_t>(RedondeaPar(campos[i])); };
    if (s.Hooks.ImportarTextoDirecto) s.Hooks.ImportarTextoDirecto(s, "", 1, campo(0), campo(1), campo(2), campo(3));
    else s.UI->Mensaje("La importación de tarjetas no está disponible", Botones::Aceptar, Icono::Exclamacion);
    d.CasoEditor = 1;
    d.BufferEdicion.clear();
    MuestraDatos(s);
}

void MnuCuestionarioInsertar(Sesion& s) {
    EstadoDatos& d = s.Datos;
    if (CambiosNoGrabados(s)) return;
    const int32_t casos = s.Proyecto.Casos();
    if (d.CasoEditor > casos) return;
    std::vector<int32_t> orden;
    orden.reserve(static_cast<size_t>(casos) + 1);
    // The current case closes the first stretch and opens the second, which doubles it: with 5
    // cases and current 3 the list is 1, 2, 3, 3, 4, 5. CasoEditor does not move, so the editor
    // stays on the first of the pair.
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
