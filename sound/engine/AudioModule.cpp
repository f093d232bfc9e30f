// SPDX-License-Identifier: GPL-3.0-or-later
// The module that links SDL2_mixer: loaded on first need, then opening the audio output on request.
#include "sound/engine/AudioModule.h"

#include "sound/engine/SoundLog.h"
#include "system/ProgramFolder.h"

#include <QByteArray>

#include <dlfcn.h>

namespace {
// The module's file name, as the build names it; it lies beside the program.
constexpr const char *kModuleName = BURROWIX_AUDIO_MODULE_NAME;

// Loads the module from beside the program, or gives the loader's message in `error`.
void *loadModule(QByteArray *error)
{
    // Never unloaded: SDL and its drivers leave threads and handlers behind that must not outlive
    // their code.
    constexpr int kFlags = RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE;
    const QByteArray path = ProgramFolder::bytes() + '/' + kModuleName;
    void *handle = dlopen(path.constData(), kFlags);
    if (!handle)
        *error = dlerror();
    return handle;
}
}

void AudioModule::load()
{
    QByteArray error;
    if (void *handle = loadModule(&error)) {
        m_entry = reinterpret_cast<AudioOutput::OpenFunction>(dlsym(handle, AudioOutput::kOpenFunctionName));
        m_check = reinterpret_cast<DecoderCheck::Function>(dlsym(handle, DecoderCheck::kFunctionName));
        if (!m_entry || !m_check)
            error = dlerror();
    }
    if (!m_entry || !m_check) {
        m_entry = nullptr;
        m_check = nullptr;
        qCWarning(lcSound, "no sound: %s", error.constData());
    }
}

std::unique_ptr<AudioOutput> AudioModule::open()
{
    std::call_once(m_loaded, [this] { load(); });
    // The entry point says itself why it has no output.
    return std::unique_ptr<AudioOutput>(m_entry ? m_entry() : nullptr);
}

DecoderCheck::Function AudioModule::decoderCheck()
{
    std::call_once(m_loaded, [this] { load(); });
    return m_check;
}
