// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user settings store: string values by section and key, kept between runs.
#pragma once

#include <QList>
#include <QString>

#include <utility>

// Values live in $XDG_CONFIG_HOME/Burrowix/Burrowix.conf (by default ~/.config/...), an INI-style
// file with one group per section. Needs the QCoreApplication.
namespace SettingsStore {
// The stored value, or the empty string when the key is missing.
QString read(const QString &section, const QString &key);
// Stores value under section and key, creating them if needed. A store that cannot be written
// keeps its old values; nothing is reported.
void write(const QString &section, const QString &key, const QString &value);

// Why values could not be kept: the store's file and the reason, both for the user to read.
struct Failure
{
    QString file;
    QString reason;
};

// Stores every (key, value) pair under section at once and makes sure they reached the file.
// When they did not (a read-only folder, a full disk), returns false with failure filled in,
// and the store, on disk and as read in this run, keeps its old values.
bool writeAll(const QString &section, const QList<std::pair<QString, QString>> &values, Failure *failure = nullptr);
}
