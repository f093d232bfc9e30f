// SPDX-License-Identifier: GPL-3.0-or-later
// The file chooser's filter, from the Windows list form to Qt's.
#include "forms/FileFilter.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// A filter in the Windows list form, written with "|" for each NUL.
QString withNuls(const char *text)
{
    return QString::fromUtf8(text).replace(QLatin1Char('|'), QChar(u'\0'));
}

TEST(FileFilter, TranslatesTheWindowsListFormToQts)
{
    const struct
    {
        const char *windows;
        const char *qt;
    } cases[] = {
        {"MIDIシーケンス(*.mid;*.rmi)|*.mid;*.rmi|", "MIDIシーケンス(*.mid;*.rmi) (*.mid *.rmi)"},
        {"WAVEサウンド(*.wav)|*.wav|", "WAVEサウンド(*.wav) (*.wav)"},
        {"Music|*.mid|Sounds| *.wav ; *.aif;|", "Music (*.mid);;Sounds (*.wav *.aif)"},
        {"Music|*.mid||Sounds|*.wav|", "Music (*.mid)"}, // the list ends at the double NUL
        {"Music|*.mid|Sounds", "Music (*.mid)"},         // a description without its pattern
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FileFilter::toQt(withNuls(c.windows)), QString::fromUtf8(c.qt)) << c.windows;
}

}
