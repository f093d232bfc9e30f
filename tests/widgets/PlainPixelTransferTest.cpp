// SPDX-License-Identifier: GPL-3.0-or-later
// How the window's pixels reach the X server: our choice only while the application connects, the user's kept.
#include "widgets/PlainPixelTransfer.h"

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(PlainPixelTransfer, ChoosesTheSocketWhileAliveAndLeavesTheUsersChoiceAlone)
{
    constexpr const char *kVariable = "QT_XCB_NO_MITSHM";
    const struct
    {
        const char *name;
        std::optional<QByteArray> before; // unset when empty
        QByteArray during;
    } cases[] = {
        {"not set", std::nullopt, "1"},
        {"the user wants shared memory", QByteArray("0"), "0"},
        {"set empty", QByteArray(""), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.before)
            qputenv(kVariable, *c.before);
        else
            qunsetenv(kVariable);
        {
            const PlainPixelTransfer transfer;
            EXPECT_TRUE(qEnvironmentVariableIsSet(kVariable));
            EXPECT_EQ(qgetenv(kVariable), c.during);
        }
        // Nothing started later (the browser the About dialog opens) inherits ours.
        EXPECT_EQ(qEnvironmentVariableIsSet(kVariable), c.before.has_value());
        EXPECT_EQ(qgetenv(kVariable), c.before.value_or(QByteArray()));
    }
    qunsetenv(kVariable);
}

}
