// The audio output, from the module that links SDL2_mixer: loaded and opened on first need, from any thread.
#include "sound/engine/AudioModule.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <utility>

#include <dlfcn.h>

namespace {
// The module's file name, as the build names it; it lies beside the program.
constexpr const char *kModuleName = BURROWIX_AUDIO_MODULE_NAME;

// The folder of the running program, from the kernel: this runs off the window's thread, and the
// module must come from where the program really is, whatever the program folder is taken to be.
QByteArray programFolder()
{
    return QFile::encodeName(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath());
}

// Loads the module from beside the program and returns its entry point, or null with the
// loader's message in `error`.
AudioOutput::OpenFunction loadEntryPoint(QByteArray *error)
{
    // Never unloaded: SDL and its drivers leave threads and handlers behind that must not outlive
    // their code.
    constexpr int kFlags = RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE;
    const QByteArray path = programFolder() + '/' + kModuleName;
    void *handle = dlopen(path.constData(), kFlags);
    if (!handle) {
        *error = dlerror();
        return nullptr;
    }
    auto entry = reinterpret_cast<AudioOutput::OpenFunction>(dlsym(handle, AudioOutput::kOpenFunctionName));
    if (!entry)
        *error = dlerror();
    return entry;
}
}

AudioModule::~AudioModule() = default;

AudioOutput *AudioModule::output()
{
    const std::lock_guard lock(m_mutex);
    if (!std::exchange(m_tried, true)) {
        QByteArray error;
        if (AudioOutput::OpenFunction open = loadEntryPoint(&error))
            m_output.reset(open()); // says itself why it has no output
        else
            std::fprintf(stderr, "burrowix: no sound: %s\n", error.constData());
        m_opened.store(m_output.get(), std::memory_order_release);
    }
    return m_output.get();
}
