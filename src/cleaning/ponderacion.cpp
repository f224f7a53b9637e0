// The weighting run: the front, the reading of the syntax, the raking and the
// storing. The weights are computed in memory and written only once the whole
// syntax has been read and the raking has ended, so a failure or a stop leaves
// every stored weight as it was.
#include "cleaning/ponderacion.h"

#include <cmath>
#include <exception>

#include "cleaning/frente_proceso.h"
#include "cleaning/ponderacion_lectura.h"
#include "cleaning/rastrillo.h"
#include "platform/archivos.h"
#include "platform/numeros.h"
#include "project/registros.h"
#include "sesion/proceso_en_curso.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

constexpr int kCajaPonderacion = 7;

// Writes every case's weight; on a failure puts back the weights already replaced.
bool GrabaPesos(Sesion& s, const std::vector<float>& pesos) {
    std::vector<float> anteriores;
    anteriores.reserve(pesos.size());
    size_t grabados = 0;
    try {
        for (; grabados < pesos.size(); ++grabados) {
            const auto caso = static_cast<int32_t>(grabados + 1);
            anteriores.push_back(LeePeso(s, caso));
            GrabaPeso(s, caso, pesos[grabados]);
        }
        return true;
    } catch (const std::exception& e) {
        std::string mensaje = "No se pudieron grabar los pesos (" + TextoExcepcion(e) + ")";
        try {
            for (size_t i = 0; i < grabados; ++i) GrabaPeso(s, static_cast<int32_t>(i + 1), anteriores[i]);
            mensaje += "\nLos pesos grabados quedaron como estaban.";
        } catch (const std::exception& e2) {
            mensaje += std::string("\nTampoco se pudieron restituir los pesos anteriores (") + e2.what() +
                       "): revise los pesos de los casos 1 a " + TextoEntero(static_cast<long long>(grabados)) + ".";
        }
        s.UI->Mensaje(mensaje);
        return false;
    }
}

// The final weights: the working weights scaled so that, times the population
// factors, they add up to the population.
void Almacena(Sesion& s, const LecturaPonderacion& l, const std::vector<float>& trabajo) {
    const std::vector<float>& factor = l.FactorPoblacion;
    float suma = 0;
    for (size_t c = 0; c < trabajo.size(); ++c) suma += trabajo[c] * (factor.empty() ? 1.0f : factor[c]);
    if (!trabajo.empty() && suma == 0) {
        s.UI->Mensaje("La suma de los factores de población es 0: no se graban pesos");
        return;
    }
    std::vector<float> pesos(trabajo.size());
    for (size_t c = 0; c < trabajo.size(); ++c) {
        pesos[c] = l.Poblacion / suma * trabajo[c];
        if (!std::isfinite(pesos[c])) {
            s.UI->Mensaje("Los pesos calculados no son números válidos: no se graban pesos");
            return;
        }
    }
    if (!GrabaPesos(s, pesos)) return;
    s.Tablas.ColumnaPonderacion = 0;
    if (s.Hooks.ReiniciaCasos) s.Hooks.ReiniciaCasos(s);
    s.UI->PanelEstado(3, "Preparado");
    s.UI->PanelEstado(4, " ");
}

void CorrePonderacion(Sesion& s) {
    s.MensajeError.clear();
    LecturaPonderacion l;
    GeneraComandosProceso(s, kCajaPonderacion, l.Comandos, l.Primera, l.Ultima);
    if (!s.MensajeError.empty()) {
        s.UI->Mensaje(s.MensajeError);
        return;
    }
    s.Ventana.DetenerPonderacion = 0;
    if (!CorreBloquesEdo(s, l.Comandos)) return;
    if (!LeeSintaxisPonderacion(s, l)) return;

    std::vector<float> trabajo(static_cast<size_t>(l.Grupos.Casos), 1.0f);
    if (l.Grupos.G == 0) {
        s.UI->Mensaje("No hay comandos Y en la selección: todos los casos reciben el mismo peso");
        Almacena(s, l, trabajo);
        return;
    }
    const double G = l.Grupos.G;
    const ResultadoRastrillo r = Rastrilla(
        l.Grupos, trabajo,
        [&s] { return PonderacionDetenida(s); },
        [&s, G](int64_t iteracion, float diferencia) {
            s.UI->PanelEstado(3, "Iteración " + FormatoNumero(static_cast<double>(iteracion) / G, "0.0"));
            s.UI->PanelEstado(4, FormatoNumero(diferencia, "0.000"));
        });
    switch (r.Fin) {
    case FinRastrillo::Detenido: s.UI->Mensaje(kProcesoDetenido); return;
    case FinRastrillo::SinPeso:
        s.UI->Mensaje(l.ComandoGrupo[static_cast<size_t>(r.Grupo)] + "\nPeso total 0 o negativo en el grupo " +
                      TextoEntero(r.Celda));
        return;
    case FinRastrillo::Limite: s.UI->Mensaje("No se logró convergencia"); break;
    case FinRastrillo::Convergio: break;
    }
    Almacena(s, l, trabajo);
}

} // namespace

void Ponderar(Sesion& s) {
    MarcaProcesoEnCurso marca(s);
    try {
        CorrePonderacion(s);
    } catch (const std::exception& e) {
        // A record that cannot be read, or memory for the working tables: nothing was stored.
        s.UI->Mensaje("Error en la ponderación: " + TextoExcepcion(e) + "\n" + kProcesoDetenido);
    }
    s.Ventana.DetenerPonderacion = -1;
}

} // namespace orva
