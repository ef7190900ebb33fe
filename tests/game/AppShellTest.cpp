/*
 * Starts the game through GameHarness and checks what a launch leaves behind: stored defaults,
 * cleared flags, shared globals, recorded host calls and the first scene. Settings, globals and
 * engine objects are shared by the whole process, so tests seed what they depend on before or
 * after startGame and put back globals they change for a table of cases. Further tests send the
 * app to the background and back, launch it with no assets, and check the scale and language
 * lookups.
 */
#include <gtest/gtest.h>

#include <string>

#include "GameHarness.h"
#include "TempDir.h"
#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Host.h"
#include "engine/Scene.h"
#include "engine/Texture.h"
#include "engine/UserDefault.h"
#include "kit/AppShell.h"
#include "kit/Globals.h"
#include "kit/SplashActivity.h"

using namespace engine;

namespace {

UserDefault& store() { return *UserDefault::getInstance(); }

// The stored list the host keeps: strings under "1000", "1001", ... and a flag for each.
void storeHostList(int count) {
    // The stored number is the last key in use, not a count: three strings take keys 1000 to 1002,
    // so 1002 is stored.
    store().setIntegerForKey("SpineResetData", 1000 + count - 1);
    for (int i = 0; i < count; ++i) {
        const std::string name = "pack" + std::to_string(i);
        store().setStringForKey(std::to_string(1000 + i).c_str(), name);
        store().setBoolForKey(("SpineDataFlag_" + name).c_str(), true);
    }
    store().flush();
}

bool flagIsStoredFalse(const std::string& name) {
    const std::string key = "SpineDataFlag_" + name;
    // A missing key must not pass for a cleared one, so the key has to exist, and the default of
    // true means false can only come from the store.
    return store().hasKey(key.c_str()) && !store().getBoolForKey(key.c_str(), true);
}

int hostCalls(const std::string& method) {
    int count = 0;
    for (const HostCall& call : Host::instance().getCalls()) count += call.method == method;
    return count;
}

} // namespace

TEST(AppShell, FirstLaunchWritesTheSixDefaultsAndClearsNothing) {
    GameHarness game;
    game.startGame();

    EXPECT_EQ(store().getIntegerForKey("SpineIndex"), 1);
    EXPECT_TRUE(store().hasKey("IsAppOpenFirsTime_Spine"));
    // Reading with a default of true shows that false was really stored.
    EXPECT_FALSE(store().getBoolForKey("IsAppOpenFirsTime_Spine", true));
    EXPECT_EQ(store().getIntegerForKey("SpineResetData"), 1000);
    EXPECT_FLOAT_EQ(store().getFloatForKey("AdScaleRatio"), 1.0f);
    EXPECT_FLOAT_EQ(store().getFloatForKey("Scale_Ratio"), 1.0f);
    EXPECT_TRUE(store().getBoolForKey("Ad_Gravity_Bottom"));
    for (const auto& [key, value] : store().values()) {
        // rfind from position 0 can only match at the start of the key, so this is a test for the
        // prefix.
        EXPECT_EQ(key.rfind("SpineDataFlag_", 0), std::string::npos) << key;
    }
}

TEST(AppShell, SecondLaunchClearsTheFlagOfKey1000Once) {
    GameHarness game;
    game.startGame();
    // The same harness is kept, so this launch finds the 1000 that the first one stored and takes
    // the clearing path.
    game.startGame();
    // Nothing is stored under "1000", so the flag named by the empty string is cleared.
    EXPECT_TRUE(flagIsStoredFalse(""));
    EXPECT_EQ(store().getIntegerForKey("SpineResetData"), 1000);
}

TEST(AppShell, ClearingLoopRunsOncePerStoredString) {
    for (int n : {0, 1, 4}) {
        GameHarness game;
        storeHostList(n + 1);
        // This flag has no string in the list. For n = 4 the list fills keys 1000 to 1004, the
        // flags of pack0 to pack4 are cleared, and pack5 must stay true.
        store().setBoolForKey(("SpineDataFlag_pack" + std::to_string(n + 1)).c_str(), true);
        store().flush();
        game.startGame();
        for (int i = 0; i <= n; ++i) EXPECT_TRUE(flagIsStoredFalse("pack" + std::to_string(i))) << n << " " << i;
        // One past the stored count is not visited.
        EXPECT_TRUE(store().getBoolForKey(("SpineDataFlag_pack" + std::to_string(n + 1)).c_str())) << n;
        EXPECT_EQ(store().getIntegerForKey("SpineResetData"), 1000) << n;
    }
}

