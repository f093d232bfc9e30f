// SPDX-License-Identifier: GPL-3.0-or-later
// The numeric error codes of the multimedia command layer and the texts shown for them.
#include "sound/mci/MciError.h"

namespace MciError {

// Each code declared in MciError.h has its own case; kNone has a text too, so a caller may pass
// any result of mciSendString without checking it first.
QString text(int code)
{
    switch (code) {
    case kNone:
        return QStringLiteral("エラーはありません。");
    case kUnrecognizedKeyword:
        return QStringLiteral("コマンドに使えないキーワードが含まれています。");
    case kUnrecognizedCommand:
        return QStringLiteral("このコマンドは認識できません。");
    case kInvalidDeviceName:
        return QStringLiteral("デバイスが開かれていません。");
    case kMissingCommandString:
        return QStringLiteral("コマンドが空です。");
    case kMissingParameter:
        return QStringLiteral("コマンドに必要なパラメータがありません。");
    case kFileNotFound:
        return QStringLiteral("ファイルが見つかりません。");
    case kDuplicateAlias:
        return QStringLiteral("このエイリアスは既に使われています。");
    case kMissingDeviceName:
        return QStringLiteral("デバイス名が指定されていません。");
    case kNoClosingQuote:
        return QStringLiteral("ファイル名を閉じる引用符がありません。");
    case kDuplicateFlags:
        return QStringLiteral("同じキーワードが二度指定されています。");
    case kInvalidFile:
        return QStringLiteral("ファイルを開けません。演奏できる形式ではないか、ファイルが壊れています。");
    // Any other code, including one added to the header without a case here, gets the generic
    // sentence; for example, 300 fills %1 with 300.
    default:
        return QStringLiteral("不明なエラーです (エラー番号 %1)。").arg(code);
    }
}

QString boxText(const QString &command, int code)
{
    // The two newlines leave a blank line between the reason and the labelled command, which is
    // appended exactly as it was sent.
    return text(code) + QStringLiteral("\n\nコマンド: ") + command;
}

}
