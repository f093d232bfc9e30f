// SPDX-License-Identifier: GPL-3.0-or-later
// The audio module as the sound session's backend, with the outputs it opens watched from the tests.
#include "support/WatchedAudioModule.h"

#include "sound/engine/MusicPiece.h"

#include <QTest>

namespace {
// The module's output, counted open from its making until it is closed.
class WatchedOutput final : public AudioOutput
{
public:
    WatchedOutput(std::unique_ptr<AudioOutput> output, std::shared_ptr<OutputWatch> watch)
        : m_output(std::move(output))
        , m_watch(std::move(watch))
    {
        ++m_watch->open;
        ++m_watch->opened;
        if (m_watch->afterOpen)
            m_watch->afterOpen();
    }
    ~WatchedOutput() override
    {
        if (m_watch->beforeClose)
            m_watch->beforeClose();
        m_output.reset();
        --m_watch->open;
    }

    std::unique_ptr<MusicPiece> loadMusic(const MusicSource &source) override { return m_output->loadMusic(source); }
    QByteArray lastError() const override { return m_output->lastError(); }
    bool playHit(const QByteArray &wave, bool wait) override
    {
        const bool played = m_output->playHit(wave, wait);
        if (m_watch->afterHit)
            m_watch->afterHit();
        return played;
    }
    void prepareHit(const QByteArray &wave) override
    {
        m_output->prepareHit(wave);
        ++m_watch->prepared;
    }
    void stopHit() override { m_output->stopHit(); }
    bool playing() const override { return m_output->playing(); }

private:
    std::unique_ptr<AudioOutput> m_output;
    std::shared_ptr<OutputWatch> m_watch;
};
}

bool OutputWatch::waitForClosed() const
{
    return QTest::qWaitFor([this] { return opening.load() == 0 && !isOpen(); }, 30000);
}

std::unique_ptr<AudioOutput> WatchedAudioModule::open()
{
    ++m_watch->opening;
    std::unique_ptr<AudioOutput> output = m_module.open();
    if (output)
        output = std::make_unique<WatchedOutput>(std::move(output), m_watch);
    ++m_watch->tried;
    --m_watch->opening; // after the output counts as open: there is no moment with neither
    return output;
}
