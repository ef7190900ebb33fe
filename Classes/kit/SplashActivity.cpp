/*
 * Shows a stretched picture on a landscape window and moves on to the main screen after one short
 * timer. The timer is started whether or not the picture was added, so a portrait window or a
 * missing picture leaves the layer empty but does not hold up the game.
 */
#include "kit/SplashActivity.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "kit/Globals.h"
#include "kit/SceneWith.h"
#include "menus/MainScreen.h"

using namespace engine;

namespace {
constexpr const char* kSplashPicture = "Splash1.png";
constexpr float kSplashTime = 0.2f;
} // namespace

Scene* SplashActivity::scene() {
    return sceneWith<SplashActivity>();
}

SplashActivity* SplashActivity::create() {
    return createAutoreleased<SplashActivity>();
}

bool SplashActivity::init() {
    if (!Layer::init()) return false;
    setKeypadEnabled(false);
    setTouchEnabled(true);

    winSize = Director::getInstance()->getWinSize();
    if (winSize.height < winSize.width) {
        // Each axis gets its own factor: a window twice as wide as kDesignSize and just as high
        // gives sx = 2, sy = 1.
        sx = winSize.width / kDesignSize.width;
        sy = winSize.height / kDesignSize.height;
        splashSprite = Sprite::create(kSplashPicture);
        if (splashSprite) {
            splashSprite->setPosition(winSize.width / 2, winSize.height / 2);
            splashSprite->setScaleX(sx);
            splashSprite->setScaleY(sy);
            addChild(splashSprite);
        }
    }
    scheduleOnce(&SplashActivity::Navigate, kSplashTime);
    return true;
}

void SplashActivity::Navigate(float) {
    Director::getInstance()->replaceScene(MainScreen::scene());
}
