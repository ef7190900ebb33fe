/*
 * Keeps the books on what sounds: which effects and music play, how far they have got, their
 * volumes and a history of calls. Starting a sound resolves its path, gets its length from the
 * backend and records it as playing. From then on time comes from the director's frame hook, not
 * from the device: update adds the frame's dt and ends what has reached its length. The same
 * timing therefore serves the device and the silent backend.
 */
#include "engine/Audio.h"

#include <algorithm>
#include <cmath>

#include "audio/SdlAudioBackend.h"
#include "audio/SilentAudioBackend.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {
namespace {

// Something due at t ends in the first tick whose accumulated time reaches t.
constexpr double kTimeTolerance = 1e-9;

float unitVolume(float volume) {
    return volume >= 0 ? std::min(volume, 1.0f) : 0.0f;   // NaN reads as silence
}

// The full path of a sound, or "" when there is none.
std::string audioPath(const std::string& file) {
    return FileUtils::getInstance()->fullPathForFilename(file);
}

} // namespace

// Each call renews the frame hook if it is gone, so after a director reset sounds age again once
// the engine is next fetched.
AudioEngine* AudioEngine::getInstance() {
    static AudioEngine instance;
    instance.followDirector();
    return &instance;
}

// Effect time is the director's time; a director reset drops the hook, so every use checks.
void AudioEngine::followDirector() {
    Director* director = Director::getInstance();
    if (director->hasFrameHook(frameHook_)) return;
    frameHook_ = director->addFrameHook([this](double dt) { update(dt); });
}

AudioEngine::AudioEngine() : backend_(std::make_unique<SilentAudioBackend>()) {}

AudioEngine::~AudioEngine() = default;

void AudioEngine::record(const char* what, const std::string& file, unsigned id, float value) {
    history_.push_back({what, file, id, value});
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    record("playMusic", file, 0, loop ? 1.0f : 0.0f);
    // The old music stops before the new file is looked up, so a missing or undecodable file
    // leaves silence, not the old tune.
    backend_->stopMusic();
    musicPlaying_ = musicPaused_ = false;
    musicFile_.clear();
    const std::string path = audioPath(file);
    if (path.empty()) {
        log(LogPriority::Warn, "Audio", "music file not found: %s", file.c_str());
        return;
    }
    const auto length = backend_->startMusic(path, loop, musicVolume_);
    if (!length) return;
    musicFile_ = file;
    musicPlaying_ = true;
    musicLoop_ = loop;
    musicLength_ = *length;
    musicElapsed_ = 0;
}

void AudioEngine::stopBackgroundMusic() {
    record("stopMusic");
    backend_->stopMusic();
    musicPlaying_ = musicPaused_ = false;
}

void AudioEngine::pauseBackgroundMusic() {
    record("pauseMusic");
    if (!musicPlaying_ || musicPaused_) return;
    backend_->pauseMusic();
    musicPaused_ = true;
}

void AudioEngine::resumeBackgroundMusic() {
    record("resumeMusic");
    // Stopping or starting music clears musicPaused_, so a late resume after either does not reach
    // the backend.
    if (!musicPaused_) return;
    backend_->resumeMusic();
    musicPaused_ = false;
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return musicPlaying_ && !musicPaused_;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = unitVolume(volume);
    record("setMusicVolume", {}, 0, musicVolume_);
    backend_->setMusicVolume(musicVolume_);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    const std::string path = audioPath(file);
    std::optional<double> length;
    if (path.empty()) {
        log(LogPriority::Warn, "Audio", "sound file not found: %s", file.c_str());
    } else {
        length = decodedLength(file, path);
    }
    // A failed start still enters the history, under id 0, which the caller also gets as the sign
    // of failure.
    if (!length) {
        record("playEffect", file, 0, gain);
        return 0;
    }
    const unsigned id = nextId_++;
    const float clampedGain = unitVolume(gain);
    const float clampedPan = std::clamp(pan, -1.0f, 1.0f);
    const float volume = clampedGain * effectsVolume_;
    playing_.push_back({id, file, path, loop, false, pitch, clampedPan, clampedGain, volume, *length, 0});
    backend_->startEffect(id, path, loop, clampedPan, volume);
    record("playEffect", file, id, gain);
    return id;
}

std::optional<double> AudioEngine::decodedLength(const std::string& file, const std::string& path) {
    // The cache is keyed by full path, so two names that resolve to the same path share one
    // decode, listed under the first name. A failure is not cached and is tried again next time.
    if (const auto held = decoded_.find(path); held != decoded_.end()) return held->second.length;
    const auto length = backend_->loadEffect(path);
    if (length) decoded_[path] = {file, *length};
    return length;
}

std::vector<std::string> AudioEngine::getDecodedEffects() const {
    std::vector<std::string> files;
    for (const auto& [path, effect] : decoded_) files.push_back(effect.file);
    std::sort(files.begin(), files.end());
    return files;
}

