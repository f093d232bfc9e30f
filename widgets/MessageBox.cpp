// Modal message boxes with a text, a title and one OK button, and a recorder that tests put in their place.
#include "widgets/MessageBox.h"

#include <QMessageBox>

namespace {
MessageBoxRecorder *activeRecorder = nullptr;
}

void showMessageBox(const QString &text, const QString &title, QWidget *parent)
{
    if (activeRecorder) {
        activeRecorder->boxes.append({text, title});
        if (activeRecorder->onShow)
            activeRecorder->onShow(activeRecorder->boxes.last());
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

MessageBoxRecorder::MessageBoxRecorder()
{
    Q_ASSERT(!activeRecorder);
    activeRecorder = this;
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    activeRecorder = nullptr;
}
