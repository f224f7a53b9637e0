#include "tables/pasada.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/archivos.h"
#include "platform/hilos.h"
#include "platform/memoria_grande.h"
#include "records/registros.h"

namespace orva {

namespace {

// What a walk reads of the axis it works for, as it stands now.
EstadoPaso EstadoActual(const Sesion& s) {
    const EstadoTablas& t = s.Tablas;
    EstadoPaso e;
    e.IndiceRotado = t.IndiceRotado;
    e.TablaRotaciones = t.TablaRotaciones;
    e.LargoUniverso = t.Universo.LargoUniverso;
    e.SaltoRotacion = t.Universo.SaltoRotacion;
    e.FactorEF = t.FactorEF;
    e.DesplazamientoEF = t.DesplazamientoEF;
    e.FiltroCompilado = s.Sintaxis.FiltroCompilado;
    e.AnchoAutomatico = t.AnchoAutomatico;
    e.ColumnasAutomaticas = t.ColumnasAutomaticas;
    e.TextosAutomaticos = t.TextosAutomaticos;
    return e;
}

// Exchanges a walk's state with the session's: once to put it in force, once
// more to give the session its own back.
void Intercambia(Sesion& s, EstadoPaso& e) {
    EstadoTablas& t = s.Tablas;
    std::swap(e.IndiceRotado, t.IndiceRotado);
    std::swap(e.TablaRotaciones, t.TablaRotaciones);
    std::swap(e.LargoUniverso, t.Universo.LargoUniverso);
    std::swap(e.SaltoRotacion, t.Universo.SaltoRotacion);
    std::swap(e.FactorEF, t.FactorEF);
    std::swap(e.DesplazamientoEF, t.DesplazamientoEF);
    std::swap(e.FiltroCompilado, s.Sintaxis.FiltroCompilado);
    std::swap(e.AnchoAutomatico, t.AnchoAutomatico);
    std::swap(e.ColumnasAutomaticas, t.ColumnasAutomaticas);
    std::swap(e.TextosAutomaticos, t.TextosAutomaticos);
    std::swap(e.MensajeError, s.MensajeError);
}

int32_t Casos(const Sesion& s) { return std::max(0, static_cast<int32_t>(s.Proyecto.NumCasos)); }

// The state every walk leaves: the last case current with its record, rotation 1.
void DejaUltimoCaso(Sesion& s) {
    const int32_t casos = Casos(s);
    s.Proyecto.RegistroEnVentana = nullptr;
    if (casos >= 1) {
        s.Proyecto.CasoActual = casos;
        LeeRegistroActual(s);
    }
    s.Tablas.RotacionActual = 1;
}

// Runs the walks over cases desde..hasta, whose records lie in place from `bloque`
// (null: read one by one into RegistroActual, for records the file lacks).
void RecorreBloque(Sesion& s, std::vector<PasoPasada>& pasos, int32_t desde, int32_t hasta, const char* bloque,
                   int32_t largo) {
    EstadoProyecto& p = s.Proyecto;
    for (PasoPasada& paso : pasos) {
        if (paso.Detenido) continue;
        Intercambia(s, paso.Estado);
        struct Devuelve {
            Sesion& s;
            EstadoPaso& e;
            ~Devuelve() {
                s.Proyecto.RegistroEnVentana = nullptr;
                Intercambia(s, e);
            }
        } devuelve{s, paso.Estado};
        if (paso.Bloque && bloque && !(paso.ParaConError && !s.MensajeError.empty())) {
            p.CasoActual = hasta;
            p.RegistroEnVentana = nullptr;
            s.Tablas.RotacionActual = 1;
            const ResultadoBloque r = paso.Bloque(desde, hasta, bloque, static_cast<size_t>(largo));
            if (r == ResultadoBloque::Para) paso.Detenido = true;
            if (r != ResultadoBloque::PorCasos) continue;
        }
        for (int32_t c = desde; c <= hasta; ++c) {
            // A loop that tests the error before every case stops at the first one set.
            if (paso.ParaConError && !s.MensajeError.empty()) {
                paso.Detenido = true;
                break;
            }
            p.CasoActual = c;
            s.Tablas.RotacionActual = 1;
            if (bloque) {
                p.RegistroEnVentana = bloque + static_cast<size_t>(c - desde) * static_cast<size_t>(largo);
            } else {
                p.RegistroEnVentana = nullptr;
                LeeRegistroActual(s);
            }
            if (!paso.Caso(c)) {
                paso.Detenido = true;
                break;
            }
        }
    }
}

// Reads the blocks of a pass ahead of the walks: a few threads of their own read
// the next blocks, each into a buffer of a ring, while the walks go over the
// block before them in order; reading from several places of the file at once
// goes faster than reading in turn. A pass of one block, or one that gets no
// thread, reads each block when it comes. The walks only read the data file.
class LecturaAdelantada {
public:
    LecturaAdelantada(ArchivoBinario& datos, int32_t casos, int32_t largo, int32_t porBloque)
        : datos_(datos), casos_(casos), largo_(static_cast<size_t>(largo)), porBloque_(porBloque),
          bloques_((casos + porBloque - 1) / porBloque) {
        datos_.Vuelca();
        // Half the processors the process may use, up to four, read.
        const unsigned lectores = bloques_ < 2 ? 0 : std::clamp(ProcesadoresDisponibles() / 2, 1u, 4u);
        ranuras_.resize(lectores + 1);
        // As large as the largest block: a pass over a few cases (every item of
        // a grid makes one or two) does not take and clear a window's room.
        for (Ranura& r : ranuras_) r.Datos.resize(Bytes(0));
        // Those that start share the blocks; with none the blocks are read as they come.
        ArrancaHilos(lectores_, lectores, [this](size_t) { Lector(); });
    }
    ~LecturaAdelantada() { Para(); }
    LecturaAdelantada(const LecturaAdelantada&) = delete;
    LecturaAdelantada& operator=(const LecturaAdelantada&) = delete;

