// Checks a music file before the synthesiser sees it, and gives its Standard MIDI data.
#include "sound/engine/MidiFile.h"

#include <QtEndian>

#include <cstring>

namespace {

constexpr qint64 kChunkHeaderBytes = 8;
constexpr qint64 kMidiHeaderBytes = 6;   // format, track count, division
constexpr int kMaxVarLenBytes = 4;
constexpr quint8 kMetaEvent = 0xFF;
constexpr quint8 kEndOfTrack = 0x2F;

bool idIs(const char *at, const char *id)
{
    return std::memcmp(at, id, 4) == 0;
}

// A variable-length quantity of at most four bytes; false if it runs past the end.
bool readVarLen(const quint8 *&at, const quint8 *end, quint32 &value)
{
    value = 0;
    for (int i = 0; i < kMaxVarLenBytes; ++i) {
        if (at == end)
            return false;
        const quint8 byte = *at++;
        value = (value << 7) | (byte & 0x7F);
        if (!(byte & 0x80))
            return true;
    }
    return false;
}

// Every event of the track lies inside the track: delta times, status bytes (running status
// allowed), data bytes, and the lengths of system-exclusive and meta events.
bool trackIsWellFormed(const quint8 *at, const quint8 *end)
{
    quint8 running = 0;
    while (at < end) {
        quint32 delta = 0;
        if (!readVarLen(at, end, delta) || at == end)
            return false;
        quint8 status = *at;
        if (status & 0x80)
            ++at;
        else if (running)
            status = running;
        else
            return false;

        if (status < 0xF0) {
            running = status;
            const qint64 dataBytes = (status & 0xE0) == 0xC0 ? 1 : 2; // program change, pressure
            if (end - at < dataBytes)
                return false;
            at += dataBytes;
        } else if (status == 0xF0 || status == 0xF7 || status == kMetaEvent) {
            quint8 type = 0;
            if (status == kMetaEvent) {
                if (at == end)
                    return false;
                type = *at++;
            }
            quint32 length = 0;
            if (!readVarLen(at, end, length) || length > quint64(end - at))
                return false;
            at += length;
            if (status == kMetaEvent && type == kEndOfTrack)
                return true;
        } else {
            return false; // real-time and common messages have no place in a file
        }
    }
    return true;
}

// The "data" chunk of a RIFF "RMID" file, cut short where the file ends.
std::optional<QByteArray> unwrapRmid(const QByteArray &file)
{
    qint64 at = 12;
    while (file.size() - at >= kChunkHeaderBytes) {
        const qint64 length = qFromLittleEndian<quint32>(file.constData() + at + 4);
        const qint64 body = at + kChunkHeaderBytes;
        if (idIs(file.constData() + at, "data"))
            return file.mid(body, qMin(length, file.size() - body));
        at = body + length + (length & 1);
    }
    return std::nullopt;
}

}

std::optional<QByteArray> MidiFile::standardMidi(const QByteArray &file)
{
    QByteArray smf = file;
    if (file.size() >= 12 && idIs(file.constData(), "RIFF") && idIs(file.constData() + 8, "RMID")) {
        const std::optional<QByteArray> data = unwrapRmid(file);
        if (!data)
            return std::nullopt;
        smf = *data;
    }

    const char *bytes = smf.constData();
    const qint64 size = smf.size();
    if (size < kChunkHeaderBytes + kMidiHeaderBytes || !idIs(bytes, "MThd"))
        return std::nullopt;
    const qint64 headerLength = qFromBigEndian<quint32>(bytes + 4);
    if (headerLength < kMidiHeaderBytes || headerLength > size - kChunkHeaderBytes)
        return std::nullopt;
    const quint16 format = qFromBigEndian<quint16>(bytes + 8);
    const quint16 tracks = qFromBigEndian<quint16>(bytes + 10);
    const quint16 division = qFromBigEndian<quint16>(bytes + 12);
    // Time-code divisions (top bit set) are not played by the synthesiser: refuse them here.
    if (format > 2 || tracks == 0 || division == 0 || (division & 0x8000))
        return std::nullopt;

    QByteArray checked(bytes, kChunkHeaderBytes + kMidiHeaderBytes);
    qToBigEndian<quint32>(kMidiHeaderBytes, checked.data() + 4);

    // Every track the header counts must be there, whole and well formed; other chunks are left out.
    qint64 at = kChunkHeaderBytes + headerLength;
    for (int found = 0; found < tracks;) {
        if (size - at < kChunkHeaderBytes)
            return std::nullopt;
        const qint64 length = qFromBigEndian<quint32>(bytes + at + 4);
        const qint64 body = at + kChunkHeaderBytes;
        if (length > size - body)
            return std::nullopt;
        if (idIs(bytes + at, "MTrk")) {
            const auto *track = reinterpret_cast<const quint8 *>(bytes + body);
            if (!trackIsWellFormed(track, track + length))
                return std::nullopt;
            checked.append(bytes + at, kChunkHeaderBytes + length);
            ++found;
        }
        at = body + length;
    }
    return checked;
}

MediaBytes MidiFile::fromPath(const QString &path)
{
    const MediaBytes file = MediaFile::read(path, kMaxBytes);
    if (file.error != MediaError::None)
        return file;
    std::optional<QByteArray> smf = standardMidi(file.bytes);
    if (!smf)
        return MediaBytes::failed(MediaError::Unusable);
    return {MediaError::None, std::move(*smf)};
}
