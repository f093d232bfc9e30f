// SPDX-License-Identifier: GPL-3.0-or-later
// A game window loaded as the program loads it, with its files in a scratch folder, for the benchmarks.
#pragma once

#include "support/FileChooserRecorder.h"
#include "forms/Form1.h"
#include "game/Round.h"
#include "sound/Music.h"
#include "sound/SoundSettings.h"
#include "sound/engine/AudioSession.h"
#include "sound/mci/Mci.h"
#include "system/DesktopUrlOpener.h"
#include "support/MessageBoxRecorder.h"

#include "support/ScratchProgramFolder.h"

#include "Samples.h"

#include <QObject>
#include <QRegion>

#include <chrono>
#include <memory>
#include <optional>

class BenchGame : public QObject
{
public:
    // How long the benchmarks let the music load after the window opens, as a player would take
    // to reach for the Start button.
    static constexpr std::chrono::milliseconds kMusicLoad{1000};

    // Copies the default music and hit sound into a scratch program folder, points BgmPath and
    // WavPath at them, loads and shows the game window, waits until it is on screen and then
    // kMusicLoad. The window has a sound system of its own, wired as the program wires it.
    // Message boxes are recorded instead of shown, so none can block a benchmark. When any of
    // that fails, error() says what and the window may be missing.
    BenchGame();
    // Closes the window; its unload closes the music.
    ~BenchGame() override;
    BenchGame(const BenchGame &) = delete;
    BenchGame &operator=(const BenchGame &) = delete;

    // How long building and loading the window took (Form1's constructor, with Form_Load).
    const Samples &firstLoad() const { return m_load; }

    // Empty when the window is up with its files in place.
    const std::string &error() const { return m_error; }
    Form1 &form() { return *m_form; }
    // The window's sound settings and music procedures.
    SoundSettings &settings() { return m_settings; }
    Music &music() { return m_music; }
    // Another game window made with the same parts, loaded but not shown.
    std::unique_ptr<Form1> makeForm();
    // The caption of the Start/Stop button.
    QString startCaption() const;
    QPoint holeCentre(int index) const;

    // Puts a fully raised head in hole index and lets the window paint it.
    void raiseHead(int index);
    // Forgets the paints seen so far; painted() then tells whether a later paint covered a point.
    void forgetPaints() { m_painted = QRegion(); }
    bool painted(QPoint point) const { return m_painted.contains(point); }

    // Runs the event loop for that long, as the window's thread idles between a player's actions.
    static void settle(std::chrono::milliseconds time);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ScratchProgramFolder m_folder;
    AudioSession m_audio;
    MessageBoxRecorder m_boxes;
    Mci m_mci;
    SoundSettings m_settings{m_folder.path()};
    Music m_music{m_settings, m_mci};
    Round m_round;
    FileChooserRecorder m_fileChooser;
    DesktopUrlOpener m_urlOpener;
    std::unique_ptr<Form1> m_form;
    QRegion m_painted;
    Samples m_load;
    std::string m_error;
};
