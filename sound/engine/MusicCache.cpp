// SPDX-License-Identifier: GPL-3.0-or-later
// The music file's check, made once per file and again only when the file changes.
#include "sound/engine/MusicCache.h"

namespace {
// A copy of a check, its source reading from `file` if it streams.
MusicFile::Opened copyOf(const MusicFile::Opened &checked, FileHandle file)
{
    MusicFile::Opened copy;
    copy.error = checked.error;
    copy.reason = checked.reason;
    copy.source.format = checked.source.format;
    copy.source.head = checked.source.head;
    copy.source.file = std::move(file);
    copy.source.offset = checked.source.offset;
    copy.source.length = checked.source.length;
    return copy;
}
}

MusicFile::Opened MusicCache::get(const QString &path, const std::function<DecoderCheck::Function()> &decoders)
{
    OpenedFile opened = MediaFile::open(path);
    if (opened.error != MediaError::None)
        return MusicFile::fromFile(std::move(opened), decoders); // nothing to check: not kept
    if (m_checked && path == m_path && opened.stamp == m_stamp)
        return copyOf(*m_checked, m_streamed ? std::move(opened.file) : FileHandle());

    ++m_checks;
    m_path = path;
    m_stamp = opened.stamp;
    MusicFile::Opened checked = MusicFile::fromFile(std::move(opened), decoders);
    m_streamed = checked.source.file.isOpen();
    m_checked = copyOf(checked, FileHandle());
    return checked;
}
