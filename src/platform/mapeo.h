// A whole file mapped read-only into memory, for the routines that read its
// records in an order of their own (a sort) without a system call per record.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace orva {

class ArchivoMapeado {
public:
    ArchivoMapeado() = default;
    ~ArchivoMapeado() { Cierra(); }
    ArchivoMapeado(const ArchivoMapeado&) = delete;
    ArchivoMapeado& operator=(const ArchivoMapeado&) = delete;

    // Maps the file as it is now; returns "" or the text of the failure. An empty
    // file maps to no bytes.
    std::string Abre(const std::filesystem::path& ruta);
    void Cierra();
    const char* Datos() const { return datos_; }
    size_t Tamano() const { return tamano_; }

private:
    const char* datos_ = nullptr;
    size_t tamano_ = 0;
};

} // namespace orva
