#pragma once

#include <nlohmann/json.hpp>

#include "Output.h"

namespace assetgen {

// Real MP3 files through the system's encoder, so the game's decoder path runs on them.
//   kind "sound": a short tone; optional "duration" (s) and "pitch" (Hz), else from the name.
//   kind "voice": the speech synthesiser says "text", by default the file's name without
//                 its extension, underscores read as blanks.
//   kind "music": a loop of "duration" seconds in a "style" (chord, arpeggio, drum) with
//                 optional "notes" (Hz) and "tempo" (beats a second).
class SoundWriter {
public:
    static bool writeEffect(const nlohmann::json& entry, const Output& out);
    static bool writeVoice(const nlohmann::json& entry, const Output& out);
    static bool writeMusic(const nlohmann::json& entry, const Output& out);
};

} // namespace assetgen
