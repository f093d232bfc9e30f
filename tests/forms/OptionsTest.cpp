// SPDX-License-Identifier: GPL-3.0-or-later
// The Options dialog: its layout, the states of its two groups, what OK, Cancel and the close box
// save, and the Option button that opens it.
#include "forms/Form3.h"
#include "forms/Form1.h"
#include "system/SettingsStore.h"

#include "support/RecordedParts.h"
#include "support/FileSystemTricks.h"
#include "support/TestSupport.h"
#include "QtPrinters.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

// Section under which SettingsStore keeps both groups' keys; every read and write in these tests
// goes through it.
const QString kSection = QStringLiteral("Setting");
// Caption shared by both own-file option buttons; the layout test compares Option1_1 and Option2_1
// with it and checks that it fits their width.
const QString kOwnFileCaption = QStringLiteral("自分で設定する(下にファイル名を入力)");

// The members of one of the dialog's two groups, and the shared path and settings key behind it.
struct Group
{
    // Used only to print a group and to build parameterized test names.
    const char *label;
    // option is a base name: stateOf and clickOption append "_0" for the default button and "_1"
    // for the own-file button; text is the line edit and browse the button that asks the file
    // chooser.
    QString option, text, browse;
    // Key under kSection where the group's choice is stored; an empty value stands for the default
    // file in every case row.
    QString key;
    // File name in the program folder that expand puts into {default}, upper-cases for {DEFAULT}
    // and prefixes with "own/my " for {own}.
    QString defaultFile;
    // Member pointer into SoundSettings: pathOf reads and writes parts.settings through it, and
    // otherGroup compares it to tell the two groups apart.
    QString SoundSettings::*path;
    // Filter the Browse step expects to be passed to the chooser, compared exactly: description,
    // NUL, patterns, NUL.
    QString filter;
};

// Music group: Option1_*, Text1 and Command1, stored under "bgm", default bgm.mid.
const Group kMusic{"music", QStringLiteral("Option1"), QStringLiteral("Text1"), QStringLiteral("Command1"),
                   QStringLiteral("bgm"), QStringLiteral("bgm.mid"), &SoundSettings::BgmPath,
                   QStringLiteral("MIDIシーケンス(*.mid;*.rmi)") + QChar(u'\0') + QStringLiteral("*.mid;*.rmi") + QChar(u'\0')};
// Hit-sound group: Option2_*, Text2 and Command2, stored under "wav", default hit.wav.
const Group kHitSound{"hit sound", QStringLiteral("Option2"), QStringLiteral("Text2"), QStringLiteral("Command2"),
                      QStringLiteral("wav"), QStringLiteral("hit.wav"), &SoundSettings::WavPath,
                      QStringLiteral("WAVEサウンド(*.wav)") + QChar(u'\0') + QStringLiteral("*.wav") + QChar(u'\0')};

// The program in a scratch folder with the two default files, the same in capitals, and own
// files elsewhere (each also with a trailing blank); the store and both paths start at the
// defaults. Sounds and message boxes are recorded.
class OptionsFixture : public testing::Test
{
protected:
    // Each step must succeed: the case rows rely on every {own}, "{own} " and {DEFAULT} path
    // naming an existing file.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // Holds the own files, so they sit apart from the defaults in the program folder.
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("own")));
        for (const char *name : {"bgm.mid", "hit.wav"}) {
            // kSourceDir points at the source tree; each media file there is copied three times
            // below.
            const QString source = kSourceDir + QStringLiteral("/media/") + QLatin1String(name);
            ASSERT_TRUE(QFile::copy(source, ownFile(QLatin1String(name))));
            // Same file with a trailing blank, which the "typed path kept as typed" row saves and
            // expects back unchanged.
            ASSERT_TRUE(QFile::copy(source, ownFile(QLatin1String(name)) + QLatin1Char(' ')));
            // Upper-case copy in the program folder, so {DEFAULT} names an existing file whose
            // path differs from the default only in letter case.
            ASSERT_TRUE(QFile::copy(source, folder.filePath(QString::fromLatin1(name).toUpper())));
        }
        // Empty stored values for both keys: the "defaults" state the dialog should show as option
        // 0 with a disabled, empty box.
        for (const QString &key : {QStringLiteral("bgm"), QStringLiteral("wav")})
            SettingsStore::write(kSection, key, QString());
        // Settings hold the default paths, matching the empty store written just above.
        parts.settings.BgmPath = folder.filePath(QStringLiteral("bgm.mid"));
        parts.settings.WavPath = folder.filePath(QStringLiteral("hit.wav"));
    }

    // For "bgm.mid" this gives <folder>/own/my bgm.mid; the blank inside the name is why
    // isMusicOpen accepts the path quoted or not.
    QString ownFile(const QString &name) const { return folder.filePath(QStringLiteral("own/my ") + name); }

    // Owns the folder, recorders, chooser, settings and music; the references below alias its
    // members, so it must be declared first.
    RecordedParts parts;
    const ScratchProgramFolder &folder = parts.folder;
    MciRecorder &sounds = parts.sounds;
    MessageBoxRecorder &boxes = parts.boxes;
    FileChooserRecorder &chooser = parts.chooser;
};

