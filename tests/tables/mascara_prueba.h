// Narrows the processors the calling thread may run on (its CPU mask, as taskset
// does) while it lives; the threads it starts meanwhile inherit the narrow mask.
#pragma once

#include <sched.h>

#include <gtest/gtest.h>

namespace orva::prueba {

class MascaraReducida {
public:
    // The first `n` processors of the current mask (all of them when it has fewer).
    explicit MascaraReducida(unsigned n) {
        CPU_ZERO(&antes_);
        EXPECT_EQ(::sched_getaffinity(0, sizeof antes_, &antes_), 0);
        cpu_set_t nueva;
        CPU_ZERO(&nueva);
        for (int c = 0; c < CPU_SETSIZE && cuantos_ < n; ++c) {
            if (!CPU_ISSET(c, &antes_)) continue;
            CPU_SET(c, &nueva);
            ++cuantos_;
        }
        EXPECT_EQ(::sched_setaffinity(0, sizeof nueva, &nueva), 0);
    }
    ~MascaraReducida() { ::sched_setaffinity(0, sizeof antes_, &antes_); }
    MascaraReducida(const MascaraReducida&) = delete;
    MascaraReducida& operator=(const MascaraReducida&) = delete;

    // How many processors the narrow mask holds.
    unsigned Cuantos() const { return cuantos_; }

private:
    cpu_set_t antes_;
    unsigned cuantos_ = 0;
};

} // namespace orva::prueba
