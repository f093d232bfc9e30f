// The seconds and the points of the current game, shared by the whole program.
#pragma once

#include <cstdint>

// Whole seconds elapsed in the current game: 0 when idle, 1 to 60 while a game runs.
extern std::int16_t ElapsedSeconds;
// Points of the current game.
extern std::int16_t Score;

// value + amount in 16 bits, held at the type's limits instead of wrapping around.
std::int16_t addSaturating(std::int16_t value, int amount);
