// SPDX-License-Identifier: GPL-3.0-or-later
// Tells a music file's format from its contents and checks it before the mixer sees it.
#include "sound/engine/MusicFile.h"

#include "sound/engine/AiffFile.h"
#include "sound/engine/MidiFile.h"
#include "sound/engine/WaveFile.h"

#include <cctype>
#include <cstring>

namespace MusicFile {

namespace {

// The header id3Length reads is ten bytes: "ID3", bytes 3 and 4 (neither may be 0xFF), flags in
// byte 5 and four size bytes; a flagged footer adds ten bytes more.
constexpr qint64 kId3HeaderBytes = 10;

// Returns false instead of reading past the end when `bytes` is too short to hold the signature at
// `at`, so callers may probe any offset of a short start.
bool has(const QByteArray &bytes, qint64 at, const char *signature)
{
    const auto length = qint64(std::strlen(signature));
    return bytes.size() >= at + length && std::memcmp(bytes.constData() + at, signature, size_t(length)) == 0;
}

// Unsigned, so comparisons with 0x80 and 0xFF hold whatever the sign of char; each caller checks
// the size first.
quint8 byteAt(const QByteArray &bytes, qint64 at)
{
    return quint8(bytes[at]);
}

// The length of an ID3v2 tag at the start, header and footer included; 0 if there is none.
qint64 id3Length(const QByteArray &start)
{
    if (start.size() < kId3HeaderBytes || !has(start, 0, "ID3") || byteAt(start, 3) == 0xFF || byteAt(start, 4) == 0xFF)
        return 0;
    qint64 size = 0;
    // Each size byte carries seven bits, high byte first: 00 00 02 01 gives 2 << 7 | 1 = 257, so
    // the tag spans 10 + 257 = 267 bytes, or 277 with a footer. A byte with its top bit set means
    // there is no tag.
    for (int i = 6; i < 10; ++i) {
        if (byteAt(start, i) & 0x80)
            return 0;
        size = (size << 7) | byteAt(start, i);
    }
    const bool footer = byteAt(start, 5) & 0x10;
    return kId3HeaderBytes + size + (footer ? kId3HeaderBytes : 0);
}

// Whether an MPEG audio frame header starts at `at`: the sync bits, and no reserved version,
// layer, bit rate or sample rate.
bool isMp3Frame(const QByteArray &bytes, qint64 at)
{
    // Needs four bytes. Byte 0 being 0xFF and the top three bits of byte 1 make the eleven sync
    // bits. For FF FB 90, the version is (0xFB >> 3) & 3 = 3, the layer is (0xFB >> 1) & 3 = 1,
    // the bit-rate index is 9 and the sample-rate index is 0, so the header passes.
    if (bytes.size() - at < 4 || byteAt(bytes, at) != 0xFF || (byteAt(bytes, at + 1) & 0xE0) != 0xE0)
        return false;
    const quint8 b1 = byteAt(bytes, at + 1);
    const quint8 b2 = byteAt(bytes, at + 2);
    return ((b1 >> 3) & 3) != 1 && ((b1 >> 1) & 3) != 0 && (b2 >> 4) != 15 && ((b2 >> 2) & 3) != 3;
}

// The source is left at its defaults; only the error and the one-line reason are set.
Opened failed(MediaError error, const QByteArray &reason = QByteArray("not a file that can be read"))
{
    Opened opened;
    opened.error = error;
    opened.reason = reason;
    return opened;
}

// Builds the reason from the format's name, e.g. "WAV with headers that are damaged or not
// supported".
Opened refused(MusicFormat format, const char *what = "headers that are damaged or not supported")
{
    return failed(MediaError::Unusable, QByteArray(musicFormatName(format)) + " with " + what);
}

// No head and offset 0: the mixer reads the whole file, `size` bytes, from its start.
Opened streamed(MusicFormat format, FileHandle file, qint64 size)
{
    Opened opened;
    opened.source.format = format;
    opened.source.file = std::move(file);
    opened.source.length = size;
    return opened;
}

// Length stays 0 and no file is set, so the source's size() is the length of `bytes`.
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
    // A RIFF file counts as MIDI only with "RMID" at byte 8, and as WAVE only with "WAVE" there.
    if (has(start, 0, "MThd") || (has(start, 0, "RIFF") && has(start, 8, "RMID")))
        return MusicFormat::Midi;
    if (has(start, 0, "RIFF") && has(start, 8, "WAVE"))
        return MusicFormat::Wave;
    if (has(start, 0, "FORM") && (has(start, 8, "AIFF") || has(start, 8, "AIFC")))
        return MusicFormat::Aiff;
    if (has(start, 0, "OggS")) {
        // The first packet starts after the page header and its segment table.
        const qint64 packet = start.size() > 26 ? 27 + byteAt(start, 26) : 0;
        // With one segment, byte 26 is 1 and the packet starts at 28. An Ogg page of any other
        // codec is refused here rather than tried against the later signatures.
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
    // The four-byte tag at bytes 1080 to 1083 needs at least 1084 bytes.
    if (start.size() >= 1084) {
        const QByteArray tag = start.mid(1080, 4);
        static const char *const kModTags[] = {"M.K.", "M!K!", "FLT4", "FLT8", "4CHN", "6CHN", "8CHN", "CD81", "OKTA"};
        for (const char *known : kModTags)
            if (tag == known)
                return MusicFormat::Module;
        // Two digits followed by "CH", such as "16CH".
        if (tag.endsWith("CH") && std::isdigit(quint8(tag[0])) && std::isdigit(quint8(tag[1])))
            return MusicFormat::Module;
    }
    // Tried last: a bare frame header at byte 0 is accepted only once every named signature has
    // failed.
    if (isMp3Frame(start, 0))
        return MusicFormat::Mp3;
    return std::nullopt;
}

Opened fromPath(const QString &path, const std::function<DecoderCheck::Function()> &decoders)
{
    return fromFile(MediaFile::open(path), decoders);
}

Opened fromFile(OpenedFile opened, const std::function<DecoderCheck::Function()> &decoders)
{
    if (opened.error != MediaError::None)
        return failed(opened.error);
    const qint64 size = opened.size;
    // Reads at most kSniffBytes; a shorter file gives fewer bytes, which sniff handles.
    const QByteArray start = opened.file.readAt(0, kSniffBytes);

    // An ID3 tag comes before MP3 sound, or sometimes FLAC: what follows it tells which. Where the
    // MP3 decoder would find its first frame behind the tag is its own business.
    const qint64 tag = id3Length(start);
    // With a tag, the bytes after it are sniffed instead, so a 267-byte tag means sniffing from
    // byte 267.
    std::optional<MusicFormat> format = sniff(tag > 0 ? opened.file.readAt(tag, kSniffBytes) : start);
    // Anything behind a tag except FLAC is taken as MP3, even bytes that sniff does not recognise.
    if (tag > 0 && format != MusicFormat::Flac)
        format = MusicFormat::Mp3;
    if (!format)
        return failed(MediaError::Unusable, "not a format the mixer plays");

    Opened checked;
    switch (*format) {
    case MusicFormat::Midi: {
        // The size is checked before reading, so an oversized file is never loaded.
        if (size > MidiFile::kMaxBytes)
            return refused(*format, "more than 4 MiB");
        std::optional<QByteArray> smf = MidiFile::standardMidi(opened.file.readAt(0, size));
        if (!smf)
            return refused(*format, "a cut-short track, events that break the standard, too many tracks, or too many events at once");
        // Only the rebuilt bytes are kept; the file handle ends with this call.
        return inMemory(MusicFormat::Midi, std::move(*smf));
    }
    case MusicFormat::Wave:
    case MusicFormat::Aiff: {
        // The handle moves into the format's check, and on success the source keeps it so the
        // sound is read from the file.
        std::optional<MusicSource> source = *format == MusicFormat::Wave ? WaveFile::music(std::move(opened.file), size)
                                                                         : AiffFile::music(std::move(opened.file), size);
        if (!source)
            return refused(*format);
        checked.source = std::move(*source);
        return checked;
    }
    case MusicFormat::Module: {
        if (size > kMaxModuleBytes)
            return refused(*format, "more than 32 MiB");
        // The whole file is held in memory, checked only by the decoders below.
        checked = inMemory(MusicFormat::Module, opened.file.readAt(0, size));
        break;
    }
    case MusicFormat::OggVorbis:
    case MusicFormat::OggOpus:
    case MusicFormat::Flac:
    case MusicFormat::Mp3:
        // The open handle goes into the source, so the decoders and later the mixer read from it.
        checked = streamed(*format, std::move(opened.file), size);
        break;
    }
    // The decoders the mixer plays these with have the last word.
    const DecoderCheck::Function check = decoders ? decoders() : nullptr;
    // A failing check leaves its message in `reason`. A passing check may also write there, and
    // that text travels with the returned piece.
    if (check && !check(&checked.source, &checked.reason))
        return failed(MediaError::Unusable, checked.reason);
    return checked;
}

}
