// SPDX-License-Identifier: GPL-3.0-or-later
// One group of the Options dialog: a frame with the default-or-own option pair, the path box and
// its browse button. The music and the hit sound are the same design with different members.
#include "forms/SoundGroup.h"

#include "forms/FileChooser.h"
#include "forms/SoundChoice.h"

#include <QButtonGroup>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
// The caption sits on the frame's top line, as on a classic dialog frame, so that the line runs
// above the first option button rather than through it.
const QString kFrameStyle = QStringLiteral(
    "QGroupBox { border: 1px solid palette(mid); margin-top: 6px; }"
    "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0px 1px; background-color: palette(window); }");
const QString kOwnFileCaption = QStringLiteral("自分で設定する(下にファイル名を入力)");
const QString kBrowseCaption = QStringLiteral("参照");
}

SoundGroup::SoundGroup(const Design &design, FileChooser &chooser, QWidget *parent)
    : QGroupBox(design.caption, parent)
    , m_design(design)
    , m_chooser(chooser)
{
    setObjectName(design.frameName);
    setGeometry(design.frame);
    setStyleSheet(kFrameStyle);

    m_optionGroup = new QButtonGroup(this);
    for (std::int16_t index : {SoundChoice::kDefault, SoundChoice::kOwnFile}) {
        auto *button = new QRadioButton(this);
        button->setObjectName(design.optionName + QLatin1Char('_') + QString::number(index));
        button->setGeometry(design.options[index]);
        m_optionGroup->addButton(button, index);
        m_options[index] = button;
    }
    m_options[SoundChoice::kOwnFile]->setText(kOwnFileCaption);

    m_text = new QLineEdit(this);
    m_text->setObjectName(design.textName);
    m_text->setGeometry(design.text);
    // The file name's field, named for screen readers by its group (the field has no caption).
    m_text->setAccessibleName(design.caption + QStringLiteral("のファイル名"));

    m_browse = new QPushButton(kBrowseCaption, this);
    m_browse->setObjectName(design.browseName);
    m_browse->setGeometry(design.browse);
    m_browse->setAutoDefault(false);

    connect(m_optionGroup, &QButtonGroup::idToggled, this, [this](int index, bool checked) {
        if (checked)
            emit optionSelected(static_cast<std::int16_t>(index));
    });
}

void SoundGroup::load(const QString &currentPath, const QString &defaultPath)
{
    m_options[SoundChoice::kDefault]->setText(m_design.defaultPrefix + defaultPath + QLatin1Char(')'));
    const std::int16_t index = SoundChoice::optionFor(currentPath, defaultPath);
    select(index);
    if (index == SoundChoice::kDefault) {
        m_text->setEnabled(false);
    } else {
        m_text->setEnabled(true);
        m_text->setText(currentPath);
    }
}

void SoundGroup::optionClick(std::int16_t index)
{
    m_text->setEnabled(index == SoundChoice::kOwnFile);
}

void SoundGroup::browse(QWidget *owner)
{
    const QString previous = m_text->text();
    const QString filter = m_design.filterDescription + QChar(u'\0') + m_design.filterPattern + QChar(u'\0');
    const QString chosen = m_chooser.ChooseFile(owner, filter, QDir::currentPath());
    m_text->setText(chosen.isEmpty() ? previous : chosen);
    select(SoundChoice::optionAfterBrowse(chosen));
}

QString SoundGroup::storedValue() const
{
    return SoundChoice::storedValue(selected(), m_text->text());
}

void SoundGroup::select(std::int16_t index)
{
    m_options[index]->setChecked(true);
}

std::int16_t SoundGroup::selected() const
{
    return static_cast<std::int16_t>(m_optionGroup->checkedId());
}
