// The folder that holds the program file, and the files that sit beside the program.
#pragma once

#include <QString>

namespace ProgramFolder {
// The folder of the running program (symbolic links resolved), without a trailing separator.
QString path();

// The folder joined directly with the native separator and a file name ("<folder>/bgm.mid").
QString beside(const QString &fileName);

// While alive, path() reports the given folder instead: tests put the program in a temporary folder.
class Override
{
public:
    explicit Override(const QString &folder);
    ~Override();
    Override(const Override &) = delete;
    Override &operator=(const Override &) = delete;

private:
    QString m_previous;
};
}
