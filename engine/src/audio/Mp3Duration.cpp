/*
 * Measures an MPEG audio file with mpg123: openQuietly sets up and opens a decoder, and
 * mp3Duration scans the file and divides its sample count by the rate. A failure at any step gives
 * an empty result.
 */
#include "audio/Mp3Duration.h"

#include <memory>

#include <mpg123.h>

namespace engine {
namespace {

using Decoder = std::unique_ptr<mpg123_handle, decltype(&mpg123_delete)>;

Decoder openQuietly(const std::string& path) {
    // A no-op on current versions of the library, required on older ones.
    static const bool initialised = mpg123_init() == MPG123_OK;
    Decoder decoder(initialised ? mpg123_new(nullptr, nullptr) : nullptr, &mpg123_delete);
    if (!decoder) return decoder;
    // Set before opening, so the gapless setting already holds when the file is scanned and
    // counted.
    mpg123_param(decoder.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
    if (mpg123_open(decoder.get(), path.c_str()) != MPG123_OK) decoder.reset();
    return decoder;
}

} // namespace

std::optional<double> mp3Duration(const std::string& path) {
    const Decoder decoder = openQuietly(path);
    if (!decoder) return std::nullopt;
    if (mpg123_scan(decoder.get()) != MPG123_OK) return std::nullopt;
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(decoder.get(), &rate, &channels, &encoding) != MPG123_OK || rate <= 0) return std::nullopt;
    const auto samples = mpg123_length(decoder.get());
    if (samples <= 0) return std::nullopt;
    // The library counts samples per channel, so the channel count plays no part: 66150 samples at
    // 44100 Hz last 1.5 seconds, mono or stereo.
    return static_cast<double>(samples) / static_cast<double>(rate);
}

} // namespace engine
