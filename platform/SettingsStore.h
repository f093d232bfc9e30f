// The per-user settings store: string values by section and key, kept between runs.
#pragma once

#include <QString>

// Values live in $XDG_CONFIG_HOME/Burrowix/Burrowix.conf (INI format), one group per section.
namespace SettingsStore {
// The stored value, or the empty string when the key is missing.
QString read(const QString &section, const QString &key);
// Stores value under section and key, creating them if needed.
void write(const QString &section, const QString &key, const QString &value);
}
