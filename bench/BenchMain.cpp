// Runs the benchmarks inside a QApplication whose home folders are scratch folders, as the tests do.
//
//   <bench> [--figures=FILE] [Google Benchmark options]
//
// --figures appends one line per figure (see Samples::report) for bench/run.sh. Windows are
// offscreen and sound goes to SDL's dummy driver unless QT_QPA_PLATFORM and SDL_AUDIODRIVER say
// otherwise.
#include "Samples.h"

#include "platform/Fonts.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {
void setDefault(const char *name, const QByteArray &value)
{
    if (!qEnvironmentVariableIsSet(name))
        qputenv(name, value);
}
}

int main(int argc, char *argv[])
{
    // Nothing is written to the real home folder or to the real Windows-style folder.
    QTemporaryDir scratch;
    const QByteArray root = QFile::encodeName(scratch.path());
    QDir(scratch.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(scratch.path() + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("windir", root + "/windows");
    qputenv("XDG_RUNTIME_DIR", root + "/runtime");
    setDefault("QT_QPA_PLATFORM", "offscreen");
    setDefault("SDL_AUDIODRIVER", "dummy");

    std::vector<char *> arguments;
    constexpr const char *kFigures = "--figures=";
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], kFigures, std::strlen(kFigures)) == 0)
            Samples::setFiguresFile(argv[i] + std::strlen(kFigures));
        else
            arguments.push_back(argv[i]);
    }
    int count = int(arguments.size());
    arguments.push_back(nullptr);

    QApplication app(count, arguments.data());
    Fonts::install();
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
