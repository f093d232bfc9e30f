// SPDX-License-Identifier: GPL-3.0-or-later
// The Options dialog: the background music and the hit sound, each the default file or one of the user's own.
#pragma once

#include <QDialog>

#include <cstdint>

class FileChooser;
class MessageBoxes;
class Music;
class QPushButton;
class SoundGroup;
class SoundSettings;

class Form3 : public QDialog
{
    Q_OBJECT

public:
    // Size of the client area, in pixels.
    static constexpr int kWidth = 405;
    static constexpr int kHeight = 216;

    // Builds the dialog and its controls (all owned by the dialog), then loads it (Form_Load)
    // from the settings' current BgmPath and WavPath. OK saves into the settings and opens the
    // music again; the files are picked with chooser; a choice that cannot be saved is reported
    // through messageBoxes. None is owned; all must outlive the dialog.
    Form3(SoundSettings &settings, Music &music, FileChooser &chooser, MessageBoxes &messageBoxes, QWidget *parent = nullptr);

    // Handlers of the dialog and its controls.
    void Form_Load();
    void Option1_Click(std::int16_t index);
    void Option2_Click(std::int16_t index);
    // Browse for the music file and for the hit-sound file.
    void Command1_Click();
    void Command2_Click();
    // OK: saves both choices, reloads the sound paths, opens the music on the new path, closes.
    // When the choices cannot be saved it says so and stays open, nothing changed.
    void Command3_Click();
    // Cancel: closes without saving anything.
    void Command4_Click();

    // Cancel and the close box end here: nothing is saved, and the music, which the Option
    // button closed before the dialog opened, is opened again on the unchanged path.
    void reject() override;

protected:
    // Neither button is the default or the cancel button: Enter presses only a focused push
    // button and Esc does nothing.
    void keyPressEvent(QKeyEvent *event) override;

private:
    SoundGroup *Frame1 = nullptr;
    SoundGroup *Frame2 = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *Command4 = nullptr;
    SoundSettings &m_settings;
    Music &m_music;
    MessageBoxes &m_messageBoxes;
};
