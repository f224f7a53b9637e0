// The weighting run: the front, the reading of the syntax, the raking and the
// storing. The weights are computed in memory and written only once the whole
// syntax has been read and the raking has converged, all of them in one commit,
// so a failure, a stop or an interruption leaves every stored weight as it was.
#include "cleaning/ponderacion.h"

#include <cmath>
#include <exception>

#include "edition/frente_proceso.h"
#include "cleaning/ponderacion_lectura.h"
#include "cleaning/rastrillo.h"
#include "platform/archivos.h"
#include "platform/numeros.h"
#include "platform/paneles.h"
#include "records/cambio_proyecto.h"
#include "project/reordenacion.h"
#include "sesion/proceso_en_curso.h"
#include "sesion/sesion.h"
#include "sesion/procesos.h"

namespace orva {

namespace {

// What the journal calls the change, should an interruption leave it to the next open.
constexpr const char* kCambioPesos = "cambio de pesos de la ponderación";

// A refusal or failure of the run: shown, and kept as its outcome for the panels.
void Rehusa(Sesion& s, const std::string& mensaje) {
    s.MensajeError = mensaje;
    s.UI->Mensaje(mensaje);
}

// The new weights replace the old ones all at once, so that an interruption
// leaves every case with its old weight or every case with its new one.
bool GrabaPesos(Sesion& s, const std::vector<float>& pesos) {
    try {
        ReemplazaPesos(s, pesos, kCambioPesos);
        return true;
    } catch (const CambioPendiente& e) {
        Rehusa(s, "No se pudieron grabar los pesos (" + TextoExcepcion(e) + ")");
    } catch (const std::exception& e) {
        Rehusa(s, "No se pudieron grabar los pesos (" + TextoExcepcion(e) + ")\nLos pesos grabados quedaron como estaban.");
    }
    return false;
}

// Why the final weight of case c is 0 (or too small for a 4-byte real to hold it
// whole) or no number, naming the statement that makes it so: the group
// statement whose cell of the case has the smallest target when the weight is
// that small even with the population left at the number of cases; the
// POBLACION statement when the weight is sound without it.
std::string MensajePesoInvalido(const LecturaPonderacion& l, const std::vector<float>& trabajo, double sumaTrabajo,
                                size_t c) {
    const auto sinPoblacion = static_cast<float>(static_cast<double>(trabajo.size()) / sumaTrabajo * trabajo[c]);
    const int clase = std::fpclassify(sinPoblacion);
    if (clase == FP_ZERO || clase == FP_SUBNORMAL) {
        const GruposPonderacion& g = l.Grupos;
        int32_t grupo = -1, celda = 0;
        float menor = 0;
        for (int32_t k = 0; k < g.G; ++k) {
            const int32_t j = g.CeldaDeCaso[c * static_cast<size_t>(g.G) + static_cast<size_t>(k)];
            if (j == 0) continue;
            const float meta = g.MetaCelda[static_cast<size_t>(g.Base[static_cast<size_t>(k)] + j)];
            if (grupo < 0 || meta < menor) grupo = k, celda = j, menor = meta;
        }
        if (grupo >= 0) return MensajeMetaPequena(l.ComandoGrupo[static_cast<size_t>(grupo)], celda);
    }
    if (!l.ComandoPoblacion.empty() && clase == FP_NORMAL) return MensajePoblacionInvalida(l.ComandoPoblacion);
    return "Los pesos calculados no son números válidos: no se graban pesos";
}

// The final weights: the working weights scaled so that, times the population
// factors, they add up to the population.
void Almacena(Sesion& s, const LecturaPonderacion& l, const std::vector<float>& trabajo) {
    const std::vector<float>& factor = l.FactorPoblacion;
    // In double: a 4-byte sum over many cases drifts from the population.
    double suma = 0, sumaTrabajo = 0;
    for (size_t c = 0; c < trabajo.size(); ++c) {
        suma += static_cast<double>(trabajo[c]) * (factor.empty() ? 1.0 : factor[c]);
        sumaTrabajo += trabajo[c];
    }
    // The factors are never negative (refused as they are read): their sum is 0 only when all are.
    if (!trabajo.empty() && suma == 0) {
        Rehusa(s, "La suma de los factores de población es 0: no se graban pesos");
        return;
    }
    const double escala = static_cast<double>(l.Poblacion) / suma;
    std::vector<float> pesos(trabajo.size());
    for (size_t c = 0; c < trabajo.size(); ++c) {
        pesos[c] = static_cast<float>(escala * trabajo[c]);
        // A weight of 0 (or too small for a 4-byte real to hold it whole) drops its
        // case from every table; one that is no number spoils them all.
        if (!std::isnormal(pesos[c])) {
            Rehusa(s, MensajePesoInvalido(l, trabajo, sumaTrabajo, c));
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
    GeneraComandosProceso(s, CajaPonderacion, l.Comandos, l.Primera, l.Ultima);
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
    case FinRastrillo::Detenido: Rehusa(s, kProcesoDetenido); return;
    case FinRastrillo::SinPeso:
        Rehusa(s, l.ComandoGrupo[static_cast<size_t>(r.Grupo)] + "\nPeso total 0 o negativo en el grupo " +
                      TextoEntero(r.Celda));
        return;
    // Weights that miss their targets would pass for good ones in every table.
    case FinRastrillo::Limite: Rehusa(s, "Proceso detenido sin converger: no se graban pesos"); return;
    case FinRastrillo::Convergio: break;
    }
    Almacena(s, l, trabajo);
}

} // namespace

void Ponderar(Sesion& s) {
    MarcaProcesoEnCurso marca(s);
    s.MensajeError.clear();
    // Stored weights end with the run's own texts; a refusal or a stop with its reason.
    PanelesDeCorrida fin(*s.UI, s.MensajeError, "Preparado", true);
    try {
        CorrePonderacion(s);
    } catch (const std::exception& e) {
        // A record that cannot be read, or memory for the working tables: nothing was stored.
        Rehusa(s, "Error en la ponderación: " + TextoExcepcion(e) + "\n" + kProcesoDetenido);
    }
    s.Ventana.DetenerPonderacion = -1;
}

} // namespace orva
