// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers see of a label that is a link: a link named by its text, which can be followed.
#pragma once

#include <QAccessibleWidget>

class LinkLabel;

class LinkLabelAccessible : public QAccessibleWidget
{
public:
    explicit LinkLabelAccessible(LinkLabel *label);

    // Makes Qt describe every LinkLabel with this class; once is enough, later calls do nothing.
    static void installFactory();

    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    LinkLabel *label() const;
};