    // The records of the next block in place; null when the file ends before them.
    const char* Siguiente() {
        if (lectores_.empty()) {
            const int32_t k = siguiente_++;
            Ranura& r = ranuras_[static_cast<size_t>(k) % ranuras_.size()];
            Lee(k, r);
            return Entrega(k, r);
        }
        std::unique_lock<std::mutex> l(cerrojo_);
        // The readers wait on siguiente_: it changes under their lock.
        const int32_t k = siguiente_++;
        Ranura& r = ranuras_[static_cast<size_t>(k) % ranuras_.size()];
        // The block before this one is done with: its buffer takes a later one.
        if (k >= 1) ranuras_[static_cast<size_t>(k - 1) % ranuras_.size()].Bloque = -1;
        aviso_.notify_all();
        aviso_.wait(l, [&r, k] { return r.Bloque == k && r.Llena; });
        return Entrega(k, r);
    }

private:
    struct Ranura {
        std::vector<char, AsignadorGrande<char>> Datos;
        size_t Leidos = 0;
        std::exception_ptr Error;
        int32_t Bloque = -1;   // the block it holds or is being read into; -1 free
        bool Llena = false;
    };

    size_t Bytes(int32_t k) const {
        const int32_t desde = k * porBloque_ + 1;
        return static_cast<size_t>(std::min(casos_, desde + porBloque_ - 1) - desde + 1) * largo_;
    }

    void Lee(int32_t k, Ranura& r) {
        try {
            r.Leidos = datos_.LeeDirecto(static_cast<uint64_t>(k) * static_cast<uint64_t>(porBloque_) * largo_,
                                         r.Datos.data(), Bytes(k));
        } catch (...) {
            r.Leidos = 0;
            r.Error = std::current_exception();
        }
    }

    const char* Entrega(int32_t k, Ranura& r) {
        if (r.Error) std::rethrow_exception(std::exchange(r.Error, nullptr));
        return r.Leidos == Bytes(k) ? r.Datos.data() : nullptr;
    }

    // Each reader takes the next block no reader has taken, once its buffer is
    // free and no block before it is still to be walked over in that buffer; so
    // the blocks are shared by however many readers started.
    void Lector() {
        for (;;) {
            int32_t k = 0;
            Ranura* r = nullptr;
            {
                std::unique_lock<std::mutex> l(cerrojo_);
                aviso_.wait(l, [&] {
                    return parar_ || tomado_ >= bloques_ ||
                           (ranuras_[static_cast<size_t>(tomado_) % ranuras_.size()].Bloque == -1 &&
                            tomado_ - siguiente_ < static_cast<int32_t>(ranuras_.size()) - 1);
                });
                if (parar_ || tomado_ >= bloques_) return;
                k = tomado_++;
                r = &ranuras_[static_cast<size_t>(k) % ranuras_.size()];
                r->Bloque = k;
                r->Llena = false;
            }
            Lee(k, *r);
            {
                std::lock_guard<std::mutex> l(cerrojo_);
                r->Llena = true;
            }
            aviso_.notify_all();
        }
    }

    void Para() {
        {
            std::lock_guard<std::mutex> l(cerrojo_);
            parar_ = true;
        }
        aviso_.notify_all();
        for (std::thread& t : lectores_) t.join();
        lectores_.clear();
    }

