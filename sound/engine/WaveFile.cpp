// Checks a hit-sound file before the wave loader sees it: only plain RIFF/WAVE sound passes.
#include "sound/engine/WaveFile.h"

#include <QtEndian>

#include <cstring>

namespace {

constexpr qint64 kChunkHeaderBytes = 8;
constexpr qint64 kRiffHeaderBytes = 12;
constexpr qint64 kFormatBytes = 16;
constexpr qint64 kExtensibleFormatBytes = 40;
constexpr quint16 kPcm = 1;
constexpr quint16 kFloat = 3;
constexpr quint16 kExtensible = 0xFFFE;
// The sub-format identifier of an extensible format after its first two bytes (the format tag).
constexpr char kSubFormatTail[] = "\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71";

bool idIs(const char *at, const char *id)
{
    return std::memcmp(at, id, 4) == 0;
}

bool formatIsPlayable(const char *fmt, qint64 length)
{
    if (length < kFormatBytes)
        return false;
    quint16 tag = qFromLittleEndian<quint16>(fmt);
    const quint16 channels = qFromLittleEndian<quint16>(fmt + 2);
    const quint32 rate = qFromLittleEndian<quint32>(fmt + 4);
    const quint16 blockAlign = qFromLittleEndian<quint16>(fmt + 12);
    const quint16 bits = qFromLittleEndian<quint16>(fmt + 14);
    if (tag == kExtensible) {
        if (length < kExtensibleFormatBytes || qFromLittleEndian<quint16>(fmt + 16) < 22
            || std::memcmp(fmt + 26, kSubFormatTail, sizeof kSubFormatTail - 1) != 0)
            return false;
        tag = qFromLittleEndian<quint16>(fmt + 24);
    }
    const bool bitsFit = (tag == kPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32))
        || (tag == kFloat && bits == 32);
    return bitsFit && channels >= 1 && channels <= WaveFile::kMaxChannels && rate >= WaveFile::kMinRate
        && rate <= WaveFile::kMaxRate && blockAlign == channels * bits / 8;
}

void appendChunk(QByteArray &out, const char *id, const char *body, qint64 length)
{
    char header[kChunkHeaderBytes];
    std::memcpy(header, id, 4);
    qToLittleEndian<quint32>(quint32(length), header + 4);
    out.append(header, kChunkHeaderBytes);
    out.append(body, length);
    if (length & 1)
        out.append('\0');
}

}

std::optional<QByteArray> WaveFile::playable(const QByteArray &file)
{
    const char *bytes = file.constData();
    const qint64 size = file.size();
    if (size < kRiffHeaderBytes || !idIs(bytes, "RIFF") || !idIs(bytes + 8, "WAVE"))
        return std::nullopt;

    const char *fmt = nullptr;
    qint64 fmtLength = 0;
    const char *data = nullptr;
    qint64 dataLength = 0;
    qint64 at = kRiffHeaderBytes;
    while (size - at >= kChunkHeaderBytes && !data) {
        const qint64 length = qFromLittleEndian<quint32>(bytes + at + 4);
        const qint64 body = at + kChunkHeaderBytes;
        const qint64 present = qMin(length, size - body);
        if (idIs(bytes + at, "fmt ") && !fmt) {
            if (present < length)
                return std::nullopt;
            fmt = bytes + body;
            fmtLength = length;
        } else if (idIs(bytes + at, "data") && fmt) {
            data = bytes + body;
            dataLength = present;
        }
        at = body + length + (length & 1);
    }
    if (!fmt || !data || !formatIsPlayable(fmt, fmtLength))
        return std::nullopt;

    const quint32 rate = qFromLittleEndian<quint32>(fmt + 4);
    const quint16 blockAlign = qFromLittleEndian<quint16>(fmt + 12);
    const qint64 frames = dataLength / blockAlign;
    if (frames == 0 || frames > qint64(rate) * kMaxSeconds)
        return std::nullopt;

    QByteArray clean("RIFF\0\0\0\0WAVE", kRiffHeaderBytes);
    appendChunk(clean, "fmt ", fmt, fmtLength);
    appendChunk(clean, "data", data, frames * blockAlign);
    qToLittleEndian<quint32>(quint32(clean.size() - kChunkHeaderBytes), clean.data() + 4);
    return clean;
}

MediaBytes WaveFile::fromPath(const QString &path)
{
    const MediaBytes file = MediaFile::read(path, kMaxBytes);
    if (file.error != MediaError::None)
        return file;
    std::optional<QByteArray> wave = playable(file.bytes);
    if (!wave)
        return MediaBytes::failed(MediaError::Unusable);
    return {MediaError::None, std::move(*wave)};
}
