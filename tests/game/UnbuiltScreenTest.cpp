/*
 * Makes the building of one screen fail on demand and checks that the screen which asked for it
 * stays usable. The nothrow operator new is replaced for the whole program; a test arms it with
 * the size of a layer class, and the next nothrow request of that size gets null and disarms it.
 * Each case then enters a screen, arms the failure, asks for the next screen, and asks once more
 * with memory back.
 */
#include <atomic>
#include <cstddef>
#include <functional>
#include <new>

#include <gtest/gtest.h>

#include "GameHarness.h"
#include "MenuTesting.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "levels/Phase1.h"
#include "menus/LevelScreen.h"
#include "menus/MainScreen.h"
#include "menus/SettingPanal.h"

using namespace engine;
using namespace menus_testing;

namespace {

// Every layer is made through the nothrow allocation; one of a chosen size can be made to fail,
// as it would when memory runs out, so the screen it belongs to cannot be built.
std::atomic<size_t> failingSize{0};

// A class is recognised by its size alone, so another nothrow allocation of the same size would
// use up the failure first. Arm it right before asking.
template <class LayerT>
void failNextBuildOf() {
    failingSize = sizeof(LayerT);
}

} // namespace

// A replacement has to be at global scope, which is why the unnamed namespace closes before it and
// opens again after it.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    size_t armed = size;
    // Comparing and clearing are one step, so just one request fails: the first of the armed size
    // gets null, the next of that size gets memory. A failed comparison overwrites its first
    // argument, hence the local copy of size.
    if (failingSize.compare_exchange_strong(armed, 0)) return nullptr;
    // The plain operator new throws when memory runs out; letting that out of a noexcept function
    // would end the program.
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

namespace {

class UnbuiltScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetSharedState();
        game.startGame();
        // Waits for the title screen for at most 120 ticks, so a start-up that never gets there
        // cannot hang the test.
        for (int i = 0; i < 120 && !runningLayer<MainScreen>(); ++i) game.ticks(1);
    }
    // A failure that was armed but never used would otherwise hit a later test.
    void TearDown() override { failingSize = 0; }

public:
    // Null when the running layer is not a LayerT after settle seconds. It is public because the
    // case functions call it through a reference to the fixture, which protected access would not
    // allow.
    template <class LayerT>
    LayerT* enter(Scene* scene, double settle) {
        Director::getInstance()->replaceScene(scene);
        game.advance(settle);
        return runningLayer<LayerT>();
    }

protected:
    GameHarness game;
};

// A screen that cannot be built leaves the player where they were, with every way on still
// open: asking again, once memory is back, goes on.
TEST_F(UnbuiltScreenTest, TheAskingScreenStaysWithItsInputOn) {
    const struct {
        const char* what;
        std::function<Node*(UnbuiltScreenTest&)> enterAskingScreen;
        // Kept apart from entering, so that the screens built on the way in do not use up the
        // failure.
        std::function<void()> arm;
        std::function<void(GameHarness&, Node*)> ask;
        std::function<bool()> arrived;
    } cases[] = {
        {"map, level tap",
         [](UnbuiltScreenTest& t) { return t.enter<LevelScreen>(LevelScreen::scene(), 2.6); },
         [] { failNextBuildOf<Phase1>(); },
         [](GameHarness& g, Node* map) { g.tapNode(static_cast<LevelScreen*>(map)->getHitArea(1)); },
         [] { return runningLayer<Phase1>() != nullptr; }},
        {"map, home button",
         [](UnbuiltScreenTest& t) { return t.enter<LevelScreen>(LevelScreen::scene(), 2.6); },
         [] { failNextBuildOf<MainScreen>(); },
         [](GameHarness& g, Node* map) { g.tapNode(static_cast<LevelScreen*>(map)->getHomeButton()); },
         [] { return runningLayer<MainScreen>() != nullptr; }},
        {"title, play",
         [](UnbuiltScreenTest& t) { return t.enter<MainScreen>(MainScreen::scene(), 3.7); },
         [] { failNextBuildOf<LevelScreen>(); },
         [](GameHarness& g, Node* title) { g.tapNode(static_cast<MainScreen*>(title)->getPlayItem()); },
         [] { return runningLayer<LevelScreen>() != nullptr; }},
        {"level, back key",
         [](UnbuiltScreenTest& t) { return t.enter<Phase1>(Phase1::scene(), 2.1); },
         [] { failNextBuildOf<LevelScreen>(); },
         [](GameHarness& g, Node*) { g.backKey(); },
         [] { return runningLayer<LevelScreen>() != nullptr; }},
        {"level, panel's menu button",
         [](UnbuiltScreenTest& t) { return t.enter<Phase1>(Phase1::scene(), 2.1); },
         [] { failNextBuildOf<LevelScreen>(); },
         [](GameHarness&, Node* level) { static_cast<Phase1*>(level)->getPanel()->Menu(nullptr); },
         [] { return runningLayer<LevelScreen>() != nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Node* asking = c.enterAskingScreen(*this);
        ASSERT_NE(asking, nullptr);
        ASSERT_TRUE(dispatchOn());
        const auto* askingLayer = dynamic_cast<Layer*>(asking);
        // Compared with its own earlier value, as not every asking screen need listen to the
        // keypad.
        const bool keypad = askingLayer && askingLayer->isKeypadEnabled();

        // The log runs on through all the cases, so only the increase counts.
        const int failures = game.log().count("could not be built");
        c.arm();
        c.ask(game, asking);
        game.advance(3.0);
        // Zero shows that the armed allocation really was requested; without this, a tap that
        // missed would pass as a screen that stayed.
        EXPECT_EQ(failingSize, 0u) << "the screen was never asked for";
        ASSERT_EQ(game.runningScene(), asking->getParent());
        EXPECT_TRUE(dispatchOn());
        EXPECT_EQ(askingLayer && askingLayer->isKeypadEnabled(), keypad);
        EXPECT_EQ(game.log().count("could not be built"), failures + 1);
        // Holds for the two cases that start in the level; for the map and the title the cast
        // gives null.
        if (auto* level = dynamic_cast<Phase1*>(asking)) {
            EXPECT_FALSE(level->isLeaving());
            EXPECT_FALSE(level->soundStepsCut());   // the level stays, and so do its sounds
        }

        // The same request again, now with nothing armed, must go through. Afterwards only the
        // running layer is looked at, since the asking screen may be gone.
        c.ask(game, asking);
        game.advance(3.0);
        EXPECT_TRUE(c.arrived());
    }
}

} // namespace