// What a group shows: the selected option, the text box's text and whether it can be typed in.
struct GroupState
{
    // Index of the checked option button, or -1 when stateOf finds neither checked.
    int option;
    QString text;
    // Whether the line edit can be typed in; the rows expect it to follow option 1.
    bool enabled;
    // Member-wise equality lets EXPECT_EQ compare whole states; PrintTo below makes a mismatch
    // readable.
    bool operator==(const GroupState &) const = default;
};

// Prints a state as, for example, {option 1, "/tmp/x/own/my bgm.mid", enabled}; gtest finds it by
// lookup in the type's namespace.
void PrintTo(const GroupState &state, std::ostream *out)
{
    *out << "{option " << state.option << ", \"" << state.text.toStdString() << "\", "
         << (state.enabled ? "enabled" : "disabled") << "}";
}

// Checks button _0 then _1; if both were checked _1 wins, and -1 is returned when neither is.
GroupState stateOf(const QWidget *dialog, const Group &group)
{
    // Stays -1 when no option button of the group is checked.
    int option = -1;
    for (int index : {0, 1})
        if (child<QRadioButton>(dialog, group.option + QLatin1Char('_') + QString::number(index))->isChecked())
            option = index;
    const auto *text = child<QLineEdit>(dialog, group.text);
    return {option, text->text(), text->isEnabled()};
}

