// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program records its folder: the Windows-style folder joined with the file's name.
#include "startup/Main.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Sets an environment variable, or unsets it, while alive.
class ScopedVariable
{
public:
    // Records whether the variable was set and its value, so the destructor can unset a variable
    // that was unset instead of leaving it set to empty.
    ScopedVariable(const char *name, const std::optional<QByteArray> &value)
        : m_name(name)
        , m_previous(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
    {
        set(value);
    }
    ~ScopedVariable() { set(m_previous); }
    ScopedVariable(const ScopedVariable &) = delete;
    ScopedVariable &operator=(const ScopedVariable &) = delete;

private:
    // nullopt unsets the variable; an empty QByteArray sets it to an empty value.
    void set(const std::optional<QByteArray> &value)
    {
        if (value)
            qputenv(m_name, *value);
        else
            qunsetenv(m_name);
    }

    // Only the pointer is kept, so the name must outlive the object; the literals passed here do.
    const char *m_name;
    std::optional<QByteArray> m_previous;
};

TEST(RegistrationFileTest, IsTheWindowsFolderJoinedWithTheFileName)
{
    {
        const ScopedVariable windir("windir", QByteArray("/srv/win"));
        // "/srv/win" joined with the file name gives "/srv/win/quillfen.ini".
        EXPECT_EQ(registrationFile(), QStringLiteral("/srv/win/quillfen.ini"));
    }
    // Both an unset windir and one set to an empty value must give an empty path; the message
    // prints has_value to show which of the two failed.
    for (const std::optional<QByteArray> &none : {std::optional<QByteArray>(), std::optional(QByteArray())}) {
        const ScopedVariable windir("windir", none);
        EXPECT_EQ(registrationFile(), QString()) << "set: " << none.has_value();
    }
}

}
