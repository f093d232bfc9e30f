// SPDX-License-Identifier: GPL-3.0-or-later
// One round of the game: its clock and score, whether it runs, and what its result means.
#pragma once

#include <QString>

#include <cstdint>

class Class1;

class Round
{
public:
    // The tick that brings the clock to this ends the game.
    static constexpr std::int16_t kGameSeconds = 60;
    static constexpr std::int16_t kPointsPerHit = 100;
    // The author's own record; a score counts as better only when strictly above it.
    static constexpr std::int16_t kAuthorRecord = 4800;

    // Whole seconds elapsed: 0 when idle, 1 to 60 while a game runs.
    std::int16_t elapsedSeconds() const { return ElapsedSeconds; }
    // Points of the round.
    std::int16_t score() const { return Score; }
    bool isRunning() const { return m_running; }

    // Start and the end of a game; the numbers stay until reset, so that they can be announced.
    void start();
    void stop();
    // One second of the clock, held at 32767 instead of wrapping around. Returns true on the
    // tick that reaches kGameSeconds: the game ends there.
    bool tick();
    // A press on hole: only a fully raised head counts. It shows the knocked-out face and scores
    // kPointsPerHit, held at 32767. Returns whether the press hit.
    bool hit(Class1 &hole);
    // Both numbers back to 0.
    void reset();

    // Whether the score beats the author's record.
    bool beatsAuthor() const;
    // The score as the window shows it and the announcement names it.
    QString scoreText() const;
    // The result file's two lines for the score, each ended by CR LF.
    QString scoreFileText() const;

private:
    std::int16_t ElapsedSeconds = 0;
    std::int16_t Score = 0;
    bool m_running = false;
};