// Clicks six pixels in from the left at half the button's height, inside the button whatever its
// caption's width.
void clickOption(const QWidget *dialog, const Group &group, int index)
{
    auto *button = child<QRadioButton>(dialog, group.option + QLatin1Char('_') + QString::number(index));
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// A recorded open of the music device on path ("open <path> alias MIDI", the path possibly quoted).
bool isMusicOpen(const QString &call, const QString &path)
{
    // Checks only the prefix, the suffix and that the path appears somewhere, so both `open /p
    // alias MIDI` and `open "/p" alias MIDI` match.
    return call.startsWith(QStringLiteral("mciSendString: open ")) && call.contains(path)
        && call.endsWith(QStringLiteral(" alias MIDI"));
}

// One "title: text" line per recorded box; the empty string when none appeared, so a failing
// EXPECT_EQ lists every box shown.
QString boxTexts(const MessageBoxRecorder &recorder)
{
    QStringList texts;
    for (const MessageBoxRecorder::Box &box : recorder.boxes)
        texts << box.title + QStringLiteral(": ") + box.text;
    return texts.join(QLatin1Char('\n'));
}

void clickButton(const QWidget *dialog, const QString &name)
{
    // Clicks the push button at its centre, the default position for QTest::mouseClick.
    QTest::mouseClick(child<QPushButton>(dialog, name), Qt::LeftButton);
}

// --- The dialog's states, through its real widgets --------------------------------------------

enum class Ending { Ok, Cancel, CloseBox };

// One user action inside a group; texts may hold "{default}", "{DEFAULT}" (the default path in
// capitals) and "{own}" (an existing file of the user's own).
struct Step
{
    // Select clicks option `option`; Type types `text` into the group's line edit; Browse queues
    // `text` as the chooser's answer and clicks the browse button, an empty answer standing for a
    // cancelled choice.
    enum Kind { Select, Type, Browse } kind;
    int option = 0;
    const char *text = "";
};

// One row of expectations; each row runs once for each group.
struct StateCase
{
    const char *name;
    const char *stored;   // the group's stored value when the dialog opens
    GroupState opened;    // what the group shows on opening
    std::vector<Step> steps;
    GroupState afterSteps;
    Ending ending;
    const char *saved;    // the stored value afterwards
};

// Trace of "browse then cancel from the own file": stored {own} opens as option 1 with the path
// enabled; an empty chooser answer selects option 0, keeps the text but disables it, and OK saves
// "". The {DEFAULT} row shows that only a path equal to the default in letter case counts as the
// default.
const StateCase kStateCases[] = {
    {"defaults", "", {0, "", false}, {}, {0, "", false}, Ending::Ok, ""},
    {"a stored own file", "{own}", {1, "{own}", true}, {}, {1, "{own}", true}, Ending::Ok, "{own}"},
    {"a stored path equal to the default", "{default}", {0, "", false}, {}, {0, "", false}, Ending::Ok, ""},
    {"the default path in other letter case", "{DEFAULT}", {1, "{DEFAULT}", true}, {}, {1, "{DEFAULT}", true},
     Ending::Ok, "{DEFAULT}"},
    {"browse then cancel from the own file", "{own}", {1, "{own}", true}, {{Step::Browse, 0, ""}},
     {0, "{own}", false}, Ending::Ok, ""},
    {"browse and pick from the default", "", {0, "", false}, {{Step::Browse, 0, "{own}"}}, {1, "{own}", true},
     Ending::Ok, "{own}"},
    {"own file with an empty box", "", {0, "", false}, {{Step::Select, 1}}, {1, "", true}, Ending::Ok, ""},
    {"typed path kept as typed, trailing blank included", "", {0, "", false},
     {{Step::Select, 1}, {Step::Type, 0, "{own} "}}, {1, "{own} ", true}, Ending::Ok, "{own} "},
    {"typed path then the default", "", {0, "", false},
     {{Step::Select, 1}, {Step::Type, 0, "{own}"}, {Step::Select, 0}}, {0, "{own}", false}, Ending::Ok, ""},
    {"Cancel saves nothing", "{own}", {1, "{own}", true}, {{Step::Select, 0}}, {0, "{own}", false},
     Ending::Cancel, "{own}"},
    {"the close box saves nothing", "", {0, "", false}, {{Step::Browse, 0, "{own}"}}, {1, "{own}", true},
     Ending::CloseBox, ""},
};

// gtest prints parameter values in test output; this prints only the group's label.
void PrintTo(const Group &group, std::ostream *out)
{
    *out << group.label;
}

// Prints the row's name in place of its fields.
void PrintTo(const StateCase &row, std::ostream *out)
{
    *out << row.name;
}

// Parameterized over every pairing of a group with a state row: 2 groups times 11 rows.
class OptionsStateTest : public OptionsFixture,
                         public testing::WithParamInterface<std::tuple<Group, StateCase>>
{
protected:
    // Expands the placeholders for the group under test; for the hit-sound group {own} becomes
    // <folder>/own/my hit.wav.
    QString expand(const char *text) const
    {
        const QString file = group().defaultFile;
        return QString::fromUtf8(text)
            .replace(QStringLiteral("{default}"), folder.filePath(file))
            .replace(QStringLiteral("{DEFAULT}"), folder.filePath(file.toUpper()))
            .replace(QStringLiteral("{own}"), ownFile(file));
    }
    // Expands only the text of a state; option and enabled are kept.
    GroupState expand(const GroupState &state) const { return {state.option, expand(qPrintable(state.text)), state.enabled}; }
    // The group of the current parameter.
    const Group &group() const { return std::get<0>(GetParam()); }
    // The state row of the current parameter.
    const StateCase &row() const { return std::get<1>(GetParam()); }
    // The group not under test, which every row expects to keep its default state.
    const Group &otherGroup() const { return group().path == &SoundSettings::BgmPath ? kHitSound : kMusic; }
    // The path the settings hold for a group.
    QString &pathOf(const Group &g) { return parts.settings.*g.path; }
};

// Every path a row stores or types names one of the files SetUp created.
TEST_P(OptionsStateTest, OpensFromThePathActsOnInputAndSavesWhatTheOptionSays)
{
    // The group's stored value, and the path the settings give for it (every such file exists).
    const QString stored = expand(row().stored);
    // Written before the dialog is built, so it opens from this value.
    SettingsStore::write(kSection, group().key, stored);
    // An empty stored value means the default file; any other value is taken as the path itself.
    pathOf(group()) = stored.isEmpty() ? folder.filePath(group().defaultFile) : stored;
    // Snapshots checked after Cancel or the close box, which must leave both paths alone.
    const QString pathBefore = pathOf(group());
    const QString otherPathBefore = pathOf(otherGroup());

    // Built on the recorded chooser and message boxes, so no real file dialog or box can appear.
    Form3 dialog(parts.settings, parts.music, chooser, parts.boxes);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The state the dialog shows on opening, before any step.
    EXPECT_EQ(stateOf(&dialog, group()), expand(row().opened));

    for (const Step &step : row().steps) {
        switch (step.kind) {
        case Step::Select:
            clickOption(&dialog, group(), step.option);
            break;
        case Step::Type:
            // keyClicks inserts at the cursor, so typed text joins whatever the box already holds;
            // the Type rows begin from an empty box.
            QTest::keyClicks(child<QLineEdit>(&dialog, group().text), expand(step.text));
            break;
        case Step::Browse:
            // One queued answer per Browse step; the request recorded for it is checked below.
            chooser.answers = {expand(step.text)};
            clickButton(&dialog, group().browse);
            // Exactly one request per click of the browse button.
            ASSERT_EQ(chooser.requests.size(), 1);
            EXPECT_EQ(chooser.requests[0].owner, &dialog);
            EXPECT_EQ(chooser.requests[0].filter, group().filter);
            // The chooser is expected to start in the current working directory.
            EXPECT_EQ(chooser.requests[0].initialDirectory, QDir::currentPath());
            // Cleared so a later Browse step again sees exactly one request.
            chooser.requests.clear();
            break;
        }
    }
    // The state after the steps, before the dialog is ended.
    EXPECT_EQ(stateOf(&dialog, group()), expand(row().afterSteps));
    // Only the other group's stored value is empty and its path the default, so it opens as option
    // 0.
    EXPECT_EQ(stateOf(&dialog, otherGroup()), (GroupState{0, QString(), false})) << "the other group is untouched";

    switch (row().ending) {
    case Ending::Ok:
        // Command3 is OK.
        clickButton(&dialog, QStringLiteral("Command3"));
        break;
    case Ending::Cancel:
        // Command4 is Cancel.
        clickButton(&dialog, QStringLiteral("Command4"));
        break;
    case Ending::CloseBox:
        // close() behaves as the close box: it ends the dialog without OK.
        dialog.close();
        break;
    }
    EXPECT_FALSE(dialog.isVisible());
    // Only OK accepts; Cancel and the close box both reject.
    EXPECT_EQ(dialog.result(), row().ending == Ending::Ok ? QDialog::Accepted : QDialog::Rejected);
    // What the store holds afterwards; on Cancel and the close box this is the value written
    // before opening.
    EXPECT_EQ(SettingsStore::read(kSection, group().key), expand(row().saved));
    EXPECT_EQ(SettingsStore::read(kSection, otherGroup().key), QString());
    // On OK the settings may have taken the saved paths, so they are compared only for the other
    // endings.
    if (row().ending != Ending::Ok) {
        EXPECT_EQ(pathOf(group()), pathBefore);
        EXPECT_EQ(pathOf(otherGroup()), otherPathBefore);
    }
    // No row may show a message box.
    EXPECT_EQ(boxTexts(boxes), QString());
}

// The name generator maps, for example, "hit sound" with "defaults" to hit_sound_defaults, since
// gtest accepts only letters, digits and underscores in parameter names.
INSTANTIATE_TEST_SUITE_P(BothGroups, OptionsStateTest, testing::Combine(testing::Values(kMusic, kHitSound), testing::ValuesIn(kStateCases)),
                         [](const testing::TestParamInfo<std::tuple<Group, StateCase>> &info) {
                             // Group label, then row name, joined by an underscore.
                             std::string name = std::string(std::get<0>(info.param).label) + "_" + std::get<1>(info.param).name;
                             // Turns blanks, commas and other punctuation into underscores.
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// --- Layout and keyboard ------------------------------------------------------------------------

TEST_F(OptionsFixture, ControlsStandWhereTheyBelongWithTheirCaptions)
{
    // Built on the default settings that SetUp leaves in place.
    Form3 dialog(parts.settings, parts.music, chooser, parts.boxes);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Burrowix Option"));
    // Size in pixels; geometry below is relative to each control's parent.
    EXPECT_EQ(dialog.size(), QSize(405, 216));
    // Equal minimum and maximum sizes give a fixed size.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "not resizable";
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    // Only the close box may appear in the title bar.
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint));
    EXPECT_FALSE(dialog.windowIcon().isNull());

    const QString folderPath = parts.folder.path();
    // Native separator, so the default captions show the path as the platform writes it.
    const QString sep = QDir::separator();
    struct Control
    {
        const char *name;
        const char *parent;
        QRect rect;
        // A null caption marks the line edits, which have no caption to check.
        QString caption; // null: not checked here
    };
    // Option and text controls sit inside their frame; OK and Cancel sit on the dialog itself.
    const Control controls[] = {
        {"Frame1", "Form3", {6, 4, 299, 87}, QStringLiteral("BGM")},
        {"Option1_0", "Frame1", {6, 14, 291, 13}, QStringLiteral("標準BGM(") + folderPath + sep + QStringLiteral("bgm.mid)")},
        {"Option1_1", "Frame1", {6, 44, 223, 13}, kOwnFileCaption},
        {"Text1", "Frame1", {28, 60, 219, 18}, QString()},
        {"Command1", "Frame1", {250, 60, 39, 21}, QStringLiteral("参照")},
        {"Frame2", "Form3", {6, 98, 299, 111}, QStringLiteral("効果音")},
        {"Option2_0", "Frame2", {6, 20, 291, 15}, QStringLiteral("標準サウンド(") + folderPath + sep + QStringLiteral("hit.wav)")},
        {"Option2_1", "Frame2", {6, 50, 239, 15}, kOwnFileCaption},
        {"Text2", "Frame2", {30, 72, 217, 18}, QString()},
        {"Command2", "Frame2", {250, 72, 39, 21}, QStringLiteral("参照")},
        {"Command3", "Form3", {314, 12, 87, 29}, QStringLiteral("&OK")},
        {"Command4", "Form3", {314, 40, 87, 29}, QStringLiteral("キャンセル(&C)")},
    };
    for (const Control &control : controls) {
        SCOPED_TRACE(control.name);
        const QWidget *widget = child(&dialog, QLatin1String(control.name));
        // Checks the parent too, since the rectangles only make sense relative to it.
        EXPECT_EQ(widget->parentWidget()->objectName(), QLatin1String(control.parent));
        EXPECT_EQ(widget->geometry(), control.rect);
        if (control.caption.isNull())
            continue;
        // A frame is a group box and carries a title; every other captioned control is a button.
        if (const auto *frame = qobject_cast<const QGroupBox *>(widget))
            EXPECT_EQ(frame->title(), control.caption);
        else
            EXPECT_EQ(qobject_cast<const QAbstractButton *>(widget)->text(), control.caption);
    }
    // With no default or auto-default button, Return in a text box or on an option presses
    // nothing, as the key test expects.
    for (const char *name : {"Command1", "Command2", "Command3", "Command4"}) {
        const auto *button = child<QPushButton>(&dialog, QLatin1String(name));
        EXPECT_FALSE(button->isDefault() || button->autoDefault()) << name << " is not a default button";
    }
    // The fixed captions fit their controls in the dialog's font: an option button with its
    // indicator, a push button's text inside its frame.
    for (const char *name : {"Option1_1", "Option2_1"})
        EXPECT_LE(child(&dialog, QLatin1String(name))->sizeHint().width(), child(&dialog, QLatin1String(name))->width()) << name;
    // The ampersand marks the access key and is not drawn, so it is removed before measuring.
    for (const char *name : {"Command1", "Command2", "Command3", "Command4"}) {
        const auto *button = child<QPushButton>(&dialog, QLatin1String(name));
        const int textWidth = button->fontMetrics().horizontalAdvance(QString(button->text()).remove(QLatin1Char('&')));
        // Eight pixels are left for the button's frame around its text.
        EXPECT_LE(textWidth + 8, button->width()) << name;
    }

    // Frames take no focus; the focus travels through the controls in this order.
    const QStringList order = {"Text1", "Option1_0", "Option1_1", "Command1", "Option2_0",
                               "Option2_1", "Text2", "Command2", "Command3", "Command4"};
    // Walks the focus chain from Text1, recording only the listed names, until all ten are found
    // in the order reached.
    QStringList chain;
    for (QWidget *widget = child(&dialog, order[0]); chain.size() < order.size(); widget = widget->nextInFocusChain())
        if (order.contains(widget->objectName()))
            chain << widget->objectName();
    EXPECT_EQ(chain, order);
    // Frame1 must refuse focus, so Tab moves past it.
    EXPECT_EQ(child(&dialog, QStringLiteral("Frame1"))->focusPolicy(), Qt::NoFocus);
}

// Each case opens a fresh dialog, gives focus to one control and presses one key.
TEST_F(OptionsFixture, AltKeysPressTheButtonsWhileEnterAndEscapeAreNoButtonsOwn)
{
    struct Case
    {
        const char *name;
        const char *focus;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // nullopt: the dialog must still be open after the key; otherwise the result it must close
        // with.
        std::optional<QDialog::DialogCode> closesWith;
    };
    const Case cases[] = {
        {"Alt+O presses OK", "Text2", Qt::Key_O, Qt::AltModifier, QDialog::Accepted},
        {"Alt+C presses Cancel", "Text2", Qt::Key_C, Qt::AltModifier, QDialog::Rejected},
        {"Enter in a text box does nothing", "Text2", Qt::Key_Return, {}, std::nullopt},
        {"Enter on an option does nothing", "Option1_0", Qt::Key_Return, {}, std::nullopt},
        {"Escape does nothing", "Command3", Qt::Key_Escape, {}, std::nullopt},
        {"Enter presses a focused button", "Command3", Qt::Key_Return, {}, QDialog::Accepted},
    };
    // A new dialog per case, so one case's closing cannot affect the next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        parts.settings.WavPath = ownFile(QStringLiteral("hit.wav")); // Text2 enabled, so it can take the focus
        // Stored too, so the dialog opens the hit-sound group on option 1 with Text2 enabled.
        SettingsStore::write(kSection, QStringLiteral("wav"), parts.settings.WavPath);
        // Cleared so the later check counts only this case's requests.
        chooser.requests.clear();
        Form3 dialog(parts.settings, parts.music, chooser, parts.boxes);
        dialog.show();
        // Made active so the key is delivered to the dialog's focus widget.
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QWidget *focus = child(&dialog, QLatin1String(c.focus));
        focus->setFocus();
        ASSERT_TRUE(focus->hasFocus());
        // Sent to the focused control itself.
        QTest::keyClick(focus, c.key, c.modifiers);
        // A button pressed by its access key is clicked a moment later, as it is drawn pressed.
        if (c.closesWith)
            (void)QTest::qWaitFor([&] { return !dialog.isVisible(); }, 30000);
        else
            QTest::qWait(300);
        // Closed exactly when the case expects a result.
        EXPECT_EQ(dialog.isVisible(), !c.closesWith.has_value());
        if (c.closesWith) {
            // Alt+O and Return on OK accept; Alt+C rejects.
            EXPECT_EQ(dialog.result(), *c.closesWith);
        }
        // No key may reach a browse button.
        EXPECT_TRUE(chooser.requests.isEmpty()) << "no browse button pressed";
        // Closes a dialog that was left open, before the next case.
        dialog.close();
    }
}

