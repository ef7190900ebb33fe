#pragma once

#include "audio/AudioBackend.h"

namespace engine {

// No device: only the lengths, read from the files' frame headers, so effects end on time in
// headless runs and tests exactly as they would be heard. The audio engine keeps which effects
// are held, so they come and go here as on a device.
class SilentAudioBackend : public AudioBackend {
public:
    std::optional<double> loadEffect(const std::string& path) override;
    void dropEffect(const std::string&) override {}
    void startEffect(unsigned, const std::string&, bool, float, float) override {}
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void setEffectVolume(unsigned, float) override {}

    std::optional<double> startMusic(const std::string& path, bool, float) override { return loadEffect(path); }
    void stopMusic() override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void setMusicVolume(float) override {}
};

} // namespace engine
