#include "platform/qt_texto.h"

#include "platform/rutas.h"
#include "platform/texto.h"

namespace orva {

QString ACadenaQt(std::string_view cp1252) {
    QString s;
    s.reserve(static_cast<qsizetype>(cp1252.size()));
    for (char c : cp1252) {
        s.append(QChar(CodigoUnicodeCp1252(static_cast<unsigned char>(c))));
    }
    return s;
}

std::string DeCadenaQt(const QString& texto) {
    std::string s;
    s.reserve(static_cast<size_t>(texto.size()));
    for (QChar q : texto) {
        s.push_back(Cp1252DeCodigoUnicode(q.unicode()));
    }
    return s;
}

QString QRuta(const std::filesystem::path& p) { return QString::fromStdString(p.native()); }

std::filesystem::path DeQRuta(const QString& q) { return std::filesystem::path(q.toStdString()); }

QString QRutaVisible(const std::filesystem::path& p) {
    QString r = QRuta(p);
    for (QChar& c : r) {
        if (c.unicode() < 0x20) c = QChar(0x2400 + c.unicode());
        else if (c.unicode() == 0x7F) c = QChar(0x2421);
    }
    return r;
}

namespace {

bool EsBlanco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool EmpiezaRutaExacta(std::string_view t, size_t i) {
    return i + 1 < t.size() && t[i] == '?' && !EsBlanco(t[i + 1]) && (i == 0 || EsBlanco(t[i - 1]));
}

} // namespace

QString ACadenaQtVisible(std::string_view t) {
    QString r;
    size_t hecho = 0;
    for (size_t i = 0; i < t.size();) {
        if (!EmpiezaRutaExacta(t, i)) {
            ++i;
            continue;
        }
        size_t fin = i + 1;
        while (fin < t.size() && t[fin] != '\r' && t[fin] != '\n' && !EmpiezaRutaExacta(t, fin)) ++fin;
        // What follows the name on its line ("fue modificado...", " ?") reads the
        // same either way; a piece that TextoExactoDeRuta would not write is no path.
        const std::string_view pieza = t.substr(i, fin - i);
        const std::filesystem::path ruta = RutaDeTextoExacto(pieza);
        if (TextoExactoDeRuta(ruta) == pieza) {
            r += ACadenaQt(t.substr(hecho, i - hecho));
            r += QRutaVisible(ruta);
            hecho = fin;
        }
        i = fin;
    }
    r += ACadenaQt(t.substr(hecho));
    return r;
}

} // namespace orva
