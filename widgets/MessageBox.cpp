// The real modal message boxes: a text, a title and one OK button, no icon.
#include "widgets/MessageBox.h"

#include <QMessageBox>

void QtMessageBoxes::showMessageBox(const QString &text, const QString &title, QWidget *parent)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box.exec();
}
