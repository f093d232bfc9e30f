// A run of the program driven through the environment, for the tests that start the built program.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

// With BURROWIX_SCRIPTED_RUN set to the path of a PNG file, each modal box is closed with OK as
// soon as it opens (a message box's title and text are written to standard output), and once the game window has painted for the first time it is saved to that
// file and closed, which ends the program. Without the variable nothing of this happens.
class ScriptedRun : public QObject
{
public:
    static constexpr const char *kVariable = "BURROWIX_SCRIPTED_RUN";

    // Starts watching the (not yet shown) game window when the variable is set; the watcher
    // belongs to the window.
    static void watch(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ScriptedRun(QWidget *window, const QString &picturePath);
    void closeModalBox();
    void saveAndClose();

    QWidget *m_window = nullptr;
    QString m_picturePath;
    bool m_painted = false;
};
