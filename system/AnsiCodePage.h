// SPDX-License-Identifier: GPL-3.0-or-later
// Text in the character set of the user's locale, as the program writes it into its text files.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace AnsiCodePage {
// The character set of the user's locale ("UTF-8", "SHIFT_JIS", ...); UTF-8 where the locale is
// plain ASCII, as the C locale is.
QByteArray name();

// text in the given character set, or nothing when a character has no place in it.
std::optional<QByteArray> encode(const QString &text, const QByteArray &codeset = name());
}
