// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers see of a picture box: a button named by its caption, which can be pressed.
#include "widgets/PictureBoxAccessible.h"

#include "widgets/PictureBox.h"

namespace {
QAccessibleInterface *describePictureBox(const QString &className, QObject *object)
{
    if (className == QLatin1String("PictureBox"))
        if (auto *box = qobject_cast<PictureBox *>(object))
            return new PictureBoxAccessible(box);
    return nullptr;
}
}

PictureBoxAccessible::PictureBoxAccessible(PictureBox *box)
    : QAccessibleWidget(box, QAccessible::Button)
{
}

void PictureBoxAccessible::installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(describePictureBox);
        return true;
    }();
    Q_UNUSED(installed);
}

PictureBox *PictureBoxAccessible::box() const
{
    return static_cast<PictureBox *>(widget());
}

QString PictureBoxAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && box()->accessibleName().isEmpty())
        return box()->caption();
    return QAccessibleWidget::text(t);
}

QStringList PictureBoxAccessible::actionNames() const
{
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

void PictureBoxAccessible::doAction(const QString &actionName)
{
    if (actionName == pressAction())
        // Queued: the reader's request is answered first, and a dialog the button opens runs
        // after that instead of inside the request, where the reader would wait for it to close.
        QMetaObject::invokeMethod(box(), &PictureBox::click, Qt::QueuedConnection);
    else
        QAccessibleWidget::doAction(actionName);
}

QStringList PictureBoxAccessible::keyBindingsForAction(const QString &actionName) const
{
    if (actionName == pressAction())
        return {QStringLiteral("Space"), QStringLiteral("Return")};
    return QAccessibleWidget::keyBindingsForAction(actionName);
}
