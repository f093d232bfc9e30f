// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a test program's cases inside a QCoreApplication, without windows, whose home folders are scratch folders.
#include "support/ScratchHome.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char *argv[])
{
    const ScratchHome home;
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
