// SPDX-License-Identifier: GPL-3.0-or-later
// The open music devices of the command layer, by alias; aliases are told apart without regard to case.
#include "sound/mci/AliasTable.h"

MusicDevice *AliasTable::find(const QString &alias) const
{
    const auto it = m_devices.find(alias.toCaseFolded());
    return it == m_devices.end() ? nullptr : it->second.get();
}

void AliasTable::insert(const QString &alias, std::unique_ptr<MusicDevice> device)
{
    m_devices.emplace(alias.toCaseFolded(), std::move(device));
}

bool AliasTable::remove(const QString &alias)
{
    return m_devices.erase(alias.toCaseFolded()) > 0;
}

void AliasTable::clear()
{
    m_devices.clear();
}
