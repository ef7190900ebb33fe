/*
 * Turns the command line into an Options in one pass from left to right, changing only the fields
 * whose options appear. parseOptions takes a value from the argument after its option, and numbers
 * and sizes are checked in full before they are stored. It stops at the first argument it cannot
 * use and leaves a message in `error`. Settings made before that point stay in `options`, so its
 * contents count only when the result is true.
 */
#include "Options.h"

#include <charconv>
#include <string_view>

#include "Ticks.h"

namespace {

// The number must use up the whole text, so "12x", "+5", an empty text and a value too large for
// long long all fail. `out` may already hold 12 when "12x" is refused; use it only on true.
bool parseInt(std::string_view text, long long& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool parseSeconds(std::string_view text, double& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    int64_t ticks = 0;
    // durationTicks is asked only whether it accepts the length, and only once the text has been
    // read in full. The ticks are dropped, since the option is kept in seconds.
    return ec == std::errc() && end == text.data() + text.size() && durationTicks(out, ticks);
}

// "WxH" with both at least 1.
bool parseSize(std::string_view text, int& width, int& height) {
    // Splits at the first small x, so "640x480x2" fails on its second half, "480x2".
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    long long w = 0, h = 0;
    if (!parseInt(text.substr(0, x), w) || !parseInt(text.substr(x + 1), h)) return false;
    // The upper limit also makes the casts to int below lossless. Width and height are written
    // together after all checks, so a refused size leaves both as they were.
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

} // namespace

// Nothing ties this text to parseOptions, so an option added there has to be added here by hand.
const char* usageText() {
    return "usage: bedtime [--headless] [--size WxH] [--script FILE] [--seconds S] [--data-dir DIR]\n"
           "               [--assets DIR] [--seed N] [--trace] [--mute] [--draw-shots-only]\n"
           "  --draw-shots-only  headless: draw only the frames the script's shot lines save; the\n"
           "                     game plays the same, much faster\n";
}

bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Steps `i` onto the value, so the loop goes on with the argument after it. The value is
        // taken as it stands, even if it looks like an option: "--script --mute" names a script
        // "--mute".
        const auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--mute") {
            options.mute = true;
        } else if (arg == "--trace") {
            options.trace = true;
        } else if (arg == "--draw-shots-only") {
            options.drawShotsOnly = true;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad argument further along still makes the whole
            // call fail.
            options.help = true;
        } else if (arg == "--size") {
            if (!value(v)) return false;
            if (!parseSize(v, options.width, options.height)) {
                error = "--size wants WxH with both at least 1, got \"" + std::string(v) + "\"";
                return false;
            }
        } else if (arg == "--script") {
            if (!value(v)) return false;
            options.scriptPath = v;
        } else if (arg == "--data-dir") {
            if (!value(v)) return false;
            options.dataDir = v;
        } else if (arg == "--assets") {
            if (!value(v)) return false;
            options.assetsDir = v;
        } else if (arg == "--seed") {
            if (!value(v)) return false;
            long long seed = 0;
            // A negative number has to be refused before the cast, which would turn -1 into the
            // largest unsigned value. Reading as long long also limits seeds to its upper bound.
            if (!parseInt(v, seed) || seed < 0) {
                error = "--seed wants a whole number, got \"" + std::string(v) + "\"";
                return false;
            }
            options.seed = static_cast<uint64_t>(seed);
        } else if (arg == "--seconds") {
            if (!value(v)) return false;
            double seconds = 0;
            if (!parseSeconds(v, seconds)) {
                error = "--seconds wants a number of seconds, at most a day, got \"" + std::string(v) + "\"";
                return false;
            }
            // The field is optional, so "--seconds 0" can be told from no option at all.
            options.seconds = seconds;
        } else {
            error = "unknown option \"" + std::string(arg) + "\"";
            return false;
        }
    }
    return true;
}
