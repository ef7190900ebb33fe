#include <gtest/gtest.h>

#include "GameHarness.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "kit/SceneWith.h"

using namespace engine;

namespace {

// A screen whose build fails, as any screen's would when its layer cannot be made.
struct BrokenLayer {
    static Layer* create() { return nullptr; }
};

struct PlainLayer {
    static Layer* create() { return Layer::create(); }
};

} // namespace

// No empty scene is made for a screen that could not be built: the game stays on the screen
// that asked, with its input, and says why.
TEST(SceneWith, AScreenThatCannotBeBuiltLeavesTheGameWhereItIs) {
    GameHarness game;
    Scene* asking = game.runScene();
    EXPECT_EQ(sceneWith<BrokenLayer>(), nullptr);
    EXPECT_EQ(game.log().count("BrokenLayer could not be built"), 1);

    EXPECT_FALSE(fadeToScene(0.5f, sceneWith<BrokenLayer>()));
    game.advance(0.6);
    EXPECT_EQ(game.runningScene(), asking);
    EXPECT_TRUE(dispatchOn());

    Scene* next = sceneWith<PlainLayer>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getChildrenCount(), 1u);
    EXPECT_TRUE(fadeToScene(0.5f, next));
    game.advance(0.6);
    EXPECT_EQ(game.runningScene(), next);
}
