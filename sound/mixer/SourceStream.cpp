// SPDX-License-Identifier: GPL-3.0-or-later
// What the mixer reads for a piece of music: bytes in memory followed by a window of a file.
#include "sound/mixer/SourceStream.h"

#include "sound/engine/MusicSource.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace SourceStream {

namespace {

// Holds the state behind one SDL_RWops. A private copy of the head comes first, then `length`
// bytes of the file starting at `offset`, and the two are addressed as one run of positions from 0
// to size().
struct Stream
{
    QByteArray head;
    // A value of -1 means there is no file window. A descriptor of 0 or more belongs to the stream
    // and is closed by the destructor, which is why copying is deleted.
    int fd = -1;
    Sint64 offset = 0;   // of the window in the file
    Sint64 length = 0;   // of the window
    Sint64 position = 0; // in head + window

    Stream() = default;
    Stream(const Stream &) = delete;
    Stream &operator=(const Stream &) = delete;
    ~Stream()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Sint64 size() const { return head.size() + length; }
};

Stream *streamOf(SDL_RWops *ops)
{
    // `open` stores the Stream it releases in data1, and `close` deletes it.
    return static_cast<Stream *>(ops->hidden.unknown.data1);
}

Sint64 sizeOf(SDL_RWops *ops)
{
    return streamOf(ops)->size();
}

Sint64 seek(SDL_RWops *ops, Sint64 offset, int whence)
{
    Stream *stream = streamOf(ops);
    Sint64 base = 0;
    // SDL_SetError returns -1, so an unknown whence or a negative target makes the seek return -1
    // and leaves the position unchanged.
    if (whence == RW_SEEK_CUR)
        base = stream->position;
    else if (whence == RW_SEEK_END)
        base = stream->size();
    else if (whence != RW_SEEK_SET)
        return SDL_SetError("bad seek");
    // With a 100-byte head and a 900-byte window, seek(-10, RW_SEEK_END) gives 1000 - 10 = 990.
    const Sint64 target = base + offset;
    if (target < 0)
        return SDL_SetError("seek before the start");
    stream->position = target; // past the end is allowed: reads there give nothing
    return target;
}

size_t read(SDL_RWops *ops, void *to, size_t size, size_t count)
{
    Stream *stream = streamOf(ops);
    if (size == 0 || count == 0)
        return 0;
    // Count is capped so that count * size cannot overflow Sint64. With size 4, at most INT64_MAX
    // / 4 objects are asked for.
    const Sint64 wanted = Sint64(std::min<size_t>(count, size_t(INT64_MAX) / size) * size);
    auto *out = static_cast<char *>(to);
    Sint64 done = 0;
    while (done < wanted && stream->position < stream->size()) {
        // Bytes come from the head first. With a 100-byte head, position 90 and 30 bytes wanted,
        // 10 bytes are copied here, and the next pass reads the other 20 from the file at offset +
        // 0.
        if (stream->position < stream->head.size()) {
            const Sint64 n = std::min<Sint64>(wanted - done, stream->head.size() - stream->position);
            std::memcpy(out + done, stream->head.constData() + stream->position, size_t(n));
            done += n;
            stream->position += n;
            continue;
        }
        const Sint64 inWindow = stream->position - stream->head.size();
        // n is bounded by what is left of the window, so a read never goes past the window into
        // the rest of the file.
        const Sint64 n = std::min<Sint64>(wanted - done, stream->length - inWindow);
        // pread reads at an absolute offset and never moves the descriptor's file position, which
        // the duplicate shares with the descriptor it was made from.
        const ssize_t got = ::pread(stream->fd, out + done, size_t(n), off_t(stream->offset + inWindow));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break; // the file ended early (it was cut short since it was checked) or cannot be read
        done += got;
        stream->position += got;
    }
    // Only whole objects are counted. With size 4 and 10 bytes done, 2 is returned, although the
    // position has moved on by 10.
    return size_t(done) / size;
}

size_t write(SDL_RWops *, const void *, size_t, size_t)
{
    SDL_SetError("read only");
    return 0;
}

int close(SDL_RWops *ops)
{
    if (ops) {
        delete streamOf(ops);
        SDL_FreeRW(ops);
    }
    return 0;
}

}

SDL_RWops *open(const MusicSource &source)
{
    auto stream = std::make_unique<Stream>();
    stream->head = source.head;
    // A window is set up only when the file is open and the length is positive. Otherwise the
    // stream is the head alone.
    if (source.file.isOpen() && source.length > 0) {
        // The duplicate is marked close-on-exec and is owned by the stream, so closing the stream
        // never closes the source's descriptor.
        stream->fd = ::fcntl(source.file.fd(), F_DUPFD_CLOEXEC, 0);
        if (stream->fd < 0) {
            SDL_SetError("cannot read the music file: %s", std::strerror(errno));
            return nullptr;
        }
        stream->offset = source.offset;
        stream->length = source.length;
    }
    SDL_RWops *ops = SDL_AllocRW();
    // If allocation fails here, the unique_ptr frees the stream, and the stream closes its
    // descriptor.
    if (!ops)
        return nullptr;
    ops->type = SDL_RWOPS_UNKNOWN;
    ops->size = sizeOf;
    ops->seek = seek;
    ops->read = read;
    ops->write = write;
    ops->close = close;
    // Ownership passes to ops only once everything has succeeded, and `close` is then the one
    // place that frees the stream.
    ops->hidden.unknown.data1 = stream.release();
    return ops;
}

}
