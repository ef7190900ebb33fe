#pragma once

#include <map>
#include <memory>

#include "audio/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

// Sound through SDL2_mixer: one mixer channel per playing effect, decoded effects held by file
// until the audio engine drops them, music streamed. SDL_mixer cannot change pitch, so pitch is
// only kept in the engine's state.
class SdlAudioBackend : public AudioBackend {
public:
    // Null (after one log line) when no audio device can be opened.
    static std::unique_ptr<SdlAudioBackend> open();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    std::optional<double> loadEffect(const std::string& path) override;
    void dropEffect(const std::string& path) override;
    void startEffect(unsigned id, const std::string& path, bool loop, float pan, float volume) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectVolume(unsigned id, float volume) override;

    std::optional<double> startMusic(const std::string& path, bool loop, float volume) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;

private:
    SdlAudioBackend() = default;
    Mix_Chunk* chunkFor(const std::string& path);
    int channelFor(unsigned id) const;
    int playOnFreeChannel(Mix_Chunk* chunk, bool loop);
    double secondsOf(const Mix_Chunk* chunk) const;

    struct ChunkFree {
        void operator()(Mix_Chunk* chunk) const;
    };
    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkFree>> chunks_;
    std::map<unsigned, int> channels_;   // effect id -> mixer channel
    Mix_Music* music_ = nullptr;
    int bytesPerSecond_ = 0;
};

} // namespace engine
