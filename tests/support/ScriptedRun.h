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
// program. Without the variable nothing of this happens.
class ScriptedRun : public QObject
{
public:
    static constexpr const char *kVariable = "BURROWIX_SCRIPTED_RUN";

    explicit ScriptedRun(const QString &picturePath);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void closeModalBox();
    void saveAndClose();

    QPointer<QWidget> m_window;
    QString m_picturePath;
    bool m_painted = false;
};
