// Reads a sound file whole, within a size limit, refusing anything that is not a plain file.
#include "sound/engine/MediaFile.h"

#include <QFile>
#include <QFileInfo>

MediaBytes MediaFile::read(const QString &path, qint64 maxBytes)
{
    if (path.isEmpty())
        return MediaBytes::failed(MediaError::NotFound);
    const QFileInfo info(path);
    if (!info.exists())
        return MediaBytes::failed(MediaError::NotFound);
    // Regular files only: a folder, a pipe or a device would fail to read, block or never end.
    if (!info.isFile() || info.size() > maxBytes)
        return MediaBytes::failed(MediaError::Unusable);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return MediaBytes::failed(MediaError::Unusable);
    // Asks for one byte more than the file held, which tells a file that grew since it was looked
    // at; the buffer is only as large as the file.
    QByteArray bytes = file.read(info.size() + 1);
    if (bytes.size() > maxBytes || file.error() != QFileDevice::NoError)
        return MediaBytes::failed(MediaError::Unusable);
    return {MediaError::None, std::move(bytes)};
}
