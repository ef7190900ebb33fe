/*
 * Drives the settings panel inside a small fixture level and checks what it does to that level, to
 * the sound and to the running scene. Each test starts a game, enters a level through enterLevel,
 * and then either taps the screen or calls a panel handler directly. Time stands still between
 * calls to advance, so the delays in a test add up to an exact position inside a fade or a pending
 * step. The level number, the sound switches and the choice of level 3's room are globals shared
 * with the panel, and a test sets or reads them directly.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "GameHarness.h"
#include "MenuTesting.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "engine/Menu.h"
#include "engine/Texture.h"
#include "engine/Transition.h"
#include "levels/Phase1.h"
#include "levels/phase_3_day.h"
#include "levels/phase_3_night.h"
#include "levels/Phase_6.h"
#include "levels/phase_4.h"
#include "menus/LevelScreen.h"
#include "menus/LevelTable.h"
#include "menus/MainScreen.h"
#include "menus/Screenshot.h"
#include "menus/SettingPanal.h"

using namespace engine;
using namespace menus_testing;

namespace {

// What the panel reaches into in its level: a layer drawn at 0.8 of its width, with keypad
// handling, its own actions and timers, and the panel at z-order 1001 moved to x = -30.
class FixtureLevel : public Layer {
public:
    static FixtureLevel* create() { return createAutoreleased<FixtureLevel>(); }

    bool init() override {
        if (!Layer::init()) return false;
        Sprite* background = Sprite::create("LS_BG.png");
        background->setPosition(512, 384);
        addChild(background);
        panel = SettingPanal::create();
        addChild(panel, 1001);
        panel->setPositionX(-30);
        setScaleX(0.8f);
        setKeypadEnabled(true);
        // An endless action and a repeating timer, by which a test can see whether leaving the
        // level stops what runs in it.
        runAction(RepeatForever::create(DelayTime::create(1.0f)));
        schedule([](float) {}, "idle", 0.5f);
        return true;
    }

    SettingPanal* panel = nullptr;
};

std::string pictureOf(const MenuItemImage* item) {
    // An item whose image is not a sprite with a texture gives an empty path, in which a search
    // for a file name finds nothing.
    const auto* sprite = dynamic_cast<const Sprite*>(item->getNormalImage());
    return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : "";
}

Vec2 centreOfItem(const SettingPanal::Button& button) {
    // The rectangle is read at the time of the call, so an item that moves or scales afterwards
    // may need a new point.
    const Rect box = button.item->rect();
    return {box.getMidX(), box.getMidY()};
}

// The gear comes back under the menu button, which covers all but its rim.
Vec2 gearRim(const SettingPanal& panel) {
    const Rect box = panel.getSettingButton().item->rect();
    return {box.getMidX(), box.getMaxY() - 2};
}

bool onScreen(const SettingPanal::Button& button) {
    const MenuItemImage* item = button.item;
    // A button can be out of sight in three ways, and the panel uses them all: invisible like
    // Previous in level 1, scaled to 0 like the music button of a closed column, or parked far
    // away like the gear at x = 6000, which the rectangle test catches.
    if (!item->isVisible() || item->getScaleX() == 0 || item->getScaleY() == 0) return false;
    return item->rect().intersectsRect(Rect(0, 0, 1024, 768));
}

// Pixels of two pictures that differ by more than the rasterisers' rounding.
int differingPixels(const Image& a, const Image& b) {
    int differing = 0;
    // Four bytes make a pixel, and a pixel counts once however many of its channels differ. A gap
    // of 8 passes and 9 counts, so 250 against 241 is a difference. Buffers of unequal length are
    // compared up to the end of the shorter one.
    for (size_t i = 0; i + 3 < a.getDataLen() && i + 3 < b.getDataLen(); i += 4) {
        for (size_t c = 0; c < 4; ++c) {
            if (std::abs(a.getData()[i + c] - b.getData()[i + c]) > 8) {
                ++differing;
                break;
            }
        }
    }
    return differing;
}

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetSharedState();
        game.startGame();
        // Waits at most 120 ticks for the main screen, and does not fail by itself if it has not
        // come up by then.
        for (int i = 0; i < 120 && !runningLayer<MainScreen>(); ++i) game.ticks(1);
    }

    // A level with the panel, as level `level` builds it.
    FixtureLevel* enterLevel(int level) {
        // Set first, because the fixture builds its panel inside create, and whether Next and
        // Previous are visible depends on the level number.
        which_level = level;
        Scene* scene = Scene::create();
        FixtureLevel* fixture = FixtureLevel::create();
        scene->addChild(fixture);
        Director::getInstance()->replaceScene(scene);
        // The tick lets the director carry out the replacement before a test touches the level.
        game.ticks(1);
        return fixture;
    }

    std::string screenshotPath() const { return FileUtils::getInstance()->getWritablePath() + "Image_Save.png"; }

    GameHarness game;
};

TEST_F(PanelTest, InEveryLevelOnlyTheMenuButtonIsOnScreen) {
    for (int level = 1; level <= 6; ++level) {
        SCOPED_TRACE(level);
        SettingPanal* panel = enterLevel(level)->panel;
        EXPECT_TRUE(onScreen(panel->getMenuButton()));
        EXPECT_EQ(panel->getMenuButton().menu->getPosition(), Vec2(60, 710));
        EXPECT_FLOAT_EQ(panel->getMenuButton().item->getScaleX(), 1.0f);
        for (const SettingPanal::Button* hidden :
             {&panel->getSettingButton(), &panel->getMusicButton(), &panel->getEffectsButton(),
              &panel->getShareButton(), &panel->getNextButton(), &panel->getPreviousButton()}) {
            EXPECT_FALSE(onScreen(*hidden));
        }
        EXPECT_EQ(panel->getSettingButton().menu->getPositionX(), 6000);
        EXPECT_EQ(panel->getMusicButton().item->getScaleX(), 0);
        // The end levels lose one button each. In the levels between, both items are visible and
        // still off the screen, as the loop above has shown.
        EXPECT_EQ(panel->getPreviousButton().item->isVisible(), level != 1);
        EXPECT_EQ(panel->getNextButton().item->isVisible(), level != 6);
        EXPECT_EQ(panel->getSettingState(), 1);
    }
}

TEST_F(PanelTest, HidingAndShowingKeepsHeightsAndTheParkedButtons) {
    SettingPanal* panel = enterLevel(3)->panel;
    panel->hideSettingPanal();
    EXPECT_EQ(panel->getMenuButton().menu->getPositionX(), 10000);
    EXPECT_FALSE(panel->getNextButton().item->isVisible());
    panel->showSettingPanal();
    // The gear comes from x = 6000 and the menu button from 10000, and both end at the same point.
    // The menu button does not go back to the x = 60 it had when the level opened.
    EXPECT_EQ(panel->getSettingButton().menu->getPosition(), Vec2(-30, 710));
    EXPECT_EQ(panel->getMenuButton().menu->getPosition(), Vec2(-30, 710));
    EXPECT_EQ(panel->getShareButton().menu->getPosition(), Vec2(-30, 310));
    EXPECT_TRUE(panel->getNextButton().item->isVisible());
    // Showing the panel restores the visible flag, not a place on the screen.
    EXPECT_EQ(panel->getNextButton().item->getPosition(), Vec2(10000, 10000));
}

TEST_F(PanelTest, TheGearOpensAndClosesTheColumnAndIsBusyForASecond) {
    SettingPanal* panel = enterLevel(3)->panel;
    panel->showSettingPanal();
    // Made after enterLevel, so the scene change that opened the fixture is not counted.
    SceneChanges changes;

    game.tap(gearRim(*panel));
    EXPECT_EQ(panel->getSettingState(), 2);
    EXPECT_EQ(effectPlays("tap sound.mp3"), 1);
    // Once it unfolds, the menu button covers the whole gear: later presses come through the
    // handler, as a tap on the gear would.
    MenuItemImage* gear = panel->getSettingButton().item;
    game.advance(0.5);
    // Half-way through the busy second, so this press must change neither the state nor the number
    // of sounds.
    panel->Setting(gear);
    EXPECT_EQ(panel->getSettingState(), 2);
    EXPECT_EQ(effectPlays("tap sound.mp3"), 1);

    // 0.5 + 0.55 = 1.05 s since the tap, just past the busy second, so the next press counts
    // again.
    game.advance(0.55);
    for (const SettingPanal::Button* button : {&panel->getMenuButton(), &panel->getMusicButton(),
                                               &panel->getEffectsButton(), &panel->getShareButton()}) {
        EXPECT_FLOAT_EQ(button->item->getScaleX(), 1.2f);
    }
    panel->Setting(gear);
    EXPECT_EQ(panel->getSettingState(), 1);
    EXPECT_EQ(effectPlays("tap sound.mp3"), 2);
    game.advance(1.1);
    EXPECT_FLOAT_EQ(gear->getScaleX(), 1.2f);
    EXPECT_EQ(panel->getMenuButton().item->getScaleX(), 0);
    EXPECT_EQ(panel->getShareButton().item->getScaleX(), 0);
    EXPECT_EQ(changes.count(), 0);
    // Cancelling a switch that is not pending is the normal case, not a fault to report.
    EXPECT_FALSE(game.log().contains("not scheduled"));
}

TEST_F(PanelTest, MusicAndEffectsSwitchAndAreNotStored) {
    SettingPanal* panel = enterLevel(3)->panel;
    panel->showSettingPanal();
    game.tap(gearRim(*panel));
    game.advance(1.1);
    AudioEngine* audio = AudioEngine::getInstance();

    const int sounds = effectPlays("Other button.mp3");
    game.tap(centreOfItem(panel->getMusicButton()));
    EXPECT_EQ(music, 0);
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
    EXPECT_NE(pictureOf(panel->getMusicButton().item).find("Setting_Soundoff.png"), std::string::npos);
    EXPECT_EQ(effectPlays("Other button.mp3"), sounds + 1);
    game.advance(0.6);
    game.tap(centreOfItem(panel->getMusicButton()));
    EXPECT_EQ(music, 1);
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.3f);

    game.tap(centreOfItem(panel->getEffectsButton()));
    EXPECT_EQ(effects, 0);
    EXPECT_EQ(audio->getEffectsVolume(), 0.0f);
    // Three taps have been made by now but only two sounds are expected, and three after the
    // fourth tap: one of the switches is silent.
    EXPECT_EQ(effectPlays("Other button.mp3"), sounds + 2);
    game.advance(0.6);
    game.tap(centreOfItem(panel->getEffectsButton()));
    EXPECT_EQ(effects, 1);
    EXPECT_EQ(audio->getEffectsVolume(), 1.0f);
    EXPECT_NE(pictureOf(panel->getEffectsButton().item).find("Setting_Micon.png"), std::string::npos);
    EXPECT_EQ(effectPlays("Other button.mp3"), sounds + 3);
}

TEST_F(PanelTest, ShareSavesTheLevelWithoutThePanelAndAsksForTheSheet) {
    // This text cannot be read as an image, so loading the file further down succeeds only if
    // Share has replaced it.
    std::ofstream(screenshotPath()) << "an old picture";
    FixtureLevel* level = enterLevel(2);
    SettingPanal* panel = level->panel;

    panel->Share(nullptr);
    EXPECT_TRUE(game.log().contains("Image Captured Successfully"));
    EXPECT_EQ(hostCalls("SaveImageAndroidJNI"), 1);
    // The panel and the level's scale must be back as they were by the time Share returns. The
    // keypad alone stays off, until the 2.0 s step.
    EXPECT_TRUE(panel->getMenuButton().item->isVisible());
    EXPECT_TRUE(panel->getNextButton().item->isVisible());
    EXPECT_FLOAT_EQ(level->getScaleX(), 0.8f);
    EXPECT_FALSE(level->isKeypadEnabled());

    // Loaded into memory at this point because each saveScreenshot below writes over the same
    // file.
    RefPtr<Image> shared(Image::create());
    ASSERT_TRUE(shared->initWithImageFile(screenshotPath()));
    EXPECT_EQ(shared->getWidth(), 1024);
    EXPECT_EQ(shared->getHeight(), 768);

    // The same level drawn at full width with and without the panel: the shared picture is the
    // one without it.
    level->setScaleX(1.0f);
    panel->setVisible(false);
    ASSERT_TRUE(saveScreenshot(level));
    RefPtr<Image> withoutPanel(Image::create());
    ASSERT_TRUE(withoutPanel->initWithImageFile(screenshotPath()));
    panel->setVisible(true);
    ASSERT_TRUE(saveScreenshot(level));
    RefPtr<Image> withPanel(Image::create());
    ASSERT_TRUE(withPanel->initWithImageFile(screenshotPath()));
    EXPECT_EQ(differingPixels(*shared, *withoutPanel), 0);
    // Shows that the panel does leave a mark in such a picture; otherwise the 0 above would prove
    // nothing.
    EXPECT_GT(differingPixels(*shared, *withPanel), 0);

    game.advance(2.1);
    EXPECT_TRUE(level->isKeypadEnabled());
}

// The share's 2.0 s step gives the keypad back only to a level that stays: not once the menu
// button or the level's own back key has started the leave.
TEST_F(PanelTest, AShareGivesNoKeypadBackToALevelThatIsLeaving) {
    FixtureLevel* fixture = enterLevel(2);
    fixture->panel->Share(nullptr);
    // Counted from the share, the menu button is pressed at 1.2 s, the keypad step is due at 2.0 s
    // and the fade ends at 2.2 s. The checks run at 1.2 + 0.9 = 2.1 s, between the last two.
    game.advance(1.2);
    fixture->panel->Menu(nullptr);
    game.advance(0.9);   // past the share's step, inside the 1.0 s fade
    ASSERT_EQ(runningLayer<LevelScreen>(), nullptr);
    EXPECT_FALSE(fixture->isKeypadEnabled());
    game.advance(0.5);

    Director::getInstance()->replaceScene(Phase1::scene());
    game.advance(2.1);
    auto* level = runningLayer<Phase1>();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->isKeypadEnabled());
    level->getPanel()->Share(nullptr);
    // The back key comes 1.0 s after the share, so its fade lasts until 2.5 s. The check at 1.0 +
    // 1.2 = 2.2 s is again past the step and inside the fade.
    game.advance(1.0);
    game.backKey();
    ASSERT_TRUE(level->isLeaving());
    game.advance(1.2);   // past the share's step, inside the 1.5 s fade
    EXPECT_FALSE(level->isKeypadEnabled());
}

// Without a renderer nothing can be drawn, so nothing is saved.
TEST_F(PanelTest, AShareThatCannotBeSavedOffersNoPicture) {
    Director::getInstance()->setRenderer(nullptr);
    std::ofstream(screenshotPath()) << "an old picture";
    SettingPanal* panel = enterLevel(2)->panel;
    panel->Share(nullptr);
    // A file left from an earlier share could be taken for the new picture, so a failed save must
    // also remove the old one.
    EXPECT_FALSE(std::filesystem::exists(screenshotPath()));
    EXPECT_EQ(hostCalls("SaveImageAndroidJNI"), 0);
    EXPECT_TRUE(game.log().contains("Image_Save.png was not saved"));
}

TEST_F(PanelTest, NextAndPreviousStepTheLevelAndStopTheOldOne) {
    FixtureLevel* level = enterLevel(2);
    SettingPanal* panel = level->panel;
    SceneChanges changes;

    panel->Next(nullptr);
    EXPECT_EQ(which_level, 3);
    EXPECT_EQ(level->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(level->isScheduled("idle"));
    EXPECT_FALSE(panel->getNextButton().item->isEnabled());
    // Called directly, past the disabled button, so a level number that stays at 3 shows that the
    // handler itself refuses a second step.
    panel->Next(nullptr);
    EXPECT_EQ(which_level, 3);
    game.advance(0.6);
    EXPECT_EQ(changes.count(), 1);

    level = enterLevel(4);
    panel = level->panel;
    panel->Pre(nullptr);
    EXPECT_EQ(which_level, 3);
    EXPECT_FALSE(level->isKeypadEnabled());

    level = enterLevel(2);
    SceneChanges none;
    level->panel->Pre(nullptr);
    // From level 2, Previous changes the number but opens no scene, so the level that is running
    // keeps its keypad.
    EXPECT_EQ(which_level, 1);
    EXPECT_TRUE(level->isKeypadEnabled());
    game.advance(0.6);
    EXPECT_EQ(none.count(), 0);
}

// Level 3's room is the one `level_three_check` names, whichever button steps onto it.
TEST_F(PanelTest, NextAndPreviousOpenLevelThreesRoomByItsCheck) {
    struct Case {
        int from;
        int room;
        bool hot;
    };
    for (const Case c : {Case{2, 1, true}, Case{2, 2, false}, Case{4, 1, true}, Case{4, 2, false}}) {
        SCOPED_TRACE(std::to_string(c.from) + " room " + std::to_string(c.room));
        // Has to be set before the press, since the handler decides there which room to open.
        level_three_check = c.room;
        SettingPanal* panel = enterLevel(c.from)->panel;
        c.from == 2 ? panel->Next(nullptr) : panel->Pre(nullptr);
        // After one tick the fade is the running scene, and the new level is the first child of
        // its incoming scene. Once the 0.6 s below have passed, that very node must be the running
        // level.
        game.ticks(1);
        auto* fade = dynamic_cast<TransitionScene*>(game.runningScene());
        ASSERT_NE(fade, nullptr);
        Node* opened = fade->getInScene()->getChildren().front();
        EXPECT_EQ(dynamic_cast<phase_3_day*>(opened) != nullptr, c.hot);
        EXPECT_EQ(dynamic_cast<phase_3_night*>(opened) != nullptr, !c.hot);
        game.advance(0.6);
        EXPECT_EQ(runningLayer<LevelScene>(), opened);
    }
}

// Brought back, the gear lies under the corner button: a tap there opens the gear's column
// instead of leaving, and closing the column shrinks the corner button to nothing.
TEST_F(PanelTest, TheGearUnderTheCornerButtonTakesTheTapThere) {
    FixtureLevel* level = enterLevel(3);
    SettingPanal* panel = level->panel;
    panel->showSettingPanal();
    SceneChanges changes;
    // Taken once and used for all three taps. At the third one the menu button has shrunk to 0,
    // and the gear must still answer there.
    const Vec2 corner = centreOfItem(panel->getMenuButton());
    ASSERT_TRUE(panel->getSettingButton().item->rect().containsPoint(corner));

    game.tap(corner);
    EXPECT_EQ(panel->getSettingState(), 2);
    game.advance(1.1);
    for (const SettingPanal::Button* button :
         {&panel->getMenuButton(), &panel->getMusicButton(), &panel->getEffectsButton(), &panel->getShareButton()}) {
        EXPECT_TRUE(onScreen(*button));
    }
    game.tap(corner);
    EXPECT_EQ(panel->getSettingState(), 1);
    game.advance(1.1);
    EXPECT_EQ(panel->getMenuButton().item->getScaleX(), 0);
    EXPECT_TRUE(onScreen(panel->getSettingButton()));
    game.tap(corner);
    EXPECT_EQ(panel->getSettingState(), 2);
    // Had the menu button taken one of the taps, the level would have left for the map and lost
    // its keypad.
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(level->isKeypadEnabled());
}

TEST_F(PanelTest, NextFromLevelFiveOpensTheToysLevel) {
    FixtureLevel* level = enterLevel(5);
    level->panel->Next(nullptr);
    EXPECT_EQ(which_level, 6);
    game.advance(0.6);
    EXPECT_NE(runningLayer<Phase_6>(), nullptr);
}

TEST_F(PanelTest, NextFromLevelThreeAndPreviousFromLevelFiveOpenTheDuckAndTheFireflies) {
    struct Case {
        int from;
        bool next;
    };
    // Both steps end at level 4, 3 + 1 and 5 - 1, so the same checks serve for the two cases.
    for (const Case& c : {Case{3, true}, Case{5, false}}) {
        SCOPED_TRACE(c.from);
        SettingPanal* panel = enterLevel(c.from)->panel;
        if (c.next) {
            panel->Next(nullptr);
        } else {
            panel->Pre(nullptr);
        }
        EXPECT_EQ(which_level, 4);
        game.advance(0.6);
        EXPECT_NE(runningLayer<phase_4>(), nullptr);
    }
}

TEST_F(PanelTest, TheMenuButtonLeavesForTheMapOnce) {
    FixtureLevel* level = enterLevel(2);
    SettingPanal* panel = level->panel;
    SceneChanges changes;
    // Both taps use the point read before the first one. The second falls while the level is
    // already leaving, and it must neither start another change nor log that one is pending.
    const Vec2 menu = centreOfItem(panel->getMenuButton());
    game.tap(menu);
    game.tap(menu);
    EXPECT_FALSE(level->isKeypadEnabled());
    // Checked before time moves on: the keypad and the actions stop with the tap, not when the
    // fade is over.
    EXPECT_EQ(level->getNumberOfRunningActions(), 0u);
    game.advance(1.1);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_NE(runningLayer<LevelScreen>(), nullptr);
    EXPECT_FALSE(game.log().contains("already pending"));
}

} // namespace
