// SPDX-License-Identifier: GPL-3.0-or-later
// Checks wave files before the mixer sees them: the hit sound whole in memory, music streamed from its file.
#include "sound/engine/WaveFile.h"

#include <QtEndian>

#include <cstring>

namespace WaveFile {

namespace {

// A chunk header is a four-byte id followed by a little-endian 32-bit body length.
constexpr qint64 kChunkHeaderBytes = 8;
// The RIFF header: "RIFF", the length of what follows, then "WAVE".
constexpr qint64 kRiffHeaderBytes = 12;
constexpr qint64 kFormatBytes = 16;
// 16 bytes of plain format, 2 of extension size and 22 of extension.
constexpr qint64 kExtensibleFormatBytes = 40;
constexpr quint16 kPcm = 1;
constexpr quint16 kFloat = 3;
constexpr quint16 kALaw = 6;
constexpr quint16 kMuLaw = 7;
constexpr quint16 kExtensible = 0xFFFE;
// The sub-format identifier of an extensible format after its first two bytes (the format tag).
constexpr char kSubFormatTail[] = "\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71";
// A music file's chunks are walked up to its sound; a file with more chunks before it is refused.
constexpr int kMaxChunks = 1024;

// Compares exactly four bytes; the caller must have them.
bool idIs(const char *at, const char *id)
{
    return std::memcmp(at, id, 4) == 0;
}

struct Format
{
    quint16 tag = 0; // the real tag, read through an extensible format
    quint16 channels = 0;
    quint32 rate = 0;
    quint16 blockAlign = 0;
    quint16 bits = 0;
};

// The format in a "fmt " chunk if its numbers are sane and the encoding is one we take:
// integer PCM and 32-bit float, and for music also 8-bit A-law and mu-law.
std::optional<Format> saneFormat(const char *fmt, qint64 length, bool forMusic)
{
    // Fields are read at offsets 0, 2, 4, 12 and 14. The byte rate at offset 8 is not read here;
    // plainFormat derives it.
    if (length < kFormatBytes)
        return std::nullopt;
    Format f;
    f.tag = qFromLittleEndian<quint16>(fmt);
    f.channels = qFromLittleEndian<quint16>(fmt + 2);
    f.rate = qFromLittleEndian<quint32>(fmt + 4);
    f.blockAlign = qFromLittleEndian<quint16>(fmt + 12);
    f.bits = qFromLittleEndian<quint16>(fmt + 14);
    // The extension size at offset 16 must be at least 22. The real tag is the first two bytes of
    // the sub-format at offset 24, and the 14 bytes after it must match kSubFormatTail, whose
    // terminating zero is not compared.
    if (f.tag == kExtensible) {
        if (length < kExtensibleFormatBytes || qFromLittleEndian<quint16>(fmt + 16) < 22
            || std::memcmp(fmt + 26, kSubFormatTail, sizeof kSubFormatTail - 1) != 0)
            return std::nullopt;
        f.tag = qFromLittleEndian<quint16>(fmt + 24);
    }
    // A-law and mu-law pass only when forMusic is set, so hit sounds never take them.
    const bool bitsFit = (f.tag == kPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32))
        || (f.tag == kFloat && f.bits == 32)
        || (forMusic && (f.tag == kALaw || f.tag == kMuLaw) && f.bits == 8);
    // blockAlign must be one whole frame: 2 channels of 16 bits give 4, and of 24 bits give 6.
    // With at least 1 channel and 8 bits it is never zero, which the later divisions rely on.
    if (!bitsFit || f.channels < 1 || f.channels > kMaxChannels || f.rate < kMinRate || f.rate > kMaxRate
        || f.blockAlign != f.channels * f.bits / 8)
        return std::nullopt;
    return f;
}

// Writes the id's four bytes and the length cut to 32 bits.
void appendChunkHeader(QByteArray &out, const char *id, qint64 length)
{
    char header[kChunkHeaderBytes];
    std::memcpy(header, id, 4);
    qToLittleEndian<quint32>(quint32(length), header + 4);
    out.append(header, kChunkHeaderBytes);
}

void appendChunk(QByteArray &out, const char *id, const char *body, qint64 length)
{
    appendChunkHeader(out, id, length);
    out.append(body, length);
    // An odd body gets a pad byte so the next chunk starts at an even offset; the header keeps the
    // odd length.
    if (length & 1)
        out.append('\0');
}

// A plain 16-byte "fmt " chunk body for `f`.
QByteArray plainFormat(const Format &f)
{
    // Always the 16-byte form with the real tag, so an extensible file reaches the mixer as a
    // plain one.
    QByteArray fmt(kFormatBytes, '\0');
    qToLittleEndian<quint16>(f.tag, fmt.data());
    qToLittleEndian<quint16>(f.channels, fmt.data() + 2);
    qToLittleEndian<quint32>(f.rate, fmt.data() + 4);
    // The byte rate is derived, e.g. 44100 Hz times a blockAlign of 4 gives 176400.
    qToLittleEndian<quint32>(f.rate * f.blockAlign, fmt.data() + 8);
    qToLittleEndian<quint16>(f.blockAlign, fmt.data() + 12);
    qToLittleEndian<quint16>(f.bits, fmt.data() + 14);
    return fmt;
}

}

