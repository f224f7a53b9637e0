#include "platform/qt_texto.h"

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

} // namespace orva
