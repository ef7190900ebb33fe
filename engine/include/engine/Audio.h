#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// What the audio engine holds; both backends keep it the same way, and tests read it.
struct PlayingEffect {
    unsigned id = 0;
    std::string file;
    std::string path;   // where the file was found
    bool loop = false;
    bool paused = false;
    float pitch = 1;   // kept, not heard: the mixer cannot change pitch
    float pan = 0;
    float gain = 1;
    float volume = 1;     // what it sounds at: gain times the effects volume
    double length = 0;    // seconds of one pass, as decoded
    double elapsed = 0;   // seconds played in the current pass
};

struct AudioCall {
    std::string what;   // "playEffect", "stopEffect", "playMusic", ...
    std::string file;
    unsigned id = 0;
    float value = 0;
};

class AudioBackend;

// Background music and sound effects. Effect ids start at 1 and are never reused; stopping 0,
// an unknown or a finished id does nothing. A missing or undecodable file logs one line and
// gives id 0.
class AudioEngine {
public:
    static AudioEngine* getInstance();

    void playBackgroundMusic(const std::string& file, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    const std::string& getBackgroundMusicFile() const { return musicFile_; }
    // 0 to 1, kept even while nothing plays.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }

    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    // 0 to 1; applies to effects already playing.
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }
    bool isEffectPlaying(unsigned id) const;

    const std::vector<PlayingEffect>& getPlayingEffects() const { return playing_; }
    // The effects held decoded (by the names they were played with), sorted: each stays from
    // its first play until a scene change finds it silent.
    std::vector<std::string> getDecodedEffects() const;
    // Lets go of every decoded effect that is not playing (a paused one still plays). The
    // director calls it when a scene leaves the stage, beside dropping the pictures no one
    // holds: decoded sound is about ten times its file, and a screen plays only its own.
    void dropIdleEffects();

    const std::vector<AudioCall>& getHistory() const { return history_; }
    void clearHistory() { history_.clear(); }

    // Called every tick (a director frame hook, registered again whenever the director forgot
    // it): ends effects that have played their decoded length.
    void update(double dt);

    // Silent keeps the same state without a device (tests, --mute, headless).
    enum class Backend { Silent, Device };
    // Switching stops and forgets what plays. Device falls back to Silent (one log line, false)
    // when no device opens. Silent until a host asks for the device.
    bool useBackend(Backend backend);
    Backend getBackend() const { return backendKind_; }
    // Stop everything and forget all state (ids keep counting up).
    void reset();

private:
    AudioEngine();
    ~AudioEngine();
    void record(const char* what, const std::string& file = {}, unsigned id = 0, float value = 0);
    void forgetPlaying();
    void advanceMusic(double dt);
    std::optional<double> decodedLength(const std::string& file, const std::string& path);
    void dropDecoded(const std::function<bool(const std::string& path)>& keep);
    void followDirector();
    std::unique_ptr<AudioBackend> backend_;
    Backend backendKind_ = Backend::Silent;
    std::vector<PlayingEffect> playing_;
    struct DecodedEffect {
        std::string file;
        double length = 0;
    };
    std::map<std::string, DecodedEffect> decoded_;   // by full path, as the backend holds them
    std::vector<AudioCall> history_;
    std::string musicFile_;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    bool musicLoop_ = false;
    double musicLength_ = 0;
    double musicElapsed_ = 0;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    unsigned nextId_ = 1;
    int frameHook_ = 0;
};

} // namespace engine
