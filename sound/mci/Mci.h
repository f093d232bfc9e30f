// SPDX-License-Identifier: GPL-3.0-or-later
// The multimedia command layer on the process's sound system, with its error box.
#pragma once

#include "sound/mci/MultimediaCommands.h"

#include <functional>

class SoundSystem;

class Mci : public MultimediaCommands
{
public:
    // Shows a failed command's error text in a modal box titled title, and returns when the
    // user has closed it.
    using ErrorBox = std::function<void(const QString &text, const QString &title)>;

    // Neither is owned; the sound system must outlive the layer.
    Mci(SoundSystem &soundSystem, ErrorBox errorBox);

    int mciSendString(const QString &command) override;
    bool mciExecute(const QString &command) override;
    bool sndPlaySound(const QString &file, unsigned flags) override;

private:
    SoundSystem &m_soundSystem;
    ErrorBox m_errorBox;
};
