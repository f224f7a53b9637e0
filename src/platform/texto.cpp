#include "platform/texto.h"

namespace orva {

char MayusculaCp1252(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 32);
    switch (u) {
    case 0x9A: return static_cast<char>(0x8A);
    case 0x9C: return static_cast<char>(0x8C);
    case 0x9E: return static_cast<char>(0x8E);
    case 0xFF: return static_cast<char>(0x9F);
    default: return c;
    }
}

static char MinusculaCp1252(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 32);
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<char>(u + 32);
    switch (u) {
    case 0x8A: return static_cast<char>(0x9A);
    case 0x8C: return static_cast<char>(0x9C);
    case 0x8E: return static_cast<char>(0x9E);
    case 0x9F: return static_cast<char>(0xFF);
    default: return c;
    }
}

std::string Mayusculas(std::string_view texto) {
    std::string s(texto);
    for (char& c : s) c = MayusculaCp1252(c);
    return s;
}

std::string Minusculas(std::string_view texto) {
    std::string s(texto);
    for (char& c : s) c = MinusculaCp1252(c);
    return s;
}

std::string RecortaIzquierda(std::string_view t) {
    size_t a = t.find_first_not_of(' ');
    return a == std::string_view::npos ? std::string() : std::string(t.substr(a));
}

std::string RecortaDerecha(std::string_view t) {
    size_t b = t.find_last_not_of(' ');
    return b == std::string_view::npos ? std::string() : std::string(t.substr(0, b + 1));
}

std::string Recorta(std::string_view t) { return RecortaDerecha(RecortaIzquierda(t)); }

bool IgualesSinMayusculas(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (MayusculaCp1252(a[i]) != MayusculaCp1252(b[i])) return false;
    return true;
}

size_t EnTexto(std::string_view texto, std::string_view buscado, size_t desde) {
    if (desde < 1) desde = 1;
    if (desde > texto.size() + 1) return 0;
    size_t p = texto.find(buscado, desde - 1);
    return p == std::string_view::npos ? 0 : p + 1;
}

std::vector<std::string> Divide(std::string_view texto, std::string_view separador) {
    std::vector<std::string> partes;
    if (separador.empty()) {
        partes.emplace_back(texto);
        return partes;
    }
    size_t inicio = 0;
    while (true) {
        size_t p = texto.find(separador, inicio);
        if (p == std::string_view::npos) {
            partes.emplace_back(texto.substr(inicio));
            return partes;
        }
        partes.emplace_back(texto.substr(inicio, p - inicio));
        inicio = p + separador.size();
    }
}

std::string Reemplaza(std::string_view texto, std::string_view buscado, std::string_view nuevo) {
    if (buscado.empty()) return std::string(texto);
    std::string s;
    size_t inicio = 0;
    while (true) {
        size_t p = texto.find(buscado, inicio);
        if (p == std::string_view::npos) break;
        s.append(texto.substr(inicio, p - inicio));
        s.append(nuevo);
        inicio = p + buscado.size();
    }
    s.append(texto.substr(inicio));
    return s;
}

std::string Medio(std::string_view texto, size_t inicio, size_t largo) {
    if (inicio < 1) inicio = 1;
    if (inicio > texto.size()) return std::string();
    return std::string(texto.substr(inicio - 1, largo));
}

} // namespace orva
