// SPDX-License-Identifier: GPL-3.0-or-later
// The audio output on SDL2_mixer: the device, the music pieces and the hit sound.
#include "sound/mixer/MixerOutput.h"

#include "sound/engine/MusicSource.h"
#include "sound/mixer/MixerMusic.h"

#include <SDL_mixer.h>

// The device is handed a callback that stops the hit sound. The lambda only captures `this`, so
// m_hit, which is declared after m_device and built after it, does not have to exist yet when the
// device is constructed.
MixerOutput::MixerOutput()
    : m_device([this] { m_hit.stop(); })
{
}

MixerOutput::~MixerOutput()
{
    // Reconnection is stopped first, and the hit sound is then released while the device is held.
    // The hit sound is therefore gone before the device member, which is destroyed after it,
    // closes.
    m_device.stopReconnecting();
    const auto hold = m_device.hold();
    m_hit.reset();
}

std::unique_ptr<MusicPiece> MixerOutput::loadMusic(const MusicSource &source)
{
    // A MIDI piece with no SoundFont is refused here, and the message names both SoundFont paths
    // that were looked for.
    if (source.format == MusicFormat::Midi && !m_device.soundFont()) {
        m_lastError = QByteArray("MIDI music is silent without a General MIDI SoundFont (none at ")
            + AudioDevice::kSoundFonts[0] + " or " + AudioDevice::kSoundFonts[1] + ")";
        return nullptr;
    }
    std::unique_ptr<MusicPiece> music = MixerMusic::load(source, m_device);
    if (!music)
        m_lastError = QByteArray(musicFormatName(source.format)) + ": " + Mix_GetError();
    return music;
}

QByteArray MixerOutput::lastError() const
{
    return m_lastError;
}

bool MixerOutput::playHit(const QByteArray &wave, bool wait)
{
    const auto hold = m_device.hold();
    // The && short-circuits: when the device is not connected, m_hit.play is never called and the
    // result is false.
    return m_device.connected() && m_hit.play(wave, wait);
}

void MixerOutput::prepareHit(const QByteArray &wave)
{
    const auto hold = m_device.hold();
    if (m_device.connected())
        m_hit.prepare(wave);
}

void MixerOutput::stopHit()
{
    const auto hold = m_device.hold();
    if (m_device.connected())
        m_hit.stop();
}

bool MixerOutput::playing() const
{
    const auto hold = m_device.hold();
    return m_device.playing();
}
