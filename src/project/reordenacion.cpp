#include "project/reordenacion.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/archivos.h"
#include "platform/mapeo.h"
#include "platform/numeros.h"
#include "records/cambio_proyecto.h"
#include "records/registros.h"

namespace orva {

namespace {

// The records of `orden` (stored record numbers), with the weights of `pesos`
// (one per new position) when it is not null, committed with the case count.
void ReescribeCasos(Sesion& s, const std::vector<int32_t>& orden, const std::vector<float>* pesos,
                    const std::string& descripcion) {
    EstadoProyecto& p = s.Proyecto;
    if (!p.Datos.Abierto() || !p.Cabecera.Abierto())
        throw std::runtime_error("Los archivos del proyecto no están abiertos");
    if (orden.size() > static_cast<size_t>(MaximoCasos))
        throw std::length_error("El proyecto no puede tener más de " + TextoEntero(MaximoCasos) + " casos");
    const int32_t casos = static_cast<int32_t>(std::lround(p.NumCasos));
    const size_t largo = static_cast<size_t>(LongitudRegistro(s));
    p.Datos.AcumulaEscrituras(false);   // what was gathered reaches the file before it is read whole
    ArchivoMapeado viejo;
    if (std::string e = viejo.Abre(p.Datos.Ruta()); !e.empty()) throw std::runtime_error(e);
    const int32_t actual = p.CasoActual;
    ReemplazaCasos(s, static_cast<int32_t>(orden.size()), [&](int32_t k, std::string& bloque) {
        const int32_t r = orden[static_cast<size_t>(k - 1)];
        if (r < 1 || r > casos) throw std::out_of_range("Número de registro incorrecto: " + TextoEntero(r));
        const size_t inicio = static_cast<size_t>(r - 1) * largo;
        // A record the file lacks (or lacks in part) reads as blanks, as LeeRegistro reads it.
        const size_t hay = inicio < viejo.Tamano() ? std::min(largo, viejo.Tamano() - inicio) : 0;
        if (hay) bloque.append(viejo.Datos() + inicio, hay);
        if (hay < largo) bloque.append(largo - hay, ' ');
        if (pesos) bloque.replace(bloque.size() - largo, 4, BytesRealCabecera((*pesos)[static_cast<size_t>(k - 1)]));
    }, descripcion);
    // New weights leave every case where it was.
    if (pesos) p.CasoActual = actual;
}

} // namespace

void ReordenaCasos(Sesion& s, const std::vector<int32_t>& orden, const std::string& descripcion) {
    ReescribeCasos(s, orden, nullptr, descripcion);
}

void ReemplazaPesos(Sesion& s, const std::vector<float>& pesos, const std::string& descripcion) {
    const auto casos = static_cast<int32_t>(std::lround(s.Proyecto.NumCasos));
    if (pesos.size() != static_cast<size_t>(std::max(casos, 0)))
        throw std::invalid_argument("Se calcularon " + TextoEntero(static_cast<long long>(pesos.size())) +
                                    " pesos para " + TextoEntero(casos) + " casos");
    // No case, no weight to change.
    if (pesos.empty()) return;
    std::vector<int32_t> orden(pesos.size());
    for (size_t k = 0; k < orden.size(); ++k) orden[k] = static_cast<int32_t>(k + 1);
    ReescribeCasos(s, orden, &pesos, descripcion);
}

void ReemplazaCasos(Sesion& s, int32_t casos, const std::function<void(int32_t k, std::string& bloque)>& registro,
                    const std::string& descripcion) {
    EstadoProyecto& p = s.Proyecto;
    if (!p.Datos.Abierto() || !p.Cabecera.Abierto())
        throw std::runtime_error("Los archivos del proyecto no están abiertos");
    if (casos < 0 || casos > MaximoCasos)
        throw std::length_error("El proyecto no puede tener más de " + TextoEntero(MaximoCasos) + " casos");
    p.Datos.AcumulaEscrituras(false);
    // Records past the header's count (a file that holds more than it counts:
    // cases appended before a crash could count them) stay after the new cases,
    // byte for byte.
    const uint64_t cuenta = FinDeLosCasos(s);
    CambioProyecto cambio;
    cambio.Descripcion = descripcion;
    cambio.Renombres.emplace_back(EscribeRegistrosAparte(s, casos, registro, cuenta), p.Datos.Ruta());
    cambio.Cabecera.emplace_back(PosNumCasos, BytesRealCabecera(static_cast<float>(casos)));
    ConfirmaCambioProyecto(s, cambio);
    p.NumCasos = static_cast<float>(casos);
    p.RegistroEnVentana = nullptr;
    p.CasoActual = 0;
}

} // namespace orva
