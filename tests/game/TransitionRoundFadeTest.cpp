/*
 * Runs the round fade between two scenes tick by tick and checks what shows, which scene runs and
 * who gets input. The harness advances 60 ticks to a second, and a replaced scene takes over at
 * the end of a tick, so one extra tick comes before the fade's own time starts. In the first half
 * a picture shrinks over the outgoing scene, then the scenes swap visibility, and in the second
 * half it grows back until the incoming scene runs. Input is shut off for both scenes until that
 * moment.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "TempDir.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "kit/TransitionRoundFade.h"

using namespace engine;

namespace {

EventDispatcher& dispatcher() { return *Director::getInstance()->getEventDispatcher(); }

// A scene that counts the touches and keys that reach it.
Scene* listeningScene(int* inputs) {
    // The listeners keep the pointer to the counter, so the counter has to live as long as they
    // can still be called.
    Scene* scene = Scene::create();
    auto* touches = EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [inputs](Touch*, Event*) {
        ++*inputs;
        return true;
    };
    // Tied to the scene's place in the graph, so the touch goes through the scene rather than
    // through a fixed priority.
    dispatcher().addEventListenerWithSceneGraphPriority(touches, scene);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [inputs](KeyCode, Event*) { ++*inputs; };
    dispatcher().addEventListenerWithSceneGraphPriority(keys, scene);
    return scene;
}

// A fade already under way between two listening scenes. The harness is declared first because
// members are built in order and destroyed in reverse: the transition is then released while the
// harness still stands.
struct Fade {
    GameHarness game;
    int outInputs = 0;
    int inInputs = 0;
    Scene* out = nullptr;
    Scene* in = nullptr;
    RefPtr<TransitionRoundFade> transition;   // held, so it can be looked at after it ends

    explicit Fade(float duration) {
        // Set before the transition is created, so that its picture can be found.
        FileUtils::getInstance()->setSearchPaths({BEDTIME_ASSETS_DIR});
        out = game.runScene(listeningScene(&outInputs));
        in = listeningScene(&inInputs);
        transition = TransitionRoundFade::create(duration, in);
        Director::getInstance()->replaceScene(transition.get());
        game.ticks(1);   // the transition takes over at the end of this tick
    }
    // Null when the picture could not be loaded, and again once the fade has ended and removed it.
    Node* picture() const { return transition->getChildByTag(TransitionRoundFade::kPictureTag); }
};

} // namespace

TEST(TransitionRoundFade, ShrinksSwapsAndGrowsOverItsDuration) {
    for (float duration : {0.5f, 1.0f, 1.5f}) {
        Fade fade(duration);
        // Ticks in half the fade, at 30 for each second of duration: 0.5 s gives 15, 1 s gives 30
        // and 1.5 s gives 45.
        const int half = static_cast<int>(duration * 30 + 0.5f);
        ASSERT_EQ(Director::getInstance()->getRunningScene(), fade.transition.get());
        // Held by reference because the fade removes the picture on its last tick, and its final
        // scale is read after that.
        const RefPtr<Node> picture = fade.picture();
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->getLocalZOrder(), 2);
        EXPECT_EQ(picture->getPosition(), Vec2(512, 384));
        EXPECT_FLOAT_EQ(picture->getScale(), 17.0f);
        EXPECT_FALSE(fade.in->isVisible());

        // One tick short of the middle, so the swap is pinned to an exact tick: nothing may have
        // changed hands yet.
        fade.game.ticks(half - 1);
        EXPECT_GT(picture->getScale(), 1.0f) << duration;
        EXPECT_TRUE(fade.out->isVisible());
        EXPECT_FALSE(fade.in->isVisible());

        fade.game.ticks(1);
        EXPECT_NEAR(picture->getScale(), 1.0f, 1e-5) << duration;
        EXPECT_FALSE(fade.out->isVisible());
        EXPECT_TRUE(fade.in->isVisible());

        fade.game.ticks(half - 1);
        EXPECT_LT(picture->getScale(), 17.0f) << duration;
        EXPECT_EQ(Director::getInstance()->getRunningScene(), fade.transition.get());

        // Tick 2 * half, the last: full scale is reached and the incoming scene takes over on the
        // same tick.
        fade.game.ticks(1);
        EXPECT_NEAR(picture->getScale(), 17.0f, 1e-5) << duration;
        EXPECT_EQ(Director::getInstance()->getRunningScene(), fade.in) << duration;
        EXPECT_EQ(fade.in->getChildByTag(TransitionRoundFade::kPictureTag), nullptr);
        EXPECT_EQ(fade.transition->getChildByTag(TransitionRoundFade::kPictureTag), nullptr);
    }
}

TEST(TransitionRoundFade, NoInputReachesEitherSceneMeanwhile) {
    Fade fade(1.0f);
    // A fade of 1 s lasts 60 ticks; these are the 59 on which input must stay shut, also after the
    // dispatcher has been switched on from outside.
    for (int tick = 0; tick < 59; ++tick) {
        fade.game.tap({512, 384});
        fade.game.backKey();
        fade.game.ticks(1);
        if (tick == 20) dispatcher().setEnabled(true);   // a timer of either scene unlocking early
    }
    EXPECT_EQ(fade.outInputs, 0);
    EXPECT_EQ(fade.inInputs, 0);
    fade.game.ticks(1);
    ASSERT_EQ(Director::getInstance()->getRunningScene(), fade.in);
    fade.game.tap({512, 384});
    fade.game.backKey();
    // One tap and one key, so both kinds of input are back.
    EXPECT_EQ(fade.inInputs, 2);
    EXPECT_EQ(fade.outInputs, 0);
}

TEST(TransitionRoundFade, InputComesBackWhateverTheIncomingSceneSet) {
    GameHarness game;
    FileUtils::getInstance()->setSearchPaths({BEDTIME_ASSETS_DIR});
    game.runScene();
    int inputs = 0;
    Scene* in = listeningScene(&inputs);
    // Input is already off when the fade begins, so putting back the state it found would leave
    // the player locked out; the end of the fade has to switch input on.
    dispatcher().setEnabled(false);   // the incoming scene locks input while it is built
    Director::getInstance()->replaceScene(TransitionRoundFade::create(0.5f, in));
    // One tick to take over and 30 for the half second.
    game.ticks(31);
    ASSERT_EQ(Director::getInstance()->getRunningScene(), in);
    EXPECT_TRUE(dispatcher().isEnabled());
    game.tap({100, 100});
    EXPECT_EQ(inputs, 1);
}

TEST(TransitionRoundFade, CompletesOnTimeWithoutItsPicture) {
    GameHarness game;
    TempDir empty;
    FileUtils::getInstance()->setSearchPaths({empty.path()});
    // An earlier test may have left the picture in the cache, where it would be found despite the
    // empty search path.
    TextureCache::getInstance()->removeAllTextures();
    game.runScene();
    Scene* in = Scene::create();
    const RefPtr<TransitionRoundFade> transition = TransitionRoundFade::create(1.0f, in);
    Director::getInstance()->replaceScene(transition.get());
    game.ticks(1);
    EXPECT_EQ(transition->getChildByTag(TransitionRoundFade::kPictureTag), nullptr);
    EXPECT_EQ(game.log().count("TransitionRoundFade.png"), 1);
    // The swap still falls on tick 30 and the end on tick 60, so the timing does not hang on the
    // picture being there.
    game.ticks(29);
    EXPECT_FALSE(in->isVisible());
    game.ticks(1);
    EXPECT_TRUE(in->isVisible());
    game.ticks(29);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), transition.get());
    game.ticks(1);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), in);
}

TEST(TransitionRoundFade, CreateAndInitialisers) {
    GameHarness game;
    Scene* in = Scene::create();
    TransitionRoundFade* plain = TransitionRoundFade::create(1.0f, in);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getInScene(), in);
    EXPECT_FLOAT_EQ(plain->getDuration(), 1.0f);
    TransitionRoundFade* coloured = TransitionRoundFade::create(0.5f, in, Color3B{10, 20, 30});
    ASSERT_NE(coloured, nullptr);
    // Initialising again with the same scene must succeed too.
    EXPECT_TRUE(coloured->initWithDuration(0.5f, in));
    EXPECT_EQ(TransitionRoundFade::kPictureTag, -86050082);
    // No scene to go to: the change is refused and the running scene stays.
    EXPECT_EQ(TransitionRoundFade::create(1.0f, nullptr), nullptr);
}