// --- The Option button on the game window ------------------------------------------------------

// The game window, loaded with the program in the scratch folder.
class OptionButtonTest : public OptionsFixture
{
protected:
    // Builds the store and default paths first, then loads the window on them.
    void SetUp() override
    {
        OptionsFixture::SetUp();
        // The window loads once the paths are set, as at start-up.
        form = parts.makeForm1();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&*form));
        // Drops the sound calls made while loading, so each test counts only its own.
        sounds.calls.clear();
    }

    // Closes the window after each test, whatever the test left open.
    void TearDown() override { form->close(); }

    // Clicks the Option button (or its caption) and runs action on the dialog once it is open.
    void option(const char *control, std::function<void(Form3 *)> action)
    {
        // Set only if a modal widget appears.
        bool opened = false;
        // Runs when the click below opens a modal widget; a dialog still open after action is
        // reported and closed, so the test can go on.
        whenModalOpens([&](QWidget *modal) {
            opened = true;
            auto *dialog = qobject_cast<Form3 *>(modal);
            // A failed assertion here returns from this lambda only, and the test goes on.
            ASSERT_NE(dialog, nullptr);
            action(dialog);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog is still open";
                dialog->close();
            }
        });
        // Either the Option button or its caption opens the dialog.
        QTest::mouseClick(child(&*form, QLatin1String(control)), Qt::LeftButton);
        // Fails when no dialog opened at all.
        EXPECT_TRUE(opened);
    }

    // Created in SetUp after the paths are set, not in the fixture's constructor.
    std::unique_ptr<Form1> form;
};

