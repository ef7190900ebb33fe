/*
 * Tests the language picker and the text lookup that depends on its choice. A tap on a button
 * stores the language index, tells the host and closes the picker after a short pulse.
 * LuneskMultiLanguageString then uses the stored index, or the device's language when nothing was
 * picked. The choice passes through UserDefault and the global LanguageID, and closing also
 * depends on the global isMainScreen, so tests set these up or restore them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameHarness.h"
#include "TempDir.h"
#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/FileUtils.h"
#include "engine/Host.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"   // before Menu.h, which uses SpriteFrame undeclared
#include "engine/Menu.h"
#include "engine/Texture.h"
#include "engine/UserDefault.h"
#include "kit/Globals.h"
#include "kit/LanguageSelection.h"
#include "kit/MultiLanguage.h"

using namespace engine;

namespace {

UserDefault& store() { return *UserDefault::getInstance(); }

struct Picker {
    GameHarness game;
    RefPtr<LanguageSelection> picker;   // held, so it can be looked at once it has closed

    // The records are cleared after the launch but before the picker is created, so they hold what
    // opening it causes and nothing from the title screen.
    explicit Picker(bool onTitleScreen = false) {
        game.startGame();
        game.advance(0.25);   // past the splash
        isMainScreen = onTitleScreen;
        Host::instance().clear();
        AudioEngine::getInstance()->clearHistory();
        picker = LanguageSelection::create();
        game.runningScene()->addChild(picker.get(), 150);
    }
    std::vector<std::string> hostMethods() const {
        std::vector<std::string> methods;
        for (const HostCall& call : Host::instance().getCalls()) methods.push_back(call.method);
        return methods;
    }
    // Matches part of the path, so the folder the sound lies in does not matter.
    int buttonSounds() const {
        int count = 0;
        for (const AudioCall& call : AudioEngine::getInstance()->getHistory()) {
            count += call.what == "playEffect" && call.file.find("otherbutton.mp3") != std::string::npos;
        }
        return count;
    }
    bool open() const { return picker->getParent() != nullptr; }
};

// A button's tag, its centre, which is also where the tests tap, and the language index it must
// store.
struct Pick {
    int tag;
    Vec2 point;
    int language;
};

// The buttons fill rows of four, with three in the last: tag / 4 gives the row and tag % 4 the
// column. Tag 10 is row 2, column 2, at (605, 201). The language index follows no such order and
// has to be listed.
constexpr Pick kPicks[] = {
    {0, {269, 594}, 54}, {1, {440, 594}, 19}, {2, {605, 594}, 10}, {3, {765, 594}, 15},
    {4, {269, 393}, 41}, {5, {440, 393}, 29}, {6, {605, 393}, 26}, {7, {765, 393}, 34},
    {8, {269, 201}, 2},  {9, {440, 201}, 21}, {10, {605, 201}, 13},
};

} // namespace

// Opening the picker first turns off the home popup and then the "more" button, in that order.
TEST(LanguageSelection, BuildsItsButtonsAndTellsTheHost) {
    Picker p;
    EXPECT_EQ(p.hostMethods(), (std::vector<std::string>{"mainScreenFalse", "hideMore"}));
    ASSERT_NE(p.picker->getCloseItem(), nullptr);
    EXPECT_EQ(p.picker->getCloseItem()->getTag(), 1001);
    EXPECT_EQ(p.picker->getCloseItem()->getPosition(), Vec2(880, 691));
    EXPECT_FLOAT_EQ(p.picker->getCloseItem()->getScale(), 1.0f);
    for (const Pick& pick : kPicks) {
        MenuItemImage* item = p.picker->getLanguageItem(pick.tag);
        ASSERT_NE(item, nullptr) << pick.tag;
        EXPECT_EQ(item->getTag(), pick.tag);
        EXPECT_EQ(item->getPosition(), pick.point) << pick.tag;
        EXPECT_FLOAT_EQ(item->getScale(), 0.6f);
    }
    // The children are checked by position: the backdrop's menu, a picture turned by 90 degrees,
    // and the menu with the buttons.
    ASSERT_EQ(p.picker->getChildrenCount(), 3u);
    auto* backdropMenu = dynamic_cast<Menu*>(p.picker->getChildren()[0]);
    ASSERT_NE(backdropMenu, nullptr);
    Node* backdrop = backdropMenu->getChildByTag(1000);
    ASSERT_NE(backdrop, nullptr);
    EXPECT_FLOAT_EQ(backdrop->getScaleX(), 1.3f);
    EXPECT_FLOAT_EQ(backdrop->getScaleY(), 1.0f);
    EXPECT_EQ(backdrop->getPosition(), Vec2(512, 384));
    EXPECT_FLOAT_EQ(p.picker->getChildren()[1]->getRotation(), 90.0f);
    EXPECT_EQ(p.picker->getChildren()[2], p.picker->getButtonMenu());
}

// Builds a new game and picker for each button, because a pick disables the menu for good.
TEST(LanguageSelection, EveryLanguageButtonPicksItsIndex) {
    for (const Pick& pick : kPicks) {
        Picker p;
        p.game.tap(pick.point);
        EXPECT_EQ(LanguageID, pick.language) << pick.tag;
        EXPECT_TRUE(store().getBoolForKey("IsLocalAppLanguage"));
        EXPECT_EQ(store().getIntegerForKey("MyMultiLanguageID"), pick.language);
        EXPECT_EQ(p.buttonSounds(), 1);
        EXPECT_FALSE(p.picker->getButtonMenu()->isEnabled());
        const std::vector<HostCall>& calls = Host::instance().getCalls();
        ASSERT_FALSE(calls.empty());
        // The language call has to be the last one, after those made on opening.
        EXPECT_EQ(calls.back().method, "call_multilang");
        EXPECT_EQ(calls.back().args, HostArgs{std::to_string(pick.language)});
    }
}

TEST(LanguageSelection, APressPulsesAndASecondPressIsIgnored) {
    Picker p;
    MenuItemImage* english = p.picker->getLanguageItem(10);
    p.game.tap({605, 201});
    p.game.ticks(12);
    // The pulse takes the button from its resting 0.6 down to 0.5.
    EXPECT_NEAR(english->getScale(), 0.5f, 1e-5);
    // One more language and the close button: neither may change the language, play a sound or
    // restart the closing.
    p.game.tap({269, 594});
    p.game.tap({880, 691});
    EXPECT_EQ(LanguageID, 13);
    EXPECT_EQ(p.buttonSounds(), 1);
    // The ticks counted since the pick are 12 + 5 = 17 here; the 18th closes the picker.
    p.game.ticks(5);
    EXPECT_TRUE(p.open());
    p.game.ticks(1);
    EXPECT_FALSE(p.open());   // gone 0.3 s after the pick, as the close button does it
}

TEST(LanguageSelection, ClosingFromTheMapLeavesTheHomePopupOff) {
    Picker p(false);
    p.game.tap({880, 691});
    EXPECT_EQ(p.buttonSounds(), 1);
    Host::instance().clear();
    p.game.advance(0.3);
    EXPECT_FALSE(p.open());
    EXPECT_EQ(p.hostMethods(), std::vector<std::string>{"showMore"});
}

TEST(LanguageSelection, ClosingFromTheTitleScreenTurnsBothBackOn) {
    for (bool pick : {false, true}) {
        Picker p(true);
        p.game.tap(pick ? Vec2(605, 201) : Vec2(880, 691));
        // Removes the calls made by opening and by the pick itself, leaving those of the delayed
        // closing.
        Host::instance().clear();
        p.game.advance(0.3);
        EXPECT_FALSE(p.open());
        EXPECT_EQ(p.hostMethods(), (std::vector<std::string>{"showMore", "mainScreenTrue"})) << pick;
    }
    isMainScreen = false;
}

// The device is set to Chinese to show that a stored pick outranks it. The table's texts end in
// their language index, so "Play 10" names the entry that was used.
TEST(LanguageSelection, LookupAfterAPickUsesThePickedLanguage) {
    Picker p;
    Application::getInstance()->setCurrentLanguageCode("zh");
    p.game.tap({605, 594});   // tag 2: German, index 10
    EXPECT_EQ(LuneskMultiLanguageString("Play"), "Play 10");
    EXPECT_EQ(LanguageID, 10);
    Application::getInstance()->setCurrentLanguageCode("en");
}

// A known device code selects its own index, "fr" giving 19, and an unknown one falls back to 13.
TEST(LanguageSelection, LookupWithoutAPickFollowsTheDevice) {
    Picker p;
    Application::getInstance()->setCurrentLanguageCode("fr");
    EXPECT_EQ(LuneskMultiLanguageString("Music"), "Music 19");
    EXPECT_EQ(LanguageID, 19);
    Application::getInstance()->setCurrentLanguageCode("xx");
    EXPECT_EQ(LuneskMultiLanguageString("Music"), "Music 13");
    Application::getInstance()->setCurrentLanguageCode("en");
}

TEST(LanguageSelection, LookupOfWhatTheTableLacksGivesAnEmptyText) {
    Picker p;
    EXPECT_EQ(LuneskMultiLanguageString("No such key"), "");
    EXPECT_EQ(LuneskMultiLanguageString(nullptr), "");
    // Makes the lookup use the stored index, so that indices outside the table can be tried.
    store().setBoolForKey("IsLocalAppLanguage", true);
    for (int index : {55, -1, 1000}) {
        store().setIntegerForKey("MyMultiLanguageID", index);
        EXPECT_EQ(LuneskMultiLanguageString("Play"), "") << index;
    }
    ValueMap odd;
    // Entry 1 exists but is a number, and "Plain" is a text where a list is expected; both must
    // count as lacking.
    odd["Number"] = Value(ValueVector{Value(3), Value(4)});
    odd["Plain"] = Value("text");
    // The global will point at a local map, so the real table has to be put back before this test
    // ends.
    ValueMap* const table = towerPositions;
    towerPositions = &odd;
    store().setIntegerForKey("MyMultiLanguageID", 1);
    EXPECT_EQ(LuneskMultiLanguageString("Number"), "");
    EXPECT_EQ(LuneskMultiLanguageString("Plain"), "");
    towerPositions = nullptr;
    EXPECT_EQ(LuneskMultiLanguageString("Play"), "");
    towerPositions = table;
    // Two unknown keys, three bad indices, two odd entries and one missing table make eight.
    EXPECT_EQ(p.game.log().count("no text for"), 8);
}

TEST(LanguageSelection, TheSceneWrapperHoldsAPicker) {
    Picker p;
    Scene* scene = LanguageSelection::createScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<LanguageSelection*>(scene->getChildren()[0]), nullptr);
}

TEST(LanguageSelection, WithoutItsPicturesItOpensEmptyAndCanStillGo) {
    GameHarness game;
    game.startGame();
    TempDir empty;
    FileUtils::getInstance()->setSearchPaths({empty.path()});
    // Pictures already loaded would otherwise still come from the cache despite the empty search
    // path.
    TextureCache::getInstance()->removeAllTextures();
    LanguageSelection* picker = LanguageSelection::create();
    ASSERT_NE(picker, nullptr);
    game.runningScene()->addChild(picker);
    EXPECT_EQ(picker->getCloseItem(), nullptr);
    EXPECT_EQ(picker->getLanguageItem(0), nullptr);
    EXPECT_EQ(game.log().count("PopUp_Close.png"), 1);
    // With no close button built, a tap at its place must do no harm.
    game.tap({880, 691});
    game.ticks(2);
    picker->removeFromParentTHIS();   // what the close button would have done
    EXPECT_EQ(game.runningScene()->getChildrenCount(), 1u);
}
