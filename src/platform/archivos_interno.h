// What the units of the file layer share: failures as Spanish texts and
// whole writes at an offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>

#include "platform/archivos.h"

namespace orva {

// "<que> <ruta>: <the text of errno>".
std::string TextoErrno(const std::string& que, const fs::path& ruta);

// Throws std::system_error with errno in the Spanish category.
[[noreturn]] void LanzaErrno(const std::string& que);

// Writes every byte at the offset (at the current position when negative),
// retrying short writes; throws std::system_error on failure.
void EscribeEnArchivo(int fd, const fs::path& ruta, int64_t offset, const char* datos, size_t largo);

// The system calls that change the disk, made through the fault seam
// (platform/fallas.h) so that a test can fail any one of them: each returns
// what the call returns (0, or -1 with errno set). `ruta` names the file.
int Sincroniza(int fd, const fs::path& ruta);                  // fsync
int Renombra(const fs::path& origen, const fs::path& destino); // rename
int Desvincula(const fs::path& ruta);                         // unlink
int Acorta(int fd, const fs::path& ruta, off_t largo);         // ftruncate
int AbreEscritura(const fs::path& ruta, int opciones, mode_t modo);   // open for writing: the descriptor or -1
int CreaUnico(char* plantilla, int largoSufijo);                // mkstemps: the descriptor or -1

} // namespace orva