// Each case picks the own-file option, types a path and presses OK.
TEST_F(OptionButtonTest, OkSavesReloadsThePathsAndOpensTheMusicOnTheNewOne)
{
    struct Case
    {
        const char *name;
        QString typed;
        QString stored;
        QString bgmPath;
    };
    // An existing file: stored and used as is.
    const QString own = ownFile(QStringLiteral("bgm.mid"));
    // Does not exist: nothing is stored and the default is used.
    const QString missing = folder.filePath(QStringLiteral("own/gone.mid"));
    // The default path in the program folder.
    const QString fallback = folder.filePath(QStringLiteral("bgm.mid"));
    // A pipe would hold the window for good if the check opened it to read.
    const QString pipe = folder.filePath(QStringLiteral("own/pipe.mid"));
    // makeFifo creates a named pipe, which is not a regular file, at this path.
    ASSERT_TRUE(makeFifo(pipe));
    // Only the existing file is saved; the missing file and the pipe both leave the store empty
    // and the music on the default.
    const Case cases[] = {
        {"an existing file", own, own, own},
        {"a missing file falls back to the default", missing, QString(), fallback},
        {"a named pipe is no file and falls back to the default", pipe, QString(), fallback},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Only the close and open caused by this case are counted.
        sounds.calls.clear();
        option("Picture3", [&](Form3 *dialog) {
            clickOption(dialog, kMusic, 1);
            // Emptied first, since keyClicks adds to any text already there.
            child<QLineEdit>(dialog, QStringLiteral("Text1"))->clear();
            QTest::keyClicks(child<QLineEdit>(dialog, QStringLiteral("Text1")), c.typed);
            clickButton(dialog, QStringLiteral("Command3"));
        });
        // Empty for both fallback cases.
        EXPECT_EQ(SettingsStore::read(kSection, QStringLiteral("bgm")), c.stored);
        EXPECT_EQ(parts.settings.BgmPath, c.bgmPath);
        // Exactly two calls: the music device is closed, then opened on the new path.
        ASSERT_EQ(sounds.calls.size(), 2) << sounds.calls.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(sounds.calls[0], QStringLiteral("mciExecute: close MIDI"));
        EXPECT_TRUE(isMusicOpen(sounds.calls[1], c.bgmPath)) << sounds.calls[1].toStdString();
        EXPECT_EQ(boxTexts(boxes), QString());
    }

    // The next opening shows what was saved.
    option("Label7", [&](Form3 *dialog) {
        // The last case left the store empty, so the music group opens on the default with an
        // empty, disabled box.
        EXPECT_EQ(stateOf(dialog, kMusic), (GroupState{0, QString(), false}));
        clickButton(dialog, QStringLiteral("Command4"));
    });
}

