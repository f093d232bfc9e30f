// Entry point: the Qt application, the fonts, then the game's own start-up.
#include "widgets/Fonts.h"
#include "startup/Main.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Fonts::install();
    if (const int status = Main())
        return status;
    return app.exec();
}
