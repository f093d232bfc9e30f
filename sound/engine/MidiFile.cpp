// SPDX-License-Identifier: GPL-3.0-or-later
// Checks a MIDI music file before the synthesiser sees it, and gives its Standard MIDI data.
#include "sound/engine/MidiFile.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <vector>

namespace MidiFile {

namespace {

constexpr qint64 kChunkHeaderBytes = 8;
constexpr qint64 kMidiHeaderBytes = 6;   // format, track count, division
constexpr int kMaxVarLenBytes = 4;
constexpr quint8 kSysEx = 0xF0;
constexpr quint8 kSysExContinued = 0xF7;
constexpr quint8 kMetaEvent = 0xFF;
constexpr quint8 kEndOfTrack = 0x2F;
constexpr quint8 kTempo = 0x51;
constexpr quint32 kDefaultTempo = 500000; // microseconds a beat until a tempo event says otherwise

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

// The length a meta event of `type` must have, or -1 for any length; `alternative` is a
// second allowed length (or -1).
int metaLength(quint8 type, int &alternative)
{
    alternative = -1;
    switch (type) {
    case 0x00: alternative = 0; return 2; // sequence number
    case 0x20: return 1;                  // channel prefix
    case 0x21: return 1;                  // port
    case kEndOfTrack: return 0;
    case kTempo: return 3;
    case 0x54: return 5;                  // SMPTE offset
    case 0x58: return 4;                  // time signature
    case 0x59: return 2;                  // key signature
    default: return -1;
    }
}

// When the events of all tracks happen, in ticks, for the density check.
struct Timeline
{
    std::vector<quint64> events;    // channel messages and system-exclusive messages
    std::vector<quint64> sysEx;
    std::vector<std::pair<quint64, quint32>> tempos; // tick, microseconds a beat
};

// Every event of the track lies inside the track and follows the standard (see standardMidi);
// its events go into `timeline`.
bool trackIsWellFormed(const quint8 *at, const quint8 *end, Timeline &timeline)
{
    quint8 running = 0;
    quint64 tick = 0;
    while (at < end) {
        quint32 delta = 0;
        if (!readVarLen(at, end, delta) || at == end)
            return false;
        tick += delta;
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
            for (qint64 i = 0; i < dataBytes; ++i)
                if (at[i] & 0x80)
                    return false;
            at += dataBytes;
            timeline.events.push_back(tick);
        } else if (status == kSysEx || status == kSysExContinued || status == kMetaEvent) {
            running = 0; // system-exclusive and meta events cancel running status
            quint8 type = 0;
            if (status == kMetaEvent) {
                if (at == end)
                    return false;
                type = *at++;
            }
            quint32 length = 0;
            if (!readVarLen(at, end, length) || length > quint64(end - at))
                return false;
            if (status == kMetaEvent) {
                int alternative = -1;
                const int wanted = metaLength(type, alternative);
                if (wanted >= 0 && int(length) != wanted && int(length) != alternative)
                    return false;
                if (type == kTempo) {
                    const quint32 tempo = (quint32(at[0]) << 16) | (quint32(at[1]) << 8) | at[2];
                    if (tempo == 0)
                        return false;
                    timeline.tempos.emplace_back(tick, tempo);
                }
            } else {
                if (length == 0)
                    return false;
                timeline.events.push_back(tick);
                timeline.sysEx.push_back(tick);
            }
            at += length;
            if (status == kMetaEvent && type == kEndOfTrack)
                return true;
        } else {
            return false; // real-time and common messages have no place in a file
        }
    }
    return true;
}

// Microseconds from the start for each tick of `ticks` (sorted), under the tempo changes.
std::vector<double> toMicros(const std::vector<quint64> &ticks, std::vector<std::pair<quint64, quint32>> tempos,
    quint16 division)
{
    std::stable_sort(tempos.begin(), tempos.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<double> micros;
    micros.reserve(ticks.size());
    size_t next = 0;
    quint64 fromTick = 0;
    double fromMicros = 0;
    double microsPerTick = double(kDefaultTempo) / division;
    for (const quint64 tick : ticks) {
        while (next < tempos.size() && tempos[next].first <= tick) {
            fromMicros += double(tempos[next].first - fromTick) * microsPerTick;
            fromTick = tempos[next].first;
            microsPerTick = double(tempos[next].second) / division;
            ++next;
        }
        micros.push_back(fromMicros + double(tick - fromTick) * microsPerTick);
    }
    return micros;
}

// True if no stretch of kBurstMicros holds more than `most` of the events at `ticks`.
bool sparseEnough(std::vector<quint64> ticks, const Timeline &timeline, quint16 division, int most)
{
    if (ticks.size() <= size_t(most))
        return true;
    std::sort(ticks.begin(), ticks.end());
    const std::vector<double> micros = toMicros(ticks, timeline.tempos, division);
    size_t first = 0;
    for (size_t last = 0; last < micros.size(); ++last) {
        while (micros[last] - micros[first] >= double(kBurstMicros))
            ++first;
        if (last - first + 1 > size_t(most))
            return false;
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

std::optional<QByteArray> standardMidi(const QByteArray &file)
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
    if (format > 2 || tracks == 0 || tracks > kMaxTracks || (format == 0 && tracks != 1) || division == 0
        || (division & 0x8000))
        return std::nullopt;

    QByteArray checked(bytes, kChunkHeaderBytes + kMidiHeaderBytes);
    qToBigEndian<quint32>(kMidiHeaderBytes, checked.data() + 4);

    // Every track the header counts must be there, whole and well formed; other chunks are left out.
    Timeline timeline;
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
            if (length == 0 || !trackIsWellFormed(track, track + length, timeline))
                return std::nullopt;
            checked.append(bytes + at, kChunkHeaderBytes + length);
            ++found;
        }
        at = body + length;
    }
    if (!sparseEnough(std::move(timeline.events), timeline, division, kMaxEventsPerBurst)
        || !sparseEnough(std::move(timeline.sysEx), timeline, division, kMaxSysExPerBurst))
        return std::nullopt;
    return checked;
}

}
