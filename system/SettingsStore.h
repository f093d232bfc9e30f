// The per-user settings store: string values by section and key, kept between runs.
#pragma once

#include <QString>

// Values live in $XDG_CONFIG_HOME/Burrowix/Burrowix.conf (by default ~/.config/...), an INI-style
// file with one group per section. Needs the QCoreApplication.
namespace SettingsStore {
// The stored value, or the empty string when the key is missing.
QString read(const QString &section, const QString &key);
// Stores value under section and key, creating them if needed. A store that cannot be written
// keeps its old values; nothing is reported.
void write(const QString &section, const QString &key, const QString &value);
}
