/*
 * Exercises the kit's free helper functions: animation queries, skeleton slots, scale effects,
 * sprites, sounds, stored counters, the loading screen, hit tests, text formatting and physics
 * bodies. Most tests build a fresh desk with a scene, a layer and a rider skeleton, call a helper,
 * and then inspect the node, the log or the audio state, advancing the clock where the effect
 * takes time. Many also pass null or a missing name, since the helpers are expected to answer with
 * a neutral value. Tests on a 2048 by 1536 canvas have a design scale of 2 on both axes, which
 * tells scaled results from unscaled ones.
 */
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <string>

#include "GameHarness.h"
#include "KitFixtures.h"
#include "engine/Audio.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "kit/Globals.h"
#include "kit/Helpers.h"
#include "kit/JellyEffects.h"
#include "kit/PhysicsHelpers.h"

using namespace engine;

namespace {

using Desk = KitStage;

} // namespace

// The lookup is case-sensitive and takes the first match when a name occurs twice. An unknown,
// empty or null name gives 0, as does a null skeleton, so a caller that uses the result as a delay
// gets no wait at all.
TEST(Helpers, AnimationDurationByExactName) {
    Desk desk;
    ASSERT_NE(desk.rider, nullptr);
    EXPECT_FLOAT_EQ(GetAnimationDuration(desk.rider, "Idle"), 1.0f);
    EXPECT_FLOAT_EQ(GetAnimationDuration(desk.rider, "Slide"), 2.0f);
    EXPECT_FLOAT_EQ(GetAnimationDuration(desk.rider, "Twin"), 0.5f);   // the first of the two
    EXPECT_FLOAT_EQ(GetAnimationDuration(desk.rider, "idle"), 0.0f);
    EXPECT_FLOAT_EQ(GetAnimationDuration(desk.rider, "Sleep"), 0.0f);
    EXPECT_FLOAT_EQ(GetAnimationDuration(desk.rider, ""), 0.0f);
    EXPECT_FLOAT_EQ(GetAnimationDuration(desk.rider, nullptr), 0.0f);
    EXPECT_FLOAT_EQ(GetAnimationDuration(nullptr, "Idle"), 0.0f);
}

TEST(Helpers, ASecondFigureFromLoadedDataIdlesInItsSetupPose) {
    Desk desk;
    ASSERT_NE(desk.rider, nullptr);
    // The rider's live slot is made transparent first. If the second figure copied the live pose
    // instead of the setup pose, its alpha would be 0 and not 0x99 / 255, which is 0.6.
    desk.rider->findSlot("Glow_Left")->color.a = 0;
    SkeletonAnimation* twin =
        createSkeletonAnimationWithData(desk.layer, desk.rider->getSkeletonData(), 0.5f, {300, 200}, 7);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->getParent(), desk.layer);
    EXPECT_EQ(twin->getLocalZOrder(), 7);
    EXPECT_EQ(twin->getPosition(), (Vec2{300, 200}));
    EXPECT_FLOAT_EQ(twin->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(twin->getScaleY(), 0.5f);
    EXPECT_NEAR(twin->findSlot("Glow_Left")->color.a, 0x99 / 255.0f, 1e-4);   // the setup colour, not the rider's
    ASSERT_NE(twin->getCurrent(0), nullptr);
    EXPECT_EQ(twin->getCurrent(0)->animation, "Idle");
    EXPECT_TRUE(twin->getCurrent(0)->loop);

    // Without data or without a parent no figure is made, so callers must check the result for
    // null.
    EXPECT_EQ(createSkeletonAnimationWithData(desk.layer, nullptr, 1, {0, 0}, 0), nullptr);
    EXPECT_EQ(createSkeletonAnimationWithData(nullptr, desk.rider->getSkeletonData(), 1, {0, 0}, 0), nullptr);
}

TEST(Helpers, AnimationListingAndTapPicks) {
    Desk desk;
    ASSERT_NE(desk.rider, nullptr);
    PrintAllAnimation(desk.rider);
    EXPECT_TRUE(desk.game.log().contains("Idle,1.000000"));
    // Both animations named "Twin" are listed, although a lookup by name reaches only the first.
    EXPECT_EQ(desk.game.log().count("Twin,"), 2);
    // The pick is random, so several draws are made and each must be one of the two valid pairs.
    // Name and index have to come from the same draw.
    for (int draw = 0; draw < 8; ++draw) {
        const std::string pick = GetRandomTapAnimation(desk.rider);
        // The user data pointer carries the index itself, not an address, so it must be cast to an
        // integer and never dereferenced.
        const auto index = reinterpret_cast<uintptr_t>(desk.rider->getUserData());
        EXPECT_TRUE((pick == "Tap_Hop" && index == 0) || (pick == "BigTAP" && index == 1)) << pick << index;
    }
    EXPECT_EQ(GetRandomTapAnimation(nullptr), "NOTFOUND");
    desk.rider->setAnimation(0, "Grow", false);
    EXPECT_TRUE(CompareRunningAnimation(desk.rider, "Grow"));
    EXPECT_FALSE(CompareRunningAnimation(desk.rider, "Idle"));
}

