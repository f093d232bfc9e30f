// SPDX-License-Identifier: GPL-3.0-or-later
// One command string of the multimedia command layer, taken apart into its verb and arguments.
#include "sound/mci/MciCommand.h"

#include "sound/mci/MciError.h"

#include <QStringList>

#include <optional>

namespace {

constexpr QChar kQuote = QLatin1Char('"');

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Splits the text into words; a word that begins with a double quote runs to the next one.
// Returns 0 or kNoClosingQuote.
int splitWords(const QString &text, QStringList &words)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        if (isBlank(text[i])) {
            ++i;
            continue;
        }
        if (text[i] == kQuote) {
            const qsizetype close = text.indexOf(kQuote, i + 1);
            if (close < 0)
                return MciError::kNoClosingQuote;
            words.append(text.mid(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        const qsizetype start = i;
        while (i < n && !isBlank(text[i]))
            ++i;
        words.append(text.mid(start, i - start));
    }
    return MciError::kNone;
}

bool is(const QString &word, const char *keyword)
{
    return word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

MciCommand failure(int error)
{
    MciCommand command;
    command.error = error;
    return command;
}

// Reads the words after the device or file name into `command`; 0 or the error.
int readOptions(const QStringList &words, MciCommand &command, bool &aliasGiven)
{
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString &word = words[i];
        if (is(word, "notify")) {
            if (command.notify)
                return MciError::kDuplicateFlags;
            command.notify = true;
        } else if (command.verb == MciCommand::Verb::Open && is(word, "alias")) {
            if (aliasGiven)
                return MciError::kDuplicateFlags;
            if (i + 1 >= words.size() || words[i + 1].isEmpty())
                return MciError::kMissingParameter;
            command.alias = words[++i];
            aliasGiven = true;
        } else {
            return MciError::kUnrecognizedKeyword;
        }
    }
    return MciError::kNone;
}

// True if `tail`, the text after a quote, would end a quoted file name there: nothing but
// blanks, or a blank and then options that read without error and hold no quote.
bool endsQuotedName(const QString &tail)
{
    if (tail.isEmpty())
        return true;
    if (!isBlank(tail.front()) || tail.contains(kQuote))
        return false;
    QStringList words;
    splitWords(tail, words);
    MciCommand probe;
    bool aliasGiven = false;
    return readOptions(words, probe, aliasGiven) == MciError::kNone;
}

// Where the quoted file name that opens at `open` closes: at the last quote after which the
// command reads as a whole, so that any file name a Linux file can have comes through when it
// is put between quotes, quotes and the words "alias" or "notify" inside it included. If no
// quote ends the command well, at the next quote, and what follows it gives the error.
std::optional<qsizetype> closingQuote(const QString &text, qsizetype open)
{
    const qsizetype first = text.indexOf(kQuote, open + 1);
    if (first < 0)
        return std::nullopt;
    for (qsizetype at = text.lastIndexOf(kQuote); at > first; at = text.lastIndexOf(kQuote, at - 1))
        if (endsQuotedName(text.mid(at + 1)))
            return at;
    return first;
}

}

MciCommand MciCommand::parse(const QString &text)
{
    // The verb is the first word.
    qsizetype at = 0;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    if (at == text.size())
        return failure(MciError::kMissingCommandString);
    const qsizetype verbStart = at;
    while (at < text.size() && !isBlank(text[at]))
        ++at;
    const QString verb = text.mid(verbStart, at - verbStart);

    MciCommand command;
    if (is(verb, "open"))
        command.verb = Verb::Open;
    else if (is(verb, "cue"))
        command.verb = Verb::Cue;
    else if (is(verb, "play"))
        command.verb = Verb::Play;
    else if (is(verb, "close"))
        command.verb = Verb::Close;
    else
        return failure(MciError::kUnrecognizedCommand);

    // The second word: the file to open, or the device to play or close.
    while (at < text.size() && isBlank(text[at]))
        ++at;
    if (at == text.size())
        return failure(command.verb == Verb::Open ? MciError::kMissingParameter : MciError::kMissingDeviceName);
    QString name;
    if (text[at] == kQuote) {
        const std::optional<qsizetype> close = command.verb == Verb::Open ? closingQuote(text, at)
                                                                            : std::optional(text.indexOf(kQuote, at + 1));
        if (!close || *close < 0)
            return failure(MciError::kNoClosingQuote);
        name = text.mid(at + 1, *close - at - 1);
        at = *close + 1;
    } else {
        const qsizetype start = at;
        while (at < text.size() && !isBlank(text[at]))
            ++at;
        name = text.mid(start, at - start);
    }
    if (command.verb == Verb::Open)
        command.file = name;
    else
        command.alias = name;

    QStringList words;
    if (const int error = splitWords(text.mid(at), words))
        return failure(error);
    bool aliasGiven = false;
    if (const int error = readOptions(words, command, aliasGiven))
        return failure(error);
    if (command.verb == Verb::Open && !aliasGiven)
        command.alias = command.file;
    if (command.alias.isEmpty())
        return failure(command.verb == Verb::Open ? MciError::kMissingParameter : MciError::kMissingDeviceName);
    return command;
}
