// SPDX-License-Identifier: GPL-3.0-or-later
// Entry point: the options answered without a window, the Qt application, its identity, Qt's own
// texts in the user's language and the fonts, then the game's own start-up.
#include "startup/AppInfo.h"
#include "startup/CommandLineOptions.h"
#include "startup/Translations.h"
#include "widgets/Fonts.h"
#include "startup/Main.h"
#include "startup/Program.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    if (const std::optional<int> status = CommandLineOptions::handle(argc, argv))
        return *status;
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(AppInfo::kVersion);
    // The desktop entry's name: Wayland's app id and the window grouping of the desktop follow it.
    QGuiApplication::setDesktopFileName(AppInfo::kAppId);
    Translations::install();
    Fonts::install();
    Program program;
    if (const int status = Main(program.parts()))
        return status;
    return app.exec();
}
