// SPDX-License-Identifier: GPL-3.0-or-later
// The Options dialog: the background music and the hit sound, each the default file or one of the user's own.
#include "forms/Form3.h"

#include "forms/SoundGroup.h"
#include "widgets/FormLook.h"
#include "widgets/MessageBoxes.h"
#include "widgets/Pictures.h"
#include "system/SettingsStore.h"
#include "sound/Music.h"
#include "sound/SoundSettings.h"

#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <iterator>

namespace {
// Places and sizes, in pixels: frames and buttons on the client area, group members on their frame.
constexpr QRect kFrame1Rect(6, 4, 299, 87);
// Each group's two option rectangles are in the order of the SoundChoice indexes: the default
// option first, the user's own file second.
constexpr QRect kOption1Rects[] = {{6, 14, 291, 13}, {6, 44, 223, 13}};
constexpr QRect kText1Rect(28, 60, 219, 18);
constexpr QRect kCommand1Rect(250, 60, 39, 21);
constexpr QRect kFrame2Rect(6, 98, 299, 111);
constexpr QRect kOption2Rects[] = {{6, 20, 291, 15}, {6, 50, 239, 15}};
constexpr QRect kText2Rect(30, 72, 217, 18);
constexpr QRect kCommand2Rect(250, 72, 39, 21);
constexpr QRect kCommand3Rect(314, 12, 87, 29);
constexpr QRect kCommand4Rect(314, 40, 87, 29);

// SoundGroup::load closes the default prefix with ')' after the default path, and browse joins the
// filter description and pattern with NUL separators before handing them to the chooser.
const SoundGroup::Design kMusicGroup{
    QStringLiteral("Frame1"), QStringLiteral("BGM"), kFrame1Rect,
    QStringLiteral("Option1"), {kOption1Rects[0], kOption1Rects[1]},
    QStringLiteral("Text1"), kText1Rect,
    QStringLiteral("Command1"), kCommand1Rect,
    QStringLiteral("標準BGM("),
    QStringLiteral("MIDIシーケンス(*.mid;*.rmi)"), QStringLiteral("*.mid;*.rmi"),
};

const SoundGroup::Design kHitSoundGroup{
    QStringLiteral("Frame2"), QStringLiteral("効果音"), kFrame2Rect,
    QStringLiteral("Option2"), {kOption2Rects[0], kOption2Rects[1]},
    QStringLiteral("Text2"), kText2Rect,
    QStringLiteral("Command2"), kCommand2Rect,
    QStringLiteral("標準サウンド("),
    QStringLiteral("WAVEサウンド(*.wav)"), QStringLiteral("*.wav"),
};

// With autoDefault off, a focused button never becomes the default, so Enter reaches keyPressEvent
// below instead of pressing a button on its own.
QPushButton *makeButton(const QString &name, const QString &caption, QWidget *parent, const QRect &rect)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(rect);
    button->setAutoDefault(false);
    return button;
}
}

// The chooser is not kept here; it is handed to both groups, which browse through it.
Form3::Form3(SoundSettings &settings, Music &music, FileChooser &chooser, MessageBoxes &messageBoxes, QWidget *parent)
    : QDialog(parent, Qt::Dialog | FormLook::kFixedBorder)
    , m_settings(settings)
    , m_music(music)
    , m_messageBoxes(messageBoxes)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Burrowix Option"));
    setWindowIcon(Pictures::gameIcon());
    setFixedSize(kWidth, kHeight);

    Frame1 = new SoundGroup(kMusicGroup, chooser, this);
    Frame2 = new SoundGroup(kHitSoundGroup, chooser, this);
    Command3 = makeButton(QStringLiteral("Command3"), QStringLiteral("&OK"), this, kCommand3Rect);
    Command4 = makeButton(QStringLiteral("Command4"), QStringLiteral("キャンセル(&C)"), this, kCommand4Rect);

    // The music group starts with its text box, the hit-sound group with its option buttons;
    // tabbing follows this list as written.
    QWidget *const focusOrder[] = {
        Frame1->textBox(), Frame1->option(0), Frame1->option(1), Frame1->browseButton(),
        Frame2->option(0), Frame2->option(1), Frame2->textBox(), Frame2->browseButton(),
        Command3, Command4,
    };
    // Each widget is chained after the one before it: ten widgets make nine setTabOrder calls.
    for (std::size_t i = 1; i < std::size(focusOrder); ++i)
        setTabOrder(focusOrder[i - 1], focusOrder[i]);

    // A group emits optionSelected only for the button that becomes checked, so the handlers get
    // the new index. Its own select() in load and browse also arrives here, which is how a browse
    // enables or disables the text box.
    connect(Frame1, &SoundGroup::optionSelected, this, &Form3::Option1_Click);
    connect(Frame2, &SoundGroup::optionSelected, this, &Form3::Option2_Click);
    connect(Frame1->browseButton(), &QPushButton::clicked, this, &Form3::Command1_Click);
    connect(Frame2->browseButton(), &QPushButton::clicked, this, &Form3::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form3::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form3::Command4_Click);

    Form_Load();
}

void Form3::Form_Load()
{
    // A group opens on the default option only when the current path equals the default path
    // exactly; otherwise the text box is enabled and shows the current path.
    Frame1->load(m_settings.BgmPath, m_settings.defaultBgmPath());
    Frame2->load(m_settings.WavPath, m_settings.defaultWavPath());
}

void Form3::Option1_Click(std::int16_t index)
{
    Frame1->optionClick(index);
}

void Form3::Option2_Click(std::int16_t index)
{
    Frame2->optionClick(index);
}

void Form3::Command1_Click()
{
    Frame1->browse(this);
}

void Form3::Command2_Click()
{
    Frame2->browse(this);
}

void Form3::Command3_Click()
{
    // Both choices are kept together or not at all; when they cannot be, the player is told and
    // the dialog stays open with the choices, nothing changed, to try again or cancel.
    SettingsStore::Failure failure;
    // Both keys go to one write, so either both are stored or neither is. A group on the default
    // option stores "".
    if (!SettingsStore::writeAll(SoundSettings::kSoundSection,
                                 {{SoundSettings::kBgmKey, Frame1->storedValue()}, {SoundSettings::kWavKey, Frame2->storedValue()}},
                                 &failure)) {
        // The message names the settings file and the reason that writeAll gave.
        m_messageBoxes.showMessageBox(QStringLiteral("BGMと効果音の設定を保存できませんでした。\n保存先 : %1\n%2\n設定は変わっていません。")
                                          .arg(failure.file, failure.reason),
                                      QStringLiteral("Burrowix Option"), this);
        return;
    }
    // The settings are reloaded before the music opens, so OpenMusic plays from the newly saved
    // path.
    m_settings.LoadSoundSettings();
    m_music.OpenMusic();
    accept();
}

void Form3::Command4_Click()
{
    // This calls the reject override below, so Cancel also opens the music again.
    reject();
}

void Form3::reject()
{
    // The music is opened before the dialog closes, on the path loaded before the dialog opened,
    // since nothing was saved.
    m_music.OpenMusic();
    QDialog::reject();
}

void Form3::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    // Escape is consumed here so that QDialog's handler, which would call reject, never sees it.
    case Qt::Key_Escape:
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter clicks the focused push button; on any other focused control it does nothing, and
        // it is not passed to QDialog.
        if (auto *button = qobject_cast<QPushButton *>(focusWidget()))
            button->click();
        break;
    default:
        QDialog::keyPressEvent(event);
    }
}
