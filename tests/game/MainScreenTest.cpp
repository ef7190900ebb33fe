/*
 * Launches the game up to the title screen and checks its entry, its play button, voice, owl,
 * sound switches and back key, then walks on to the map and the settings panel to see that no file
 * is missing. Each test moves time on to just before or just after a moment when the title starts
 * to answer, taps a node, and compares opacities, pictures, globals and the recorded audio and
 * host calls. Times are counted from the end of enterTitle. On the play button and the owl an
 * opacity of 254 instead of 255 marks a tap still being handled.
 */
#include <gtest/gtest.h>

#include "GameHarness.h"
#include "MenuTesting.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/Menu.h"
#include "engine/Texture.h"
#include "menus/LevelScreen.h"
#include "menus/MainScreen.h"
#include "menus/SettingPanal.h"

using namespace engine;
using namespace menus_testing;

namespace {

// The title's own tag for the picker, by which the back-key test finds it and sees it gone.
constexpr int kLanguagePickerTag = 2373;

// Gives an empty string when the item has no sprite or the sprite has no texture, so a search for
// a file name in it fails the check instead of crashing. Callers search rather than compare, since
// a path may have folders before the name.
std::string pictureOf(const MenuItemImage* item) {
    const auto* sprite = dynamic_cast<const Sprite*>(item->getNormalImage());
    return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : "";
}

class TitleScreenTest : public ::testing::Test {
protected:
    // Only resets the globals and does not launch, so a test can still change them before the
    // title is built.
    void SetUp() override { resetSharedState(); }

    // Launches the game and runs until the splash has handed over to the title; the title's own
    // time starts at the end of this call.
    MainScreen* enterTitle() {
        game.startGame();
        // Stops after 120 ticks at the latest; the result is then null, which callers have to
        // check.
        for (int i = 0; i < 120 && !runningLayer<MainScreen>(); ++i) game.ticks(1);
        return runningLayer<MainScreen>();
    }

