// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes recorded instead of shown, for tests and benchmarks.
#pragma once

#include "widgets/MessageBoxes.h"

#include <QList>

#include <functional>

// Records every box asked for, in order, instead of showing it (unless showWith is set).
class MessageBoxRecorder : public MessageBoxes
{
public:
    struct Box
    {
        QString text;
        QString title;
        bool operator==(const Box &) const = default;
    };

    void showMessageBox(const QString &text, const QString &title, QWidget *parent = nullptr) override;

    QList<Box> boxes;
    // Called after each box is recorded, as if the user were looking at it (optional).
    std::function<void(const Box &)> onShow;
    // When set, each box is also shown through these boxes once recorded; not owned.
    MessageBoxes *showWith = nullptr;
};
