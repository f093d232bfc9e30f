// SPDX-License-Identifier: GPL-3.0-or-later
// The private-profile writer: one key=value entry in one [section] of an INI file.
#pragma once

#include <QByteArray>
#include <QString>

// Larger registration files are neither read nor rewritten; real ones are a few kilobytes.
constexpr qint64 kMaxProfileBytes = 1024 * 1024;

// Sets key to value in [section] of the INI file fileName, in the character set of the user's
// locale. A missing file is created (its folder must exist). An existing key of that section is
// replaced where it stands; a new key goes after the section's last non-blank line; a missing
// section is added at the end. Sections and keys match regardless of ASCII case and of blanks
// around them, the first match counting. Lines end in LF, CR LF or a lone CR, and a UTF-8
// byte-order mark at the start is kept there. Every other line of the file keeps its bytes, line
// ending included; added lines end like the file's first line, or in LF.
//
// Returns false, leaving the file as it was, when section, key or value holds a CR or LF (it
// would add lines of its own to a file other programs read), when a character has no place in
// the locale's character set, when the file is UTF-16 (it begins with a byte-order mark of it),
// or when the file cannot be read or written: a FIFO, device,
// socket or folder is never opened for long or read, a file over kMaxProfileBytes is left alone,
// and where no new file can be written beside the old one and renamed over it (a full disk, a
// read-only folder) the old file keeps every byte.
bool WritePrivateProfileString(const QString &section, const QString &key, const QString &value,
                               const QString &fileName);

// The bytes of an INI file with key=value set in [section] as above, the other lines kept byte for
// byte. Pure: the file's bytes in, the new bytes out.
QByteArray privateProfileWithEntry(const QByteArray &file, const QByteArray &section, const QByteArray &key,
                                   const QByteArray &value);
