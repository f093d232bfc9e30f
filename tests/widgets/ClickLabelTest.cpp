// SPDX-License-Identifier: GPL-3.0-or-later
// The click label draws every text exactly as a plain label does, the texts it keeps laid out too.
#include "widgets/ClickLabel.h"
#include "widgets/Fonts.h"
#include "widgets/FormLook.h"

#include <QImage>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct Case
{
    const char *text;
    QFont font;
    QSize size;
};

QImage shot(QLabel &label)
{
    return label.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether anything but the background was drawn.
bool hasInk(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != image.pixel(0, 0))
                return true;
        }
    }
    return false;
}

TEST(ClickLabelTest, DrawsEveryTextAsAPlainLabelDoes)
{
    Fonts::install();
    const QFont caption = Fonts::pixelFont(Fonts::kUiGothic, 12);
    const QFont display = Fonts::pixelFont(Fonts::kPGothic, 21);
    // The captions in the order a game shows them (Start, Stop and back: the kept copies), the
    // window's other texts, a label smaller than its text, and texts the label leaves to QLabel
    // (a mnemonic, rich text, two lines, none, an underlined link).
    const Case cases[] = {
        {"Start", caption, {27, 13}}, {"Stop", caption, {27, 13}},  {"Start", caption, {27, 13}},
        {"Stop", caption, {27, 13}},  {"About", caption, {33, 13}}, {"Option", caption, {40, 13}},
        {"時間 :", caption, {40, 14}}, {"60", display, {30, 24}},     {"Option", display, {20, 8}},
        {"R&D", caption, {40, 13}},   {"<b>Start</b>", caption, {40, 13}}, {"a\nb", caption, {40, 30}},
        {"", caption, {40, 13}},      {"https://example.org/", Fonts::pixelFont(Fonts::kPGothic, 14, true), {160, 16}},
    };

    QWidget window;
    window.resize(200, 100);
    auto *plain = new QLabel(&window);
    QLabel *click = new ClickLabel(QString(), &window);
    for (QLabel *label : {plain, click}) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        FormLook::setTextColor(label, QColor(255, 255, 200));
    }
    window.show();
    for (const Case &c : cases) {
        for (QLabel *label : {plain, click}) {
            label->setFont(c.font);
            label->setText(QString::fromUtf8(c.text));
            label->resize(c.size);
        }
        const QImage expected = shot(*plain);
        // A comparison of two blank pictures would prove nothing.
        EXPECT_EQ(hasInk(expected), *c.text != '\0') << c.text;
        EXPECT_EQ(shot(*click), expected)
            << c.text << " at " << c.font.pixelSize() << " px in " << c.size.width() << "×" << c.size.height();
    }
}

}
