// SPDX-License-Identifier: GPL-3.0-or-later
// The two options the program answers before it opens any window: --help and --version.
#include "startup/CommandLineOptions.h"

#include "startup/AppInfo.h"

#include <QByteArray>
#include <QFileInfo>

#include <cstring>

namespace CommandLineOptions {

// Both %1 markers become programName and %2 becomes the home page, since arg(a, b) fills the
// lowest-numbered markers in order.
QString helpText(const QString &programName)
{
    // Laid out as help2man reads it: a usage line, paragraphs, the options indented with their
    // descriptions, and a "Report bugs" line at the end.
    return QStringLiteral(
               "Usage: %1 [PICTURE]\n"
               "  or:  %1 --help | --version\n"
               "\n"
               "穴から出てくる頭をたたくゲームです。60 秒のあいだに、穴から出きった頭を\n"
               "マウスでたたくと 100 点です。\n"
               "A whack-a-mole game: for 60 seconds, hit every head that is fully out of its\n"
               "hole with the mouse to score 100 points.\n"
               "\n"
               "PICTURE を指定すると、その画像 (BMP、JPEG、PNG、ICO) を頭の絵として使います\n"
               "(32 x 32 の 4 こまを横に並べた絵)。引数はすべて空白 1 つでつないで 1 つの名前に\n"
               "なります。\"--\" で始まる名前の画像は \"./--name\" のように指定してください。\n"
               "PICTURE names a picture (BMP, JPEG, PNG or ICO) used for the heads: four 32 x 32\n"
               "frames side by side. All arguments joined by one blank make one name. Name a\n"
               "picture whose name begins with \"--\" as \"./--name\".\n"
               "\n"
               "Options:\n"
               "  --help     この説明を表示して終了します / show this help and exit\n"
               "  --version  版を表示して終了します / show the version and exit\n"
               "\n"
               "Files:\n"
               "  tokuten.txt  最後のゲームの結果。プログラムのフォルダーに書けないときは\n"
               "               $XDG_DATA_HOME/Burrowix/ (~/.local/share/Burrowix/) に置きます。\n"
               "               The last game's result: beside the program, or in\n"
               "               $XDG_DATA_HOME/Burrowix/ when the program's folder cannot be written.\n"
               "  $XDG_CONFIG_HOME/Burrowix/Burrowix.conf\n"
               "               音楽と効果音の設定 / the music and hit-sound choices\n"
               "\n"
               "Home page: %2\n")
        .arg(programName, AppInfo::kHomePage);
}

QString versionText()
{
    // %1 becomes AppInfo::kVersion.
    return QStringLiteral(
               "Burrowix %1\n"
               "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
               "Pictures and sounds: CC BY-SA 4.0 <https://creativecommons.org/licenses/by-sa/4.0/>.\n"
               "This is free software: you are free to change and redistribute it.\n"
               "There is NO WARRANTY, to the extent permitted by law.\n")
        .arg(AppInfo::kVersion);
}

std::optional<int> handle(int argc, const char *const *argv, std::FILE *out)
{
    // The count must be exactly 2. "prog --help extra" gives nullopt, as does "prog --helpx", so
    // such arguments go on to name the picture.
    if (argc != 2)
        return std::nullopt;
    QString text;
    if (std::strcmp(argv[1], "--help") == 0)
        text = helpText(QFileInfo(QString::fromLocal8Bit(argv[0])).fileName());
    else if (std::strcmp(argv[1], "--version") == 0)
        text = versionText();
    else
        return std::nullopt;
    // The text is encoded for the locale, so the Japanese and English lines go out in the
    // terminal's character set.
    const QByteArray bytes = text.toLocal8Bit();
    const bool written = std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), out) == std::size_t(bytes.size());
    // A short write or a failed flush gives status 1. Buffered output may fail only at the flush,
    // so the flush is checked as well.
    return written && std::fflush(out) == 0 ? 0 : 1;
}

}
