// SPDX-License-Identifier: GPL-3.0-or-later
// Has Qt's X connection send the windows' pixels over its socket instead of sharing memory with the X server.
#pragma once

// Make one before the QApplication, and before any other thread starts (setting a variable beside
// a thread that reads the environment is not safe), and let it go once the application is made:
// Qt reads the choice as it connects to the display. Taking the variable back is safe beside
// other threads: it was the last one added, so no other moves. Through shared memory Qt waits for the X server before it paints
// over pixels it has sent, which a step of the game's clock does three times in four; over the
// socket it never waits, and for windows this small the copy costs nothing. A choice the user made
// in QT_XCB_NO_MITSHM stands, and nothing started later (the browser the About dialog opens)
// inherits ours. Other platforms do not read it.
class PlainPixelTransfer
{
public:
    PlainPixelTransfer();
    ~PlainPixelTransfer();
    PlainPixelTransfer(const PlainPixelTransfer &) = delete;
    PlainPixelTransfer &operator=(const PlainPixelTransfer &) = delete;

private:
    bool m_set = false; // the variable is ours to take back
};
