/*
 * Follows the splash from game start to the title screen, counting ticks to pin when the scene
 * changes. The helpers recognise a screen by the type of the scene's single child, so an extra
 * child counts as a different screen.
 */
#include <gtest/gtest.h>

#include "GameHarness.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Transition.h"
#include "kit/SplashActivity.h"
#include "menus/MainScreen.h"

using namespace engine;

namespace {

SplashActivity* splashOf(Scene* scene) {
    // Anything but exactly one child yields null, which the caller's ASSERT_NE turns into a clear
    // failure.
    if (!scene || scene->getChildrenCount() != 1) return nullptr;
    return dynamic_cast<SplashActivity*>(scene->getChildren()[0]);
}

bool showsTitle(Scene* scene) {
    return scene && scene->getChildrenCount() == 1 && dynamic_cast<MainScreen*>(scene->getChildren()[0]);
}

} // namespace

TEST(SplashActivity, ShowsItsPictureFullScreen) {
    GameHarness game;
    game.startGame();
    game.ticks(1);
    SplashActivity* splash = splashOf(game.runningScene());
    ASSERT_NE(splash, nullptr);
    ASSERT_EQ(splash->getChildrenCount(), 1u);
    auto* picture = dynamic_cast<Sprite*>(splash->getChildren()[0]);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getTexture()->getPath().find("Splash1.png") != std::string::npos, true);
    // The centre of a 1024 x 768 screen; scale 1 then means the picture is shown at its own size.
    EXPECT_EQ(picture->getPosition(), Vec2(512, 384));
    EXPECT_FLOAT_EQ(picture->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(picture->getScaleY(), 1.0f);
    EXPECT_FALSE(splash->isKeypadEnabled());
    EXPECT_TRUE(splash->isTouchEnabled());
}

TEST(SplashActivity, MovesOnAfterTwoTenthsOfASecond) {
    GameHarness game;
    game.startGame();
    Scene* splash = game.runningScene();
    game.ticks(11);
    // Eleven ticks must not even queue a change; the twelfth completes it, which is 0.2 seconds at
    // 60 ticks a second.
    EXPECT_EQ(game.runningScene(), splash);
    EXPECT_FALSE(Director::getInstance()->isSceneChangePending());
    game.ticks(1);
    EXPECT_TRUE(showsTitle(game.runningScene()));
    // The title replaces the splash directly, without a transition scene in between.
    EXPECT_EQ(dynamic_cast<TransitionScene*>(game.runningScene()), nullptr);
}

TEST(SplashActivity, IgnoresTapsAndKeys) {
    GameHarness game;
    game.startGame();
    game.ticks(1);
    Scene* splash = game.runningScene();
    for (Vec2 point : {Vec2(512, 384), Vec2(10, 10), Vec2(1000, 700)}) game.tap(point);
    game.backKey();
    game.ticks(5);
    EXPECT_EQ(game.runningScene(), splash);
    EXPECT_FALSE(Director::getInstance()->isSceneChangePending());
    // Touch reads as enabled on the splash, yet no listener is registered, so input has nowhere to
    // go.
    EXPECT_EQ(Director::getInstance()->getEventDispatcher()->getListenerCount(), 0u);
    game.ticks(7);
    EXPECT_TRUE(showsTitle(game.runningScene()));
}
