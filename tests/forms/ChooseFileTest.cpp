// SPDX-License-Identifier: GPL-3.0-or-later
// The real file chooser: Qt's file dialog driven as a user would.
#include "forms/QtFileChooser.h"

#include "support/TestSupport.h"
#include "QtPrinters.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A filter in the Windows list form, written with "|" for each NUL.
QString withNuls(const char *text)
{
    // Each '|' becomes a NUL, so "A|*.a|" gives A, NUL, *.a, NUL.
    return QString::fromUtf8(text).replace(QLatin1Char('|'), QChar(u'\0'));
}

// A folder of music, sounds and other files, the chooser opening there from somewhere else.
class ChooseFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub")));
        // Three names match *.mid;*.rmi, one of them with a non-ASCII character; c.wav, notes.txt
        // and the extensionless "mid" must not be listed, and sub/d.mid sits one folder down.
        for (const char *name : {"a.mid", "b.rmi", "曲.mid", "c.wav", "notes.txt", "mid", "sub/d.mid"}) {
            QFile file(folder.filePath(QString::fromUtf8(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // The current folder is moved elsewhere, so the chooser's starting folder can only come
        // from its argument.
        ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    }

    // ChooseFile moves the current folder, so it is put back for the following tests.
    void TearDown() override { QDir::setCurrent(previousDirectory); }

    // Canonical paths compare equal through symbolic links in temporary folder paths.
    static QString canonical(const QString &path) { return QFileInfo(path).canonicalFilePath(); }

    const QString midiFilter = withNuls("MIDIシーケンス(*.mid;*.rmi)|*.mid;*.rmi|");
    const QString previousDirectory = QDir::currentPath();
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
};

// The names the dialog lists in its folder, once it has read the folder.
QStringList listedNames(QFileDialog *dialog)
{
    auto *view = dialog->findChild<QListView *>(QStringLiteral("listView"));
    // A readable placeholder makes the list comparison fail instead of crashing.
    if (!view)
        return {QStringLiteral("(no list)")};
    // The model fills asynchronously: the code waits up to 30 seconds for the four expected rows,
    // then 100 ms more for late ones, and returns whatever is there, sorted.
    const QAbstractItemModel *model = view->model();
    (void)QTest::qWaitFor([&] { return model->rowCount(view->rootIndex()) >= 4; }, 30000);
    QTest::qWait(100);
    QStringList names;
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
        names << model->index(row, 0, view->rootIndex()).data().toString();
    names.sort();
    return names;
}

// Types text into the dialog's file-name box as a user would, character by character.
void typeFileName(QFileDialog *dialog, const QString &text)
{
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    // Each character goes as text with Key_unknown, so characters outside the keyboard layout are
    // typed as well.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void pressKey(QFileDialog *dialog, Qt::Key key)
{
    // Falls back to the dialog when nothing in it has focus.
    QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, key);
}

TEST_F(ChooseFileTest, ListsMatchingFilesOnlyAndAPickGivesItsFullPathAndFolder)
{
    // typed is entered relative to the folder; folder is where the current directory must end up,
    // empty meaning the scratch folder itself.
    const struct
    {
        const char *typed;
        const char *file;
        const char *folder;
    } cases[] = {
        {"曲.mid", "曲.mid", ""},
        {"sub/d.mid", "sub/d.mid", "sub"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
        QString openedIn;
        QStringList listed;
        QStringList filters;
        whenModalOpens([&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            ASSERT_NE(dialog, nullptr);
            openedIn = dialog->directory().absolutePath();
            filters = dialog->nameFilters();
            listed = listedNames(dialog);
            typeFileName(dialog, QString::fromUtf8(c.typed));
            pressKey(dialog, Qt::Key_Return);
        });
        // ChooseFile blocks in the dialog; the callback above drives it, and the result comes back
        // after Return.
        const QString chosen = QtFileChooser().ChooseFile(nullptr, midiFilter, folder.path());

        EXPECT_EQ(canonical(openedIn), canonical(folder.path()));
        EXPECT_EQ(filters, QStringList{QStringLiteral("MIDIシーケンス(*.mid;*.rmi) (*.mid *.rmi)")});
        EXPECT_EQ(listed, (QStringList{QStringLiteral("a.mid"), QStringLiteral("b.rmi"), QStringLiteral("sub"),
                                       QStringLiteral("曲.mid")}));
        EXPECT_EQ(chosen, QDir::toNativeSeparators(folder.filePath(QString::fromUtf8(c.file))));
        // The current folder follows the pick, for example to sub for sub/d.mid.
        EXPECT_EQ(canonical(QDir::currentPath()), canonical(folder.filePath(QString::fromUtf8(c.folder))))
            << "the next browse opens where this one picked";
    }
}

TEST_F(ChooseFileTest, EscapeOrANameThatDoesNotExistGivesNothing)
{
    // An empty name presses only Escape; missing.mid does not exist and sub is a folder, so Return
    // must leave the dialog open.
    for (const char *typed : {"", "missing.mid", "sub"}) {
        SCOPED_TRACE(typed);
        bool stayedOpen = false;
        whenModalOpens([&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            ASSERT_NE(dialog, nullptr);
            listedNames(dialog);
            if (*typed) {
                // The dialog may explain its refusal in a box of its own; the user closes it.
                QTimer boxWatch;
                // Every 10 ms, any message box that is the active modal widget is closed, so a
                // refusal box cannot block the typed Return.
                QObject::connect(&boxWatch, &QTimer::timeout, [] {
                    if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                        box->close();
                });
                boxWatch.start(10);
                typeFileName(dialog, QString::fromUtf8(typed));
                pressKey(dialog, Qt::Key_Return);
                boxWatch.stop();
                stayedOpen = dialog->isVisible();
            }
            pressKey(dialog, Qt::Key_Escape);
        });
        EXPECT_EQ(QtFileChooser().ChooseFile(nullptr, midiFilter, folder.path()), QString());
        if (*typed) {
            EXPECT_TRUE(stayedOpen);
        }
        // A cancelled choice leaves the current folder where SetUp put it.
        EXPECT_EQ(canonical(QDir::currentPath()), canonical(elsewhere.path()));
    }
}

} // namespace
