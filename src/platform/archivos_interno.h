// What the units of the file layer share: failures as Spanish texts and
// whole writes at an offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/archivos.h"

namespace orva {

// "<que> <ruta>: <the text of errno>".
std::string TextoErrno(const std::string& que, const fs::path& ruta);

// Throws std::system_error with errno in the Spanish category.
[[noreturn]] void LanzaErrno(const std::string& que);

// Writes every byte at the offset (at the current position when negative),
// retrying short writes; throws std::system_error on failure.
void EscribeEnArchivo(int fd, const fs::path& ruta, int64_t offset, const char* datos, size_t largo);

} // namespace orva
