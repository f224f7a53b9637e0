// SHA-256 digests, to check a downloaded program against the digest published
// for it before it is ever made executable.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace orva {

// The digest of the bytes as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view datos);

// The digest of a file's bytes; false when it cannot be read.
bool Sha256Archivo(const std::filesystem::path& ruta, std::string& hex);

} // namespace orva