std::optional<QByteArray> playable(const QByteArray &file)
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
    // Stops at the first "data" chunk that follows a "fmt " chunk, or when no full chunk header is
    // left.
    while (size - at >= kChunkHeaderBytes && !data) {
        const qint64 length = qFromLittleEndian<quint32>(bytes + at + 4);
        const qint64 body = at + kChunkHeaderBytes;
        const qint64 present = qMin(length, size - body);
        // Only the first "fmt " chunk counts, and it must be whole; a "data" chunk seen before it
        // is skipped.
        if (idIs(bytes + at, "fmt ") && !fmt) {
            if (present < length)
                return std::nullopt;
            fmt = bytes + body;
            fmtLength = length;
        } else if (idIs(bytes + at, "data") && fmt) {
            data = bytes + body;
            // A data length claiming 1,000,000 bytes with only 10,000 left in the file keeps
            // 10,000.
            dataLength = present;
        }
        // An odd length is followed by a pad byte, which is stepped over.
        at = body + length + (length & 1);
    }
    if (!fmt || !data)
        return std::nullopt;
    const std::optional<Format> format = saneFormat(fmt, fmtLength, false);
    if (!format)
        return std::nullopt;

    // Only whole frames count: 10,002 bytes at a blockAlign of 4 give 2500 frames, and the 2 bytes
    // left over are dropped. At 44100 Hz the limit is 44100 × 120 = 5,292,000 frames.
    const qint64 frames = dataLength / format->blockAlign;
    if (frames == 0 || frames > qint64(format->rate) * kMaxSeconds)
        return std::nullopt;

    // The length field is left zero here and filled in once every chunk is appended.
    QByteArray clean("RIFF\0\0\0\0WAVE", kRiffHeaderBytes);
    // The fmt body is copied as read, extension included.
    appendChunk(clean, "fmt ", fmt, fmtLength);
    appendChunk(clean, "data", data, frames * format->blockAlign);
    // The RIFF length covers everything except the first eight bytes.
    qToLittleEndian<quint32>(quint32(clean.size() - kChunkHeaderBytes), clean.data() + 4);
    return clean;
}

MediaBytes fromPath(const QString &path)
{
    // Read errors such as NotFound pass through unchanged; only a failed check becomes Unusable.
    const MediaBytes file = MediaFile::read(path, kMaxBytes);
    if (file.error != MediaError::None)
        return file;
    std::optional<QByteArray> wave = playable(file.bytes);
    if (!wave)
        return MediaBytes::failed(MediaError::Unusable);
    return {MediaError::None, std::move(*wave)};
}

std::optional<MusicSource> music(FileHandle file, qint64 size)
{
    const QByteArray riff = file.readAt(0, kRiffHeaderBytes);
    if (riff.size() < kRiffHeaderBytes || !idIs(riff.constData(), "RIFF") || !idIs(riff.constData() + 8, "WAVE"))
        return std::nullopt;

    std::optional<Format> format;
    qint64 dataAt = -1;
    qint64 dataLength = 0;
    qint64 at = kRiffHeaderBytes;
    // At most kMaxChunks headers are read; a file whose sound lies further on ends the loop
    // without data and is refused below.
    for (int chunk = 0; chunk < kMaxChunks && size - at >= kChunkHeaderBytes; ++chunk) {
        const QByteArray header = file.readAt(at, kChunkHeaderBytes);
        if (header.size() < kChunkHeaderBytes)
            return std::nullopt;
        const qint64 length = qFromLittleEndian<quint32>(header.constData() + 4);
        const qint64 body = at + kChunkHeaderBytes;
        if (idIs(header.constData(), "fmt ") && !format) {
            // A fmt body over 296 bytes, or longer than the file holds, is refused before it is
            // read.
            if (length > kExtensibleFormatBytes + 256 || length > size - body)
                return std::nullopt;
            const QByteArray fmt = file.readAt(body, length);
            // Checks the bytes actually read, not the length the header claimed.
            format = saneFormat(fmt.constData(), fmt.size(), true);
            if (!format)
                return std::nullopt;
        } else if (idIs(header.constData(), "data") && format) {
            dataAt = body;
            dataLength = qMin(length, size - body);
            // Chunks after the sound are never read.
            break;
        }
        at = body + length + (length & 1);
    }
    if (!format || dataAt < 0)
        return std::nullopt;
    // The same whole-frame cut as in playable, but with no limit on length.
    const qint64 frames = dataLength / format->blockAlign;
    if (frames == 0)
        return std::nullopt;

    MusicSource source;
    source.format = MusicFormat::Wave;
    source.offset = dataAt;
    source.length = frames * format->blockAlign;
    // The head is 44 bytes: 12 of RIFF header, 8 + 16 of plain fmt chunk and 8 of data header.
    source.head = QByteArray("RIFF\0\0\0\0WAVE", kRiffHeaderBytes);
    appendChunk(source.head, "fmt ", plainFormat(*format).constData(), kFormatBytes);
    appendChunkHeader(source.head, "data", source.length);
    // The RIFF length is 36 plus the sound. It is capped at the 32-bit maximum when the sound is
    // near 4 GiB, e.g. a length of 0xFFFFFFF0.
    qToLittleEndian<quint32>(quint32(qMin<qint64>(source.size() - kChunkHeaderBytes, 0xFFFFFFFF)), source.head.data() + 4);
    // Moved in last, after every read through it.
    source.file = std::move(file);
    return source;
}

}
