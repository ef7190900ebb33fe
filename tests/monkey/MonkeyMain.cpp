// The monkey as a program: monkey [--events N] [--seed S] [--draw-one-in K] [--progress N]
// [--check-memory 0|1] [--script FILE]. It exits 0 when every event passed every check, 1 on a failure (with the seed,
// the event and a script that plays it again in the desktop host), 2 on bad arguments.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Monkey.h"

namespace {

// Text counts as a number only when strtoull took at least one character and stopped at the
// terminator: "12" gives 12, while "" and "12x" are refused. The output is written only on
// success.
bool readNumber(const char* text, uint64_t& out) {
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (!end || *end != '\0' || end == text) return false;
    out = value;
    return true;
}

// GCC announces the sanitizer with a macro, Clang through __has_feature. The feature test sits in
// a nested #if because a preprocessor without __has_feature could not parse it next to defined().
bool underAddressSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

} // namespace

int main(int argc, char** argv) {
    MonkeyOptions options;
    // The sanitizer's own bookkeeping swells the process's memory, so the check starts off under
    // it. Setting this before the loop lets an explicit --check-memory win.
    options.checkMemory = !underAddressSanitizer();
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        // Taken before the numeric options because its value is free text. A trailing --script
        // without a value falls through to the usage message.
        if (flag == "--script" && i + 1 < argc) {
            options.scriptPath = argv[++i];
            continue;
        }
        uint64_t value = 0;
        // The value is parsed before the flag's name is looked at, so "--foo 3" is reported as an
        // unknown option but "--foo bar" gets the usage text.
        if (i + 1 >= argc || !readNumber(argv[i + 1], value)) {
            std::fprintf(stderr, "usage: monkey [--events N] [--seed S] [--draw-one-in K] [--progress N] [--check-memory 0|1] [--script FILE]\n");
            return 2;
        }
        ++i;
        if (flag == "--events") options.events = value;
        else if (flag == "--seed") options.seed = value;
        else if (flag == "--draw-one-in") options.drawOneIn = static_cast<int>(value);
        else if (flag == "--progress") options.progressEvery = value;
        else if (flag == "--check-memory") options.checkMemory = value != 0;
        else {
            std::fprintf(stderr, "monkey: unknown option %s\n", flag.c_str());
            return 2;
        }
    }
    // Waits for the whole command line, because the default name holds the final seed: seed 7
    // gives monkey-7.txt in the temporary folder.
    if (options.scriptPath.empty()) {
        options.scriptPath = (std::filesystem::temp_directory_path() / ("monkey-" + std::to_string(options.seed) + ".txt")).string();
    }

    Monkey monkey(options);
    if (!monkey.run()) {
        std::printf("monkey: FAILED at event %" PRIu64 " of seed %" PRIu64 ": %s\n", monkey.failedEvent(), options.seed,
                    monkey.failure().c_str());
        std::printf("monkey: replay with: bedtime --headless --seed %" PRIu64 " --script %s\n", options.seed,
                    options.scriptPath.c_str());
        std::printf("0 passed, 1 failed\n");
        return 1;
    }
    const Monkey::Figures& f = monkey.figures();
    std::printf("monkey: seed %" PRIu64 ", %" PRIu64 " events, %.0f s of play, %d returns to the map; live objects "
                "%zu on the first return, at most %zu later; memory %ld MB, at most %ld MB\n",
                options.seed, options.events, static_cast<double>(f.ticks) / 60.0, f.mapReturns, f.firstReturnLive,
                f.maxReturnLive, f.firstReturnKiB / 1024, f.maxReturnKiB / 1024);
    std::error_code ec;
    // The script only matters after a failure, so a pass deletes it, even one named with --script.
    // With the error_code overload a failed delete neither throws nor changes the exit code.
    std::filesystem::remove(options.scriptPath, ec);
    std::printf("1 passed, 0 failed\n");
    return 0;
}
