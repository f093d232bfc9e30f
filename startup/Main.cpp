// The program's start-up: registration, sound settings, the sprite sheet and the game window.
// Placeholder until start-up lands: settings and the game window only.
#include "startup/Main.h"

#include "game/Form1.h"
#include "startup/SoundSettings.h"

int Main()
{
    LoadSoundSettings();
    auto *form = new Form1;
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    return 0;
}
