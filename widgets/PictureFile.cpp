// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a picture file the user names, refusing anything that is not a whole, sound picture.
#include "widgets/PictureFile.h"

#include "system/RegularFile.h"

#include <QBuffer>
#include <QImageReader>

#include <array>

namespace PictureFile {

namespace {
// The formats read, as the image reader names them.
constexpr std::array<const char *, 5> kFormats = {"bmp", "jpeg", "png", "ico", "cur"};

// The file's bytes, noting when a decoder asks for more than is left. The bitmap, PNG and icon
// decoders ask for exactly what the picture needs; the JPEG decoder takes a QBuffer's bytes
// whole and reports a short or corrupt stream as a warning instead.
class FileBytes : public QBuffer
{
public:
    bool ranShort = false;

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 count = QBuffer::readData(data, maxSize);
        if (count < maxSize)
            ranShort = true;
        return count;
    }
};

// While alive, notes the warnings of the picture decoders (libjpeg's "Corrupt JPEG data",
// "Premature end of JPEG file", ...) and passes every message on as before.
class DecoderWarnings
{
public:
    DecoderWarnings()
        : m_previous(qInstallMessageHandler(&DecoderWarnings::handle))
    {
        s_active = this;
    }
    ~DecoderWarnings()
    {
        s_active = nullptr;
        qInstallMessageHandler(m_previous);
    }
    DecoderWarnings(const DecoderWarnings &) = delete;
    DecoderWarnings &operator=(const DecoderWarnings &) = delete;

    bool seen = false;

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        const bool fromDecoder = context.category && qstrncmp(context.category, "qt.gui.imageio", 14) == 0;
        if (s_active && fromDecoder && (type == QtWarningMsg || type == QtCriticalMsg) && !isHarmless(message))
            s_active->seen = true;
        if (s_active && s_active->m_previous)
            s_active->m_previous(type, context, message);
    }

    // libjpeg's warnings about bytes it skipped or markers it tolerated: the picture is still
    // decoded whole. Cameras and editors write such files every day.
    static bool isHarmless(const QString &message)
    {
        static const QLatin1StringView kHarmless[] = {
            QLatin1StringView("extraneous bytes before marker"),
            QLatin1StringView("unknown JFIF revision number"),
            QLatin1StringView("Invalid SOS parameters for sequential JPEG"),
        };
        for (const QLatin1StringView harmless : kHarmless) {
            if (message.contains(harmless))
                return true;
        }
        return false;
    }

    static inline DecoderWarnings *s_active = nullptr;
    QtMessageHandler m_previous;
};

bool isKnownFormat(const QByteArray &format)
{
    for (const char *known : kFormats) {
        if (format == known)
            return true;
    }
    return false;
}

QImage fail(Problem reason, Problem *problem)
{
    if (problem)
        *problem = reason;
    return {};
}
}

QImage load(const QString &path, Problem *problem)
{
    // Only a regular file, and never all of a huge one: /dev/zero or a sparse file of gigabytes
    // would take every byte of memory, and a FIFO would wait for a writer for good.
    RegularFile::Contents contents = RegularFile::read(path, kMaxBytes);
    if (contents.status == RegularFile::Status::TooLarge)
        return fail(Problem::TooLarge, problem);
    if (contents.status != RegularFile::Status::Ok)
        return fail(Problem::CannotOpen, problem);
    return decode(contents.bytes, problem);
}

QImage decode(const QByteArray &data, Problem *problem)
{
    FileBytes bytes;
    bytes.setData(data);
    bytes.open(QIODevice::ReadOnly);
    QImageReader reader(&bytes);
    reader.setDecideFormatFromContent(true);
    if (!isKnownFormat(reader.format()))
        return fail(Problem::NotAPicture, problem);

    bytes.ranShort = false; // telling the format may peek past the end of a tiny file
    QImage image;
    bool warned = false;
    {
        const DecoderWarnings warnings;
        image = reader.read();
        warned = warnings.seen;
    }
    if (image.isNull() || bytes.ranShort || warned)
        return fail(Problem::Damaged, problem);
    if (problem)
        *problem = Problem::None;
    return image;
}

}
