// SPDX-License-Identifier: GPL-3.0-or-later
// The audio module's music check: the mixer's own decoders open the piece as the mixer would.
#include "sound/engine/DecoderCheck.h"

#include "sound/engine/MusicSource.h"
#include "sound/mixer/AudioDevice.h"
#include "sound/mixer/SourceStream.h"

#include <FLAC/stream_decoder.h>
#include <SDL.h>
#include <libmodplug/modplug.h>
#include <mpg123.h>
#include <opusfile.h>
#include <vorbis/vorbisfile.h>

#include <memory>

namespace {

constexpr int kOpusRate = 48000; // what the Opus decoder always gives

struct StreamCloser
{
    void operator()(SDL_RWops *stream) const { SDL_RWclose(stream); }
};
using Stream = std::unique_ptr<SDL_RWops, StreamCloser>;

// Whether SDL's converter takes decoded sound of this shape to the output, as the mixer's music
// stream needs: the mixer loads a piece it cannot convert, which then plays nothing.
bool convertible(SDL_AudioFormat format, int channels, long rate)
{
    if (channels < 1 || channels > 255 || rate < 1 || rate > SDL_MAX_SINT32)
        return false;
    SDL_AudioStream *converter = SDL_NewAudioStream(format, Uint8(channels), int(rate), AUDIO_S16SYS,
        Uint8(AudioDevice::kChannels), AudioDevice::kRate);
    if (!converter)
        return false;
    SDL_FreeAudioStream(converter);
    return true;
}

bool refuse(QByteArray *reason, const char *why)
{
    *reason = why;
    return false;
}

// The file callbacks of each decoder, on the stream the mixer would read.
size_t vorbisRead(void *to, size_t size, size_t count, void *stream)
{
    return SDL_RWread(static_cast<SDL_RWops *>(stream), to, size, count);
}
int vorbisSeek(void *stream, ogg_int64_t offset, int whence)
{
    return SDL_RWseek(static_cast<SDL_RWops *>(stream), offset, whence) < 0 ? -1 : 0;
}
long vorbisTell(void *stream)
{
    return long(SDL_RWtell(static_cast<SDL_RWops *>(stream)));
}

int opusRead(void *stream, unsigned char *to, int bytes)
{
    return int(SDL_RWread(static_cast<SDL_RWops *>(stream), to, 1, size_t(bytes)));
}
int opusSeek(void *stream, opus_int64 offset, int whence)
{
    return SDL_RWseek(static_cast<SDL_RWops *>(stream), offset, whence) < 0 ? -1 : 0;
}
opus_int64 opusTell(void *stream)
{
    return SDL_RWtell(static_cast<SDL_RWops *>(stream));
}

ssize_t mp3Read(void *stream, void *to, size_t bytes)
{
    return ssize_t(SDL_RWread(static_cast<SDL_RWops *>(stream), to, 1, bytes));
}
off_t mp3Seek(void *stream, off_t offset, int whence)
{
    return off_t(SDL_RWseek(static_cast<SDL_RWops *>(stream), offset, whence));
}

bool checkVorbis(SDL_RWops *stream, QByteArray *reason)
{
    // The whole open, as the mixer does it: ov_test_callbacks() and ov_test_open() in one.
    OggVorbis_File file;
    if (ov_open_callbacks(stream, &file, nullptr, 0, {vorbisRead, vorbisSeek, nullptr, vorbisTell}) < 0)
        return refuse(reason, "Ogg Vorbis that its decoder cannot open");
    const vorbis_info *info = ov_info(&file, -1);
    const bool ok = info && convertible(AUDIO_S16SYS, info->channels, info->rate);
    ov_clear(&file);
    return ok || refuse(reason, "Ogg Vorbis with more channels or a rate the output cannot take");
}

bool checkOpus(SDL_RWops *stream, QByteArray *reason)
{
    const OpusFileCallbacks callbacks = {opusRead, opusSeek, opusTell, nullptr};
    int error = 0;
    OggOpusFile *file = op_open_callbacks(stream, &callbacks, nullptr, 0, &error);
    if (!file)
        return refuse(reason, "Opus that its decoder cannot open");
    const OpusHead *head = op_seekable(file) ? op_head(file, -1) : nullptr;
    const bool ok = head && convertible(AUDIO_S16SYS, head->channel_count, kOpusRate);
    op_free(file);
    return ok || refuse(reason, "Opus with more channels than the output can take");
}

// What the FLAC decoder reads up to the first frame.
struct FlacStream
{
    SDL_RWops *stream = nullptr;
    bool hasInfo = false;
    unsigned channels = 0;
    unsigned rate = 0;
    unsigned bits = 0;
};

FLAC__StreamDecoderReadStatus flacRead(const FLAC__StreamDecoder *, FLAC__byte to[], size_t *bytes, void *data)
{
    if (*bytes == 0)
        return FLAC__STREAM_DECODER_READ_STATUS_ABORT;
    *bytes = SDL_RWread(static_cast<FlacStream *>(data)->stream, to, 1, *bytes);
    return *bytes ? FLAC__STREAM_DECODER_READ_STATUS_CONTINUE : FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
}
FLAC__StreamDecoderWriteStatus flacWrite(const FLAC__StreamDecoder *, const FLAC__Frame *, const FLAC__int32 *const[], void *)
{
    return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT; // never reached: only the metadata is read
}
void flacMetadata(const FLAC__StreamDecoder *, const FLAC__StreamMetadata *metadata, void *data)
{
    auto *flac = static_cast<FlacStream *>(data);
    if (metadata->type != FLAC__METADATA_TYPE_STREAMINFO)
        return;
    flac->hasInfo = true;
    flac->channels = metadata->data.stream_info.channels;
    flac->rate = metadata->data.stream_info.sample_rate;
    flac->bits = metadata->data.stream_info.bits_per_sample;
}
void flacError(const FLAC__StreamDecoder *, FLAC__StreamDecoderErrorStatus, void *)
{
}

bool checkFlac(SDL_RWops *stream, QByteArray *reason)
{
    FlacStream flac;
    flac.stream = stream;
    std::unique_ptr<FLAC__StreamDecoder, void (*)(FLAC__StreamDecoder *)> decoder(FLAC__stream_decoder_new(),
        FLAC__stream_decoder_delete);
    if (!decoder)
        return refuse(reason, "FLAC, which there is no memory to decode");
    // Only the metadata is read, from the start: the decoder needs no seeking for that.
    const bool opened = FLAC__stream_decoder_init_stream(decoder.get(), flacRead, nullptr, nullptr, nullptr, nullptr,
                            flacWrite, flacMetadata, flacError, &flac)
            == FLAC__STREAM_DECODER_INIT_STATUS_OK
        && FLAC__stream_decoder_process_until_end_of_metadata(decoder.get());
    if (!opened || !flac.hasInfo)
        return refuse(reason, "FLAC whose stream information its decoder cannot read");
    // The mixer plays 16, 20 and 24 bits; three channels lose their centre, the rest are converted.
    if (flac.bits != 16 && flac.bits != 20 && flac.bits != 24)
        return refuse(reason, "FLAC of a sample size the mixer does not play (only 16, 20 or 24 bits)");
    if (!convertible(AUDIO_S16SYS, flac.channels == 3 ? 2 : int(flac.channels), long(flac.rate)))
        return refuse(reason, "FLAC with more channels or a rate the output cannot take");
    return true;
}

SDL_AudioFormat mp3Format(int encoding)
{
    switch (encoding) {
    case MPG123_ENC_SIGNED_8: return AUDIO_S8;
    case MPG123_ENC_UNSIGNED_8: return AUDIO_U8;
    case MPG123_ENC_SIGNED_16: return AUDIO_S16SYS;
    case MPG123_ENC_UNSIGNED_16: return AUDIO_U16SYS;
    case MPG123_ENC_SIGNED_32: return AUDIO_S32SYS;
    case MPG123_ENC_FLOAT_32: return AUDIO_F32SYS;
    default: return 0;
    }
}

// Where the frames of an opened MP3 stop following one another: the end of the last frame of the
// unbroken run from the first one, or -1 if the run goes on to the end of the stream. Reading
// frame by frame only parses them; nothing is decoded.
Sint64 endOfCleanFrames(mpg123_handle *mp3)
{
    Sint64 expected = -1;
    for (;;) {
        const int result = mpg123_framebyframe_next(mp3);
        if (result == MPG123_DONE)
            return -1;
        if (result != MPG123_OK && result != MPG123_NEW_FORMAT)
            return expected;
        const Sint64 at = mpg123_framepos(mp3);
        unsigned long header = 0;
        unsigned char *body = nullptr;
        size_t bodyBytes = 0;
        if (at < 0 || mpg123_framedata(mp3, &header, &body, &bodyBytes) != MPG123_OK)
            return expected;
        if (expected >= 0 && at != expected)
            return expected; // the decoder skipped bytes that were no frame to find this one
        expected = at + 4 + Sint64(bodyBytes);
    }
}

bool checkMp3(SDL_RWops *stream, MusicSource *source, QByteArray *reason)
{
    int error = MPG123_OK;
    std::unique_ptr<mpg123_handle, void (*)(mpg123_handle *)> mp3(mpg123_new(nullptr, &error), mpg123_delete);
    if (!mp3)
        return refuse(reason, "MP3, which there is no memory to decode");
    // The mixer's own settings: every rate, mono or stereo, and the encodings it converts.
    mpg123_param(mp3.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    mpg123_format_none(mp3.get());
    const long *rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    constexpr int kEncodings = MPG123_ENC_SIGNED_8 | MPG123_ENC_UNSIGNED_8 | MPG123_ENC_SIGNED_16
        | MPG123_ENC_UNSIGNED_16 | MPG123_ENC_SIGNED_32 | MPG123_ENC_FLOAT_32;
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(mp3.get(), rates[i], MPG123_MONO | MPG123_STEREO, kEncodings);
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_replace_reader_handle(mp3.get(), mp3Read, mp3Seek, nullptr) != MPG123_OK
        || mpg123_open_handle(mp3.get(), stream) != MPG123_OK
        || mpg123_getformat(mp3.get(), &rate, &channels, &encoding) != MPG123_OK)
        return refuse(reason, "MP3 in which its decoder finds no frame it can play");
    if (!convertible(mp3Format(encoding), channels, rate))
        return refuse(reason, "MP3 with a rate or sample format the output cannot take");

    // Past the damage the decoder would resync again and again, with a warning on stderr for
    // each try: the mixer only gets the frames before it.
    const Sint64 end = endOfCleanFrames(mp3.get());
    mpg123_close(mp3.get());
    if (end >= 0 && end - source->head.size() < source->length) {
        source->length = qMax<Sint64>(end - source->head.size(), 0);
        *reason = "MP3 that is damaged after its first " + QByteArray::number(end)
            + " bytes: only those are played";
    }
    return true;
}

bool checkModule(SDL_RWops *stream, QByteArray *reason)
{
    // The mixer hands the module's loader the whole file.
    const Sint64 size = SDL_RWsize(stream);
    QByteArray bytes(qMax<Sint64>(size, 0), Qt::Uninitialized);
    if (size <= 0 || size > INT_MAX || SDL_RWread(stream, bytes.data(), 1, size_t(size)) != size_t(size))
        return refuse(reason, "a module that cannot be read whole");
    ModPlugFile *module = ModPlug_Load(bytes.constData(), int(size));
    if (!module)
        return refuse(reason, "a module its player cannot load");
    ModPlug_Unload(module);
    return true;
}

}

extern "C" __attribute__((visibility("default"))) bool burrowix_check_music(MusicSource *source, QByteArray *reason)
{
    reason->clear();
    const MusicFormat format = source->format;
    if (format == MusicFormat::Midi || format == MusicFormat::Wave || format == MusicFormat::Aiff)
        return true;
    Stream stream(SourceStream::open(*source));
    if (!stream)
        return refuse(reason, "a file that cannot be read again");
    switch (format) {
    case MusicFormat::OggVorbis: return checkVorbis(stream.get(), reason);
    case MusicFormat::OggOpus: return checkOpus(stream.get(), reason);
    case MusicFormat::Flac: return checkFlac(stream.get(), reason);
    case MusicFormat::Mp3: return checkMp3(stream.get(), source, reason);
    case MusicFormat::Module: return checkModule(stream.get(), reason);
    default: return true;
    }
}

// The loader looks the entry point up by DecoderCheck::kFunctionName and calls it as this type.
[[maybe_unused]] constexpr DecoderCheck::Function kCheckEntryPoint = &burrowix_check_music;
