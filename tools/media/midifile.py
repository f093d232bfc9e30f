# SPDX-License-Identifier: GPL-3.0-or-later
"""Standard MIDI file pieces: a track of timed events and its encoding."""

import struct


class Track:
    def __init__(self, name):
        self.name = name
        self.events = []  # (tick, order, bytes)

    def add(self, tick, data, order=1):
        self.events.append((tick, order, bytes(data)))

    def note(self, tick, channel, key, velocity, length):
        velocity = max(1, min(127, int(velocity)))
        self.add(tick, [0x90 | channel, key, velocity], order=2)
        # Note-offs sort before note-ons on the same tick, so repeated
        # notes retrigger cleanly.
        self.add(tick + length, [0x80 | channel, key, 0], order=0)

    def encode(self, end_tick):
        body = bytearray()
        body += b"\x00\xff\x03" + varlen(len(self.name)) + self.name.encode("ascii")
        last = 0
        for tick, _, data in sorted(self.events, key=lambda e: (e[0], e[1])):
            body += varlen(tick - last) + data
            last = tick
        body += varlen(max(0, end_tick - last)) + b"\xff\x2f\x00"
        return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


def varlen(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def tempo_event(bpm):
    usec = int(round(60_000_000 / bpm))
    return [0xFF, 0x51, 0x03, (usec >> 16) & 0xFF, (usec >> 8) & 0xFF, usec & 0xFF]