// Both groups are changed inside the dialog each time, then the dialog is left without OK.
TEST_F(OptionButtonTest, CancelAndTheCloseBoxSaveNothingAndOpenTheMusicAgainOnTheSamePath)
{
    // Answer given to the hit-sound browse button.
    const QString own = ownFile(QStringLiteral("hit.wav"));
    // The same checks after Cancel and after the close box.
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        sounds.calls.clear();
        // Label7 is clicked here, while other tests click Picture3 to open the dialog.
        option("Label7", [&](Form3 *dialog) {
            chooser.answers = {own};
            clickButton(dialog, QStringLiteral("Command2"));
            clickOption(dialog, kMusic, 1);
            // Typed into Text1 after its own-file option is chosen, so the music group is changed
            // as well.
            QTest::keyClicks(child<QLineEdit>(dialog, QStringLiteral("Text1")), QStringLiteral("x.mid"));
            if (closeBox)
                dialog->close();
            else
                clickButton(dialog, QStringLiteral("Command4"));
        });
        // Neither key is written.
        EXPECT_EQ(SettingsStore::read(kSection, QStringLiteral("bgm")), QString());
        EXPECT_EQ(SettingsStore::read(kSection, QStringLiteral("wav")), QString());
        // Both paths keep the defaults SetUp set.
        EXPECT_EQ(parts.settings.BgmPath, folder.filePath(QStringLiteral("bgm.mid")));
        EXPECT_EQ(parts.settings.WavPath, folder.filePath(QStringLiteral("hit.wav")));
        // The music is still closed and opened again on the path it had.
        ASSERT_EQ(sounds.calls.size(), 2) << sounds.calls.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(sounds.calls[0], QStringLiteral("mciExecute: close MIDI"));
        EXPECT_TRUE(isMusicOpen(sounds.calls[1], parts.settings.BgmPath)) << sounds.calls[1].toStdString();
    }

    // With the music open again, Stop rewinds it without a device error.
    QTest::mouseClick(child(&*form, QStringLiteral("Picture1")), Qt::LeftButton);
    // The second click stops the game the first started, which rewinds the reopened music; no box
    // means the device took it.
    QTest::mouseClick(child(&*form, QStringLiteral("Picture1")), Qt::LeftButton);
    EXPECT_EQ(boxTexts(boxes), QString());
}

