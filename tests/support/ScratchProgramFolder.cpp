// SPDX-License-Identifier: GPL-3.0-or-later
// A scratch folder standing in for the program's folder, with the default music and hit sound in it.
#include "support/ScratchProgramFolder.h"

#include "support/TestSupport.h"

ScratchProgramFolder::ScratchProgramFolder()
    : m_valid(m_folder.isValid() && copyDefaultMedia(m_folder.path()))
{
}
