// One command string of the multimedia command layer, taken apart into its verb and arguments.
#include "sound/mci/MciCommand.h"

#include "sound/mci/MciError.h"

#include <QStringList>

namespace {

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
        if (text[i] == QLatin1Char('"')) {
            const qsizetype close = text.indexOf(QLatin1Char('"'), i + 1);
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

}

MciCommand MciCommand::parse(const QString &text)
{
    QStringList words;
    if (const int error = splitWords(text, words))
        return failure(error);
    if (words.isEmpty())
        return failure(MciError::kMissingCommandString);

    MciCommand command;
    const QString &verb = words.first();
    if (is(verb, "open"))
        command.verb = Verb::Open;
    else if (is(verb, "play"))
        command.verb = Verb::Play;
    else if (is(verb, "close"))
        command.verb = Verb::Close;
    else
        return failure(MciError::kUnrecognizedCommand);

    if (words.size() < 2)
        return failure(command.verb == Verb::Open ? MciError::kMissingParameter : MciError::kMissingDeviceName);
    if (command.verb == Verb::Open)
        command.file = words[1];
    else
        command.alias = words[1];

    bool aliasGiven = false;
    for (qsizetype i = 2; i < words.size(); ++i) {
        const QString &word = words[i];
        if (is(word, "notify")) {
            if (command.notify)
                return failure(MciError::kDuplicateFlags);
            command.notify = true;
        } else if (command.verb == Verb::Open && is(word, "alias")) {
            if (aliasGiven)
                return failure(MciError::kDuplicateFlags);
            if (i + 1 >= words.size() || words[i + 1].isEmpty())
                return failure(MciError::kMissingParameter);
            command.alias = words[++i];
            aliasGiven = true;
        } else {
            return failure(MciError::kUnrecognizedKeyword);
        }
    }
    if (command.verb == Verb::Open && !aliasGiven)
        command.alias = command.file;
    if (command.alias.isEmpty())
        return failure(command.verb == Verb::Open ? MciError::kMissingParameter : MciError::kMissingDeviceName);
    return command;
}
