// Execution of the prepared edition program: the case loop, the filter blocks,
// the instructions' conditions, the dispatch to the commands and the write-back.
#include "edition/ejecucion.h"

#include <algorithm>

#include "platform/archivos.h"
#include "platform/numeros.h"
#include "platform/paneles.h"
#include "records/codificacion.h"
#include "records/cambio_proyecto.h"
#include "records/registros.h"
#include "sesion/sesion.h"
#include "syntax/condiciones.h"
#include "edition/comandos.h"

namespace orva {

namespace {

// Puts the text of the instruction that left an error in front of it.
void CitaInstruccion(Sesion& s, const ProgramaEdicion& p, int n) {
    const std::string& texto = n >= 1 ? p.TextoInstruccion[static_cast<size_t>(n)] : std::string();
    s.MensajeError = texto + "\n" + s.MensajeError;
}

// Runs the instructions on the current case; false when the run stops.
bool EjecutaInstrucciones(Sesion& s, ProgramaEdicion& p, const std::vector<ComandoEdicion>& comandos,
                          const std::vector<char>& filtro) {
    p.NivelFiltro = 0;
    p.PilaFiltroEdicion[0] = 1;
    for (int n = 1; n <= p.NumInstrucciones; ++n) {
        const size_t i = static_cast<size_t>(n);
        p.InstruccionActual = static_cast<int16_t>(n);
        if (!s.MensajeError.empty()) {
            CitaInstruccion(s, p, n - 1);
            return false;
        }
        const int16_t condicion = p.CondicionInstruccion[i];
        if (filtro[i]) {
            if (condicion != 0) {
                ++p.NivelFiltro;
                const size_t nivel = static_cast<size_t>(p.NivelFiltro);
                if (nivel >= p.PilaFiltroEdicion.size()) p.PilaFiltroEdicion.resize(nivel + 1, 0);
                p.PilaFiltroEdicion[nivel] =
                    p.PilaFiltroEdicion[nivel - 1] &&
                    EvaluaCondicion(s, condicion, p.CondicionesEdicion, p.CondicionesResueltas);
            } else if (--p.NivelFiltro < 0) {
                s.MensajeError = "FILTROS MAL ANIDADOS";
                return false;
            }
            continue;
        }
        if (!p.PilaFiltroEdicion[static_cast<size_t>(p.NivelFiltro)]) continue;
        if (condicion > 0 && !EvaluaCondicion(s, condicion, p.CondicionesEdicion, p.CondicionesResueltas)) continue;
        if (!comandos[i]) {
            s.MensajeError = "El comando " + p.ComandoInstruccion[i] + " no está disponible\n" +
                             p.TextoInstruccion[i];
            return false;
        }
        if (!comandos[i](s, n)) return false;
    }
    if (!s.MensajeError.empty()) {
        CitaInstruccion(s, p, p.NumInstrucciones);
        return false;
    }
    return true;
}

// The case loop; false when the run stopped. A case whose record changed
// waits in `escritos` for its mark until the record is on file.
bool RecorreCasosEdicion(Sesion& s, RegistrosEnSitio& enSitio, std::vector<int32_t>& escritos) {
    ProgramaEdicion& p = s.Sintaxis.Edicion;
    std::vector<bool>& calculado = s.Sintaxis.Temp.CasoCalculado;
    p.PilaFiltroEdicion.assign(static_cast<size_t>(p.NumCondicionesContadas) + 1, 0);

    // The columns of the instructions are resolved once, not at every read and write.
    const size_t instrucciones = static_cast<size_t>(p.NumInstrucciones) + 1;
    auto resuelve = [&s](const std::vector<std::vector<float>>& columnas, std::vector<std::vector<CampoEdicion>>& campos) {
        campos.assign(columnas.size(), {});
        for (size_t i = 1; i < columnas.size(); ++i) {
            const std::vector<float>& lista = columnas[i];
            std::vector<CampoEdicion>& resueltos = campos[i];
            resueltos.resize(lista.size());
            for (size_t j = 1; j < lista.size(); ++j) resueltos[j] = ResuelveCampo(s, lista[j]);
        }
    };
    resuelve(p.DestinoInstruccion, p.DestinoResuelto);
    resuelve(p.OrigenInstruccion, p.OrigenResuelto);
    ResuelveCondiciones(s, p.CondicionesEdicion, p.CondicionesResueltas);

    // The commands are looked up once, not once per case.
    std::vector<ComandoEdicion> comandos(instrucciones, nullptr);
    std::vector<char> filtro(comandos.size(), 0);
    for (size_t i = 1; i < comandos.size(); ++i) {
        filtro[i] = p.ComandoInstruccion[i] == "FIL";
        comandos[i] = BuscaComandoEdicion(p.ComandoInstruccion[i]);
    }

    const double casos = s.Proyecto.NumCasos;
    const int32_t ultimo = static_cast<int32_t>(RedondeaPar(casos));
    if (calculado.size() < static_cast<size_t>(ultimo) + 1) calculado.resize(static_cast<size_t>(ultimo) + 1, false);
    // A program without instructions changes no record: every case is computed
    // as it stands, without reading it (the other processes run the edition
    // before they read the data, mostly with nothing to do).
    if (p.NumInstrucciones == 0) {
        // What the loop would leave: the last case it read current, the progress
        // of the last fiftieth case it came to.
        int32_t ultimoLeido = ultimo;
        while (ultimoLeido >= 1 && calculado[static_cast<size_t>(ultimoLeido)]) --ultimoLeido;
        int32_t avance = ultimoLeido / 50 * 50;
        while (avance >= 50 && calculado[static_cast<size_t>(avance)]) avance -= 50;
        if (avance >= 50) {
            std::string pc = TextoEntero(static_cast<long long>(RedondeaPar(avance * 100.0 / casos)));
            s.UI->PanelEstado(4, pc);
            s.Datos.Label3 = "Ejecuta edición " + pc + "%";
        }
        if (ultimoLeido >= 1) LeeRegistro(s, ultimoLeido);
        if (ultimo >= 1) std::fill(calculado.begin() + 1, calculado.begin() + ultimo + 1, true);
        return true;
    }
    for (int32_t c = 1; c <= ultimo; ++c) {
        if (calculado[static_cast<size_t>(c)]) continue;
        if (c % 50 == 0) {
            std::string pc = TextoEntero(static_cast<long long>(RedondeaPar(c * 100.0 / casos)));
            s.UI->PanelEstado(4, pc);
            s.Datos.Label3 = "Ejecuta edición " + pc + "%";
        }
        LeeRegistro(s, c);
        p.RegistroLeido.assign(s.Proyecto.RegistroActual);
        if (!EjecutaInstrucciones(s, p, comandos, filtro)) return false;
        if (s.Proyecto.RegistroActual != p.RegistroLeido) {
            enSitio.Graba(c, s.Proyecto.RegistroActual);
            escritos.push_back(c);
        } else {
            calculado[static_cast<size_t>(c)] = true;
        }
    }
    return true;
}

} // namespace

void EjecutaProgramaEdicion(Sesion& s) {
    s.UI->PanelEstado(3, "Ejecuta edición...");
    // The records that change are kept aside and written together once the run
    // ends (completed or stopped), through the journal: an interruption leaves
    // every case as it was or every one edited, and a failure leaves them as
    // they were. The failing case of a stopped run is never among them.
    RegistrosEnSitio enSitio(s);
    std::vector<int32_t> escritos;
    bool completa = false, escritura = true;
    try {
        completa = RecorreCasosEdicion(s, enSitio, escritos);
    } catch (const std::exception& e) {
        s.MensajeError = TextoExcepcion(e);
        escritura = false;
    }
    if (escritura) {
        try {
            enSitio.Confirma("cambio de los casos por la edición");
        } catch (const std::exception& e) {
            const bool pendiente = dynamic_cast<const CambioPendiente*>(&e) != nullptr;
            s.MensajeError += (s.MensajeError.empty() ? "" : "\n") + TextoExcepcion(e) +
                              (pendiente ? "" : "\nLos datos no cambiaron");
            escritura = false;
        }
    }
    if (escritura) {
        std::vector<bool>& calculado = s.Sintaxis.Temp.CasoCalculado;
        for (int32_t c : escritos) calculado[static_cast<size_t>(c)] = true;
    } else {
        // The cases whose records are not on file are not computed, and the
        // next run prepares again rather than report success over them.
        s.Proyecto.EdicionDesactualizada = -1;
        completa = false;
    }
    if (!completa) {
        PanelResultado(*s.UI, s.MensajeError);
        return;
    }
    s.UI->PanelEstado(3, "Preparado");
    s.UI->PanelEstado(4, "0");
}

} // namespace orva
