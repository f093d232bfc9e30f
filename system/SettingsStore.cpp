// The per-user settings store: string values by section and key, kept between runs.
#include "system/SettingsStore.h"

#include <QSettings>

namespace SettingsStore {

namespace {
// The platform's own store for the user: an INI-style .conf file here, the registry on Windows.
QSettings open()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Burrowix"), QStringLiteral("Burrowix"));
}
}

QString read(const QString &section, const QString &key)
{
    return open().value(section + QLatin1Char('/') + key).toString();
}

void write(const QString &section, const QString &key, const QString &value)
{
    QSettings settings = open();
    settings.setValue(section + QLatin1Char('/') + key, value);
}

}
