// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows font names the windows ask for, mapped to Japanese fonts found on this system.
#include "widgets/Fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

#include <dlfcn.h>

namespace Fonts {

namespace {
constexpr int kDefaultPixelSize = 12; // 9 pt at 96 dpi
}

void install()
{
    const QStringList japanese = {QStringLiteral("IPAPGothic"), QStringLiteral("IPAexGothic"),
                                  QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic"),
                                  QStringLiteral("TakaoPGothic")};
    for (const QString &family : {kPGothic, QStringLiteral("MS PGothic"), kUiGothic})
        QFont::insertSubstitutions(family, japanese);
    QApplication::setFont(pixelFont(kUiGothic, kDefaultPixelSize));
}

void loadConfiguration()
{
    // Through the library Qt's font database already brought into the process, when it is one
    // that reads fontconfig: it loads the configuration once, and Qt's own call then finds it.
    using Init = int (*)();
    if (auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit")))
        init();
}

void prepare()
{
    // The font list, and the stand-ins and fallbacks of each family, are kept for the whole
    // process; a font's glyphs are loaded anew by each thread that draws with it.
    QFontDatabase::families();
    const QString sample = QStringLiteral("Start 時間 : 得点 0");
    for (const QString &family : {kUiGothic, kPGothic})
        QFontMetrics(pixelFont(family, kDefaultPixelSize)).horizontalAdvance(sample);
}

QFont pixelFont(const QString &family, int pixelSize, bool underline)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setUnderline(underline);
    return font;
}

}