// The backend drops each effect as its entry goes, which keeps the two in step; a later play finds
// no entry and loads the file again.
void AudioEngine::dropDecoded(const std::function<bool(const std::string& path)>& keep) {
    std::erase_if(decoded_, [&](const auto& entry) {
        if (keep(entry.first)) return false;
        backend_->dropEffect(entry.first);
        return true;
    });
}

void AudioEngine::dropIdleEffects() {
    dropDecoded([this](const std::string& path) {
        return std::any_of(playing_.begin(), playing_.end(), [&](const auto& e) { return e.path == path; });
    });
}

void AudioEngine::stopEffect(unsigned id) {
    record("stopEffect", {}, id);
    const auto found = std::find_if(playing_.begin(), playing_.end(), [id](const auto& e) { return e.id == id; });
    if (found == playing_.end()) return;
    backend_->stopEffect(id);
    playing_.erase(found);
}

void AudioEngine::stopAllEffects() {
    record("stopAllEffects");
    backend_->stopAllEffects();
    playing_.clear();
}

void AudioEngine::pauseAllEffects() {
    record("pauseAllEffects");
    backend_->pauseAllEffects();
    // Marks the effects playing now; one started later begins unpaused.
    for (auto& effect : playing_) effect.paused = true;
}

void AudioEngine::resumeAllEffects() {
    record("resumeAllEffects");
    backend_->resumeAllEffects();
    for (auto& effect : playing_) effect.paused = false;
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = unitVolume(volume);
    record("setEffectsVolume", {}, 0, effectsVolume_);
    for (auto& effect : playing_) {
        // Worked out from the effect's own gain, not from its last volume: a gain of 0.5 silenced
        // by an effects volume of 0 comes back as 0.4 when that volume rises to 0.8.
        effect.volume = effect.gain * effectsVolume_;
        backend_->setEffectVolume(effect.id, effect.volume);
    }
}

bool AudioEngine::isEffectPlaying(unsigned id) const {
    return std::any_of(playing_.begin(), playing_.end(), [id](const auto& e) { return e.id == id; });
}

void AudioEngine::update(double dt) {
    for (auto& effect : playing_) {
        if (effect.paused) continue;
        effect.elapsed += dt;
        // Wrapping keeps elapsed within one pass: at length 0.5, 0.45 plus 0.1 leaves 0.05. A zero
        // length would make fmod return NaN, hence the test.
        if (effect.loop && effect.length > 0) effect.elapsed = std::fmod(effect.elapsed, effect.length);
    }
    std::erase_if(playing_, [this](const PlayingEffect& effect) {
        // Ten ticks of 0.1 add up to slightly less than 1.0 in doubles; the tolerance lets a
        // one-second effect end on the tenth tick, not the eleventh.
        const bool ended = !effect.loop && effect.elapsed + kTimeTolerance >= effect.length;
        if (ended) backend_->stopEffect(effect.id);
        return ended;
    });
    advanceMusic(dt);
}

void AudioEngine::advanceMusic(double dt) {
    if (!musicPlaying_ || musicPaused_ || musicLoop_) return;
    musicElapsed_ += dt;
    if (musicElapsed_ + kTimeTolerance < musicLength_) return;
    backend_->stopMusic();
    musicPlaying_ = false;
}

void AudioEngine::forgetPlaying() {
    backend_->stopAllEffects();
    backend_->stopMusic();
    playing_.clear();
    // Runs after the stops above because dropEffect expects an effect that no longer plays. The
    // predicate keeps nothing.
    dropDecoded([](const std::string&) { return false; });
    musicFile_.clear();
    musicPlaying_ = musicPaused_ = false;
}

bool AudioEngine::useBackend(Backend backend) {
    // Has to come before the backend goes, since the old one must still stop its sounds and drop
    // its decoded effects. The volumes stay and are passed along with the next start.
    forgetPlaying();
    backend_.reset();   // the old device closes before a new one opens
    if (backend == Backend::Device) {
        if (auto device = SdlAudioBackend::open()) {
            backend_ = std::move(device);
            backendKind_ = Backend::Device;
            return true;
        }
    }
    backend_ = std::make_unique<SilentAudioBackend>();
    backendKind_ = Backend::Silent;
    // False means that a device was asked for but could not be opened, and the silent backend took
    // its place.
    return backend == Backend::Silent;
}

void AudioEngine::reset() {
    // The backend stays as chosen, and nextId_ is not rewound, so an id from before the reset does
    // not match the effects that follow.
    forgetPlaying();
    history_.clear();
    musicVolume_ = 1.0f;
    effectsVolume_ = 1.0f;
    backend_->setMusicVolume(musicVolume_);
}

} // namespace engine
