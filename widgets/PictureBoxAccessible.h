// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers see of a picture box: a button named by its caption, which can be pressed.
#pragma once

#include <QAccessibleWidget>

class PictureBox;

class PictureBoxAccessible : public QAccessibleWidget
{
public:
    explicit PictureBoxAccessible(PictureBox *box);

    // Makes Qt describe every PictureBox with this class; once is enough, later calls do nothing.
    static void installFactory();

    QString text(QAccessible::Text t) const override;
    // The caption labels are part of the button, not children of their own.
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    PictureBox *box() const;
};
