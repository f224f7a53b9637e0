#include "platform/resumen.h"

#include <array>
#include <cstdint>
#include <fstream>

namespace orva {

namespace {

constexpr std::array<uint32_t, 64> K{
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

uint32_t Rota(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

class Sha256 {
public:
    void Agrega(std::string_view datos) {
        for (char c : datos) {
            bloque_[usados_++] = static_cast<uint8_t>(c);
            if (usados_ == 64) Procesa();
        }
        bits_ += static_cast<uint64_t>(datos.size()) * 8;
    }
    std::string Fin() {
        const uint64_t bits = bits_;
        bloque_[usados_++] = 0x80;
        if (usados_ > 56) {
            while (usados_ < 64) bloque_[usados_++] = 0;
            Procesa();
        }
        while (usados_ < 56) bloque_[usados_++] = 0;
        for (int i = 7; i >= 0; --i) bloque_[usados_++] = static_cast<uint8_t>(bits >> (i * 8));
        Procesa();
        static const char* hex = "0123456789abcdef";
        std::string r;
        for (uint32_t v : h_)
            for (int i = 28; i >= 0; i -= 4) r += hex[(v >> i) & 0xF];
        return r;
    }

private:
    void Procesa() {
        std::array<uint32_t, 64> w{};
        for (int i = 0; i < 16; ++i)
            w[i] = (uint32_t{bloque_[i * 4]} << 24) | (uint32_t{bloque_[i * 4 + 1]} << 16) |
                   (uint32_t{bloque_[i * 4 + 2]} << 8) | uint32_t{bloque_[i * 4 + 3]};
        for (int i = 16; i < 64; ++i) {
            uint32_t s0 = Rota(w[i - 15], 7) ^ Rota(w[i - 15], 18) ^ (w[i - 15] >> 3);
            uint32_t s1 = Rota(w[i - 2], 17) ^ Rota(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        auto v = h_;
        for (int i = 0; i < 64; ++i) {
            uint32_t S1 = Rota(v[4], 6) ^ Rota(v[4], 11) ^ Rota(v[4], 25);
            uint32_t ch = (v[4] & v[5]) ^ (~v[4] & v[6]);
            uint32_t t1 = v[7] + S1 + ch + K[i] + w[i];
            uint32_t S0 = Rota(v[0], 2) ^ Rota(v[0], 13) ^ Rota(v[0], 22);
            uint32_t maj = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
            uint32_t t2 = S0 + maj;
            v = {t1 + t2, v[0], v[1], v[2], v[3] + t1, v[4], v[5], v[6]};
        }
        for (int i = 0; i < 8; ++i) h_[i] += v[i];
        usados_ = 0;
    }

    std::array<uint32_t, 8> h_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                               0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::array<uint8_t, 64> bloque_{};
    size_t usados_ = 0;
    uint64_t bits_ = 0;
};

} // namespace

std::string Sha256Hex(std::string_view datos) {
    Sha256 h;
    h.Agrega(datos);
    return h.Fin();
}

bool Sha256Archivo(const std::filesystem::path& ruta, std::string& hex) {
    std::ifstream f(ruta, std::ios::binary);
    if (!f) return false;
    Sha256 h;
    std::array<char, 65536> buf{};
    while (f) {
        f.read(buf.data(), buf.size());
        h.Agrega(std::string_view(buf.data(), static_cast<size_t>(f.gcount())));
    }
    if (f.bad()) return false;
    hex = h.Fin();
    return true;
}

} // namespace orva
