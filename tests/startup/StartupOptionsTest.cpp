// SPDX-License-Identifier: GPL-3.0-or-later
// The options answered before any window (--help, --version), and Qt's own texts in the user's language.
#include "startup/AppInfo.h"
#include "startup/CommandLineOptions.h"
#include "startup/Translations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

struct Answer
{
    std::optional<int> status;
    QString out;
};

Answer handle(const std::vector<const char *> &arguments)
{
    // The temporary file takes what handle writes, and the fclose deleter closes it however the
    // function returns.
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> out(std::tmpfile(), &std::fclose);
    Answer answer;
    // An empty status means handle answered nothing and the arguments are left to name a picture;
    // zero or one means it answered and start-up ends there.
    answer.status = CommandLineOptions::handle(int(arguments.size()), arguments.data(), out.get());
    // Rewind before reading, because after handle's writes the position is at the end and fread
    // would return nothing.
    std::rewind(out.get());
    QByteArray bytes;
    char buffer[4096];
    // Read in 4096-byte chunks until fread returns 0, so help text longer than one buffer is still
    // read whole.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out.get())) > 0;)
        bytes.append(buffer, qsizetype(n));
    answer.out = QString::fromLocal8Bit(bytes);
    return answer;
}

TEST(StartupOptionsTest, HelpAndVersionAloneAreAnsweredEverythingElseIsThePicture)
{
    const Answer help = handle({"/usr/games/burrowix", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: burrowix [PICTURE]\n"))) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains(QStringLiteral("\"./--name\""))) << "how to name a picture that looks like an option";
    EXPECT_TRUE(help.out.contains(QStringLiteral("  --version  "))) << "options indented for help2man";
    EXPECT_TRUE(help.out.contains(QStringLiteral("~/.local/share/Burrowix/")));

    const Answer version = handle({"burrowix", "--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.startsWith(QStringLiteral("Burrowix %1\n").arg(AppInfo::kVersion))) << version.out.toStdString();
    EXPECT_TRUE(version.out.contains(QStringLiteral("GPL version 3 or later")));

    // Only a lone "--help" or "--version" as the single argument counts: extra words, both options
    // together, near names such as "--helpme" or "-h", and "--" all fall through to the picture
    // path.
    const std::vector<std::vector<const char *>> pictures = {
        {"burrowix"},
        {"burrowix", "heads.png"},
        {"burrowix", "./--help"},
        {"burrowix", "--help", "extra"},
        {"burrowix", "--version", "--help"},
        {"burrowix", "--helpme"},
        {"burrowix", "-h"},
        {"burrowix", "--"},
    };
    for (const auto &arguments : pictures) {
        const Answer answer = handle(arguments);
        // The last argument labels a failure; for the bare program name that label is the program
        // itself.
        EXPECT_FALSE(answer.status.has_value()) << arguments.back();
        EXPECT_EQ(answer.out, QString()) << arguments.back();
    }
}

TEST(StartupOptionsTest, AnOutputThatCannotBeWrittenGivesAFailingStatus)
{
    // Every write to /dev/full fails, so handle must notice the failed output of --help and return
    // 1, not 0.
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> full(std::fopen("/dev/full", "w"), &std::fclose);
    if (!full)
        GTEST_SKIP() << "no /dev/full";
    const char *arguments[] = {"burrowix", "--help"};
    EXPECT_EQ(CommandLineOptions::handle(2, arguments, full.get()), 1);
}

// Qt's standard buttons and the file chooser's labels follow the user's language.
TEST(StartupOptionsTest, QtsOwnTextsAreInTheUsersLanguage)
{
    // The default locale is switched only while install picks its translation, and restored before
    // the assertion so a failure does not leave Japanese for later tests.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    QTranslator *translator = Translations::install();
    QLocale::setDefault(previous);
    ASSERT_NE(translator, nullptr) << "no qtbase_ja in " << Translations::qtTranslationsFolder().toStdString();

    {
        QFileDialog chooser;
        // With the native dialog off, Qt builds the chooser from its own widgets, so its
        // QDialogButtonBox exists to be found and its texts come from Qt's translations.
        chooser.setOption(QFileDialog::DontUseNativeDialog);
        auto *buttons = chooser.findChild<QDialogButtonBox *>();
        ASSERT_NE(buttons, nullptr);
        ASSERT_NE(buttons->button(QDialogButtonBox::Cancel), nullptr);
        const QString cancel = buttons->button(QDialogButtonBox::Cancel)->text();
        EXPECT_TRUE(cancel.contains(QStringLiteral("キャンセル"))) << cancel.toStdString();
        const QString fileName = chooser.labelText(QFileDialog::FileName);
        EXPECT_TRUE(fileName.contains(QStringLiteral("ファイル名"))) << fileName.toStdString();
    }

    // With the Japanese translator removed, the English check below reads Qt's untranslated texts.
    QCoreApplication::removeTranslator(translator);
    delete translator;
    // A language Qt has no translation for leaves the English texts and installs nothing.
    EXPECT_EQ(Translations::install(QLocale(QLocale::Swahili, QLocale::Kenya)), nullptr);
    QDialogButtonBox english(QDialogButtonBox::Cancel);
    // The '&' is stripped because a keyboard mnemonic may sit inside the button text.
    EXPECT_EQ(english.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Cancel"));
}

}
