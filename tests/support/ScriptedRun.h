// SPDX-License-Identifier: GPL-3.0-or-later
// A run of the program driven through the environment: built only into the tests' twin of the program.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

// Installed when the application object is made, in the twin program that the process tests start.
// With BURROWIX_SCRIPTED_RUN set to the path of a PNG file, each modal box is closed with OK as
// soon as it opens (a message box's title and text are written to standard output), and once the
// game window has painted for the first time it is saved to that file and closed, which ends the
// program. Without the variable nothing of this happens. With BURROWIX_SCRIPTED_GAME set as well,
// the window is not closed after its first painting: the clocks are made to tick every
// millisecond, Start is pressed with the mouse, and the window is closed once the game's last
// announcement has been closed, so that a whole game is played in a moment. With BURROWIX_SCRIPTED_RUN
// set to "start" instead, Start is clicked once the window has painted, and the program goes on.
class ScriptedRun : public QObject
{
public:
    static constexpr const char *kVariable = "BURROWIX_SCRIPTED_RUN";
    static constexpr const char *kGameVariable = "BURROWIX_SCRIPTED_GAME";
    static constexpr const char *kStartGame = "start";

    explicit ScriptedRun(const QString &picturePath);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void closeModalBox();
    void saveAndClose();
    void playAGame();

    QPointer<QWidget> m_window;
    QString m_picturePath;
    bool m_painted = false;
};
