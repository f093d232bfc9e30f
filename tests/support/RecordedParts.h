// SPDX-License-Identifier: GPL-3.0-or-later
// The parts a game window is made with, as the program wires them, with what a test needs to see recorded.
#pragma once

#include "support/FileChooserRecorder.h"
#include "game/Round.h"
#include "sound/Music.h"
#include "sound/SoundSettings.h"
#include "sound/mci/Mci.h"
#include "support/MciRecorder.h"
#include "support/ScratchProgramFolder.h"
#include "sound/engine/AudioSession.h"
#include "system/DesktopUrlOpener.h"
#include "support/UrlOpenerRecorder.h"
#include "support/WatchedAudioModule.h"
#include "widgets/MessageBox.h"
#include "support/MessageBoxRecorder.h"

#include <memory>

class Form1;

// Real sound, its commands recorded on the way and its output watched; message boxes recorded instead of shown (set
// boxes.showWith = &realBoxes to show them too); files chosen from chooser.answers; links
// recorded and handed to the desktop. The program's folder is a scratch folder with the default
// music and hit sound in it. The music and hit-sound paths start empty.
struct RecordedParts
{
    RecordedParts();
    RecordedParts(const RecordedParts &) = delete;
    RecordedParts &operator=(const RecordedParts &) = delete;

    // Points BgmPath and WavPath at bgm.mid and hit.wav in folder.
    void useMediaIn(const QString &folder);
    // A game window made with these parts, loaded (its load opens the music), not yet shown.
    std::unique_ptr<Form1> makeForm1();

    ScratchProgramFolder folder;
    std::shared_ptr<OutputWatch> outputs = std::make_shared<OutputWatch>();
    AudioSession audio{std::make_unique<WatchedAudioModule>(outputs)};
    QtMessageBoxes realBoxes;
    MessageBoxRecorder boxes;
    Mci mci;
    MciRecorder sounds{mci};
    SoundSettings settings{folder.path()};
    Music music{settings, sounds};
    Round round;
    FileChooserRecorder chooser;
    DesktopUrlOpener desktop;
    UrlOpenerRecorder urls{&desktop};
};
