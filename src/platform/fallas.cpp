/*
 * Answers the file layer and the thread starter according to the test plan in force, and records
 * in that plan what was asked. The functions all read the same static pointer; while it is null
 * they let the work through whole and record nothing. InyeccionFallas objects nest like a stack,
 * each one remembering the plan it covered, so they must end in the reverse order of their
 * creation.
 */
#include "platform/fallas.h"

#include <algorithm>
#include <new>

namespace orva {

namespace {

// The one plan in force. A seam of the file layer, which has no session to hold
// it; only InyeccionFallas (tests) sets it, and puts the previous one back.
PlanFallas*& PlanActivo() {
    static PlanFallas* plan = nullptr;
    return plan;
}

} // namespace

// The initializer reads the old pointer before the body replaces it. Only the address is kept, so
// the plan must outlive this object.
InyeccionFallas::InyeccionFallas(PlanFallas& plan) : anterior_(PlanActivo()) { PlanActivo() = &plan; }

InyeccionFallas::~InyeccionFallas() { PlanActivo() = anterior_; }

size_t BytesPermitidos(size_t largo, int& error) {
    error = 0;
    PlanFallas* plan = PlanActivo();
    if (!plan) return largo;
    if (plan->bytesHastaFalla >= 0) {
        // With bytesHastaFalla 10, a first write of 8 passes whole, a second of 8 is cut to 2, and
        // the third finds resto 0 and fails with errorEscritura.
        const int64_t resto = std::max<int64_t>(plan->bytesHastaFalla - plan->bytesEscritos, 0);
        if (resto == 0) {
            // As a full disk does: a short write first, then the failure.
            if (plan->alAgotarse) plan->alAgotarse();
            error = plan->errorEscritura;
            return 0;
        }
        largo = std::min<size_t>(largo, static_cast<size_t>(resto));
    }
    plan->bytesEscritos += static_cast<int64_t>(largo);
    return largo;
}

const char* NombreLlamada(Llamada llamada) {
    switch (llamada) {
    case Llamada::Escritura: return "escritura";
    case Llamada::SincronizaArchivo: return "sincroniza archivo";
    case Llamada::SincronizaCarpeta: return "sincroniza carpeta";
    case Llamada::Renombra: return "renombra";
    case Llamada::Borra: return "borra";
    case Llamada::Trunca: return "trunca";
    case Llamada::Abre: return "abre";
    case Llamada::Crea: return "crea";
    }
    return "";
}

// The name is recorded first, so the size of `llamadas` is this call's number, counted from 1, and
// a fallaEnLlamada of 0 matches none. alLlamar runs before the comparison, so a test can still
// choose there to fail this very call.
int FallaLlamada(Llamada llamada, std::string_view nombre, bool& hacerla) {
    hacerla = true;
    PlanFallas* plan = PlanActivo();
    if (!plan) return 0;
    plan->llamadas.push_back(std::string(NombreLlamada(llamada)) + " " + std::string(nombre));
    if (plan->alLlamar) plan->alLlamar(llamada, nombre);
    if (static_cast<int64_t>(plan->llamadas.size()) != plan->fallaEnLlamada) return 0;
    hacerla = plan->llamadaHecha;
    return plan->errorLlamada;
}

size_t BytesDeEstaEscritura(std::string_view nombre, const std::function<int64_t()>& donde, size_t largo) {
    PlanFallas* plan = PlanActivo();
    if (!plan || !plan->alEscribir || largo == 0) return largo;
    // An answer of 0 becomes 1, so that a caller writing the rest in a loop still advances. The
    // test for largo 0 above keeps the clamp's bounds in order.
    return std::clamp<size_t>(plan->alEscribir(nombre, donde(), largo), 1, largo);
}

void PasoOperacion(std::string_view paso) {
    PlanFallas* plan = PlanActivo();
    if (!plan) return;
    plan->pasos.emplace_back(paso);
    if (plan->alPaso) plan->alPaso(paso);
}

void ArranqueHilo() {
    PlanFallas* plan = PlanActivo();
    if (!plan) return;
    // Checked before counting: with hilosHastaFalla 2, two threads start and the third throws,
    // leaving hilosArrancados at 2.
    if (plan->hilosHastaFalla >= 0 && plan->hilosArrancados >= plan->hilosHastaFalla) throw std::bad_alloc();
    ++plan->hilosArrancados;
}

} // namespace orva