// A damaged count, up to the integer limit, is cleared only up to a bound and written back as
// 1000: the launch stays quick and says why it stopped.
TEST(AppShell, AHugeStoredCountStopsTheClearingAtItsBound) {
    for (int stored : {100000, 2147483647}) {
        GameHarness game;
        storeHostList(3);
        // Replaces the 1002 from storeHostList, so the number claims far more entries than the
        // three that exist. The larger case is the int maximum, where a counter stepping past the
        // end would overflow.
        store().setIntegerForKey("SpineResetData", stored);
        store().flush();
        game.startGame();
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(flagIsStoredFalse("pack" + std::to_string(i))) << stored;
        EXPECT_EQ(store().getIntegerForKey("SpineResetData"), 1000) << stored;
        EXPECT_EQ(game.log().count("SpineResetData " + std::to_string(stored) + " is beyond"), 1) << stored;
    }
}

TEST(AppShell, LaunchSetsTheSharedStateAndRunsTheSplash) {
    // These start at values the launch must change, so the checks below cannot pass on leftovers.
    LanguageID = 54;
    I5_Width = 0;
    isIphone5 = false;
    GameHarness game;
    game.startGame({2048, 1536});

    EXPECT_EQ(LanguageID, 13);
    ASSERT_EQ(hostCalls("call_multilang"), 1);
    // The checks below read the first recorded call, so they also need the language call to come
    // before other host calls.
    const HostCall& language = Host::instance().getCalls().front();
    EXPECT_EQ(language.classPath, "org/vantor/cpp/AppActivity");
    EXPECT_EQ(language.signature, "(Ljava/lang/String;)V");
    ASSERT_EQ(language.args.size(), 1u);
    EXPECT_EQ(std::get<std::string>(language.args[0]), "13");

    // The raw surface size is kept here, while the screen size below is the fixed design canvas.
    EXPECT_FLOAT_EQ(GlobalSizeX, 2048);
    EXPECT_FLOAT_EQ(GlobalSizeY, 1536);
    EXPECT_EQ(My_ScreenSize, Size(1024, 768));
    EXPECT_TRUE(isIphone5);
    EXPECT_FALSE(isIphone);
    EXPECT_EQ(I5_Width, 44);
    EXPECT_EQ(Director::getInstance()->getWinSize(), Size(1024, 768));
    EXPECT_DOUBLE_EQ(Director::getInstance()->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_FLOAT_EQ(AudioEngine::getInstance()->getBackgroundMusicVolume(), 1.0f);
    ASSERT_NE(towerPositions, nullptr);
    EXPECT_TRUE(towerPositions->count("Play"));
    EXPECT_TRUE(game.log().contains("MY APP IN BG INIt"));

    // The running scene is read after one tick, which gives the splash a frame to take over.
    game.ticks(1);
    Scene* first = game.runningScene();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<SplashActivity*>(first->getChildren()[0]), nullptr);
}

TEST(AppShell, EverySurfaceGetsTheDesignCanvas) {
    // The surfaces cover 4:3, wider and portrait shapes; since each ends up on the same 1024 by
    // 768 canvas, the design scale stays 1.
    for (Size surface : {Size(1024, 768), Size(1136, 640), Size(568, 320), Size(1334, 750), Size(2208, 1242),
                         Size(800, 1280)}) {
        GameHarness game;
        game.startGame(surface);
        EXPECT_EQ(My_ScreenSize, Size(1024, 768)) << surface.width;
        EXPECT_EQ(Director::getInstance()->getWinSize(), Size(1024, 768)) << surface.width;
        EXPECT_FLOAT_EQ(designScale().sx, 1.0f);
        EXPECT_FLOAT_EQ(designScale().sy, 1.0f);
    }
}

TEST(AppShell, DesignScaleFollowsTheScreenSize) {
    // The screen size is a global. The loop uses EXPECT and not ASSERT, so a failing case still
    // reaches the line that restores it.
    const Size saved = My_ScreenSize;
    struct Case {
        Size screen;
        float sx, sy;
    };
    // Landscape is measured against 1024 by 768, so 2048 by 1536 gives 2 and 2. Portrait is
    // measured against 768 by 1024, so 512 by 768 gives 512/768 = 2/3 and 768/1024 = 0.75. The
    // 1024 square gives 1 on both axes, which plain division by either pair would not.
    for (const Case& c : {Case{{2048, 1536}, 2, 2}, Case{{768, 1024}, 1, 1}, Case{{1024, 1024}, 1, 1},
                          Case{{512, 768}, 2.0f / 3, 0.75f}}) {
        My_ScreenSize = c.screen;
        EXPECT_FLOAT_EQ(designScale().sx, c.sx) << c.screen.width << "x" << c.screen.height;
        EXPECT_FLOAT_EQ(designScale().sy, c.sy) << c.screen.width << "x" << c.screen.height;
    }
    My_ScreenSize = saved;
}

