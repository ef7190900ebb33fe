/*
 * Checks the length reader for mp3 files and the AudioEngine singleton. The fixture's tests run
 * once per backend, silent and SDL device, and look at SDL_mixer's own channels only on the
 * device. Sound time moves only when a test advances the harness, so an effect's end can be pinned
 * to a single frame. The engine outlives each test, so the fixture resets it before and after,
 * while the ids it hands out keep rising. The last two tests stand outside the fixture because
 * they need a fresh process and a driver that fails.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "GameHarness.h"
#include "LogCapture.h"
#include "audio/Mp3Duration.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

const std::string kTone = std::string(BEDTIME_FIXTURES_DIR) + "/tone.mp3";              // 0.5 s
const std::string kToneNoTag = std::string(BEDTIME_FIXTURES_DIR) + "/tone-notag.mp3";   // 22 x 576 samples
// 12672 samples at 22050 Hz are about 0.5747 s. That lies between 34 and 35 frames of 1/60 s, so
// this tone ends on its 35th frame.
constexpr double kToneNoTagSeconds = 22 * 576 / 22050.0;
constexpr double kFrame = GameHarness::kTick;

TEST(Mp3Duration, KnownLengthsAndFilesWithoutAudio) {
    const struct {
        std::string file;
        std::optional<double> seconds;
    } cases[] = {
        {kTone, 0.5},   // the encoder tag's delay and padding left out
        {kToneNoTag, kToneNoTagSeconds},
        {std::string(BEDTIME_FIXTURES_DIR) + "/shapes.plist", std::nullopt},
        {std::string(BEDTIME_FIXTURES_DIR) + "/absent.mp3", std::nullopt},
        {BEDTIME_FIXTURES_DIR, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto seconds = mp3Duration(c.file);
        // Fatal on a mismatch, because the next step dereferences the result whenever a length is
        // expected.
        ASSERT_EQ(seconds.has_value(), c.seconds.has_value()) << c.file;
        if (c.seconds) {
            EXPECT_NEAR(*seconds, *c.seconds, 1e-9) << c.file;
        }
    }
}

// Every behaviour holds the same on both backends; the device runs on SDL's dummy driver.
class AudioEngineTest : public ::testing::TestWithParam<AudioEngine::Backend> {
protected:
    void SetUp() override {
        // Has to be set before the device is opened, since SDL reads it when audio starts. The
        // last argument 0 keeps a driver already chosen in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        audio = AudioEngine::getInstance();
        const bool opened = audio->useBackend(GetParam());
        // Only the device runs may be skipped. The skip returns from SetUp at once, and the test
        // body doesn't run, but TearDown still does.
        if (GetParam() == AudioEngine::Backend::Device && !opened) GTEST_SKIP() << "no audio device";
        audio->reset();
    }
    // Puts the singleton back on the silent backend, so the next test doesn't inherit an open
    // device or sounds still playing.
    void TearDown() override {
        audio->useBackend(AudioEngine::Backend::Silent);
        audio->reset();
    }
    bool onDevice() const { return GetParam() == AudioEngine::Backend::Device; }

    // Effect time is the director's: plain ticks, as the game gets them.
    void advance(double seconds) { harness.advance(seconds); }

    // Mixer channels that are sounding (not paused) and their volumes.
    static std::vector<int> soundingChannelVolumes() {
        std::vector<int> volumes;
        // Passing -1 asks SDL_mixer for the channel count, and below for the volume, without
        // changing either. Mix_Playing also reports paused channels, hence the separate test for
        // pause.
        for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
            if (Mix_Playing(channel) && !Mix_Paused(channel)) volumes.push_back(Mix_Volume(channel, -1));
        }
        return volumes;
    }

    // Built before SetUp and destroyed after TearDown, so it is there for the whole life of the
    // test, the engine's resets included.
    GameHarness harness;
    AudioEngine* audio = nullptr;
};

TEST_P(AudioEngineTest, IdsAreNeverReused) {
    const unsigned a = audio->playEffect(kTone);
    audio->stopEffect(a);
    const unsigned b = audio->playEffect(kTone);
    // A reset clears the engine's state but must not restart the ids, or an id kept from before it
    // could stop a newer sound.
    audio->reset();
    const unsigned c = audio->playEffect(kTone, true);
    EXPECT_GT(a, 0u);
    EXPECT_GT(b, a);
    EXPECT_GT(c, b);
}

TEST_P(AudioEngineTest, StoppingZeroUnknownOrFinishedIdsDoesNothing) {
    const unsigned looped = audio->playEffect(kTone, true);
    const unsigned once = audio->playEffect(kTone);
    // One second is twice the tone's length: the single effect has ended while the looped one goes
    // on.
    advance(1.0);
    ASSERT_FALSE(audio->isEffectPlaying(once));
    audio->stopEffect(0);
    audio->stopEffect(once);
    audio->stopEffect(looped + 1000);
    ASSERT_EQ(audio->getPlayingEffects().size(), 1u);
    EXPECT_EQ(audio->getPlayingEffects()[0].id, looped);
    if (onDevice()) {
        EXPECT_EQ(soundingChannelVolumes().size(), 1u);
    }
}

TEST_P(AudioEngineTest, EffectEndsByItselfAfterItsLength) {
    const unsigned tone = audio->playEffect(kTone, false, 1.0f, 0.0f, 1.0f);
    const unsigned noTag = audio->playEffect(kToneNoTag);
    ASSERT_EQ(audio->getPlayingEffects().size(), 2u);
    EXPECT_NEAR(audio->getPlayingEffects()[0].length, 0.5, 1e-4);
    EXPECT_NEAR(audio->getPlayingEffects()[1].length, kToneNoTagSeconds, 1e-4);

    // 29 frames are about 0.483 s, just short of the tone's 0.5 s. The effect must end in the very
    // frame that reaches its length, not one later.
    advance(29 * kFrame);
    EXPECT_TRUE(audio->isEffectPlaying(tone));
    advance(kFrame);   // 30 frames are 0.5 s
    EXPECT_FALSE(audio->isEffectPlaying(tone));
    EXPECT_TRUE(audio->isEffectPlaying(noTag));
    // This makes 35 frames, about 0.583 s, past the untagged tone's 0.5747 s.
    advance(5 * kFrame);
    EXPECT_FALSE(audio->isEffectPlaying(noTag));
}

TEST_P(AudioEngineTest, EffectTimeFollowsTheDirectorThroughPauseAndReset) {
    const unsigned id = audio->playEffect(kTone);
    Director::getInstance()->pause();   // the sound goes on, as it does on a device
    advance(10 * kFrame);
    Director::getInstance()->reset();   // forgets the frame hook; the next use brings it back
    // Called for its effect alone: fetching the instance hooks the engine to the director again,
    // and without that the effect's time would stand still.
    AudioEngine::getInstance();
    // The 10 frames run while the director was paused count as well: 10 + 19 = 29 leaves the
    // effect alive, and the next frame ends it.
    advance(19 * kFrame);
    EXPECT_TRUE(audio->isEffectPlaying(id));
    advance(kFrame);
    EXPECT_FALSE(audio->isEffectPlaying(id));
}

TEST_P(AudioEngineTest, LoopedEffectPlaysUntilStopped) {
    const unsigned id = audio->playEffect(kTone, true);
    advance(10.0);
    ASSERT_TRUE(audio->isEffectPlaying(id));
    // The elapsed time starts over with each round, so after 10 s it is still below the 0.5 s
    // length.
    EXPECT_LT(audio->getPlayingEffects()[0].elapsed, 0.5);
}

TEST_P(AudioEngineTest, EffectsVolumeAppliesToPlayingEffects) {
    audio->playEffect(kTone, true, 1.0f, 0.0f, 0.5f);
    audio->setEffectsVolume(0.5f);
    audio->playEffect(kTone, true);
    ASSERT_EQ(audio->getPlayingEffects().size(), 2u);
    // The heard volume is the effect's own gain times the overall effects volume: 0.5 x 0.5 =
    // 0.25. The second effect, started after the change with the default gain, gets 1 x 0.5.
    EXPECT_FLOAT_EQ(audio->getPlayingEffects()[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(audio->getPlayingEffects()[1].volume, 0.5f);
    audio->setEffectsVolume(0.0f);
    EXPECT_FLOAT_EQ(audio->getPlayingEffects()[0].volume, 0.0f);
    EXPECT_FLOAT_EQ(audio->getPlayingEffects()[1].volume, 0.0f);
    if (onDevice()) {
        // Muted effects keep their channels and go on playing at volume 0; they aren't stopped.
        EXPECT_EQ(soundingChannelVolumes(), (std::vector<int>{0, 0}));
    }
}

TEST_P(AudioEngineTest, StopAllEndsLoopedEffects) {
    audio->playEffect(kTone, true);
    audio->playEffect(kToneNoTag, true);
    audio->playEffect(kTone);
    audio->stopAllEffects();
    EXPECT_TRUE(audio->getPlayingEffects().empty());
    if (onDevice()) {
        // With -1, Mix_Playing counts the playing channels over the whole mixer.
        EXPECT_EQ(Mix_Playing(-1), 0);
    }
}

TEST_P(AudioEngineTest, PausedEffectsKeepTheirPlaceUntilResumed) {
    const unsigned id = audio->playEffect(kTone);
    advance(15 * kFrame);
    audio->pauseAllEffects();
    advance(2.0);
    // A paused effect still counts as playing, whereas paused music does not. The 2 s spent paused
    // add nothing: 15 + 14 frames leave it alive, and one more makes 30.
    ASSERT_TRUE(audio->isEffectPlaying(id));
    EXPECT_TRUE(audio->getPlayingEffects()[0].paused);
    if (onDevice()) {
        EXPECT_TRUE(soundingChannelVolumes().empty());
    }
    audio->resumeAllEffects();
    EXPECT_FALSE(audio->getPlayingEffects()[0].paused);
    advance(14 * kFrame);
    EXPECT_TRUE(audio->isEffectPlaying(id));
    advance(kFrame);
    EXPECT_FALSE(audio->isEffectPlaying(id));
}

TEST_P(AudioEngineTest, MusicVolumeIsKeptWhileNothingPlays) {
    audio->setBackgroundMusicVolume(0.3f);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.3f);
    audio->playBackgroundMusic(kTone, true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->getBackgroundMusicFile(), kTone);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.3f);
    if (onDevice()) {
        // SDL_mixer volumes run from 0 to 128, and 0.3 x 128 = 38.4 becomes 38. The volume was set
        // before any music existed, so it must be applied when the music starts.
        EXPECT_EQ(Mix_VolumeMusic(-1), 38);
    }
    // Volumes above 1 are cut to 1.
    audio->setBackgroundMusicVolume(2.0f);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
}

TEST_P(AudioEngineTest, MusicPausesResumesStopsAndEndsUnlessLooped) {
    audio->playBackgroundMusic(kTone, true);
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    // Six times the tone's length, so the music can only still be playing because it loops.
    advance(3.0);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    audio->playBackgroundMusic(kTone, false);
    // Unlooped music follows the same frame count as an effect: alive after 29 frames, over at the
    // 30th.
    advance(29 * kFrame);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    advance(kFrame);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_P(AudioEngineTest, MissingOrUndecodableFileLogsOneLineAndGivesIdZero) {
    const std::string notSound = std::string(BEDTIME_FIXTURES_DIR) + "/README.md";
    for (const std::string& file : {std::string("no such sound.mp3"), notSound}) {
        // A new capture for each file, so the count of one line covers this call alone.
        LogCapture log;
        EXPECT_EQ(audio->playEffect(file), 0u) << file;
        EXPECT_EQ(log.lines().size(), 1u) << file;
        // The log line must name the file. The path is cut after its last slash; for a name
        // without one, rfind gives npos, and npos + 1 wraps to 0, which keeps the whole name.
        EXPECT_TRUE(log.contains(file.substr(file.rfind('/') + 1))) << file;
    }
    EXPECT_TRUE(audio->getPlayingEffects().empty());
    LogCapture log;
    audio->playBackgroundMusic("no such music.mp3");
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(log.lines().size(), 1u);
}

// A scene change lets go of the decoded effects that fell silent, never of one still playing
// (paused or looped); one played again decodes again and sounds.
TEST_P(AudioEngineTest, SceneChangeDropsSilentDecodedEffectsButNeverAPlayingOne) {
    // Runs one frame after replacing the scene, so that the checks see the state once the change
    // has gone through.
    const auto changeScene = [&] {
        Director::getInstance()->replaceScene(Scene::create());
        advance(kFrame);
    };
    using Files = std::vector<std::string>;
    harness.runScene();
    const unsigned looped = audio->playEffect(kTone, true);
    audio->playEffect(kToneNoTag);
    advance(kToneNoTagSeconds + kFrame);   // the untagged tone has ended
    // Both sounds stay decoded until the scene changes, even the one that has ended. The list
    // isn't in play order: the untagged tone was started second but stands first.
    EXPECT_EQ(audio->getDecodedEffects(), (Files{kToneNoTag, kTone}));
    changeScene();
    EXPECT_EQ(audio->getDecodedEffects(), Files{kTone});

    // A paused effect makes no sound but will go on later, so its decoded data must survive the
    // change.
    audio->pauseAllEffects();
    changeScene();
    EXPECT_EQ(audio->getDecodedEffects(), Files{kTone});
    audio->resumeAllEffects();
    // Stopping the loop leaves nothing playing, so the next scene change empties the list.
    audio->stopEffect(looped);
    changeScene();
    EXPECT_TRUE(audio->getDecodedEffects().empty());

    const unsigned again = audio->playEffect(kToneNoTag);
    EXPECT_EQ(audio->getDecodedEffects(), Files{kToneNoTag});
    ASSERT_EQ(audio->getPlayingEffects().size(), 1u);
    EXPECT_EQ(audio->getPlayingEffects()[0].id, again);
    EXPECT_NEAR(audio->getPlayingEffects()[0].length, kToneNoTagSeconds, 1e-4);
    if (onDevice()) {
        EXPECT_EQ(soundingChannelVolumes().size(), 1u);
    }
}

TEST_P(AudioEngineTest, HistoryListsEveryCall) {
    const unsigned id = audio->playEffect(kTone, false, 1.0f, 0.0f, 0.8f);
    audio->stopEffect(id);
    audio->setEffectsVolume(0.5f);
    audio->playBackgroundMusic(kTone);
    const auto& history = audio->getHistory();
    // An exact count, which holds only because SetUp's reset leaves the history empty.
    ASSERT_EQ(history.size(), 4u);
    EXPECT_EQ(history[0].what, "playEffect");
    EXPECT_EQ(history[0].file, kTone);
    EXPECT_EQ(history[0].id, id);
    EXPECT_FLOAT_EQ(history[0].value, 0.8f);
    EXPECT_EQ(history[1].what, "stopEffect");
    EXPECT_EQ(history[2].what, "setEffectsVolume");
    EXPECT_FLOAT_EQ(history[2].value, 0.5f);
    EXPECT_EQ(history[3].what, "playMusic");
}

INSTANTIATE_TEST_SUITE_P(Backends, AudioEngineTest,
                         ::testing::Values(AudioEngine::Backend::Silent, AudioEngine::Backend::Device),
                         [](const auto& info) {
                             // Ends each test's name with the backend instead of gtest's default
                             // index, so a failure shows which one broke.
                             return info.param == AudioEngine::Backend::Silent ? std::string("Silent")
                                                                               : std::string("Device");
                         });

// The first id of a run; the check runs in a fresh process, as ids never restart.
TEST(AudioEngineIds, FirstIdOfTheRunIsOne) {
    // The threadsafe style starts the test program again for the child. The fast style would only
    // fork, and the child would carry on from the ids already used in this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(AudioEngine::getInstance()->playEffect(kTone) == 1 ? 0 : 1), ::testing::ExitedWithCode(0),
                "");
}

TEST(AudioEngineDevice, FailingDeviceFallsBackToSilentWithOneLine) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // Copied before setenv runs, as changing the variable may invalidate the text getenv returned.
    const std::string kept = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    AudioEngine* audio = AudioEngine::getInstance();
    {
        // The capture ends with this block, so the single line counted comes from the failed
        // switch and not from the playback below.
        LogCapture log;
        EXPECT_FALSE(audio->useBackend(AudioEngine::Backend::Device));
        EXPECT_EQ(log.lines().size(), 1u);
    }
    EXPECT_EQ(audio->getBackend(), AudioEngine::Backend::Silent);
    // After the fallback, playing still hands out a valid id, so callers needn't care that the
    // device failed.
    EXPECT_GT(audio->playEffect(kTone), 0u);
    audio->reset();
    // The old pointer now only tells whether the variable was set. If it wasn't, it is removed
    // rather than left empty, so later tests find the environment as it was.
    if (previous) setenv("SDL_AUDIODRIVER", kept.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}

} // namespace
