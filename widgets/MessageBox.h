// Modal message boxes with a text, a title and one OK button, and a recorder that tests put in their place.
#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

// Shows a modal box with no icon and a single OK button; returns when the user has closed it.
// While a MessageBoxRecorder is alive the box is recorded instead of shown.
void showMessageBox(const QString &text, const QString &title, QWidget *parent = nullptr);

// Records every message box asked for while it lives, in order, instead of showing it.
// One recorder at a time.
class MessageBoxRecorder
{
public:
    struct Box
    {
        QString text;
        QString title;
        bool operator==(const Box &) const = default;
    };

    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder &) = delete;
    MessageBoxRecorder &operator=(const MessageBoxRecorder &) = delete;

    QList<Box> boxes;
    // Called after each box is recorded, as if the user were looking at it (optional).
    std::function<void(const Box &)> onShow;
};
