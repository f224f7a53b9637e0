#include "platform/memoria_grande.h"

#include <gtest/gtest.h>

#include <cstring>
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

} // namespace
} // namespace orva
