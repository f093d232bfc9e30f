// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts (the file chooser's labels, standard buttons) in the user's language.
#include "startup/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace Translations {

QString qtTranslationsFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

QTranslator *install(const QLocale &locale, const QString &folder)
{
    // The C locale asks for Qt's own English texts: there is nothing to look for.
    if (locale.language() == QLocale::C)
        return nullptr;
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder)
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

}
