// The seconds and the points of the current game, shared by the whole program.
#include "game/Counters.h"

#include <algorithm>
#include <limits>

std::int16_t ElapsedSeconds = 0;
std::int16_t Score = 0;

std::int16_t addSaturating(std::int16_t value, int amount)
{
    using Limits = std::numeric_limits<std::int16_t>;
    return std::int16_t(std::clamp(int(value) + amount, int(Limits::min()), int(Limits::max())));
}