TEST(Helpers, SlotsHideAndShowByAlphaOnly) {
    Desk desk;
    ASSERT_NE(desk.rider, nullptr);
    SkeletonSlot* left = desk.rider->findSlot("Glow_Left");
    SkeletonSlot* right = desk.rider->findSlot("Glow_Right");
    ASSERT_NE(left, nullptr);
    // Kept as a copy, because the slot pointer shows the live colour, which the next call changes.
    const SkeletonSlotColor before = left->color;
    HideSlot(desk.rider, "Glow_Left");
    EXPECT_FLOAT_EQ(left->color.a, 0.0f);
    EXPECT_FLOAT_EQ(left->color.r, before.r);
    EXPECT_FLOAT_EQ(left->color.g, before.g);
    EXPECT_FLOAT_EQ(left->color.b, before.b);
    desk.game.ticks(3);
    EXPECT_FLOAT_EQ(left->color.a, 0.0f);   // hidden until something sets it again
    ShowSlot(desk.rider, "Glow_Left");
    EXPECT_FLOAT_EQ(left->color.a, 1.0f);
    // These two calls have no expectation of their own; the test only needs them to return.
    HideSlot(desk.rider, "Tail");
    HideSlot(desk.rider, nullptr);

    // The match is on part of the name: "Glow" catches both the left and the right slot and leaves
    // "Body" opaque. Showing by "Right" then brings back one of them.
    HideSlotSubStr(desk.rider, "Glow");
    EXPECT_FLOAT_EQ(left->color.a, 0.0f);
    EXPECT_FLOAT_EQ(right->color.a, 0.0f);
    EXPECT_FLOAT_EQ(desk.rider->findSlot("Body")->color.a, 1.0f);
    EXPECT_TRUE(desk.game.log().contains("Hidden 1"));
    EXPECT_TRUE(desk.game.log().contains("Hidden 2"));
    ShowSlotSubStr(desk.rider, "Right");
    EXPECT_FLOAT_EQ(right->color.a, 1.0f);
    EXPECT_TRUE(desk.game.log().contains("show 2"));
}

