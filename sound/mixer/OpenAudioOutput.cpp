// SPDX-License-Identifier: GPL-3.0-or-later
// The audio module's entry point: the program loads this module, and SDL2_mixer with it, on first need.
#include "sound/mixer/MixerOutput.h"

#include <memory>

extern "C" __attribute__((visibility("default"))) AudioOutput *burrowix_open_audio_output()
{
    auto output = std::make_unique<MixerOutput>();
    return output->isOpen() ? output.release() : nullptr;
}

// The loader looks the entry point up by AudioOutput::kOpenFunctionName and calls it as this type.
[[maybe_unused]] constexpr AudioOutput::OpenFunction kEntryPoint = &burrowix_open_audio_output;
