// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows font names the windows ask for, mapped to Japanese fonts found on this system.
#include "widgets/Fonts.h"

#include <QApplication>
#include <QStringList>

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

QFont pixelFont(const QString &family, int pixelSize, bool underline)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setUnderline(underline);
    return font;
}

}
