// SPDX-License-Identifier: GPL-3.0-or-later
// The real modal message boxes: a text, a title and one OK button, no icon.
#include "widgets/MessageBox.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QIcon>
#include <QList>
#include <QMessageBox>
#include <QScreen>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <climits>

namespace {
// A message box wraps its text at about half the screen's width, up to this many pixels...
constexpr int kWrapWidth = 500;
// ...less its margins: the narrowest the text is taken to be laid out at, in pixels.
constexpr int kWrapMargins = 40;
// Room the box needs around its text (title bar, margins, the button row), in pixels.
constexpr int kRoomAroundText = 160;
// Rows a single line of text may take once wrapped, before it loses its middle.
constexpr int kRowsPerLine = 4;

// The line with every stretch that cannot be wrapped (a long file name without a blank) shortened
// in its middle to the given width, so that the box never wraps a word anywhere at the screen's width.
QString withShortWords(const QString &line, const QFontMetrics &metrics, int width)
{
    QString shortened;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, line);
    qsizetype start = 0;
    for (qsizetype end = breaks.toNextBoundary(); end > 0; end = breaks.toNextBoundary()) {
        shortened += metrics.elidedText(line.mid(start, end - start), Qt::ElideMiddle, width);
        start = end;
    }
    return shortened;
}

// Rows the line takes when wrapped at width.
int rowsOf(const QString &line, const QFontMetrics &metrics, int width)
{
    const QRect laidOut = metrics.boundingRect(QRect(0, 0, width, INT_MAX / 2), Qt::TextWordWrap, line);
    return std::max(1, (laidOut.height() + metrics.lineSpacing() - 1) / metrics.lineSpacing());
}

// The text as it fits on the screen: too long a stretch or line (a long file name, thousands of
// arguments) loses its middle, and of more lines than the screen's height holds, those in the
// middle give way to one "…", so that the box and its OK button stay on the screen. A text that
// fits is left as it is.
QString fitted(const QString &text, const QFontMetrics &metrics, const QRect &screen)
{
    const int width = std::min(screen.width() / 2, kWrapWidth) - kWrapMargins;
    if (width <= 0)
        return text;
    QStringList lines = text.split(QLatin1Char('\n'));
    QList<int> rows;
    int total = 0;
    for (QString &line : lines) {
        line = metrics.elidedText(withShortWords(line, metrics, width), Qt::ElideMiddle, width * kRowsPerLine);
        rows.append(rowsOf(line, metrics, width));
        total += rows.last();
    }
    const int mostRows = std::max(1, (screen.height() - kRoomAroundText) / metrics.lineSpacing());
    if (total <= mostRows)
        return lines.join(QLatin1Char('\n'));

    // Lines are kept from both ends in turn while they fit beside the row of the "…".
    int used = 1;
    qsizetype head = 0;
    qsizetype tail = 0;
    for (bool fromHead = true; head + tail < lines.size(); fromHead = !fromHead) {
        const qsizetype next = fromHead ? head : lines.size() - 1 - tail;
        if (used + rows.at(next) > mostRows)
            break;
        used += rows.at(next);
        ++(fromHead ? head : tail);
    }
    return (lines.mid(0, head) + QStringList{QStringLiteral("…")} + lines.mid(lines.size() - tail)).join(QLatin1Char('\n'));
}
}

void QtMessageBoxes::showMessageBox(const QString &text, const QString &title, QWidget *parent)
{
    QMessageBox box(QMessageBox::NoIcon, title, QString(), QMessageBox::Ok, parent);
    // The texts name files and arguments, which are shown as they are, never read as markup.
    box.setTextFormat(Qt::PlainText);
    // What the box shows is what a screen reader reads from it.
    const QScreen *screen = box.screen();
    box.setText(screen ? fitted(text, QFontMetrics(box.font()), screen->availableGeometry()) : text);
    // Some styles (the generic and KDE ones) give standard buttons a tick or cross icon; these
    // boxes have a plain OK button.
    if (QAbstractButton *ok = box.button(QMessageBox::Ok))
        ok->setIcon(QIcon());
    box.exec();
}
