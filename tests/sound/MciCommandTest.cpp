// SPDX-License-Identifier: GPL-3.0-or-later
// The command strings of the multimedia layer: what each reads as, and why a bad one is refused.
#include "sound/mci/MciCommand.h"
#include "sound/mci/MciError.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using Verb = MciCommand::Verb;

struct ParseCase
{
    const char *text;
    int error;
    Verb verb = Verb::Open;
    const char *file = "";
    const char *alias = "";
    bool notify = false;
};

void PrintTo(const ParseCase &c, std::ostream *os)
{
    *os << '[' << c.text << ']';
}

class MciCommandParse : public testing::TestWithParam<ParseCase>
{
};

TEST_P(MciCommandParse, ReadsVerbFileAliasAndNotifyOrGivesTheError)
{
    const ParseCase &c = GetParam();
    const MciCommand command = MciCommand::parse(QString::fromUtf8(c.text));
    ASSERT_EQ(command.error, c.error);
    if (c.error)
        return;
    EXPECT_EQ(command.verb, c.verb);
    EXPECT_EQ(command.file, QString::fromUtf8(c.file));
    EXPECT_EQ(command.alias, QString::fromUtf8(c.alias));
    EXPECT_EQ(command.notify, c.notify);
}

INSTANTIATE_TEST_SUITE_P(Commands, MciCommandParse, testing::Values(
    // What the sound procedures send.
    ParseCase{R"(open "/games/burrowix/bgm.mid" alias MIDI)", 0, Verb::Open, "/games/burrowix/bgm.mid", "MIDI"},
    ParseCase{"cue MIDI", 0, Verb::Cue, "", "MIDI"},
    ParseCase{"play MIDI notify", 0, Verb::Play, "", "MIDI", true},
    ParseCase{"close MIDI", 0, Verb::Close, "", "MIDI"},
    ParseCase{"cue", MciError::kMissingDeviceName},
    ParseCase{"cue MIDI alias x", MciError::kUnrecognizedKeyword},
    // A quoted file name keeps its blanks, the word "alias" and Japanese characters.
    ParseCase{R"(open "/home/user/My Music/a b.mid" alias MIDI)", 0, Verb::Open, "/home/user/My Music/a b.mid", "MIDI"},
    ParseCase{R"(open "/tmp/alias MIDI/x.mid" alias MIDI)", 0, Verb::Open, "/tmp/alias MIDI/x.mid", "MIDI"},
    ParseCase{R"(open "/tmp/音楽 フォルダ/曲.mid" alias MIDI)", 0, Verb::Open, "/tmp/音楽 フォルダ/曲.mid", "MIDI"},
    // Unquoted, the file name ends at the first blank and the rest is not understood.
    ParseCase{"open /tmp/bgm.mid alias MIDI", 0, Verb::Open, "/tmp/bgm.mid", "MIDI"},
    ParseCase{"open /home/user/My Music/a.mid alias MIDI", MciError::kUnrecognizedKeyword},
    // Case, extra blanks and tabs, an open without an alias.
    ParseCase{"  OPEN\t/tmp/bgm.mid   Alias midi  NOTIFY ", 0, Verb::Open, "/tmp/bgm.mid", "midi", true},
    ParseCase{"open /tmp/bgm.mid", 0, Verb::Open, "/tmp/bgm.mid", "/tmp/bgm.mid"},
    ParseCase{R"(open "" alias MIDI)", 0, Verb::Open, "", "MIDI"},
    // Refused.
    ParseCase{"", MciError::kMissingCommandString},
    ParseCase{" \t ", MciError::kMissingCommandString},
    ParseCase{"stop MIDI", MciError::kUnrecognizedCommand},
    ParseCase{"open", MciError::kMissingParameter},
    ParseCase{"open /tmp/bgm.mid alias", MciError::kMissingParameter},
    ParseCase{R"(open /tmp/bgm.mid alias "")", MciError::kMissingParameter},
    ParseCase{R"(open "/tmp/bgm.mid alias MIDI)", MciError::kNoClosingQuote},
    ParseCase{"open /tmp/bgm.mid alias A alias B", MciError::kDuplicateFlags},
    ParseCase{"open /tmp/bgm.mid type sequencer alias MIDI", MciError::kUnrecognizedKeyword},
    ParseCase{"play", MciError::kMissingDeviceName},
    ParseCase{"close", MciError::kMissingDeviceName},
    ParseCase{"play MIDI from 0", MciError::kUnrecognizedKeyword},
    ParseCase{"play MIDI notify notify", MciError::kDuplicateFlags},
    ParseCase{"close MIDI alias X", MciError::kUnrecognizedKeyword},
    // A quoted name ends at the last quote after which the command reads well; when none does,
    // at the next quote, and the rest gives the error.
    ParseCase{R"(open "a"b alias MIDI)", MciError::kUnrecognizedKeyword},
    ParseCase{R"(open "a" bogus "b" alias MIDI)", 0, Verb::Open, R"(a" bogus "b)", "MIDI"},
    ParseCase{R"(open "a" alias MIDI bogus)", MciError::kUnrecognizedKeyword},
    ParseCase{R"(close "MIDI")", 0, Verb::Close, "", "MIDI"}));

