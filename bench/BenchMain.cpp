// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the benchmarks inside a QApplication whose home folders are scratch folders, as the tests do.
//
//   <bench> [--figures=FILE] [Google Benchmark options]
//
// --figures appends one line per figure (see Samples::report) for bench/run.sh. Windows are
// offscreen and sound goes to SDL's dummy driver unless QT_QPA_PLATFORM and SDL_AUDIODRIVER say
// otherwise.
#include "Samples.h"

#include "widgets/Fonts.h"
#include "widgets/PlainPixelTransfer.h"
#include "support/ScratchHome.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstring>
#include <optional>
#include <vector>

int main(int argc, char *argv[])
{
    const ScratchHome home;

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

    // As the game itself connects to the display.
    std::optional<PlainPixelTransfer> plainPixels(std::in_place);
    QApplication app(count, arguments.data());
    plainPixels.reset();
    Fonts::install();
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
