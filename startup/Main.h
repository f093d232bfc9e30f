// The program's start-up: registration, sound settings, the sprite sheet and the game window.
#pragma once

// Runs once before the event loop. Returns 0 when the game window is shown, otherwise the exit
// status with which the program must end.
int Main();
