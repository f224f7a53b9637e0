/*
 * Starts a session with a random seed and its code alphabet ready for lookup.
 */
#include "sesion/sesion.h"

namespace orva {

Sesion::Sesion(Interaccion& ui) : UI(&ui), Aleatorio(std::random_device{}()) {
    ConstruyeAlfabeto(*this);
}

void ConstruyeAlfabeto(Sesion& s) {
    std::string a = "1234567890XYABCDEFGHIJKLMNOPQRSTUVWZ";
    for (int c = 137; c <= 234; ++c) a.push_back(static_cast<char>(c));
    s.Ventana.AlfabetoCodigos = a;
    s.PosicionAlfabeto.fill(0);
    // Positions start at 1, leaving 0 for bytes outside the alphabet: 'A' gets 13, byte 137 gets
    // 37.
    for (size_t i = 0; i < a.size(); ++i)
        s.PosicionAlfabeto[static_cast<unsigned char>(a[i])] = static_cast<int16_t>(i + 1);
}

} // namespace orva
