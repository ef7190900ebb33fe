#pragma once

#include <optional>
#include <string>

namespace engine {

// What the audio engine asks of a sound device. The engine keeps all state (ids, volumes,
// what plays and for how long); a backend only makes it heard. Paths are full paths.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Decodes the effect and holds it until dropEffect: its playing time in seconds, or empty
    // (after one log line) when the file cannot be decoded.
    virtual std::optional<double> loadEffect(const std::string& path) = 0;
    // Lets go of a decoded effect that no longer plays; a later start decodes it again.
    virtual void dropEffect(const std::string& path) = 0;
    virtual void startEffect(unsigned id, const std::string& path, bool loop, float pan, float volume) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectVolume(unsigned id, float volume) = 0;

    // Playing time of one pass in seconds, or empty (after one log line) when it cannot start.
    virtual std::optional<double> startMusic(const std::string& path, bool loop, float volume) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
};

} // namespace engine
