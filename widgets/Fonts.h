// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows font names the windows ask for, mapped to Japanese fonts found on this system.
#pragma once

#include <QFont>
#include <QString>

namespace Fonts {
inline const QString kPGothic = QStringLiteral("ＭＳ Ｐゴシック");
inline const QString kUiGothic = QStringLiteral("MS UI Gothic");

// Maps the Windows Japanese font names to IPA P Gothic, then to other Japanese proportional
// fonts, and makes "MS UI Gothic" at 12 pixels the application's default font. Call once after
// the QApplication exists.
void install();

// A font of the given family and size in pixels at 96 dpi (15.75 pt is 21 px, 36 pt is 48 px).
QFont pixelFont(const QString &family, int pixelSize, bool underline = false);
}
