#include "platform/qt_texto.h"

#include <array>

namespace orva {

namespace {

// Code points of the bytes 128..159. The five bytes that Windows-1252 leaves
// undefined (129, 141, 143, 144, 157) map to the C1 controls of the same number,
// as Windows itself does, so they come back unchanged.
constexpr std::array<char16_t, 32> kAltos = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

QString ACadenaQt(std::string_view cp1252) {
    QString s;
    s.reserve(static_cast<qsizetype>(cp1252.size()));
    for (char c : cp1252) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u >= 128 && u < 160) s.append(QChar(kAltos[u - 128]));
        else s.append(QChar(static_cast<char16_t>(u)));
    }
    return s;
}

std::string DeCadenaQt(const QString& texto) {
    std::string s;
    s.reserve(static_cast<size_t>(texto.size()));
    for (QChar q : texto) {
        char16_t u = q.unicode();
        if (u < 128 || (u >= 160 && u < 256)) {
            s.push_back(static_cast<char>(u));
            continue;
        }
        char b = '?';
        for (size_t i = 0; i < kAltos.size(); ++i)
            if (kAltos[i] == u) {
                b = static_cast<char>(128 + i);
                break;
            }
        s.push_back(b);
    }
    return s;
}

} // namespace orva