TEST(Helpers, JellyEffectWobblesOnceOrNotAtAll) {
    Desk desk;
    Node* node = Node::create();
    node->setScale(0.8f, 1.2f);
    desk.scene->addChild(node);
    JellyEffect(node, false);
    // After 12 ticks, 0.2 s, each axis has moved 0.1 towards the other: 0.8 to 0.9 and 1.2 to 1.1.
    // At 36 ticks the node is back at the scale it started with, not at 1.
    desk.game.ticks(12);
    EXPECT_NEAR(node->getScaleX(), 0.9f, 1e-5);
    EXPECT_NEAR(node->getScaleY(), 1.1f, 1e-5);
    desk.game.ticks(24);
    EXPECT_FLOAT_EQ(node->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1.2f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // With true as the second argument no action is left running and the scale stays as it was.
    JellyEffect(node, true);
    desk.game.ticks(1);
    EXPECT_FLOAT_EQ(node->getScaleX(), 0.8f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    JellyEffect(nullptr, false);
}

TEST(Helpers, TapEffectEndsAtTheMeanDesignScale) {
    Desk desk({2048, 1536});
    Node* node = Node::create();
    desk.scene->addChild(node);
    // The node starts at scale 1 and ends at the mean of the two axis scales, (2 + 2) / 2 = 2, so
    // the effect sets an absolute scale and does not return to the earlier one.
    TapEffect(node);
    desk.game.advance(0.4);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 2.0f);
}

TEST(Helpers, CreateSpriteScalesOnlyUnderLayers) {
    Desk desk({2048, 1536});
    Sprite* onLayer = createSprite(desk.layer, "marker.png", 100, 50, 7);
    ASSERT_NE(onLayer, nullptr);
    EXPECT_EQ(onLayer->getParent(), desk.layer);
    EXPECT_EQ(onLayer->getPosition(), Vec2(100, 50));
    EXPECT_EQ(onLayer->getLocalZOrder(), 7);
    EXPECT_FLOAT_EQ(onLayer->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(onLayer->getScaleY(), 2.0f);

    // Under a plain node the sprite keeps scale 1. Only a layer as parent brings in the design
    // scale, so moving a call to another kind of parent changes the size on screen.
    Node* plain = Node::create();
    desk.scene->addChild(plain);
    Sprite* onNode = createSprite(plain, "marker.png", 100, 50, 0);
    ASSERT_NE(onNode, nullptr);
    EXPECT_FLOAT_EQ(onNode->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(onNode->getScaleY(), 1.0f);

    // A missing picture or a null parent gives null, so the result needs a check before use.
    EXPECT_EQ(createSprite(desk.layer, "no such picture.png", 1, 1, 0), nullptr);
    EXPECT_EQ(createSprite(nullptr, "marker.png", 1, 1, 0), nullptr);
    EXPECT_EQ(createSprite(desk.layer, "marker.png", Vec2(3, 4))->getPosition(), Vec2(3, 4));
}

TEST(Helpers, SoundsPlayOnceWhateverTheSwitch) {
    Desk desk;
    // Volume 0 stands for effects switched off. The helper still starts the sound and leaves the
    // volume untouched, so silence comes from the volume and not from skipping the call.
    AudioEngine::getInstance()->setEffectsVolume(0);
    TapSound();
    EXPECT_EQ(effectPlays("Other button.mp3"), 1);
    ASSERT_EQ(AudioEngine::getInstance()->getPlayingEffects().size(), 1u);
    EXPECT_FALSE(AudioEngine::getInstance()->getPlayingEffects()[0].loop);
    EXPECT_FLOAT_EQ(AudioEngine::getInstance()->getEffectsVolume(), 0.0f);
    for (auto sound : {TapButtonSound, PopupOpenSound, PopupCloseSound, PutSound, ToolEntrySound, PlaySparkle}) {
        sound();
    }
    // Six helpers were called but only five names are counted, so one name has to match two plays.
    // The sum does not tell which.
    EXPECT_EQ(effectPlays("Tap Button.mp3") + effectPlays("window pop up") + effectPlays("put sound.mp3") + effectPlays("tool entry.mp3") +
                  effectPlays("Sparkle"),
              6);
    EXPECT_TRUE(FileUtils::getInstance()->getMissingFiles().empty());
}

TEST(Helpers, PulsesAreNotStartedTwice) {
    Desk desk;
    Node* node = Node::create();
    desk.scene->addChild(node);
    ScaleInOutEffect(node, 0.5f);
    // The second call must not add another action, because two pulses on one node would both drive
    // its scale. One action still runs after 1 s, and at 1.5 s the scale is back at 1.
    ScaleInOutEffect(node, 0.5f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    desk.game.advance(1.0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_GT(node->getScaleX(), 1.0f);
    desk.game.advance(0.5);
    EXPECT_NEAR(node->getScaleX(), 1.0f, 1e-5);
}

TEST(Helpers, StoredCounters) {
    GameHarness game;
    IncrementItem("Stars");
    IncrementItem("Stars");
    DecrementItem("Stars");
    EXPECT_EQ(GetValueForKey("Stars"), 1);
    // Reloading reads the values from storage again, so the second check proves that the count, 2
    // - 1 = 1, was written out and not just held in memory.
    UserDefault::getInstance()->reload();
    EXPECT_EQ(GetValueForKey("Stars"), 1);
    IncrementItem(nullptr);
    EXPECT_EQ(GetValueForKey(nullptr), 0);
}

TEST(Helpers, LoadingScreenComesAndGoes) {
    // Languages 13 and 54 have a title picture and 7 has none. For 7 the title must be left out
    // without asking for a file, or the check for missing files would fail.
    for (int language : {13, 54, 7}) {
        Desk desk;
        LanguageID = language;
        AddLoadingScreen(desk.layer);
        EXPECT_NE(desk.layer->getChildByTag(kLoadingBackdropTag), nullptr);
        EXPECT_NE(desk.layer->getChildByTag(kLoadingSpinnerTag), nullptr);
        EXPECT_EQ(desk.layer->getChildByTag(kLoadingTitleTag) != nullptr, language != 7) << language;
        EXPECT_FLOAT_EQ(desk.layer->getChildByTag(kLoadingBackdropTag)->getScaleX(), 1.3f);
        RemoveLoadingScreen(desk.layer);
        EXPECT_EQ(desk.layer->getChildrenCount(), 0u);
        EXPECT_TRUE(FileUtils::getInstance()->getMissingFiles().empty());
    }
    // The language is a global that outlives the desk, so it is set back for the tests that
    // follow.
    LanguageID = 13;
}

// The sprite covers 96 to 104 on each axis, so 103 hits and 105 misses. The point is read in the
// space of the node passed last: (53, 53) under a node at (50, 50) is (103, 103) on the layer and
// hits, while (103, 103) there becomes (153, 153) and misses.
TEST(Helpers, ObjectIntersectInEitherSpace) {
    Desk desk;
    Sprite* sprite = createSprite(desk.layer, "marker.png", 100, 100, 0);   // 8 x 8
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(isObjectIntersect({103, 103}, sprite, desk.layer));
    EXPECT_FALSE(isObjectIntersect({105, 100}, sprite, desk.layer));
    Node* other = Node::create();
    other->setPosition(50, 50);
    desk.scene->addChild(other);
    EXPECT_TRUE(isObjectIntersect({53, 53}, sprite, other));
    EXPECT_FALSE(isObjectIntersect({103, 103}, sprite, other));
    EXPECT_FALSE(isObjectIntersect({0, 0}, nullptr, other));
}

// Only the first %d is replaced. Other placeholders stay in the text as they are, and a string
// without one comes back unchanged.
TEST(Helpers, FormattedStringFillsOneNumber) {
    EXPECT_EQ(getFormatedString("Language_%d.png", 7), "Language_7.png");
    EXPECT_EQ(getFormatedString("sparkel%d.plist", -2), "sparkel-2.plist");
    EXPECT_EQ(getFormatedString("plain", 3), "plain");
    EXPECT_EQ(getFormatedString("%s and %d and %d", 5), "%s and 5 and %d");
}

TEST(Helpers, JellyRecipesEndAtTheirLastScale) {
    Desk desk({2048, 1536});
    // Holds a recipe, the time it needs when both its arguments are 0.1, and the scale it must end
    // at, which is the design scale of 2.
    struct Case {
        void (*recipe)(Sprite*, float, float);
        float seconds;
        float x, y;
    };
    for (const Case& c : {Case{JellyEffects::BouncingJelly_Square, 0.1f + 0.3f, 2, 2},
                          Case{JellyEffects::BouncingJelly_Circle, 0.1f + 0.3f, 2, 2},
                          Case{JellyEffects::SmartJelly_Square, 0.2f, 2, 2},
                          Case{JellyEffects::SimpleJelly, 0.5f, 2, 2},
                          Case{JellyEffects::ShakingJelly_Circle, 0.5f, 2, 2}}) {
        Sprite* sprite = createSprite(desk.layer, "marker.png", 1, 1, 0);
        c.recipe(sprite, 0.1f, 0.1f);
        // The extra 0.05 s, three ticks, makes sure the last step is over before the scale is
        // read.
        desk.game.advance(c.seconds + 0.05);
        EXPECT_FLOAT_EQ(sprite->getScaleX(), c.x);
        EXPECT_FLOAT_EQ(sprite->getScaleY(), c.y);
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    }
    // The jump is tested apart because it has no end: its action is still running after 2 s.
    Sprite* jumper = createSprite(desk.layer, "marker.png", 1, 1, 0);
    JellyEffects::Jumping_Circle(jumper, 0.1f, 0.1f);
    desk.game.advance(2.0);
    EXPECT_EQ(jumper->getNumberOfRunningActions(), 1u);
}

TEST(Helpers, PhysicsBuildersUseThirtyTwoUnitsAMetre) {
    Desk desk;
    b2World world({0, -10});
    // Positions are divided by 32: 320 becomes 10 and 64 becomes 2. The position is the last pair
    // of arguments, after the size.
    b2Body* wall = AddWall(&world, 64, 32, 320, 64);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->GetType(), b2_staticBody);
    EXPECT_FLOAT_EQ(wall->GetPosition().x, 10);
    EXPECT_FLOAT_EQ(wall->GetPosition().y, 2);
    const b2Fixture* fixture = wall->GetFixtureList();
    ASSERT_NE(fixture, nullptr);
    EXPECT_FLOAT_EQ(fixture->GetFriction(), 1.0f);
    EXPECT_FLOAT_EQ(fixture->GetRestitution(), 0.1f);

    b2Body* box = AddBox(&world, desk.layer, "marker.png", 64, 96);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetType(), b2_dynamicBody);
    EXPECT_TRUE(box->IsBullet());
    EXPECT_FLOAT_EQ(box->GetPosition().y, 3);
    // The body carries its sprite as an integer in the user data, so it has to be cast back to a
    // node pointer.
    auto* sprite = reinterpret_cast<Node*>(box->GetUserData().pointer);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getParent(), desk.layer);
    EXPECT_EQ(sprite->getLocalZOrder(), 10);
    EXPECT_EQ(AddBox(&world, desk.layer, "no such picture.png", 0, 0), nullptr);

    // The shapes must be loaded before a body is built from them, since "moon" is looked up by
    // name. The false in the next call makes the body static.
    AddGB2ShapeFile(BEDTIME_FIXTURES_DIR "/shapes.plist");
    b2Body* moon = AddBodyUsingShapes(&world, sprite, "moon", 32, 32, false);
    ASSERT_NE(moon, nullptr);
    EXPECT_EQ(moon->GetType(), b2_staticBody);
    EXPECT_NE(moon->GetFixtureList(), nullptr);
    EXPECT_EQ(AddBodyUsingShapes(nullptr, sprite, "moon", 0, 0, true), nullptr);
}
