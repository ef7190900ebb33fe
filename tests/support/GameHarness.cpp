/*
 * Puts the engine's process-wide objects into a known state for one test and drives them by hand.
 * Construction and destruction both reset them, so two harnesses alive at once would disturb each
 * other. Time passes through ticks(), which advance() and drag() build on, while touches and keys
 * go straight to the dispatcher between ticks. startGame() resets once more and then follows the
 * launch steps on top of the harness's own folder.
 */
#include "GameHarness.h"

#include <gtest/gtest.h>

#include <cmath>

#include "HeadlessRenderer.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Renderer.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Texture.h"
#include "engine/UserDefault.h"
#include "kit/AppShell.h"

using namespace engine;

namespace {

EventDispatcher& dispatcher() { return *Director::getInstance()->getEventDispatcher(); }

void resetPlatform() {
    Director::getInstance()->reset();
    AudioEngine* audio = AudioEngine::getInstance();
    if (audio->getBackend() != AudioEngine::Backend::Silent) audio->useBackend(AudioEngine::Backend::Silent);
    audio->reset();
    Host::instance().clear();
}

} // namespace

GameHarness::GameHarness(uint64_t seed) {
    resetPlatform();
    Director::getInstance()->setRenderer(&headlessRenderer());
    seedRandom(seed);
    FileUtils::getInstance()->setSearchPaths({BEDTIME_ASSETS_DIR});
    FileUtils::getInstance()->setWritablePath(writable_.path());
    // Comes after the writable path is set, so the settings belong to this harness's folder and
    // not to the previous test's.
    UserDefault::getInstance()->reload();
}

GameHarness::~GameHarness() {
    resetPlatform();
    Director::getInstance()->setRenderer(nullptr);
}

bool GameHarness::saveFrame(const std::string& path) const {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    Image image;
    // The order matters: readPixels fills the buffer and both sizes that initWithRawData then
    // uses, and a failed read skips the second call.
    if (!headlessRenderer().readPixels(0, rgba, width, height) || !image.initWithRawData(rgba.data(), width, height))
        return false;
    return image.saveToFile(path);
}

// Rounds instead of truncating, so a quotient that lands just under a whole number does not lose a
// tick: 0.25 s is 15 ticks and 3.6 s is 216.
int GameHarness::ticksFor(double seconds) { return static_cast<int>(std::lround(seconds / kTick)); }

void GameHarness::advance(double seconds) { ticks(ticksFor(seconds)); }

// With drawEvery(3) the 1st, 4th and 7th ticks are due. The interval's counter moves on even while
// drawNextFrames() forces drawing, so forced frames do not shift the pattern, and a tick that is
// due anyway still uses up one forced frame.
bool GameHarness::drawsNextTick() {
    const bool due = drawInterval_ > 0 && ticked_++ % drawInterval_ == 0;
    if (drawLeft_ <= 0) return due;
    --drawLeft_;
    return true;
}

void GameHarness::ticks(int count) {
    Director* director = Director::getInstance();
    // Remembered because the loop swaps the renderer for null on undrawn ticks. It is put back at
    // the end, so a renderer set from inside a tick does not last.
    Renderer* const chosen = director->getRenderer();
    for (int i = 0; i < count; ++i) {
        director->setRenderer(drawsNextTick() ? chosen : nullptr);
        director->tick(kTick);
    }
    director->setRenderer(chosen);
}

void GameHarness::touchDown(Vec2 design) { dispatcher().handleTouchBegan(kTouchId, convertToUI(design)); }

void GameHarness::touchMove(Vec2 design) { dispatcher().handleTouchMoved(kTouchId, convertToUI(design)); }

void GameHarness::touchUp(Vec2 design) { dispatcher().handleTouchEnded(kTouchId, convertToUI(design)); }

void GameHarness::tap(Vec2 design) {
    touchDown(design);
    touchUp(design);
}

void GameHarness::tapNode(const Node* node) {
    if (!node) {
        ADD_FAILURE() << "tapNode: there is no node to tap";
        return;
    }
    tap(centreOf(node));
}

void GameHarness::drag(Vec2 from, Vec2 to, double seconds) {
    touchDown(from);
    // At least one step, so a drag of zero seconds still ticks once and delivers a move. The last
    // step has f = 1 and lands on the end point before the finger lifts.
    const int steps = std::max(1, ticksFor(seconds));
    for (int i = 1; i <= steps; ++i) {
        ticks(1);
        const float f = static_cast<float>(i) / static_cast<float>(steps);
        touchMove(from + (to - from) * f);
    }
    touchUp(to);
}

void GameHarness::backKey() { dispatcher().handleKeyReleased(KeyCode::Back); }

Scene* GameHarness::runningScene() const { return Director::getInstance()->getRunningScene(); }

Node* GameHarness::runningLayer() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return scene->getChildren().front();
}

Vec2 centreOf(const Node* node) {
    // The bounding box is in the parent's space, so the parent converts it, not the node itself.
    // The node must not be null; tapNode() checks that first.
    const Rect box = node->getBoundingBox();
    const Vec2 centre{box.getMidX(), box.getMidY()};
    const Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(centre) : centre;
}

Scene* GameHarness::runScene(Scene* scene) {
    if (!scene) scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    return scene;
}

// The director's count is still 0 during the first tick, hence the 1 added.
uint64_t GameHarness::currentTick() { return Director::getInstance()->getTotalFrames() + 1; }

void GameHarness::startGame(Size surface) {
    resetPlatform();
    bedtime_app_init();
    Director::getInstance()->setSurfaceSize(surface);
    Application::getInstance()->launch();
}

void GameHarness::background() { Application::getInstance()->enterBackground(); }

void GameHarness::foreground() { Application::getInstance()->enterForeground(); }