    GameHarness game;
};

TEST_F(TitleScreenTest, EveryEntryResetsTheVisitAndFlipsTheRoom) {
    which_level = 5;
    // Dirtied before the launch, so the checks below show that the entry itself clears them.
    Phase1_Done = Phase2_Main_Done = Phase5_Done = true;
    level_complted_3 = level_complted_4 = level_complted_6 = 1;

    ASSERT_NE(enterTitle(), nullptr);
    EXPECT_EQ(level_three_check, 1);
    EXPECT_EQ(which_level, 0);
    EXPECT_FALSE(Phase1_Done || Phase2_Main_Done || Phase5_Done);
    EXPECT_EQ(level_complted_3 + level_complted_4 + level_complted_6, 0);
    EXPECT_TRUE(isMainScreen);
    EXPECT_EQ(I5_Width, 120);

    // The room goes 2, 1, 2, 1: the reset leaves 2 and each title flips it. No tick runs in
    // between, so the flip comes with building the scene, not with showing it.
    Director::getInstance()->replaceScene(MainScreen::scene());
    EXPECT_EQ(level_three_check, 2);
    Director::getInstance()->replaceScene(MainScreen::scene());
    EXPECT_EQ(level_three_check, 1);
}

TEST_F(TitleScreenTest, PlayAnswersOnlyAfterTheOpeningVoiceAndOnlyOnce) {
    MainScreen* title = enterTitle();
    ASSERT_NE(title, nullptr);
    MenuItemImage* play = title->getPlayItem();

    // The button opens between 3.4 s and 3.6 s; this tap is too early and must leave no trace,
    // neither in the opacity nor in the sounds.
    game.advance(3.4);
    game.tapNode(play);
    EXPECT_EQ(play->getOpacity(), 255);
    EXPECT_EQ(effectPlays("particle 1.mp3"), 0);

    game.advance(0.2);
    SceneChanges changes;
    game.tapNode(play);
    EXPECT_EQ(play->getOpacity(), 254);
    // Two more taps, one at once and one half a second later, must both be ignored; the single
    // burst sound below proves it.
    game.tapNode(play);
    game.advance(0.5);
    game.tapNode(play);
    EXPECT_EQ(effectPlays("particle 1.mp3"), 1);

    game.advance(2.0);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_NE(runningLayer<LevelScreen>(), nullptr);
    // A second request for a scene change during the first would have left these words in the log.
    EXPECT_FALSE(game.log().contains("already pending"));
}

TEST_F(TitleScreenTest, TheTitleVoicePlaysAtMostOnceInFourSeconds) {
    MainScreen* title = enterTitle();
    ASSERT_NE(title, nullptr);
    // Both sounds have played by themselves by now, at about 1 s, which shuts the four-second gate
    // until 5 s.
    game.advance(1.1);
    EXPECT_EQ(effectPlays("QUILLBROOK.mp3"), 1);
    EXPECT_EQ(effectPlays("TOLVENNA.mp3"), 1);

    game.advance(4.9);   // 6.0 s: the gate reopened at 5.0 s
    game.tapNode(title->getTitle());
    EXPECT_EQ(effectPlays("QUILLBROOK.mp3"), 2);
    EXPECT_EQ(effectPlays("TOLVENNA.mp3"), 2);

    game.advance(1.0);   // still wobbling: the title does not answer
    game.tapNode(title->getTitle());
    EXPECT_EQ(effectPlays("TOLVENNA.mp3"), 2);

    // Now at 8.5 s the wobble is over and the title answers, but only with the ungated sound: the
    // tap at 6.0 s closed the voice's gate until 10 s.
    game.advance(1.5);   // 2.5 s after the first tap
    game.tapNode(title->getTitle());
    EXPECT_EQ(effectPlays("TOLVENNA.mp3"), 3);
    EXPECT_EQ(effectPlays("QUILLBROOK.mp3"), 2);
}

TEST_F(TitleScreenTest, TheOwlAnswersATapOnlyWhileItsOpacityIsReady) {
    MainScreen* title = enterTitle();
    ASSERT_NE(title, nullptr);
    SkeletonAnimation* owl = title->getOwl();
    ASSERT_NE(owl, nullptr);
    // Taken from the skeleton's own data, so the test follows when the animations change length.
    // The owl is ready again once both have run.
    const float reaction = owl->findAnimation("Tap")->duration + owl->findAnimation("Idle")->duration;

    game.advance(4.0);
    game.tapNode(owl);
    EXPECT_EQ(owl->getOpacity(), 254);
    ASSERT_NE(owl->getCurrent(0), nullptr);
    EXPECT_EQ(owl->getCurrent(0)->animation, "Tap");
    EXPECT_EQ(effectPlays("Owl Tap.mp3"), 1);

    // Still inside the reaction, which must last longer than this one second for the test to hold.
    game.advance(1.0);
    game.tapNode(owl);
    EXPECT_EQ(effectPlays("Owl Tap.mp3"), 1);

    // One second has already passed, so only the rest is waited for, plus a small margin: a
    // reaction of 3 s would give 2.1 s here.
    game.advance(reaction - 1.0 + 0.1);
    EXPECT_EQ(owl->getOpacity(), 255);
    game.tapNode(owl);
    EXPECT_EQ(effectPlays("Owl Tap.mp3"), 2);
}

TEST_F(TitleScreenTest, TheSwitchesChangePicturesAndVolumesForTheProcessOnly) {
    MainScreen* title = enterTitle();
    ASSERT_NE(title, nullptr);
    AudioEngine* audio = AudioEngine::getInstance();
    game.advance(3.6);
    // historyIndex finds the first match, so calls made while the title came up must be gone
    // before the order is compared.
    audio->clearHistory();

    game.tapNode(title->getEffectsItem());
    EXPECT_EQ(effects, 0);
    EXPECT_EQ(audio->getEffectsVolume(), 0.0f);
    EXPECT_NE(pictureOf(title->getEffectsItem()).find("main_MICOF.png"), std::string::npos);
    // The click is played before the volume drops to zero; the other way round, the player would
    // not hear it.
    EXPECT_LT(historyIndex("playEffect", "Other button.mp3"), historyIndex("setEffectsVolume"));
    game.advance(0.5);
    game.tapNode(title->getEffectsItem());
    EXPECT_EQ(effects, 1);
    EXPECT_EQ(audio->getEffectsVolume(), 1.0f);
    EXPECT_NE(pictureOf(title->getEffectsItem()).find("main_MICON.png"), std::string::npos);

    game.advance(0.5);
    game.tapNode(title->getMusicItem());
    EXPECT_EQ(music, 0);
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
    EXPECT_NE(pictureOf(title->getMusicItem()).find("main_SOUNDOF.png"), std::string::npos);
    game.advance(0.5);
    game.tapNode(title->getMusicItem());
    EXPECT_EQ(music, 1);
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
}

TEST_F(TitleScreenTest, SwitchedOffEffectsShowFromTheStart) {
    // Set after the reset but before the launch, because the title chooses its pictures as it
    // comes up. Music stays on, which shows that the two switches are read separately.
    effects = 0;
    MainScreen* title = enterTitle();
    ASSERT_NE(title, nullptr);
    EXPECT_NE(pictureOf(title->getEffectsItem()).find("main_MICOF.png"), std::string::npos);
    EXPECT_NE(pictureOf(title->getMusicItem()).find("main_SOUNDON.png"), std::string::npos);
}

TEST_F(TitleScreenTest, TheBackKeyWaitsASecondThenClosesThePickerOrCallsTheHost) {
    MainScreen* title = enterTitle();
    ASSERT_NE(title, nullptr);
    // The back key is still deaf at 0.5 s and answers at 1.1 s, with a single call to the host.
    game.advance(0.5);
    game.backKey();
    EXPECT_EQ(hostCalls("getInstance"), 0);

    game.advance(0.6);
    game.backKey();
    EXPECT_EQ(hostCalls("getInstance"), 1);

    // The picker's button lies off the canvas, so it is opened through its handler.
    game.advance(3.0);
    title->ButtonAction(title->getLanguageItem());
    game.advance(0.4);
    ASSERT_NE(title->getChildByTag(kLanguagePickerTag), nullptr);
    // Counted with the picker already open, so what opening it did is left out and only the
    // closing is measured.
    const int shown = hostCalls("showMore");
    const int popups = hostCalls("mainScreenTrue");
    game.backKey();
    EXPECT_EQ(title->getChildByTag(kLanguagePickerTag), nullptr);
    // Still 1: the press that closes the picker must not also go on to the host as a back press on
    // the bare title would.
    EXPECT_EQ(hostCalls("getInstance"), 1);
    EXPECT_EQ(hostCalls("showMore"), shown + 1);
    EXPECT_EQ(hostCalls("mainScreenTrue"), popups + 1);
}

TEST_F(TitleScreenTest, TheRoadThroughTheMenusFindsEveryFileItLoads) {
    // Drops the names noted before, so the list at the end belongs to this walk alone.
    FileUtils::getInstance()->clearMissingFiles();
    MainScreen* title = enterTitle();
    ASSERT_NE(title, nullptr);
    game.advance(3.6);
    // Both switches are tapped so that their other pictures are loaded as well.
    game.tapNode(title->getEffectsItem());
    game.tapNode(title->getMusicItem());
    game.tapNode(title->getPlayItem());
    game.advance(2.5);
    LevelScreen* map = runningLayer<LevelScreen>();
    ASSERT_NE(map, nullptr);
    game.advance(1.0);
    game.tapNode(map->getHitArea(4));
    game.advance(0.5);
    // Set before the panel is created, so that it is built with level 4 as the current level.
    which_level = 4;
    SettingPanal* panel = SettingPanal::create();
    map->addChild(panel, 1001);
    // The handlers are called directly with no sender, so no tap has to hit the panel's buttons.
    panel->Sound(nullptr);
    panel->Sound_effect(nullptr);
    game.advance(0.5);

    // Joined into one string, so a failure names every missing file at once.
    std::string missing;
    for (const std::string& file : FileUtils::getInstance()->getMissingFiles()) missing += file + " ";
    EXPECT_EQ(missing, "");
}

} // namespace
