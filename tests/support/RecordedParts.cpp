// SPDX-License-Identifier: GPL-3.0-or-later
// The parts a game window is made with, as the program wires them, with what a test needs to see recorded.
#include "support/RecordedParts.h"

#include "forms/Form1.h"

#include <QApplication>
#include <QDir>

RecordedParts::RecordedParts()
    : mci(audio, [this](const QString &text, const QString &title) {
        boxes.showMessageBox(text, title, QApplication::activeWindow());
    })
{
}

void RecordedParts::useMediaIn(const QString &folder)
{
    settings.BgmPath = QDir(folder).filePath(QStringLiteral("bgm.mid"));
    settings.WavPath = QDir(folder).filePath(QStringLiteral("hit.wav"));
}

std::unique_ptr<Form1> RecordedParts::makeForm1()
{
    return std::make_unique<Form1>(round, music, settings, boxes, chooser, urls, folder.path());
}
