#pragma once

#include <optional>
#include <string>

namespace engine {

// Playing time in seconds of the MPEG audio file at `path`, as a gapless decoder plays it: the
// whole file is scanned (variable bit rates count exactly) and the encoder delay and padding
// that its encoder tag names are left out. Empty when the file holds no MPEG audio. The silent
// backend needs the length an effect would sound for.
std::optional<double> mp3Duration(const std::string& path);

} // namespace engine