    ArchivoBinario& datos_;
    const int32_t casos_;
    const size_t largo_;
    const int32_t porBloque_;
    const int32_t bloques_;
    int32_t siguiente_ = 0;   // the next block the walks ask for
    int32_t tomado_ = 0;      // the next block no reader has taken
    std::vector<Ranura> ranuras_;
    std::mutex cerrojo_;
    std::condition_variable aviso_;
    bool parar_ = false;
    std::vector<std::thread> lectores_;
};

} // namespace

void RecorreCasos(Sesion& s, std::function<bool(int32_t caso)> caso, bool paraConError) {
    RecorreCasosEnBloques(s, std::move(caso), nullptr, paraConError);
}

void RecorreCasosEnBloques(Sesion& s, std::function<bool(int32_t caso)> caso, PasoBloque bloque, bool paraConError) {
    const int32_t casos = Casos(s);
    if (paraConError && !s.MensajeError.empty()) {
        // Stopped before its first case, which it had made current.
        if (casos >= 1) {
            s.Proyecto.CasoActual = 1;
            LeeRegistroActual(s);
        }
        s.Tablas.RotacionActual = 1;
        return;
    }
    PasadaCasos& pasada = s.Tablas.Pasada;
    pasada.Pasos.push_back(PasoPasada{std::move(caso), std::move(bloque), EstadoActual(s), paraConError, false});
    if (pasada.Abierta > 0) {
        // What the walk leaves, as far as the walks asked for later may look.
        if (casos >= 1) s.Proyecto.CasoActual = casos;
        s.Tablas.RotacionActual = 1;
        return;
    }
    EjecutaPasada(s);
}

void EjecutaPasada(Sesion& s) {
    std::vector<PasoPasada> pasos = std::move(s.Tablas.Pasada.Pasos);
    s.Tablas.Pasada.Pasos.clear();
    if (pasos.empty()) return;
    const int32_t casos = Casos(s);
    const int32_t largo = LongitudRegistro(s);
    ArchivoBinario& datos = s.Proyecto.Datos;
    const int32_t porBloque =
        std::max<int32_t>(1, static_cast<int32_t>(ArchivoBinario::CapacidadVentana() / static_cast<size_t>(std::max(largo, 1))));
    PasadaCasos& pasada = s.Tablas.Pasada;
    const bool retiene = pasada.Retiene && casos <= porBloque;
    const size_t bytes = static_cast<size_t>(std::max(casos, 0)) * static_cast<size_t>(std::max(largo, 0));
    const char* retenidos = retiene && bytes > 0 && pasada.Retenidos.size() == bytes ? pasada.Retenidos.data() : nullptr;
    std::unique_ptr<LecturaAdelantada> lectura;
    if (!retenidos && largo > 0 && casos > 0 && datos.Abierto())
        lectura = std::make_unique<LecturaAdelantada>(datos, casos, largo, porBloque);
    for (int32_t desde = 1; desde <= casos; desde += porBloque) {
        const int32_t hasta = std::min<int32_t>(casos, desde + porBloque - 1);
        const char* bloque = retenidos ? retenidos : lectura ? lectura->Siguiente() : nullptr;
        if (retiene && bloque && !retenidos) pasada.Retenidos.assign(bloque, bloque + bytes);
        RecorreBloque(s, pasos, desde, hasta, bloque, largo);
        if (hasta / 100 > (desde - 1) / 100)
            s.UI->PanelEstado(4, std::to_string(static_cast<int64_t>(hasta / 100 * 100) * 100 / casos));
        if (std::all_of(pasos.begin(), pasos.end(), [](const PasoPasada& p) { return p.Detenido; })) break;
    }
    DejaUltimoCaso(s);
    for (PasoPasada& paso : pasos)
        if (!paso.Estado.MensajeError.empty() && s.MensajeError.empty()) s.MensajeError = paso.Estado.MensajeError;
}

PasadaInmediata::PasadaInmediata(Sesion& s) : s_(s), abierta_(s.Tablas.Pasada.Abierta), retiene_(s.Tablas.Pasada.Retiene) {
    if (HayPasadaPendiente(s_)) {
        // As if the walks had run when they were asked for: before this loader began.
        const std::string error = s_.MensajeError;
        EjecutaPasada(s_);
        s_.MensajeError = error;
    }
    s_.Tablas.Pasada.Abierta = 0;
    s_.Tablas.Pasada.Retiene = true;
}

PasadaInmediata::~PasadaInmediata() {
    PasadaCasos& pasada = s_.Tablas.Pasada;
    pasada.Abierta = abierta_;
    pasada.Retiene = retiene_;
    if (!retiene_) std::vector<char>().swap(pasada.Retenidos);
}

PasadaConjunta::PasadaConjunta(Sesion& s) : s_(s) { ++s_.Tablas.Pasada.Abierta; }

PasadaConjunta::~PasadaConjunta() {
    PasadaCasos& pasada = s_.Tablas.Pasada;
    if (--pasada.Abierta > 0 || pasada.Pasos.empty()) return;
    if (std::uncaught_exceptions() > 0) {
        pasada.Pasos.clear();
        return;
    }
    try {
        EjecutaPasada(s_);
    } catch (const std::exception& e) {
        pasada.Pasos.clear();
        s_.Tablas.RotacionActual = 1;
        s_.Proyecto.RegistroEnVentana = nullptr;
        s_.MensajeError = TextoExcepcion(e);
    }
}

} // namespace orva
