// SPDX-License-Identifier: GPL-3.0-or-later
// One group of the Options dialog: a frame with the default-or-own option pair, the path box and
// its browse button. The music and the hit sound are the same design with different members.
#pragma once

#include <QGroupBox>
#include <QRect>
#include <QString>

#include <array>
#include <cstdint>

class FileChooser;
class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;

class SoundGroup : public QGroupBox
{
    Q_OBJECT

public:
    // Names, places and texts of one group. Places of the controls are relative to the frame's
    // top-left corner; the option buttons are named optionName + "_0" and "_1".
    struct Design
    {
        QString frameName;
        QString caption;
        QRect frame;
        QString optionName;
        std::array<QRect, 2> options;
        QString textName;
        QRect text;
        QString browseName;
        QRect browse;
        // Caption of option 0: prefix + the default file's full path + ")".
        QString defaultPrefix;
        // The chooser's filter entry.
        QString filterDescription;
        QString filterPattern;
    };

    // Builds the frame and its controls (children of the frame, owned by it); nothing selected.
    // Browsing picks files with chooser, which is not owned and must outlive the group.
    SoundGroup(const Design &design, FileChooser &chooser, QWidget *parent);

    QRadioButton *option(std::int16_t index) const { return m_options.at(index); }
    QLineEdit *textBox() const { return m_text; }
    QPushButton *browseButton() const { return m_browse; }

    // Shows the default file's path in option 0's caption and selects the option for currentPath:
    // the default with an empty disabled box, or the user's own file with the path in the enabled box.
    void load(const QString &currentPath, const QString &defaultPath);
    // What selecting an option does: index 0 disables the text box, index 1 enables it; the
    // text stays as it is.
    void optionClick(std::int16_t index);
    // Picks a file with the chooser, owned by owner and opening in the current directory. A pick
    // fills the box and selects the user's own file; no pick brings the previous text back and
    // selects the default.
    void browse(QWidget *owner);
    // The value OK stores for this group.
    QString storedValue() const;

signals:
    // An option button became selected, by the user or by the program.
    void optionSelected(std::int16_t index);

private:
    void select(std::int16_t index);
    std::int16_t selected() const;

    Design m_design;
    FileChooser &m_chooser;
    QButtonGroup *m_optionGroup = nullptr;
    std::array<QRadioButton *, 2> m_options{};
    QLineEdit *m_text = nullptr;
    QPushButton *m_browse = nullptr;
};
