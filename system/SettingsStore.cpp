// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user settings store: string values by section and key, kept between runs.
#include "system/SettingsStore.h"

#include "system/WriteFailure.h"

#include <QFileInfo>
#include <QSettings>

namespace SettingsStore {

namespace {
// The platform's own store for the user: an INI-style .conf file here, the registry on Windows.
QSettings open()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Burrowix"), QStringLiteral("Burrowix"));
}

QString key(const QString &section, const QString &name)
{
    return section + QLatin1Char('/') + name;
}

// Why the store's file could not be written, as far as the file system tells.
QString reasonFor(const QSettings &settings)
{
    if (settings.status() == QSettings::FormatError)
        return QStringLiteral("設定ファイルの中身が読めない形になっています。");
    const QFileInfo file(settings.fileName());
    QFileInfo folder(file.absolutePath());
    while (!folder.exists() && !folder.isRoot() && folder.absoluteFilePath() != folder.absolutePath())
        folder = QFileInfo(folder.absolutePath());
    if (folder.exists() && !folder.isDir())
        return QStringLiteral("フォルダがあるべき所に「%1」というファイルがあります。").arg(folder.absoluteFilePath());
    if (file.exists() && !file.isFile())
        return QStringLiteral("設定ファイルの名前で、ファイルでないものがあります。");
    // The store does not say why: a trial write of the file's size where it goes tells.
    constexpr qint64 kRoomForNewValues = 4096;
    if (const int error = WriteFailure::probe(file.absolutePath(), file.size() + kRoomForNewValues))
        return WriteFailure::reason(error);
    return QStringLiteral("設定ファイルに書き込めませんでした。");
}
}

QString read(const QString &section, const QString &key)
{
    return open().value(SettingsStore::key(section, key)).toString();
}

void write(const QString &section, const QString &key, const QString &value)
{
    QSettings settings = open();
    settings.setValue(SettingsStore::key(section, key), value);
}

bool writeAll(const QString &section, const QList<std::pair<QString, QString>> &values, Failure *failure)
{
    QSettings settings = open();
    QList<std::pair<QString, QVariant>> previous;
    for (const auto &[name, value] : values) {
        previous.append({key(section, name), settings.value(key(section, name))});
        settings.setValue(key(section, name), value);
    }
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return true;

    if (failure)
        *failure = {settings.fileName(), reasonFor(settings)};
    // The values that could not be kept must not be read back later in this run either: QSettings
    // keeps them in memory, for every QSettings of the process, until a write succeeds.
    for (const auto &[name, value] : previous) {
        if (value.isValid())
            settings.setValue(name, value);
        else
            settings.remove(name);
    }
    settings.sync();
    return false;
}

}
