// SPDX-License-Identifier: GPL-3.0-or-later
// A click label that opens an address: it looks like any click label, and screen readers see a link.
#include "widgets/LinkLabel.h"

#include "widgets/LinkLabelAccessible.h"

LinkLabel::LinkLabel(const QString &text, QWidget *parent)
    : ClickLabel(QString(), parent)
{
    LinkLabelAccessible::installFactory();
    // Set only now that the label is a LinkLabel: the text's first announcement makes the label's
    // description for screen readers, which then stays.
    setText(text);
}
