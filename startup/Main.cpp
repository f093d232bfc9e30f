// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start-up: registration, sound settings, the sprite sheet and the game window.
#include "startup/Main.h"

#include "forms/Form1.h"
#include "system/CommandLine.h"
#include "system/Environment.h"
#include "widgets/MessageBoxes.h"
#include "widgets/PictureFile.h"
#include "system/PrivateProfile.h"
#include "startup/ProgramParts.h"
#include "sound/SoundSettings.h"

#include <QDir>
#include <QPixmap>

#include <cstdio>

namespace {
const QString kRegistrationName = QStringLiteral("quillfen.ini");
const QString kRegistrationSection = QStringLiteral("Burrowix");
const QString kRegistrationKey = QStringLiteral("Path");
const QString kErrorTitle = QStringLiteral("Burrowix");

QString reason(PictureFile::Problem problem)
{
    switch (problem) {
    case PictureFile::Problem::CannotOpen:
        return QStringLiteral("ファイルが見つからないか、開けません。");
    case PictureFile::Problem::TooLarge:
        return QStringLiteral("画像のファイルとしては大きすぎます（64 MiB まで）。");
    case PictureFile::Problem::NotAPicture:
        return QStringLiteral("ビットマップ、JPEG、PNG、アイコンのどの形式でもありません。");
    case PictureFile::Problem::Damaged:
        return QStringLiteral("画像のデータが途中で切れているか、壊れています。");
    case PictureFile::Problem::None:
        break;
    }
    return {};
}

// The picture the command line names cannot be used: the error is reported and the program
// ends. The game window has been loaded but is never shown, and it goes without its unload, as
// a program stopped by an error does.
int refusePicture(MessageBoxes &messageBoxes, Form1 *form, const QString &path, PictureFile::Problem problem)
{
    const QString text = QStringLiteral("「%1」を画像として読み込めませんでした。\n%2").arg(path, reason(problem));
    std::fputs(qPrintable(text + QLatin1Char('\n')), stderr);
    std::fflush(stderr);
    messageBoxes.showMessageBox(text, kErrorTitle);
    delete form;
    return kPictureErrorStatus;
}
}

QString registrationFile()
{
    const QString folder = Environment::variable("windir");
    return folder.isEmpty() ? QString() : folder + QDir::separator() + kRegistrationName;
}

int Main(const ProgramParts &parts)
{
    // Whether the folder can be recorded or not, the game goes on. A folder whose name no text
    // holds is not recorded at all rather than recorded wrongly, nor one without a Windows folder.
    if (const QString file = registrationFile(); !file.isEmpty() && parts.programFolderIsItsName)
        WritePrivateProfileString(kRegistrationSection, kRegistrationKey, parts.programFolder, file);

    // Before the window loads: its load opens the music from BgmPath.
    parts.settings.LoadSoundSettings();

    auto *form = new Form1(parts.round, parts.music, parts.settings, parts.messageBoxes, parts.fileChooser,
                           parts.urlOpener, parts.programFolder);
    form->setAttribute(Qt::WA_DeleteOnClose);

    // Before the window is first shown, so that its first painting already uses the picture.
    if (!CommandLine::text().isEmpty()) {
        const QString path = CommandLine::text();
        PictureFile::Problem problem = PictureFile::Problem::None;
        const QImage picture = PictureFile::load(CommandLine::fileName(), &problem);
        if (picture.isNull())
            return refusePicture(parts.messageBoxes, form, path, problem);
        // The holes show a plain copy of the picture's colours: whatever it holds as transparent
        // is dropped here, before a pixmap would fold it into its colours.
        form->setImage1Picture(QPixmap::fromImage(picture.convertToFormat(QImage::Format_RGB32)));
    }

    form->show();
    return 0;
}
