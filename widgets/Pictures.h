// SPDX-License-Identifier: GPL-3.0-or-later
// Loading pictures, from the program's built-in resources or from files the user names.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace Pictures {
// Resource paths of the built-in pictures.
inline const QString kSpriteSheet = QStringLiteral(":/assets/sprites.bmp");
// The button face: assets/button.jpg, decoded by the build.
inline const QString kButtonFace = QStringLiteral(":/assets/button.bmp");
inline const QString kAboutPicture = QStringLiteral(":/assets/about.jpg");
inline const QString kHandPointer = QStringLiteral(":/assets/hand.ico");

// Loads a picture (bitmap, JPEG, PNG, GIF, icon) in the format its name's suffix gives, as the
// built-in pictures' names do. On failure returns a null pixmap and, when
// error is given, puts the reason there.
QPixmap load(const QString &path, QString *error = nullptr);

// The game's icon at every size it was drawn in: assets/burrowix.ico, decoded by the build.
QIcon gameIcon();
}
