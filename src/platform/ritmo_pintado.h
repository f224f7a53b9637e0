// How often a run shows what it writes. A run may write its progress as often as
// it likes (every row, group or iteration); each painter of the windows (a status
// panel, the yield to the window system, another window the run repaints) shows
// it at most once in every interval, so the windows are painted a few times a
// second however fast the run writes. The time comes from a clock that a test may
// set, to count the paintings of a run without reading the machine's time.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

namespace orva {

class RitmoDePintado {
public:
    // The interval in which each painter paints once at most.
    static constexpr int64_t kIntervaloMs = 200;
    // Milliseconds that never go back.
    using Reloj = std::function<int64_t()>;

    RitmoDePintado();
    void FijaReloj(Reloj reloj) { reloj_ = std::move(reloj); }

    // A painter's turn: true when its last painting (`ultimo`, -1 before the
    // first) lies in an earlier interval than now, and then the painting is now.
    bool Toca(int64_t& ultimo) const;

private:
    Reloj reloj_;
};

} // namespace orva
