// SPDX-License-Identifier: GPL-3.0-or-later
// Entry point: the options answered without a window, the Qt application, its identity, Qt's own
// texts in the user's language and the fonts, then the game's own start-up.
#include "startup/AppInfo.h"
#include "startup/BackgroundTask.h"
#include "startup/CommandLineOptions.h"
#include "startup/Translations.h"
#include "widgets/Fonts.h"
#include "widgets/PlainPixelTransfer.h"
#include "startup/Main.h"
#include "startup/Program.h"
#include "system/CommandLine.h"
#include "system/ProgramFolder.h"

#include <QApplication>

#include <future>
#include <optional>

int main(int argc, char *argv[])
{
    if (const std::optional<int> status = CommandLineOptions::handle(argc, argv))
        return *status;
    // Before any other thread reads the environment.
    std::optional<PlainPixelTransfer> plainPixels(std::in_place);
    // The fonts' configuration, then their list and the Japanese fonts' fallbacks, are read on a
    // thread of their own while this one connects to the display and builds the window; its
    // first painting then finds them ready.
    std::promise<void> fontsInstalled;
    BackgroundTask fonts([installed = fontsInstalled.get_future().share()] {
        Fonts::loadConfiguration();
        installed.wait();
        Fonts::prepare();
    });
    // Every argument is the picture's name, Qt's own options too: their bytes are kept as given,
    // and Qt is given the program's name alone (the platform and display come from the environment).
    CommandLine::keep(argc, argv);
    int qtArgc = argc > 0 ? 1 : 0;
    char *qtArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    QApplication app(qtArgc, qtArgv);
    plainPixels.reset();
    QApplication::setApplicationVersion(AppInfo::kVersion);
    // The desktop entry's name: Wayland's app id and the window grouping of the desktop follow it.
    QGuiApplication::setDesktopFileName(AppInfo::kAppId);
    Fonts::install();
    fontsInstalled.set_value();
    Translations::install();
    Program program(ProgramFolder::path(), ProgramFolder::pathIsItsName());
    const int status = Main(program.parts());
    const int result = status ? status : app.exec();
    fonts.wait(); // before the application goes
    return result;
}
