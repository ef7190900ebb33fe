/*
 * Plays the engine's sounds through SDL_mixer. open starts the audio subsystem and the mixer and
 * hands out an object whose destructor closes both. An effect goes from file to decoded chunk,
 * cached by path, and then to a mixer channel remembered under the engine's id, which later stop
 * and volume calls look up. Channel -1 addresses all channels at once. Music has a single slot of
 * its own, music_.
 */
#include "audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "SdlSubsystem.h"
#include "engine/Log.h"

namespace engine {
namespace {

constexpr int kFrequency = 44100;
constexpr int kBufferFrames = 1024;
constexpr int kFirstChannelCount = 32;

int mixVolume(float volume) {
    // The mixer counts from 0 to 128, so 0.5 becomes 64. The engine clamps volumes before they get
    // here; a negative one would make Mix_Volume a mere query.
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

} // namespace

void SdlAudioBackend::ChunkFree::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open() {
    if (!startSdlSubsystem(SDL_INIT_AUDIO)) {
        log(LogPriority::Warn, "Audio", "no audio device (%s); sounds stay silent", SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
        log(LogPriority::Warn, "Audio", "no audio device (%s); sounds stay silent", Mix_GetError());
        // Undoes the subsystem start above, as there is no object yet whose destructor would.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kFirstChannelCount);
    // The mixer marks a paused channel with the tick count, so a pause in SDL's first
    // millisecond would not hold.
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // The mixer may settle on other settings than those asked for, so the actual ones count: 44100
    // Hz, stereo and 16 bits make 44100 * 2 * 2 = 176400 bytes per second.
    backend->bytesPerSecond_ = frequency * channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    // Cleared by hand because members are destroyed after this body, while chunks have to be freed
    // before Mix_CloseAudio.
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioBackend::chunkFor(const std::string& path) {
    if (const auto cached = chunks_.find(path); cached != chunks_.end()) return cached->second.get();
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        log(LogPriority::Warn, "Audio", "cannot decode sound file %s (%s)", path.c_str(), Mix_GetError());
        return nullptr;
    }
    chunks_[path].reset(chunk);
    return chunk;
}

double SdlAudioBackend::secondsOf(const Mix_Chunk* chunk) const {
    // Loading converts a chunk to the mixer's output format, so its bytes measure time: 88200
    // bytes at 176400 per second last 0.5 seconds.
    return bytesPerSecond_ > 0 ? static_cast<double>(chunk->alen) / bytesPerSecond_ : 0.0;
}

std::optional<double> SdlAudioBackend::loadEffect(const std::string& path) {
    const Mix_Chunk* chunk = chunkFor(path);
    if (!chunk) return std::nullopt;
    return secondsOf(chunk);
}

void SdlAudioBackend::dropEffect(const std::string& path) {
    chunks_.erase(path);
}

int SdlAudioBackend::channelFor(unsigned id) const {
    const auto found = channels_.find(id);
    return found == channels_.end() ? -1 : found->second;
}

// More channels when every one is busy: an effect is never dropped for want of a channel.
int SdlAudioBackend::playOnFreeChannel(Mix_Chunk* chunk, bool loop) {
    // -1 repeats without end and 0 means no repeat, so one pass. Mix_PlayMusic counts plays
    // instead, which is why startMusic passes 1.
    const int loops = loop ? -1 : 0;
    const int channel = Mix_PlayChannel(-1, chunk, loops);
    if (channel >= 0) return channel;
    // The inner call with -1 just reports the count, so 32 channels become 64 and the retry finds
    // a free one.
    Mix_AllocateChannels(Mix_AllocateChannels(-1) * 2);
    return Mix_PlayChannel(-1, chunk, loops);
}

void SdlAudioBackend::startEffect(unsigned id, const std::string& path, bool loop, float pan, float volume) {
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk) return;
    const int channel = playOnFreeChannel(chunk, loop);
    if (channel < 0) {
        log(LogPriority::Warn, "Audio", "cannot play %s (%s)", path.c_str(), Mix_GetError());
        return;
    }
    // A channel that fell silent by itself may have gone to this effect: its old id lets go.
    std::erase_if(channels_, [channel](const auto& entry) { return entry.second == channel; });
    // If id 3 fell silent on channel 5 and id 9 took that channel, a leftover entry for 3 would
    // let stopEffect(3) cut off 9.
    channels_[id] = channel;
    Mix_Volume(channel, mixVolume(volume));
    const float left = pan > 0 ? 1 - pan : 1;
    const float right = pan < 0 ? 1 + pan : 1;
    // The side away from the pan is turned down: pan 0.5 gives left 128 and right 255, pan -1
    // gives left 255 and right 0.
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround(left * 255)), static_cast<Uint8>(std::lround(right * 255)));
}

void SdlAudioBackend::stopEffect(unsigned id) {
    const int channel = channelFor(id);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    channels_.erase(id);
}

void SdlAudioBackend::stopAllEffects() {
    Mix_HaltChannel(-1);
    channels_.clear();
}

void SdlAudioBackend::pauseAllEffects() {
    Mix_Pause(-1);
}

void SdlAudioBackend::resumeAllEffects() {
    Mix_Resume(-1);
}

void SdlAudioBackend::setEffectVolume(unsigned id, float volume) {
    const int channel = channelFor(id);
    if (channel >= 0) Mix_Volume(channel, mixVolume(volume));
}

std::optional<double> SdlAudioBackend::startMusic(const std::string& path, bool loop, float volume) {
    // Frees the previous music, which overwriting music_ would otherwise leak.
    stopMusic();
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
        log(LogPriority::Warn, "Audio", "cannot decode music file %s (%s)", path.c_str(), Mix_GetError());
        return std::nullopt;
    }
    Mix_VolumeMusic(mixVolume(volume));
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
        log(LogPriority::Warn, "Audio", "cannot play music %s (%s)", path.c_str(), Mix_GetError());
        stopMusic();
        return std::nullopt;
    }
    const double length = Mix_MusicDuration(music_);
    return length > 0 ? length : HUGE_VAL;   // a stream of unknown length plays until stopped
}

void SdlAudioBackend::stopMusic() {
    if (!music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
}

void SdlAudioBackend::pauseMusic() {
    Mix_PauseMusic();
}

void SdlAudioBackend::resumeMusic() {
    Mix_ResumeMusic();
}

void SdlAudioBackend::setMusicVolume(float volume) {
    Mix_VolumeMusic(mixVolume(volume));
}

} // namespace engine
