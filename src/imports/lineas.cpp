#include "imports/lineas.h"

#include <exception>
#include <random>

#include "sesion/sesion.h"

namespace orva {

bool LectorLineas::Abre(const std::filesystem::path& ruta) {
    f_.open(ruta, std::ios::binary);
    return f_.is_open();
}

bool LectorLineas::Lee(std::string& linea) {
    if (!std::getline(f_, linea)) return false;
    if (!linea.empty() && linea.back() == '\r') linea.pop_back();
    return true;
}

int32_t NumeroAleatorio(Sesion& s) {
    return std::uniform_int_distribution<int32_t>(0, 999999)(s.Aleatorio);
}

void SueltaEscrituras(Sesion& s) {
    try {
        s.Proyecto.Datos.AcumulaEscrituras(false);
    } catch (const std::exception&) {
    }
}

std::string TramoLinea(std::string_view linea, int desde, int hasta) {
    if (desde < 1 || hasta < desde || static_cast<size_t>(desde) > linea.size()) return "";
    return std::string(linea.substr(static_cast<size_t>(desde - 1), static_cast<size_t>(hasta - desde + 1)));
}

} // namespace orva
