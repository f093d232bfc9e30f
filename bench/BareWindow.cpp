// SPDX-License-Identifier: GPL-3.0-or-later
// A bare Qt 6 window of the game window's size and colour: the yardstick beside which the game's
// start-up, memory and idle figures are read. ProcessProbe marks its first paint as the game's.
#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace {
constexpr int kWidth = 224;
constexpr int kHeight = 368;
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.setFixedSize(kWidth, kHeight);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::black);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.show();
    return app.exec();
}
