// SPDX-License-Identifier: GPL-3.0-or-later
// The audio output on SDL2_mixer: the device, the music pieces and the hit sound.
#pragma once

#include "sound/engine/AudioOutput.h"
#include "sound/mixer/AudioDevice.h"
#include "sound/mixer/HitSound.h"

class MixerOutput final : public AudioOutput
{
public:
    // Opens SDL audio and the mixer; isOpen() says whether that worked. Destroying it closes them.
    MixerOutput();
    ~MixerOutput() override;

    bool isOpen() const { return m_device.isOpen(); }

    std::unique_ptr<MusicPiece> loadMusic(const MusicSource &source) override;
    QByteArray lastError() const override;
    bool playHit(const QByteArray &wave, bool wait) override;
    void prepareHit(const QByteArray &wave) override;
    void stopHit() override;
    bool playing() const override;

private:
    AudioDevice m_device;
    HitSound m_hit; // destroyed before the device it plays on; used under the device's hold
    QByteArray m_lastError;
};
