// The folder that holds the program file, and the files that sit beside the program.
#include "system/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace ProgramFolder {

namespace {
QString overridden;
}

QString path()
{
    return overridden.isEmpty() ? QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) : overridden;
}

QString beside(const QString &fileName)
{
    return path() + QDir::separator() + fileName;
}

Override::Override(const QString &folder)
    : m_previous(overridden)
{
    overridden = folder;
}

Override::~Override()
{
    overridden = m_previous;
}

}
