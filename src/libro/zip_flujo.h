// The ZIP package of a workbook written as it is made: each part is deflated
// into a file of its own as it comes, and the package is put together from them
// at the end, with ZIP64 records wherever a size or an offset does not fit the
// 32 bits of the plain records.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orva {

namespace fs = std::filesystem;

// One part of the package, deflated as it is written into a file in `carpeta`
// that is gone from the folder as soon as it is made.
class EntradaComprimida {
public:
    EntradaComprimida(std::string nombre, const fs::path& carpeta);
    ~EntradaComprimida();
    EntradaComprimida(const EntradaComprimida&) = delete;
    EntradaComprimida& operator=(const EntradaComprimida&) = delete;

    void Escribe(std::string_view datos);
    void Termina();
    // After Termina: `texto` goes in front of what was written. It is deflated on
    // its own and flushed to a byte boundary, so that the part's head can be made
    // once its body is known (a sheet's used range).
    void Antepone(std::string_view texto);

    const std::string& Nombre() const { return nombre_; }
    uint32_t Crc() const { return static_cast<uint32_t>(crc_); }
    uint64_t Largo() const { return largo_; }
    uint64_t Comprimido() const { return comprimido_; }
    bool Fallo() const { return fallo_; }
    // The cause the system gave for the first failed write (0: none given).
    int Causa() const { return causa_; }
    // Copies the deflated bytes to `destino`.
    bool CopiaA(std::FILE* destino);

private:
    void Comprime(std::string_view datos, int modo);

    std::string nombre_;
    std::FILE* archivo_ = nullptr;
    z_stream z_{};
    uLong crc_ = crc32(0, nullptr, 0);
    uint64_t largo_ = 0, comprimido_ = 0;
    std::string delante_;   // the deflated head (Antepone)
    bool fallo_ = false;
    int causa_ = 0;
};

// Throws the failure of a write of the workbook: the system's cause in Spanish
// (`causa`, an errno: the file-size limit, a full disk), else `que`.
[[noreturn]] void LanzaEscrituraFallida(int causa, const char* que);

// The size from which the plain records cannot hold a size or an offset.
inline constexpr uint64_t kLimiteZip32 = 0xFFFFFFFFu;

// Writes the package of the finished `entradas` to `destino`. A size or offset
// from `limite32` on is written in the ZIP64 records (a test lowers the limit to
// reach them with small parts). Throws std::runtime_error.
void EscribeZip(std::FILE* destino, const std::vector<EntradaComprimida*>& entradas,
                uint64_t limite32 = kLimiteZip32);

} // namespace orva
