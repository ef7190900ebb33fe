#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

// Playing time of an MPEG audio stream in seconds, from its frame headers, without decoding:
// the silent backend needs the length an effect would sound for. A leading Xing/Info frame is
// not audio, and the encoder delay and padding of its encoder tag are left out, as a gapless
// decoder does. Empty when the bytes hold no complete frame.
std::optional<double> mp3Duration(const std::vector<uint8_t>& bytes);

} // namespace engine
