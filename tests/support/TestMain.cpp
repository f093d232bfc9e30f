// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a test program's cases inside a headless QApplication whose home folders are scratch folders.
#include "widgets/Fonts.h"
#include "support/ScratchHome.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char *argv[])
{
    const ScratchHome home;
    QApplication app(argc, argv);
    Fonts::install();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
