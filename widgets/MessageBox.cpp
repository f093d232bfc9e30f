// SPDX-License-Identifier: GPL-3.0-or-later
// The real modal message boxes: a text, a title and one OK button, no icon.
#include "widgets/MessageBox.h"

#include <QAbstractButton>
#include <QIcon>
#include <QMessageBox>

void QtMessageBoxes::showMessageBox(const QString &text, const QString &title, QWidget *parent)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    // Some styles (the generic and KDE ones) give standard buttons a tick or cross icon; these
    // boxes have a plain OK button.
    if (QAbstractButton *ok = box.button(QMessageBox::Ok))
        ok->setIcon(QIcon());
    box.exec();
}