TEST_F(OptionButtonTest, OptionDuringAGameEndsItWithoutAWord)
{
    // Starts a game; Label1 then reads Stop.
    QTest::mouseClick(child(&*form, QStringLiteral("Picture1")), Qt::LeftButton);
    ASSERT_EQ(child<QLabel>(&*form, QStringLiteral("Label1"))->text(), QStringLiteral("Stop"));
    // Three direct timer ticks, with the hit below, bring Label3 to "3".
    for (int second = 0; second < 3; ++second)
        form->Timer2_Timer();
    const Class1 &hole = form->Holes[4];
    // Raises the hole, so the click below counts as a hit.
    form->Holes[4].frame = Class1::kUp;
    // Sixteen pixels in from the hole's corner, as in the fixture's pressHole.
    QTest::mouseClick(&*form, Qt::LeftButton, {}, QPoint(hole.X + 16, hole.Y + 16));
    // Game state before Option, which must be reset by the time the dialog shows.
    ASSERT_EQ(child<QLabel>(&*form, QStringLiteral("Label3"))->text(), QStringLiteral("3"));
    ASSERT_EQ(child<QLabel>(&*form, QStringLiteral("Label5"))->text(), QStringLiteral("100"));
    // Only the calls caused by Option are counted.
    sounds.calls.clear();

    option("Picture3", [&](Form3 *dialog) {
        // Checked while the dialog is open: the game has already ended and its counters read zero.
        EXPECT_EQ(child<QLabel>(&*form, QStringLiteral("Label1"))->text(), QStringLiteral("Start"));
        EXPECT_EQ(child<QLabel>(&*form, QStringLiteral("Label3"))->text(), QStringLiteral("0"));
        EXPECT_EQ(child<QLabel>(&*form, QStringLiteral("Label5"))->text(), QStringLiteral("0"));
        clickButton(dialog, QStringLiteral("Command4"));
    });
    EXPECT_EQ(boxTexts(boxes), QString());
    // Ending the game this way writes no score file.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("tokuten.txt"))));
    // Even with Cancel the music is closed and opened again on the same path.
    ASSERT_EQ(sounds.calls.size(), 2) << sounds.calls.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(sounds.calls[0], QStringLiteral("mciExecute: close MIDI"));
    EXPECT_TRUE(isMusicOpen(sounds.calls[1], parts.settings.BgmPath)) << sounds.calls[1].toStdString();
}

} // namespace

