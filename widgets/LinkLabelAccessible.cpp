// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers see of a label that is a link: a link named by its text, which can be followed.
#include "widgets/LinkLabelAccessible.h"

#include "widgets/LinkLabel.h"

namespace {
QAccessibleInterface *describeLinkLabel(const QString &className, QObject *object)
{
    if (className == QLatin1String("LinkLabel"))
        if (auto *label = qobject_cast<LinkLabel *>(object))
            return new LinkLabelAccessible(label);
    return nullptr;
}
}

LinkLabelAccessible::LinkLabelAccessible(LinkLabel *label)
    : QAccessibleWidget(label, QAccessible::Link)
{
    addControllingSignal(QStringLiteral("clicked()"));
}

void LinkLabelAccessible::installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(describeLinkLabel);
        return true;
    }();
    Q_UNUSED(installed);
}

LinkLabel *LinkLabelAccessible::label() const
{
    return static_cast<LinkLabel *>(widget());
}

QString LinkLabelAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && label()->accessibleName().isEmpty())
        return label()->text();
    return QAccessibleWidget::text(t);
}

QStringList LinkLabelAccessible::actionNames() const
{
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

void LinkLabelAccessible::doAction(const QString &actionName)
{
    if (actionName == pressAction())
        // Queued, so that the reader's request is answered before what the link opens.
        QMetaObject::invokeMethod(label(), &LinkLabel::click, Qt::QueuedConnection);
    else
        QAccessibleWidget::doAction(actionName);
}
