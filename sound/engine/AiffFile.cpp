// SPDX-License-Identifier: GPL-3.0-or-later
// Checks an AIFF or AIFF-C music file before the mixer sees it, streaming its sound from the file.
#include "sound/engine/AiffFile.h"

#include "sound/engine/WaveFile.h"

#include <QtEndian>

#include <cstring>

namespace AiffFile {

namespace {

// Each chunk starts with a four-byte id and a 32-bit big-endian length of its body.
constexpr qint64 kChunkHeaderBytes = 8;
// The "FORM" id, the length of the whole form, then the form type, "AIFF" or "AIFC".
constexpr qint64 kFormHeaderBytes = 12;
constexpr qint64 kCommonBytes = 18;        // channels, frames, bits, 80-bit rate
constexpr qint64 kCompressedCommonBytes = 22; // and the compression type
constexpr qint64 kSoundHeaderBytes = 8;    // offset, block size
constexpr int kMaxChunks = 1024;
constexpr quint32 kFormatVersion = 0xA2805140; // the one version of AIFF-C

// Compares exactly four bytes, so `at` must have at least four readable bytes.
bool idIs(const char *at, const char *id)
{
    return std::memcmp(at, id, 4) == 0;
}

// An 80-bit extended rate as a whole number of hertz; 0 if it is not one a sound can have.
quint32 extendedRate(const char *at)
{
    const quint16 signExponent = qFromBigEndian<quint16>(at);
    const quint64 mantissa = qFromBigEndian<quint64>(at + 2);
    if (signExponent & 0x8000)
        return 0;
    // The 80-bit value is a sign bit, a 15-bit exponent biased by 16383 and a 64-bit mantissa
    // whose top bit is the integer bit; a negative exponent is below 1 Hz, and one above 31 does
    // not fit 32 bits.
    const int exponent = int(signExponent) - 16383;
    if (exponent < 0 || exponent > 31)
        return 0;
    // Keeps the integer part and drops any fraction. For 44100 Hz the stored exponent is 16398 (15
    // once unbiased), and shifting the mantissa right by 48 leaves 44100.
    return quint32(mantissa >> (63 - exponent));
}

void appendChunkHeader(QByteArray &out, const char *id, qint64 length)
{
    char header[kChunkHeaderBytes];
    std::memcpy(header, id, 4);
    // The length is cut to 32 bits.
    qToBigEndian<quint32>(quint32(length), header + 4);
    out.append(header, kChunkHeaderBytes);
}

}

std::optional<MusicSource> music(FileHandle file, qint64 size)
{
    const QByteArray form = file.readAt(0, kFormHeaderBytes);
    if (form.size() < kFormHeaderBytes || !idIs(form.constData(), "FORM"))
        return std::nullopt;
    const bool compressed = idIs(form.constData() + 8, "AIFC");
    if (!compressed && !idIs(form.constData() + 8, "AIFF"))
        return std::nullopt;

    QByteArray common;
    qint64 soundAt = -1;
    qint64 at = kFormHeaderBytes;
    // The cap on chunks bounds the walk through a file made of many tiny chunks. The walk also
    // ends when fewer bytes remain than one chunk header needs.
    for (int chunk = 0; chunk < kMaxChunks && size - at >= kChunkHeaderBytes; ++chunk) {
        const QByteArray header = file.readAt(at, kChunkHeaderBytes);
        if (header.size() < kChunkHeaderBytes)
            return std::nullopt;
        const qint64 length = qFromBigEndian<quint32>(header.constData() + 4);
        const qint64 body = at + kChunkHeaderBytes;
        // Only the first COMM chunk and the first SSND chunk count; later ones are stepped over.
        if (idIs(header.constData(), "COMM") && common.isEmpty()) {
            const qint64 needed = compressed ? kCompressedCommonBytes : kCommonBytes;
            if (length < needed)
                return std::nullopt;
            common = file.readAt(body, needed);
            if (common.size() < needed)
                return std::nullopt;
        } else if (idIs(header.constData(), "SSND") && soundAt < 0) {
            const QByteArray sound = file.readAt(body, kSoundHeaderBytes);
            if (sound.size() < kSoundHeaderBytes)
                return std::nullopt;
            // The offset field skips bytes before the first frame. It may point past the end of
            // the file, which the check after the loop refuses.
            soundAt = body + kSoundHeaderBytes + qFromBigEndian<quint32>(sound.constData());
        }
        if (!common.isEmpty() && soundAt >= 0)
            break;
        // Odd bodies carry one pad byte: a chunk at 12 with length 5 has its body at 20, and the
        // next chunk starts at 26.
        at = body + length + (length & 1);
    }
    if (common.isEmpty() || soundAt < 0 || soundAt >= size)
        return std::nullopt;

    const quint16 channels = qFromBigEndian<quint16>(common.constData());
    const quint32 frames = qFromBigEndian<quint32>(common.constData() + 2);
    const quint16 bits = qFromBigEndian<quint16>(common.constData() + 6);
    const quint32 rate = extendedRate(common.constData() + 8);
    // A plain AIFF file is handled as AIFF-C with type "NONE".
    const char *type = compressed ? common.constData() + kCommonBytes : "NONE";
    const bool bitsFit = ((idIs(type, "NONE") || idIs(type, "sowt")) && (bits == 8 || bits == 16 || bits == 24 || bits == 32))
        || (idIs(type, "fl32") && bits == 32);
    if (!bitsFit || channels < 1 || channels > WaveFile::kMaxChannels || rate < WaveFile::kMinRate
        || rate > WaveFile::kMaxRate)
        return std::nullopt;
    // Bits are always a multiple of 8 here, so 2 channels of 16 bits give 4 bytes per frame.
    const qint64 frameBytes = qint64(channels) * bits / 8;
    // A chunk's length has 32 bits: longer sound is cut there.
    constexpr qint64 kMaxSoundBytes = 0xFFFFFFFF - kFormHeaderBytes - kSoundHeaderBytes - 64;
    // Takes the smallest of the header's count, the whole frames left in the file and the cap.
    // With 1000 frames declared, 3002 bytes after soundAt and 4-byte frames, this gives 750.
    const qint64 present = qMin<qint64>(qMin<qint64>(frames, (size - soundAt) / frameBytes), kMaxSoundBytes / frameBytes);
    if (present == 0)
        return std::nullopt;

    MusicSource source;
    source.format = MusicFormat::Aiff;
    source.offset = soundAt;
    source.length = present * frameBytes;
    // The FORM length stays zero until the rest of the head is built.
    source.head = QByteArray("FORM\0\0\0\0", kChunkHeaderBytes) + QByteArray(compressed ? "AIFC" : "AIFF");
    if (compressed) {
        appendChunkHeader(source.head, "FVER", 4);
        char version[4];
        qToBigEndian<quint32>(kFormatVersion, version);
        source.head.append(version, 4);
    }
    // The common chunk as read, with the frame count the file really holds; an AIFF-C one ends
    // in an empty compression name (a count byte and a pad byte).
    QByteArray clean = common;
    // Puts the frame count actually present in place of the header's count.
    qToBigEndian<quint32>(quint32(present), clean.data() + 2);
    if (compressed)
        clean.append("\0\0", 2);
    appendChunkHeader(source.head, "COMM", clean.size());
    source.head += clean;
    // Counts the eight zero bytes of offset and block size that follow, so the frames start right
    // after them.
    appendChunkHeader(source.head, "SSND", kSoundHeaderBytes + source.length);
    source.head.append(QByteArray(kSoundHeaderBytes, '\0'));
    // Fills in the FORM length: source.size() less the FORM chunk's own header, capped to 32 bits.
    qToBigEndian<quint32>(quint32(qMin<qint64>(source.size() - kChunkHeaderBytes, 0xFFFFFFFF)), source.head.data() + 4);
    source.file = std::move(file);
    return source;
}

}
