/*
 * Drives a menu with simulated touches and judges the outcome from two records: the senders handed
 * to the item's callback, and the number of touches that got past the menu to a layer beneath it.
 * A touch the menu claims leaves the layer's count alone, while one it declines raises it. The
 * fixture builds this arrangement afresh for each test, and the tests then disable, hide, flatten,
 * remove or re-attach parts of it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "GameHarness.h"
#include "TestPictures.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {

constexpr Color4B kGrey{128, 128, 128, 255};

// A scene with a layer that claims every touch, under a menu with one 100 x 50 item at (300, 200).
class MenuTest : public ::testing::Test {
public:
    void SetUp() override {
        scene = game.runScene();
        below = Layer::create();
        scene->addChild(below);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch*, Event*) {
            ++belowTouches;
            return true;
        };
        // The listener ranks by its node's place in the scene. Since holder is added after below
        // at the same z, the menu is offered a touch first; adding them the other way round would
        // let the layer claim everything.
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);

        holder = Node::create();
        scene->addChild(holder);
        item = makeItem([this](Ref* sender) { pressed.push_back(sender); });
        item->setPosition(300, 200);
        menu = Menu::create(item, nullptr);
        // With the menu at the origin, the item's position is also its place on screen: it covers
        // x from 250 to 350 and y from 175 to 225.
        menu->setPosition(0, 0);
        holder->addChild(menu);
        game.ticks(1);
    }

    static MenuItemImage* makeItem(MenuItem::Callback callback) {
        Texture2D* picture = cacheTwoColourTexture("button", 100, 50, kGrey, kGrey, false);
        MenuItemImage* made = MenuItemImage::create("", "", std::move(callback));
        // Normal and selected get a sprite each over the one texture, because a node can have only
        // one parent and the two are shown and hidden separately.
        made->setNormalImage(Sprite::createWithTexture(picture));
        made->setSelectedImage(Sprite::createWithTexture(picture));
        return made;
    }

    GameHarness game;
    // These pointers are borrowed, as the scene tree holds the nodes. A test that detaches a node
    // and goes on using it must hold a RefPtr to it.
    Scene* scene = nullptr;
    Layer* below = nullptr;
    Node* holder = nullptr;
    Menu* menu = nullptr;
    MenuItemImage* item = nullptr;
    int belowTouches = 0;
    std::vector<Ref*> pressed;
};

TEST_F(MenuTest, TapOnAnItemCallsItWithItselfAndSwallowsTheTouch) {
    EXPECT_EQ(item->getContentSize(), Size(100, 50));
    game.tap({340, 220});   // inside, off-centre
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_EQ(pressed[0], item);
    EXPECT_EQ(belowTouches, 0);

    game.tap({400, 200});   // just outside the right edge at 350
    EXPECT_EQ(pressed.size(), 1u);
    EXPECT_EQ(belowTouches, 1);
}

TEST_F(MenuTest, TouchesFallThroughWhenNothingReachableIsHit) {
    // Each row makes the item unreachable in one way and then reverts it. The zero scales matter
    // because such a transform has no inverse, so a touch cannot be mapped back into the item's
    // own space.
    const struct {
        const char* what;
        std::function<void(MenuTest&)> setUp;
        std::function<void(MenuTest&)> undo;
    } cases[] = {
        {"disabled item", [](MenuTest& t) { t.item->setEnabled(false); }, [](MenuTest& t) { t.item->setEnabled(true); }},
        {"invisible item", [](MenuTest& t) { t.item->setVisible(false); }, [](MenuTest& t) { t.item->setVisible(true); }},
        {"invisible ancestor", [](MenuTest& t) { t.holder->setVisible(false); }, [](MenuTest& t) { t.holder->setVisible(true); }},
        {"disabled menu", [](MenuTest& t) { t.menu->setEnabled(false); }, [](MenuTest& t) { t.menu->setEnabled(true); }},
        {"item at scale 0", [](MenuTest& t) { t.item->setScale(0); }, [](MenuTest& t) { t.item->setScale(1); }},
        {"ancestor at scale 0 on one axis", [](MenuTest& t) { t.holder->setScaleY(0); }, [](MenuTest& t) { t.holder->setScaleY(1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        belowTouches = 0;
        pressed.clear();
        c.setUp(*this);
        game.tap({300, 200});
        EXPECT_TRUE(pressed.empty());
        EXPECT_EQ(belowTouches, 1);
        c.undo(*this);
        // The same tap after the undo must press the item and leave the layer's count at 1. This
        // proves that the first tap missed because of the row's change and not because of where it
        // landed.
        game.tap({300, 200});
        EXPECT_EQ(pressed.size(), 1u);
        EXPECT_EQ(belowTouches, 1);
    }
}

TEST_F(MenuTest, AnItemWithoutACallbackStillSwallows) {
    // This replaces the recording callback, so pressed can tell nothing here and the layer's count
    // is the evidence.
    item->setCallback({});
    game.tap({300, 200});
    EXPECT_EQ(belowTouches, 0);
}

TEST_F(MenuTest, TheHeldItemShowsItsSelectedPictureAndFiresOnlyWhereTheTouchEnds) {
    game.touchDown({300, 200});
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    game.touchMove({600, 600});
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    game.touchUp({600, 600});
    EXPECT_TRUE(pressed.empty());
    EXPECT_EQ(belowTouches, 0);   // claimed on began, so never offered below

    // The second touch leaves the item and comes back. It ends at (310, 210), inside the item
    // though not where it began, and that still counts as one press.
    game.touchDown({300, 200});
    game.touchMove({600, 600});
    game.touchMove({310, 210});
    EXPECT_TRUE(item->isSelected());
    game.touchUp({310, 210});
    EXPECT_EQ(pressed.size(), 1u);
    EXPECT_FALSE(item->isSelected());
}

TEST_F(MenuTest, DisabledItemShowsItsDisabledPictureAndFadingTheItemFadesItsPictures) {
    Sprite* disabled = Sprite::createWithTexture(cacheTwoColourTexture("button", 100, 50, kGrey, kGrey, false));
    item->setDisabledImage(disabled);
    EXPECT_FALSE(disabled->isVisible());
    item->setEnabled(false);
    EXPECT_TRUE(disabled->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());

    // 254 differs from the default of 255, so a picture that missed the change would be noticed.
    item->setOpacity(254);
    EXPECT_EQ(item->getOpacity(), 254);
    EXPECT_EQ(item->getNormalImage()->getOpacity(), 254);
    EXPECT_EQ(disabled->getOpacity(), 254);
    Sprite* replacement = Sprite::createWithTexture(cacheTwoColourTexture("button", 100, 50, kGrey, kGrey, false));
    // A picture set after the fade must take on the item's present opacity, not keep its own 255.
    item->setNormalImage(replacement);
    EXPECT_EQ(replacement->getOpacity(), 254);
}

TEST_F(MenuTest, ACallbackMayRemoveItsOwnMenu) {
    // The menu is removed in the middle of its own touch handling, so it has to last until that
    // handling returns.
    item->setCallback([this](Ref*) { menu->removeFromParent(); });
    game.tap({300, 200});
    game.ticks(2);
    EXPECT_EQ(holder->getChildrenCount(), 0u);
    game.tap({300, 200});
    // A total of 1 covers both taps: the first was swallowed by the menu, and the second found no
    // menu and reached the layer.
    EXPECT_EQ(belowTouches, 1);
}

TEST_F(MenuTest, AMenuTakenOffTheStageWhileHeldAnswersAgainWhenPutBack) {
    game.touchDown({300, 200});
    ASSERT_TRUE(item->isSelected());
    // Removal gives up the parent's reference, so this one keeps the menu alive until it is added
    // again.
    RefPtr<Menu> keep(menu);
    // Without cleanup the menu keeps its listener and can answer later. Leaving the stage must
    // still let go of the held item, or it would stay selected and the coming touchUp could press
    // it.
    menu->removeFromParentAndCleanup(false);
    EXPECT_FALSE(item->isSelected());
    game.touchUp({300, 200});
    EXPECT_TRUE(pressed.empty());

    holder->addChild(menu);
    game.tap({300, 200});
    EXPECT_EQ(pressed.size(), 1u);
    EXPECT_EQ(belowTouches, 0);
}

TEST_F(MenuTest, ImageFilesLoadThroughTheCacheAndAMissingOneLeavesAnEmptyItem) {
    // 60 x 40 differs from the fixture's 100 x 50, so the size checked below can come only from
    // this file.
    ASSERT_TRUE(writeTwoColourPng(game.writablePath() + "menu button.png", 60, 40, kGrey, kGrey, false));
    FileUtils::getInstance()->addSearchPath(game.writablePath());
    MenuItemImage* fromFile = MenuItemImage::create("menu button.png", "menu button.png");
    EXPECT_EQ(fromFile->getContentSize(), Size(60, 40));
    EXPECT_EQ(fromFile->getAnchorPoint(), Vec2(0.5f, 0.5f));

    game.log().clear();
    // The normal picture is the missing one. The item's size follows it and is zero, although the
    // selected picture exists.
    MenuItemImage* missing = MenuItemImage::create("no button.png", "menu button.png");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getContentSize(), Size(0, 0));
    EXPECT_EQ(game.log().lines().size(), 1u);
    EXPECT_EQ(game.log().count("no button.png"), 1);
}

} // namespace
