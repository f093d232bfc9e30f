// SPDX-License-Identifier: GPL-3.0-or-later
// Tells a music file's format from its contents and checks it before the mixer sees it.
#include "sound/engine/MusicFile.h"

#include "sound/engine/AiffFile.h"
#include "sound/engine/MidiFile.h"
#include "sound/engine/WaveFile.h"

#include <QtEndian>

#include <cctype>
#include <cstring>

namespace MusicFile {

namespace {

constexpr qint64 kId3HeaderBytes = 10;
constexpr int kMaxModuleChannels = 64;
constexpr int kMaxModuleOrders = 256;
constexpr int kMaxModuleItems = 240; // patterns, samples or instruments of a module

bool has(const QByteArray &bytes, qint64 at, const char *signature)
{
    const auto length = qint64(std::strlen(signature));
    return bytes.size() >= at + length && std::memcmp(bytes.constData() + at, signature, size_t(length)) == 0;
}

quint8 byteAt(const QByteArray &bytes, qint64 at)
{
    return quint8(bytes[at]);
}

quint16 le16(const QByteArray &bytes, qint64 at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 le32(const QByteArray &bytes, qint64 at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// The length of an ID3v2 tag at the start, header and footer included; 0 if there is none.
qint64 id3Length(const QByteArray &start)
{
    if (start.size() < kId3HeaderBytes || !has(start, 0, "ID3") || byteAt(start, 3) == 0xFF || byteAt(start, 4) == 0xFF)
        return 0;
    qint64 size = 0;
    for (int i = 6; i < 10; ++i) {
        if (byteAt(start, i) & 0x80)
            return 0;
        size = (size << 7) | byteAt(start, i);
    }
    const bool footer = byteAt(start, 5) & 0x10;
    return kId3HeaderBytes + size + (footer ? kId3HeaderBytes : 0);
}

// An MPEG audio frame header: its version, layer, rate and the frame's length in bytes.
struct Mp3Frame
{
    int version = 0; // 3 = MPEG-1, 2 = MPEG-2, 0 = MPEG-2.5
    int layer = 0;   // 3 = layer I, 2 = layer II, 1 = layer III
    int rate = 0;
    qint64 length = 0;
};

std::optional<Mp3Frame> mp3Frame(const QByteArray &bytes, qint64 at)
{
    if (bytes.size() - at < 4)
        return std::nullopt;
    const quint8 b1 = byteAt(bytes, at + 1);
    const quint8 b2 = byteAt(bytes, at + 2);
    if (byteAt(bytes, at) != 0xFF || (b1 & 0xE0) != 0xE0)
        return std::nullopt;
    Mp3Frame frame;
    frame.version = (b1 >> 3) & 3;
    frame.layer = (b1 >> 1) & 3;
    const int bitrateIndex = b2 >> 4;
    const int rateIndex = (b2 >> 2) & 3;
    const int padding = (b2 >> 1) & 1;
    // Free-format frames have no length to check: refused with the reserved values.
    if (frame.version == 1 || frame.layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return std::nullopt;
    static constexpr int kKbps[5][14] = {
        {32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448}, // MPEG-1 layer I
        {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},    // MPEG-1 layer II
        {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},     // MPEG-1 layer III
        {32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},    // MPEG-2 layer I
        {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},         // MPEG-2 layers II, III
    };
    static constexpr int kRates[3] = {44100, 48000, 32000};
    const bool mpeg1 = frame.version == 3;
    const int table = mpeg1 ? 3 - frame.layer : (frame.layer == 3 ? 3 : 4);
    const qint64 bitrate = kKbps[table][bitrateIndex - 1] * 1000LL;
    frame.rate = kRates[rateIndex] >> (mpeg1 ? 0 : frame.version == 2 ? 1 : 2);
    if (frame.layer == 3)
        frame.length = (12 * bitrate / frame.rate + padding) * 4;
    else
        frame.length = (!mpeg1 && frame.layer == 1 ? 72 : 144) * bitrate / frame.rate + padding;
    return frame;
}

Opened failed(MediaError error, const QByteArray &reason = QByteArray("not a file that can be read"))
{
    Opened opened;
    opened.error = error;
    opened.reason = reason;
    return opened;
}

Opened refused(MusicFormat format, const char *what = "headers that are damaged or not supported")
{
    return failed(MediaError::Unusable, QByteArray(musicFormatName(format)) + " with " + what);
}

Opened streamed(MusicFormat format, FileHandle file, qint64 size)
{
    Opened opened;
    opened.source.format = format;
    opened.source.file = std::move(file);
    opened.source.length = size;
    return opened;
}

Opened inMemory(MusicFormat format, QByteArray bytes)
{
    Opened opened;
    opened.source.format = format;
    opened.source.head = std::move(bytes);
    return opened;
}

}

std::optional<MusicFormat> sniff(const QByteArray &start)
{
    if (has(start, 0, "MThd") || (has(start, 0, "RIFF") && has(start, 8, "RMID")))
        return MusicFormat::Midi;
    if (has(start, 0, "RIFF") && has(start, 8, "WAVE"))
        return MusicFormat::Wave;
    if (has(start, 0, "FORM") && (has(start, 8, "AIFF") || has(start, 8, "AIFC")))
        return MusicFormat::Aiff;
    if (has(start, 0, "OggS")) {
        // The first packet starts after the page header and its segment table.
        const qint64 packet = start.size() > 26 ? 27 + byteAt(start, 26) : 0;
        if (packet && has(start, packet, "\x01vorbis"))
            return MusicFormat::OggVorbis;
        if (packet && has(start, packet, "OpusHead"))
            return MusicFormat::OggOpus;
        return std::nullopt;
    }
    if (has(start, 0, "fLaC"))
        return MusicFormat::Flac;
    if (has(start, 0, "Extended Module: ") || has(start, 0, "IMPM") || has(start, 44, "SCRM"))
        return MusicFormat::Module;
    if (start.size() >= 1084) {
        const QByteArray tag = start.mid(1080, 4);
        static const char *const kModTags[] = {"M.K.", "M!K!", "FLT4", "FLT8", "4CHN", "6CHN", "8CHN", "CD81", "OKTA"};
        for (const char *known : kModTags)
            if (tag == known)
                return MusicFormat::Module;
        if (tag.endsWith("CH") && std::isdigit(quint8(tag[0])) && std::isdigit(quint8(tag[1])))
            return MusicFormat::Module;
    }
    if (mp3Frame(start, 0))
        return MusicFormat::Mp3;
    return std::nullopt;
}

bool oggIsSane(const QByteArray &start)
{
    // The first page begins the stream (version 0, "beginning of stream") and holds the whole
    // identification packet.
    if (start.size() < 27 || !has(start, 0, "OggS") || byteAt(start, 4) != 0 || !(byteAt(start, 5) & 0x02))
        return false;
    const int segments = byteAt(start, 26);
    if (start.size() < 27 + segments)
        return false;
    qint64 length = 0;
    int i = 0;
    for (; i < segments; ++i) {
        length += byteAt(start, 27 + i);
        if (byteAt(start, 27 + i) < 255)
            break;
    }
    if (i == segments)
        return false; // the packet goes on past the first page
    const qint64 at = 27 + segments;
    if (start.size() < at + length)
        return false;
    const QByteArray packet = start.mid(at, length);
    if (has(packet, 0, "\x01vorbis")) {
        if (packet.size() < 30 || le32(packet, 7) != 0)
            return false;
        const int channels = byteAt(packet, 11);
        const quint32 rate = le32(packet, 12);
        const int small = 1 << (byteAt(packet, 28) & 0x0F);
        const int large = 1 << (byteAt(packet, 28) >> 4);
        return channels >= 1 && channels <= WaveFile::kMaxChannels && rate >= WaveFile::kMinRate
            && rate <= WaveFile::kMaxRate && small >= 64 && small <= large && large <= 8192 && (byteAt(packet, 29) & 1);
    }
    if (has(packet, 0, "OpusHead")) {
        if (packet.size() < 19 || (byteAt(packet, 8) & 0xF0) != 0)
            return false;
        const int channels = byteAt(packet, 9);
        const int family = byteAt(packet, 18);
        if (channels < 1 || channels > WaveFile::kMaxChannels)
            return false;
        if (family == 0)
            return channels <= 2;
        return family == 1 && packet.size() >= 21 + channels;
    }
    return false;
}

bool flacIsSane(const QByteArray &start)
{
    // "fLaC", then the stream information block, which comes first and has 34 bytes.
    if (start.size() < 42 || !has(start, 0, "fLaC") || (byteAt(start, 4) & 0x7F) != 0
        || (qFromBigEndian<quint32>(start.constData() + 4) & 0xFFFFFF) != 34)
        return false;
    const qint64 at = 8;
    const quint16 minBlock = qFromBigEndian<quint16>(start.constData() + at);
    const quint16 maxBlock = qFromBigEndian<quint16>(start.constData() + at + 2);
    const quint32 rate = (quint32(byteAt(start, at + 10)) << 12) | (quint32(byteAt(start, at + 11)) << 4)
        | (byteAt(start, at + 12) >> 4);
    const int channels = ((byteAt(start, at + 12) >> 1) & 7) + 1;
    const int bits = (((byteAt(start, at + 12) & 1) << 4) | (byteAt(start, at + 13) >> 4)) + 1;
    return minBlock >= 16 && maxBlock >= minBlock && rate >= WaveFile::kMinRate && rate <= WaveFile::kMaxRate
        && channels <= WaveFile::kMaxChannels && bits >= 4;
}

bool mp3IsSane(const QByteArray &start, qint64 fileSize)
{
    // A frame, and right after it another of the same kind, unless the file ends first.
    const std::optional<Mp3Frame> first = mp3Frame(start, 0);
    if (!first)
        return false;
    if (fileSize < first->length + 4)
        return fileSize >= first->length;
    const std::optional<Mp3Frame> second = mp3Frame(start, first->length);
    return second && second->version == first->version && second->layer == first->layer && second->rate == first->rate;
}

bool moduleIsSane(const QByteArray &file)
{
    const qint64 size = file.size();
    if (has(file, 0, "Extended Module: ")) {
        if (size < 80 || byteAt(file, 37) != 0x1A)
            return false;
        const quint32 headerSize = le32(file, 60);
        const int orders = le16(file, 64);
        const int channels = le16(file, 68);
        const int patterns = le16(file, 70);
        const int instruments = le16(file, 72);
        return headerSize >= 20 && headerSize <= size - 60 && orders >= 1 && orders <= kMaxModuleOrders
            && channels >= 1 && channels <= kMaxModuleChannels && patterns <= 256 && instruments <= 128;
    }
    if (has(file, 0, "IMPM")) {
        if (size < 192)
            return false;
        const int orders = le16(file, 32);
        const int instruments = le16(file, 34);
        const int samples = le16(file, 36);
        const int patterns = le16(file, 38);
        return orders >= 1 && orders <= kMaxModuleOrders && instruments <= kMaxModuleItems && samples <= kMaxModuleItems
            && patterns <= kMaxModuleItems && size >= 192 + orders + 4LL * (instruments + samples + patterns);
    }
    if (has(file, 44, "SCRM")) {
        if (size < 96 || byteAt(file, 29) != 0x10)
            return false;
        const int orders = le16(file, 32);
        const int instruments = le16(file, 34);
        const int patterns = le16(file, 36);
        return orders >= 1 && orders <= kMaxModuleOrders && instruments <= kMaxModuleItems && patterns <= kMaxModuleItems
            && size >= 96 + orders + 2LL * (instruments + patterns);
    }
    // A 31-sample module: its channel count is in the tag at 1080, its song in the order table.
    if (size < 1084)
        return false;
    const QByteArray tag = file.mid(1080, 4);
    int channels = 4;
    if (tag == "6CHN")
        channels = 6;
    else if (tag == "8CHN" || tag == "FLT8" || tag == "CD81" || tag == "OKTA")
        channels = 8;
    else if (tag.endsWith("CH") && std::isdigit(quint8(tag[0])) && std::isdigit(quint8(tag[1])))
        channels = (tag[0] - '0') * 10 + (tag[1] - '0');
    const int orders = byteAt(file, 950);
    if (channels < 1 || channels > 32 || orders < 1 || orders > 128)
        return false;
    int patterns = 0;
    for (int i = 0; i < 128; ++i)
        patterns = qMax(patterns, byteAt(file, 952 + i) + 1);
    return patterns <= 128 && size >= 1084 + qint64(patterns) * 64 * 4 * channels;
}

Opened fromPath(const QString &path)
{
    OpenedFile opened = MediaFile::open(path);
    if (opened.error != MediaError::None)
        return failed(opened.error);
    const qint64 size = opened.size;
    const QByteArray start = opened.file.readAt(0, kSniffBytes);

    // An ID3 tag may come before MP3 and FLAC sound; what follows it tells which.
    const qint64 tag = id3Length(start);
    const QByteArray afterTag = tag > 0 ? opened.file.readAt(tag, kSniffBytes) : start;
    const std::optional<MusicFormat> format = sniff(afterTag);
    if (!format || (tag > 0 && *format != MusicFormat::Mp3 && *format != MusicFormat::Flac))
        return failed(MediaError::Unusable, "not a format the mixer plays");

    switch (*format) {
    case MusicFormat::Midi: {
        if (size > MidiFile::kMaxBytes)
            return refused(*format, "more than 4 MiB");
        std::optional<QByteArray> smf = MidiFile::standardMidi(opened.file.readAt(0, size));
        return smf ? inMemory(MusicFormat::Midi, std::move(*smf))
                   : refused(*format, "a cut-short track, events that break the standard, or too many events at once");
    }
    case MusicFormat::Wave: {
        std::optional<MusicSource> source = WaveFile::music(std::move(opened.file), size);
        return source ? Opened{MediaError::None, std::move(*source), {}} : refused(*format);
    }
    case MusicFormat::Aiff: {
        std::optional<MusicSource> source = AiffFile::music(std::move(opened.file), size);
        return source ? Opened{MediaError::None, std::move(*source), {}} : refused(*format);
    }
    case MusicFormat::OggVorbis:
    case MusicFormat::OggOpus:
        return oggIsSane(start) ? streamed(*format, std::move(opened.file), size) : refused(*format);
    case MusicFormat::Flac:
        return flacIsSane(afterTag) ? streamed(*format, std::move(opened.file), size) : refused(*format);
    case MusicFormat::Mp3:
        return mp3IsSane(afterTag, size - tag) ? streamed(*format, std::move(opened.file), size) : refused(*format);
    case MusicFormat::Module: {
        if (size > kMaxModuleBytes)
            return refused(*format, "more than 32 MiB");
        QByteArray bytes = opened.file.readAt(0, size);
        return moduleIsSane(bytes) ? inMemory(MusicFormat::Module, std::move(bytes)) : refused(*format);
    }
    }
    return failed(MediaError::Unusable);
}

}
