// A workbook's sheets: their order, the one shown, and their names, each
// valid and unique without regard to case.
#include "libro/libro.h"

#include "platform/texto.h"

#include <algorithm>

namespace orva {

Hoja* Libro::BuscaHoja(std::string_view nombre) {
    for (auto& h : hojas_)
        if (IgualesSinMayusculas(h->Nombre(), nombre)) return h.get();
    return nullptr;
}

std::vector<std::string> Libro::NombresHojas() const {
    std::vector<std::string> n;
    n.reserve(hojas_.size());
    for (const auto& h : hojas_) n.push_back(h->Nombre());
    return n;
}

// Keyed by the upper-case form, so names that differ only in case share one count.
void Libro::Anota(const std::string& nombre) { ++nombres_[Mayusculas(nombre)]; }

// Clearing the suffixes makes the next search for a free name start again from 0, since the name
// given up may be usable again.
void Libro::Olvida(const std::string& nombre) {
    const auto it = nombres_.find(Mayusculas(nombre));
    if (it != nombres_.end() && --it->second == 0) nombres_.erase(it);
    sufijos_.clear();
}

// The name is only found, not taken: the caller must pass it to Anota.
std::string Libro::NombreNuevo(std::string_view deseado, std::string_view porDefecto) {
    const std::string base = BaseNombreHoja(deseado, porDefecto);
    int& desde = sufijos_[Mayusculas(base)];
    return NombreHojaLibre(base, [&](const std::string& n) { return nombres_.count(Mayusculas(n)) > 0; }, desde);
}

Hoja& Libro::AgregaHoja(std::string_view nombre, size_t posicion) {
    return InsertaHoja(Hoja(NombreNuevo(nombre, "Hoja" + std::to_string(hojas_.size() + 1))), posicion);
}

Hoja& Libro::InsertaHoja(Hoja hoja, size_t posicion) {
    hoja.nombre_ = NombreNuevo(hoja.nombre_, "Hoja" + std::to_string(hojas_.size() + 1));
    Anota(hoja.nombre_);
    posicion = std::min(posicion, hojas_.size());
    // The same sheet stays active: with 1 active, inserting at 1 makes it 2.
    if (posicion <= hojaActiva && !hojas_.empty()) ++hojaActiva;
    auto it = hojas_.insert(hojas_.begin() + static_cast<long>(posicion), std::make_unique<Hoja>(std::move(hoja)));
    return **it;
}

Hoja Libro::QuitaHoja(size_t i) {
    // Moved out first, because erasing destroys the sheet the pointer owns.
    Hoja h = std::move(*hojas_.at(i));
    hojas_.erase(hojas_.begin() + static_cast<long>(i));
    Olvida(h.nombre_);
    // Compared with the size after the erase: of three sheets with 2 active, removing 2 leaves 1
    // active, while removing an active 1 leaves 1, the sheet that followed.
    if (hojaActiva > i || hojaActiva >= hojas_.size()) hojaActiva = hojaActiva ? hojaActiva - 1 : 0;
    return h;
}

std::string Libro::CambiaNombre(size_t i, std::string_view nombre) {
    Hoja& h = *hojas_.at(i);
    // Given up before the search, so that a change of case alone does not clash with the sheet's
    // own name.
    Olvida(h.nombre_);
    h.nombre_ = NombreNuevo(nombre, h.nombre_);
    Anota(h.nombre_);
    return h.nombre_;
}

} // namespace orva
