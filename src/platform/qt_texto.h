// Windows-1252 bytes to QString and back, by our own table so that every byte
// (the five that Windows-1252 leaves undefined included) survives the round trip.
#pragma once

#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

namespace orva {

QString ACadenaQt(std::string_view cp1252);
std::string DeCadenaQt(const QString& texto);
// A path of the file system (named in UTF-8) as Qt shows it, and back.
QString QRuta(const std::filesystem::path& p);
std::filesystem::path DeQRuta(const QString& q);

} // namespace orva