namespace {

// The store's location is made unwritable, then OK is pressed with a changed music path.
TEST_F(OptionButtonTest, OkWithASettingsStoreThatCannotBeWrittenSaysSoAndChangesNothing)
{
    // A folder where the store's file belongs: it cannot be replaced, not even by root.
    const QString store = QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Burrowix"), QStringLiteral("Burrowix")).fileName();
    // Removes any store file, so a directory can take its place.
    QFile::remove(store);
    // A non-empty directory at the store's file path, which writing the store cannot replace.
    ASSERT_TRUE(QDir().mkpath(store + QStringLiteral("/in-the-way")));
    // The path must be the same after the failed save.
    const QString bgmBefore = parts.settings.BgmPath;
    const QString own = ownFile(QStringLiteral("bgm.mid"));

    option("Picture3", [&](Form3 *dialog) {
        clickOption(dialog, kMusic, 1);
        child<QLineEdit>(dialog, QStringLiteral("Text1"))->clear();
        QTest::keyClicks(child<QLineEdit>(dialog, QStringLiteral("Text1")), own);
        clickButton(dialog, QStringLiteral("Command3"));

        // One box, raised while the dialog is still open.
        ASSERT_EQ(boxes.boxes.size(), 1);
        const QString text = boxes.boxes[0].text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("BGMと効果音の設定を保存できませんでした。"))) << text.toStdString();
        EXPECT_TRUE(text.contains(store)) << "says where";
        // Four lines of text in the box.
        EXPECT_EQ(text.split(QLatin1Char('\n')).size(), 4) << "says what, where, why and that nothing changed";
        // After the failed save OK leaves the dialog open, so Cancel can still be pressed.
        EXPECT_TRUE(dialog->isVisible()) << "the choice is still there to try again or cancel";
        // The typed choice is still shown.
        EXPECT_EQ(stateOf(dialog, kMusic), (GroupState{1, own, true}));
        clickButton(dialog, QStringLiteral("Command4"));
    });

    // Nothing stored for the music group.
    EXPECT_EQ(SettingsStore::read(kSection, QStringLiteral("bgm")), QString());
    EXPECT_EQ(parts.settings.BgmPath, bgmBefore);
    // The last sound call opens the music on the old path.
    EXPECT_TRUE(isMusicOpen(sounds.calls.last(), bgmBefore)) << sounds.calls.last().toStdString();
    // Removes the blocking directory so later tests can write the store.
    QDir(store).removeRecursively();
}

}
