// Walks over the cases: the axis filter, the axis generators, the numeric rows
// and the weights each ask for one, with their work for a case. A walk runs at
// once, unless a pass is held open (the load and count of a table): then it
// waits, and every walk asked for runs together when the pass runs, so that
// the records are read once per table. The records are read in place, a block
// of cases at a time, the next blocks read ahead by threads of their own; each
// walk sees the rotations, conditions, scaling and automatic coding that were
// in force when it was asked for, and its own error text.
#pragma once

#include <cstdint>
#include <functional>

#include "sesion/sesion.h"

namespace orva {

// Asks for a walk over cases 1..NumCasos: `caso` is called for every case in
// ascending order with the case current (CasoActual, its record in place,
// RotacionActual 1); returning false stops the walk. Afterwards the current case
// is the last one, its record is in RegistroActual and RotacionActual is 1,
// whether the walk ran at once or waits for the pass. With `paraConError`, a
// walk stops before any case that finds MensajeError set, as a loop that tests
// the error first does (one asked for while it is set walks no case). Each walk
// starts with an error text of its own, empty.
void RecorreCasos(Sesion& s, std::function<bool(int32_t caso)> caso, bool paraConError = true);

// The same walk, with its work for a run of cases whose records lie in place:
// `bloque` is given every such run (with the state of the walk in force, the
// run's last case current and no record in place) and must do for each case
// what `caso` would, without setting the error text; it may hand a run back
// (PorCasos), which then goes case by case. Records the file lacks always go
// case by case.
void RecorreCasosEnBloques(Sesion& s, std::function<bool(int32_t caso)> caso, PasoBloque bloque,
                           bool paraConError = true);

// Runs the walks that wait, together. The first error text a walk leaves
// becomes MensajeError (when that is empty).
void EjecutaPasada(Sesion& s);

// Whether walks are waiting for the pass.
inline bool HayPasadaPendiente(const Sesion& s) { return !s.Tablas.Pasada.Pasos.empty(); }

// Holds the pass open while it lives (nested holds count); the last one to go
// runs what still waits. A failure on the way discards the waiting walks.
class PasadaConjunta {
public:
    explicit PasadaConjunta(Sesion& s);
    ~PasadaConjunta();
    PasadaConjunta(const PasadaConjunta&) = delete;
    PasadaConjunta& operator=(const PasadaConjunta&) = delete;

private:
    Sesion& s_;
};

// Suspends a held pass while it lives, for a loader that reads the masks right
// after it compiles them: what waits runs first, and the walks asked for
// meanwhile run at once, over records read once for all of them where a pass
// is one block (the loader writes no data).
class PasadaInmediata {
public:
    explicit PasadaInmediata(Sesion& s);
    ~PasadaInmediata();
    PasadaInmediata(const PasadaInmediata&) = delete;
    PasadaInmediata& operator=(const PasadaInmediata&) = delete;

private:
    Sesion& s_;
    int16_t abierta_;
    bool retiene_;
};

} // namespace orva
