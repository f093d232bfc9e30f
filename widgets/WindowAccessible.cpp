// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers see of a window made of a plain widget: a frame named by its title.
#include "widgets/WindowAccessible.h"

#include <QWidget>

namespace {
QAccessibleInterface *describeWindow(const QString &className, QObject *object)
{
    // Dialogs and main windows have classes of their own and are described by Qt.
    if (className == QLatin1String("QWidget") && object->isWidgetType())
        if (auto *widget = static_cast<QWidget *>(object); widget->isWindow())
            return new WindowAccessible(widget);
    return nullptr;
}
}

WindowAccessible::WindowAccessible(QWidget *window)
    : QAccessibleWidget(window, QAccessible::Window)
{
}

void WindowAccessible::installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(describeWindow);
        return true;
    }();
    Q_UNUSED(installed);
}
