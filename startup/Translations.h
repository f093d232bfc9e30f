// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts (the file chooser's labels, standard buttons) in the user's language.
#pragma once

#include <QLocale>
#include <QString>

class QTranslator;

namespace Translations {
// The folder where Qt's own translations are installed.
QString qtTranslationsFolder();

// Loads Qt's base translation for the locale (e.g. qtbase_ja.qm) from folder and installs it in the
// application. Returns the installed translator (owned by the application), or nullptr when there
// is none for that language: Qt's texts then stay English. Needs the QCoreApplication.
QTranslator *install(const QLocale &locale = QLocale(), const QString &folder = qtTranslationsFolder());
}
