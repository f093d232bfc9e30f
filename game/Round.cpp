// SPDX-License-Identifier: GPL-3.0-or-later
// One round of the game: its clock and score, whether it runs, and what its result means.
#include "game/Round.h"

#include "game/Class1.h"

#include <algorithm>
#include <limits>

namespace {
// value + amount in 16 bits, held at the type's limits instead of wrapping around.
std::int16_t addSaturating(std::int16_t value, int amount)
{
    using Limits = std::numeric_limits<std::int16_t>;
    return std::int16_t(std::clamp(int(value) + amount, int(Limits::min()), int(Limits::max())));
}
}

void Round::start()
{
    m_running = true;
}

void Round::stop()
{
    m_running = false;
}

bool Round::tick()
{
    ElapsedSeconds = addSaturating(ElapsedSeconds, 1);
    return ElapsedSeconds == kGameSeconds;
}

bool Round::hit(Class1 &hole)
{
    if (hole.frame != Class1::kUp)
        return false;
    hole.frame = Class1::kHit;
    Score = addSaturating(Score, kPointsPerHit);
    return true;
}

void Round::reset()
{
    ElapsedSeconds = 0;
    Score = 0;
}

bool Round::beatsAuthor() const
{
    return Score > kAuthorRecord;
}

QString Round::scoreText() const
{
    return QString::number(Score);
}

QString Round::scoreFileText() const
{
    const QString verdict = beatsAuthor() ? QStringLiteral("作者以上の腕前です。すごい。")
                                          : QStringLiteral("作者以下。まだまだだ。がんばれ。");
    return QStringLiteral("前回の記録 : ") + scoreText() + QStringLiteral("\r\n") + verdict + QStringLiteral("\r\n");
}
