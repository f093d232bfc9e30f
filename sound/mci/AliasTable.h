// SPDX-License-Identifier: GPL-3.0-or-later
// The open music devices of the command layer, by alias; aliases are told apart without regard to case.
#pragma once

#include "sound/mci/MusicDevice.h"

#include <QString>

#include <map>
#include <memory>

class AliasTable
{
public:
    // The device open under `alias`, or null. The table keeps ownership.
    MusicDevice *find(const QString &alias) const;
    // Takes ownership of `device` under `alias`, which must not be open.
    void insert(const QString &alias, std::unique_ptr<MusicDevice> device);
    // Closes and forgets the device under `alias`; false if none is open under it.
    bool remove(const QString &alias);
    // Closes every device.
    void clear();

private:
    std::map<QString, std::unique_ptr<MusicDevice>> m_devices; // keyed by the case-folded alias
};
