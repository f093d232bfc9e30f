// SPDX-License-Identifier: GPL-3.0-or-later
// The private-profile writer: one key=value entry in one [section] of an INI file.
#include "system/PrivateProfile.h"

#include "system/AnsiCodePage.h"
#include "system/RegularFile.h"

#include <QByteArray>
#include <QList>
#include <QSaveFile>

#include <optional>

namespace {

const QByteArray kUtf8Mark("\xEF\xBB\xBF");

struct Line
{
    QByteArray text;
    QByteArray ending; // "\n", "\r\n", or empty for a last line without one
};

// Lines end in LF, CR LF or a lone CR (as old Mac files do); each keeps its own ending.
QList<Line> splitLines(const QByteArray &data)
{
    QList<Line> lines;
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype end = start;
        while (end < data.size() && data.at(end) != '\n' && data.at(end) != '\r')
            ++end;
        qsizetype next = end;
        if (next < data.size() && data.at(next) == '\r')
            ++next;
        if (next < data.size() && data.at(next) == '\n')
            ++next;
        lines.append({data.mid(start, end - start), data.mid(end, next - end)});
        start = next;
    }
    return lines;
}

bool sameName(const QByteArray &a, const QByteArray &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The name in a "[name]" line, blanks around it removed; nothing for any other line.
std::optional<QByteArray> sectionName(const QByteArray &line)
{
    const QByteArray trimmed = line.trimmed();
    const qsizetype close = trimmed.lastIndexOf(']');
    if (!trimmed.startsWith('[') || close < 0)
        return std::nullopt;
    return trimmed.mid(1, close - 1).trimmed();
}

// The key of a "key=value" line, blanks around it removed; nothing for comments and other lines.
std::optional<QByteArray> keyName(const QByteArray &line)
{
    const QByteArray trimmed = line.trimmed();
    const qsizetype equals = trimmed.indexOf('=');
    if (trimmed.startsWith(';') || trimmed.startsWith('#') || equals < 0)
        return std::nullopt;
    return trimmed.left(equals).trimmed();
}

bool hasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// Reads the whole file; an empty array for a file that does not exist, nothing for one that is
// not a regular file, is too large or cannot be read.
std::optional<QByteArray> readExisting(const QString &fileName)
{
    RegularFile::Contents contents = RegularFile::read(fileName, kMaxProfileBytes);
    if (contents.status == RegularFile::Status::Missing)
        return QByteArray();
    if (contents.status != RegularFile::Status::Ok)
        return std::nullopt;
    return std::move(contents.bytes);
}

void setEntry(QList<Line> &lines, const QByteArray &section, const QByteArray &key, const QByteArray &value)
{
    const QByteArray entry = key + '=' + value;
    const QByteArray newLine = lines.isEmpty() || lines.first().ending.isEmpty() ? QByteArray("\n")
                                                                                : lines.first().ending;
    const auto insertAt = [&](qsizetype index, const QByteArray &text) {
        if (index > 0 && lines[index - 1].ending.isEmpty())
            lines[index - 1].ending = newLine;
        lines.insert(index, {text, newLine});
    };

    qsizetype header = -1;
    for (qsizetype i = 0; i < lines.size() && header < 0; ++i) {
        if (const auto name = sectionName(lines[i].text); name && sameName(*name, section))
            header = i;
    }
    if (header < 0) {
        qsizetype end = lines.size();
        if (end > 0 && !lines.last().text.trimmed().isEmpty())
            insertAt(end++, {});
        insertAt(end, '[' + section + ']');
        insertAt(end + 1, entry);
        return;
    }

    qsizetype lastFilled = header;
    for (qsizetype i = header + 1; i < lines.size() && !sectionName(lines[i].text); ++i) {
        if (const auto name = keyName(lines[i].text); name && sameName(*name, key)) {
            lines[i].text = entry;
            return;
        }
        if (!lines[i].text.trimmed().isEmpty())
            lastFilled = i;
    }
    insertAt(lastFilled + 1, entry);
}

}

QByteArray privateProfileWithEntry(const QByteArray &file, const QByteArray &section, const QByteArray &key,
                                   const QByteArray &value)
{
    // A UTF-8 byte-order mark stays at the start and is no part of the first line's name.
    const QByteArray mark = file.startsWith(kUtf8Mark) ? kUtf8Mark : QByteArray();
    QList<Line> lines = splitLines(file.mid(mark.size()));
    setEntry(lines, section, key, value);
    QByteArray data = mark;
    for (const Line &line : lines)
        data += line.text + line.ending;
    return data;
}

bool WritePrivateProfileString(const QString &section, const QString &key, const QString &value,
                               const QString &fileName)
{
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value))
        return false;
    const auto ansiSection = AnsiCodePage::encode(section);
    const auto ansiKey = AnsiCodePage::encode(key);
    const auto ansiValue = AnsiCodePage::encode(value);
    if (!ansiSection || !ansiKey || !ansiValue)
        return false;

    const auto existing = readExisting(fileName);
    // A UTF-16 file would be spoilt by lines of single bytes: it is left as it is.
    if (!existing || existing->startsWith("\xFF\xFE") || existing->startsWith("\xFE\xFF"))
        return false;
    const QByteArray data = privateProfileWithEntry(*existing, *ansiSection, *ansiKey, *ansiValue);

    // Written beside the old file and renamed over it, so a failed write leaves the old file whole.
    // Where no new file can be made beside it, the file is not rewritten in place: a write cut
    // short there would lose the other programs' lines.
    QSaveFile file(fileName);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // QSaveFile::write only fills a buffer: a full disk shows in the flush, which commit() would
    // not report before renaming the short file over the old one.
    if (file.write(data) != data.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
