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

// Reads the system's font configuration (fontconfig's files), which the first text drawn would
// otherwise read on the window's thread. Needs nothing of Qt: it may run on a thread of its own
// before the QApplication exists, beside whatever that thread does.
void loadConfiguration();

// Reads the system's font list and finds, for each font the windows name, the fonts that stand in
// for it and those that fill in the glyphs it lacks (Japanese, Latin), as the first painting of
// a window would. What it finds is kept for the whole process. Safe to run on a thread of its
// own once the QApplication exists and install() has run.
void prepare();

// A font of the given family and size in pixels at 96 dpi (15.75 pt is 21 px, 36 pt is 48 px).
QFont pixelFont(const QString &family, int pixelSize, bool underline = false);
}