// The sound procedures put the music's path between quotes, whatever it holds: every name a
// Linux file can have comes back whole, quotes and the command's own keywords included.
TEST(MciCommandQuotedPath, AnyFileNameComesBackWholeFromTheOpenTheMusicProcedureBuilds)
{
    const char *const names[] = {
        "bgm.mid",
        "say \"hi\".mid",
        "\"lead.mid",
        "end.mid\"",
        "\"",
        "\"\"",
        "a\" b",
        "x\" alias MIDI",
        "x\" alias MIDI\" alias MIDI",
        "x\" notify",
        "x\" alias",
        "x\" alias \"y\"",
        "x\"\talias\tMIDI",
        "q\" alias MIDI notify",
        "trailing blank ",
        " leading blank",
        "\" alias ",
        "音楽 \"フォルダ\"/曲.mid",
        "tab\there",
    };
    for (const char *name : names) {
        const QString path = QStringLiteral("/tmp/") + QString::fromUtf8(name);
        SCOPED_TRACE(path.toStdString());
        for (const char *options : {"", " notify"}) {
            const MciCommand command = MciCommand::parse(QStringLiteral("open \"") + path + QStringLiteral("\" alias MIDI") + QLatin1String(options));
            ASSERT_EQ(command.error, 0);
            EXPECT_EQ(command.file, path);
            EXPECT_EQ(command.alias, QStringLiteral("MIDI"));
            EXPECT_EQ(command.notify, *options != '\0');
        }
        const MciCommand bare = MciCommand::parse(QStringLiteral("open \"") + path + QStringLiteral("\""));
        ASSERT_EQ(bare.error, 0);
        EXPECT_EQ(bare.file, path);
    }
}

TEST(MciError, EveryCodeHasItsOwnJapaneseReasonAndTheBoxNamesTheCommand)
{
    const int codes[] = {MciError::kUnrecognizedKeyword, MciError::kUnrecognizedCommand, MciError::kInvalidDeviceName,
        MciError::kMissingCommandString, MciError::kMissingParameter, MciError::kFileNotFound,
        MciError::kDuplicateAlias, MciError::kMissingDeviceName, MciError::kNoClosingQuote,
        MciError::kDuplicateFlags, MciError::kInvalidFile};
    QStringList texts;
    for (const int code : codes) {
        const QString text = MciError::text(code);
        EXPECT_FALSE(texts.contains(text)) << code;
        EXPECT_TRUE(text.endsWith(QStringLiteral("。"))) << code;
        texts.append(text);
    }
    EXPECT_EQ(MciError::text(MciError::kInvalidDeviceName), QStringLiteral("デバイスが開かれていません。"));
    EXPECT_TRUE(MciError::text(999).contains(QStringLiteral("999")));
    const QString box = MciError::boxText(QStringLiteral("close MIDI"), MciError::kInvalidDeviceName);
    EXPECT_TRUE(box.startsWith(MciError::text(MciError::kInvalidDeviceName)));
    EXPECT_TRUE(box.endsWith(QStringLiteral("close MIDI")));
}

}
