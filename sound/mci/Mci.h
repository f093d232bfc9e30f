// SPDX-License-Identifier: GPL-3.0-or-later
// The multimedia command layer: reads the command strings, keeps the open aliases and shows the error box.
#pragma once

#include "sound/engine/AudioSession.h"
#include "sound/mci/MultimediaCommands.h"

#include <functional>
#include <map>
#include <memory>

// Runs on the window's thread; the files and the audio output are the session's.
class Mci : public MultimediaCommands
{
public:
    // Shows a failed command's error text in a modal box titled title, and returns when the
    // user has closed it.
    using ErrorBox = std::function<void(const QString &text, const QString &title)>;

    // The session is not owned and must outlive the layer.
    Mci(AudioSession &session, ErrorBox errorBox);
    // Closes every alias still open.
    ~Mci() override;
    Mci(const Mci &) = delete;
    Mci &operator=(const Mci &) = delete;

    int mciSendString(const QString &command) override;
    bool mciExecute(const QString &command) override;
    bool sndPlaySound(const QString &file, unsigned flags) override;
    void cueSound(const QString &file) override;

private:
    AudioSession &m_session;
    ErrorBox m_errorBox;
    // The open pieces, by alias case-folded: aliases are told apart without regard to case.
    std::map<QString, std::shared_ptr<AudioSession::Music>> m_aliases;
};
