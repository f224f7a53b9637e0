#include "platform/memoria_grande.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

namespace orva {
namespace {

// Blocks of every kind (heap, cut from a stretch, a stretch of their own, one
// that does not fit what is left of a stretch) come zeroed, do not overlap, and
// given back in any order leave fresh zeroed blocks to come.
TEST(MemoriaGrande, BloquesCerosYSinSolaparse) {
    const std::vector<size_t> tamanos = {0,       1,       100,      (256u << 10) - 1, 256u << 10, (256u << 10) + 1,
                                         1u << 20, 3u << 20, 8u << 20, (8u << 20) + 1,   20u << 20, 7u << 20,
                                         7u << 20, 5000};
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        std::vector<char*> bloques;
        for (size_t i = 0; i < tamanos.size(); ++i) {
            auto* p = static_cast<char*>(TomaMemoriaGrande(tamanos[i]));
            ASSERT_NE(p, nullptr);
            for (size_t k = 0; k < tamanos[i]; k += 997) ASSERT_EQ(p[k], 0) << tamanos[i];
            if (tamanos[i]) {
                ASSERT_EQ(p[tamanos[i] - 1], 0) << tamanos[i];
            }
            std::memset(p, static_cast<int>(i + 1), tamanos[i]);
            bloques.push_back(p);
        }
        for (size_t i = 0; i < tamanos.size(); ++i) {
            if (tamanos[i] == 0) continue;
            EXPECT_EQ(bloques[i][0], static_cast<char>(i + 1)) << tamanos[i];
            EXPECT_EQ(bloques[i][tamanos[i] - 1], static_cast<char>(i + 1)) << tamanos[i];
            EXPECT_EQ(bloques[i][tamanos[i] / 2], static_cast<char>(i + 1)) << tamanos[i];
        }
        // Every other block first, then the rest.
        for (size_t i = 0; i < tamanos.size(); i += 2) DevuelveMemoriaGrande(bloques[i], tamanos[i]);
        for (size_t i = 1; i < tamanos.size(); i += 2) DevuelveMemoriaGrande(bloques[i], tamanos[i]);
    }
}

// A container grows and shrinks through the allocator keeping what it holds.
TEST(MemoriaGrande, VectorQueCreceYMengua) {
    std::vector<uint64_t, AsignadorGrande<uint64_t>> v;
    for (uint64_t k = 0; k < 600'000; ++k) v.push_back(k * 3);
    v.resize(40'000);
    v.shrink_to_fit();
    v.resize(2'000'000, 7);
    EXPECT_EQ(v[39'999], 39'999u * 3);
    EXPECT_EQ(v[40'000], 7u);
    EXPECT_EQ(v.back(), 7u);
}

// The blocks of the program's operator new, of every size, taken and given
// back from several threads at once in any order, do not overlap and keep what
// is written in them; those of 2 MiB or more taken where a ConPaginasGrandes
// lives begin on a 2 MiB boundary, and may be given back once it is gone.
TEST(MemoriaGrande, BloquesDelPrograma) {
    const std::vector<size_t> tamanos = {0, 1, 100, 5000, (2u << 20) - 1, 2u << 20, (2u << 20) + 1, 5u << 20, 20u << 20};
    auto trabajo = [&](unsigned hilo, bool& bien) {
        bien = true;
        for (unsigned vuelta = 0; vuelta < 8; ++vuelta) {
            std::vector<unsigned char*> bloques;
            std::optional<ConPaginasGrandes> paginas;
            if (vuelta % 4 != 3) paginas.emplace();
            for (size_t i = 0; i < tamanos.size(); ++i) {
                auto* p = static_cast<unsigned char*>(ReservaDelPrograma(tamanos[i]));
                bien = bien && p != nullptr;
                if (paginas && tamanos[i] >= (2u << 20))
                    bien = bien && reinterpret_cast<std::uintptr_t>(p) % (2u << 20) == 0;
                std::memset(p, static_cast<int>(hilo * 16 + i), tamanos[i]);
                bloques.push_back(p);
            }
            for (size_t i = 0; i < tamanos.size(); ++i)
                for (size_t k : {size_t{0}, tamanos[i] / 2, tamanos[i] - 1})
                    if (tamanos[i] > 0) bien = bien && bloques[i][k] == static_cast<unsigned char>(hilo * 16 + i);
            if (vuelta % 4 == 1) paginas.reset();
            // Given back from the last or from the first.
            for (size_t i = 0; i < bloques.size(); ++i)
                LiberaDelPrograma(bloques[vuelta % 2 ? i : bloques.size() - 1 - i]);
        }
    };
    bool bien[4] = {};
    std::vector<std::thread> hilos;
    for (unsigned h = 0; h < 4; ++h) hilos.emplace_back(trabajo, h, std::ref(bien[h]));
    for (std::thread& h : hilos) h.join();
    for (bool b : bien) EXPECT_TRUE(b);
    LiberaDelPrograma(nullptr);
}

} // namespace
} // namespace orva