TEST(AppShell, TheStartUpHookMakesOneApplication) {
    GameHarness game;
    bedtime_app_init();
    AppShell* first = AppShell::getInstance();
    // A repeated start-up call must keep the existing application, so the pointer taken before it
    // stays the current one.
    bedtime_app_init();
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(AppShell::getInstance(), first);
    EXPECT_TRUE(game.log().contains("bedtime_app_init"));
}

TEST(AppShell, BackgroundAndForegroundFollowTheSoundSwitches) {
    struct Case {
        int music, effects;
        float musicVolume, effectsVolume;
    };
    // Coming back sets music to 0.3, not to the 1.0 of a launch, and effects to 1.0; a switch at 0
    // leaves its volume at 0.
    for (const Case& c : {Case{1, 1, 0.3f, 1.0f}, Case{0, 1, 0.0f, 1.0f}, Case{1, 0, 0.3f, 0.0f},
                          Case{0, 0, 0.0f, 0.0f}}) {
        GameHarness game;
        game.startGame();
        music = c.music;
        effects = c.effects;
        AudioEngine* audio = AudioEngine::getInstance();
        audio->playBackgroundMusic("NEW MUSIC.mp3", true);
        const unsigned effect = audio->playEffect("NEW MUSIC.mp3", true);

        game.background();
        EXPECT_TRUE(Director::getInstance()->isPaused());
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
        EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.0f);
        // The size is asserted first because the next line indexes the list.
        ASSERT_EQ(audio->getPlayingEffects().size(), 1u);
        EXPECT_TRUE(audio->getPlayingEffects()[0].paused);

        game.foreground();
        EXPECT_FALSE(Director::getInstance()->isPaused());
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), c.musicVolume) << c.music << c.effects;
        EXPECT_FLOAT_EQ(audio->getEffectsVolume(), c.effectsVolume) << c.music << c.effects;
        // The switches affect volume only: with music at 0 the track still resumes, silently.
        EXPECT_TRUE(audio->isBackgroundMusicPlaying());
        EXPECT_TRUE(audio->isEffectPlaying(effect));
        EXPECT_FALSE(audio->getPlayingEffects()[0].paused);
    }
    // Both switches are globals, so they are turned on again for later tests.
    music = 1;
    effects = 1;
}

TEST(AppShell, LaunchWithoutAssetsStillRunsTheSplash) {
    GameHarness game;
    game.startGame();
    TempDir empty;
    FileUtils::getInstance()->setSearchPaths({empty.path()});
    // The first start had its assets, so cached textures must go too, or the splash picture could
    // still be found without its file.
    TextureCache::getInstance()->removeAllTextures();
    Director::getInstance()->reset();
    // The counts below must cover the second launch alone.
    game.log().clear();

    EXPECT_TRUE(Application::getInstance()->launch());
    game.ticks(1);
    // A missing plist leaves an empty map and not a null pointer, so lookups through
    // towerPositions still work.
    ASSERT_NE(towerPositions, nullptr);
    EXPECT_TRUE(towerPositions->empty());
    EXPECT_EQ(game.log().count("MultiLanguage.plist"), 1);
    EXPECT_EQ(game.log().count("Splash1.png"), 1);
    ASSERT_NE(game.runningScene(), nullptr);
    // The splash itself is there, but with its picture missing it gets no children.
    EXPECT_EQ(game.runningScene()->getChildren()[0]->getChildrenCount(), 0u);
}

TEST(AppShell, LanguageCodesGiveTheirIndex) {
    struct Case {
        const char* code;
        int index;
    };
    // Only an exact match counts: hr gives 22, but a leading space, capitals or a longer code such
    // as deu fall back to 13, the index of en.
    for (const Case& c : {Case{"de", 10}, Case{"zh", 54}, Case{"en", 13}, Case{"ad", 0}, Case{"hr", 22},
                          Case{"lv", 31}, Case{"th", 49}, Case{" hr", 13}, Case{"xx", 13}, Case{"", 13},
                          Case{"DE", 13}, Case{"deu", 13}}) {
        EXPECT_EQ(AppShell::languageIndexForCode(c.code), c.index) << '"' << c.code << '"';
    }
}

TEST(AppShell, CurrentLanguageQueriesReadTheDeviceLanguage) {
    GameHarness game;
    game.startGame();
    AppShell* app = AppShell::getInstance();
    Application* base = Application::getInstance();
    base->setCurrentLanguageCode("de");
    EXPECT_EQ(app->getCurrentLanguageID(), 10);
    EXPECT_EQ(app->getCurrentLanguage(), 10);
    // The region suffix is not cut off, so the whole string is looked up, not found, and gives 13.
    base->setCurrentLanguageCode("pt-BR");
    EXPECT_EQ(app->getCurrentLanguageID(), 13);
    // The code stays set on the shared Application, so later tests get English again.
    base->setCurrentLanguageCode("en");
}
