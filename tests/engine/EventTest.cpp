/*
 * Sends touches and keys through the harness to listeners on real nodes and compares the calls
 * they record with the expected order. The main subjects are who is asked first, who hears the
 * rest of a touch after its beginning, and what happens when dispatch is switched off or a
 * listener goes away midway. A touch listener that returns true from its began callback claims the
 * touch, and the later phases go to claimers. The fixture's running scene is the root, because a
 * listener bound to a node outside it hears nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameHarness.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

using Events = std::vector<std::string>;

// The harness is declared before the scene because the scene pointer is initialised by calling it.
// The event list comes before both, so it is destroyed after them.
class EventTest : public ::testing::Test {
protected:
    EventDispatcher& dispatcher() { return *Director::getInstance()->getEventDispatcher(); }

    // A touch listener on `node` that records every call under `name`.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claim = true, bool swallow = false) {
        // The claim flag is what the began callback answers, and the swallow flag decides whether
        // a claimed touch stops there. With a null node the listener is returned unattached, for a
        // caller that adds it with a fixed priority. The name is captured by value, as the
        // callbacks run long after this method has returned.
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        listener->onTouchBegan = [this, name, claim](Touch*, Event*) {
            events.push_back(name + ":began");
            return claim;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { events.push_back(name + ":moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { events.push_back(name + ":ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { events.push_back(name + ":cancelled"); };
        if (node) {
            dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
        }
        return listener;
    }
    Node* addNode(Node* parent, int z = 0) {
        Node* node = Node::create();
        parent->addChild(node, z);
        return node;
    }

    Events events;
    GameHarness harness;
    Scene* scene = harness.runScene();
};

TEST_F(EventTest, ConvertToGLGoesThroughTheExactFit) {
    Director* director = Director::getInstance();
    director->setDesignResolutionSize({1024, 768});
    director->setSurfaceSize({2048, 1000});
    // View points count y downwards and GL points upwards. x is 1024 * 1024 / 2048 = 512; y is
    // (1000 - 250) * 768 / 1000 = 576, which is 768 * 0.75. The way back must give the point
    // started from.
    const Vec2 gl = convertToGL({1024, 250});
    EXPECT_FLOAT_EQ(gl.x, 512);
    EXPECT_FLOAT_EQ(gl.y, 768 * 0.75f);
    const Vec2 ui = convertToUI(gl);
    EXPECT_FLOAT_EQ(ui.x, 1024);
    EXPECT_FLOAT_EQ(ui.y, 250);

    const RefPtr<Touch> touch(new Touch(3, {0, 1000}));
    // The RefPtr took a reference of its own, so the one that came with new is given back, leaving
    // the RefPtr as sole owner.
    touch->release();
    touch->moveTo({2048, 0});
    // The touch began at the bottom left of the surface, which is (0, 0) in GL, and moved to the
    // top right. Locations and delta are in design units, while the location in view keeps raw
    // surface pixels.
    EXPECT_EQ(touch->getPreviousLocation(), Vec2(0, 0));
    EXPECT_EQ(touch->getLocation(), Vec2(1024, 768));
    EXPECT_EQ(touch->getDelta(), Vec2(1024, 768));
    EXPECT_EQ(touch->getLocationInView(), Vec2(2048, 0));
}

// The touch is offered in the reverse of the drawing order. "top" declines, so it hears neither
// the move nor the end; the two that claimed hear both, in the order in which they were asked.
TEST_F(EventTest, TheNodeDrawnOnTopIsAskedFirstAndOnlyClaimersHearTheRest) {
    Node* bottom = addNode(scene, 0);
    Node* top = addNode(scene, 5);
    Node* middle = addNode(scene, 0);   // after bottom, same z: drawn above it
    listen(bottom, "bottom");
    listen(top, "top", false);
    listen(middle, "middle");
    harness.touchDown({10, 10});
    harness.touchMove({20, 20});
    harness.touchUp({20, 20});
    EXPECT_EQ(events, (Events{"top:began", "middle:began", "bottom:began", "middle:moved", "bottom:moved",
                              "middle:ended", "bottom:ended"}));
}

// A child with negative z is drawn beneath its parent and is therefore asked after it. All three
// decline, so the touch reaches each of them.
TEST_F(EventTest, ChildrenWithNegativeZAreAskedAfterTheirParent) {
    Node* parent = addNode(scene);
    Node* under = addNode(parent, -1);
    Node* over = addNode(parent, 1);
    listen(under, "under", false);
    listen(parent, "parent", false);
    listen(over, "over", false);
    harness.tap({1, 1});
    EXPECT_EQ(events, (Events{"over:began", "parent:began", "under:began"}));
}

TEST_F(EventTest, ASwallowingClaimerStopsLowerListeners) {
    Node* bottom = addNode(scene);
    Node* top = addNode(scene);
    listen(bottom, "bottom");
    // Claims and swallows. "bottom" would have claimed too, but it is never asked, so it gets no
    // later phase either.
    listen(top, "top", true, true);
    harness.tap({1, 1});
    EXPECT_EQ(events, (Events{"top:began", "top:ended"}));
}

TEST_F(EventTest, FixedPrioritiesWrapTheSceneGraph) {
    Node* node = addNode(scene);
    listen(node, "graph", false);
    // The listeners are added in the order 10, -5, 20, so the result has to come from the numbers:
    // negative ones before the scene graph, positive ones after it, rising in both cases.
    dispatcher().addEventListenerWithFixedPriority(listen(nullptr, "late", false), 10);
    dispatcher().addEventListenerWithFixedPriority(listen(nullptr, "early", false), -5);
    dispatcher().addEventListenerWithFixedPriority(listen(nullptr, "later", false), 20);
    harness.tap({1, 1});
    EXPECT_EQ(events, (Events{"early:began", "graph:began", "late:began", "later:began"}));
}

TEST_F(EventTest, ListenersOfNodesOutsideTheRunningSceneGetNothing) {
    // Without a parent, the node needs this reference to stay alive. Its listener is registered
    // from the start and begins to work once the node joins the running scene, with no second
    // registration.
    const RefPtr<Node> detached(Node::create());
    listen(detached.get(), "detached");
    Node* disabledNode = addNode(scene);
    listen(disabledNode, "disabled")->setEnabled(false);
    harness.tap({1, 1});
    EXPECT_TRUE(events.empty());
    scene->addChild(detached.get());
    harness.tap({1, 1});
    EXPECT_EQ(events, (Events{"detached:began", "detached:ended"}));
}

// Dispatch is on again before the move, yet nothing arrives: a touch whose beginning was not
// delivered has no claimer, and later phases do not start a new offer.
TEST_F(EventTest, ATouchThatBeginsWhileDispatchIsOffIsLost) {
    listen(addNode(scene), "node");
    dispatcher().setEnabled(false);
    harness.touchDown({1, 1});
    dispatcher().setEnabled(true);
    harness.touchMove({2, 2});
    harness.touchUp({2, 2});
    EXPECT_TRUE(events.empty());
}

// The claimer gets one cancellation in place of the move, and it is then done with the touch.
// Switching dispatch on again does not bring the touch back, so no "ended" follows the
// "cancelled".
TEST_F(EventTest, ATouchClaimedBeforeTheSwitchWentOffIsCancelled) {
    listen(addNode(scene), "node");
    harness.touchDown({1, 1});
    dispatcher().setEnabled(false);
    harness.touchMove({2, 2});
    dispatcher().setEnabled(true);
    harness.touchUp({2, 2});
    EXPECT_EQ(events, (Events{"node:began", "node:cancelled"}));
}

TEST_F(EventTest, SwitchingDispatchOffInsideBeganCancelsTheTouchAndAsksNoOneElse) {
    Node* bottom = addNode(scene);
    Node* top = addNode(scene);
    listen(bottom, "bottom");
    listen(top, "top");
    auto* locker = EventListenerTouchOneByOne::create();
    // The listener on the top node has claimed by the time this one turns dispatch off, so it must
    // be told of the cancellation. This one returns true as well but has no cancelled callback,
    // which has to be harmless. "bottom" is next in line and is not asked.
    locker->onTouchBegan = [this](Touch*, Event*) {
        events.push_back("lock");
        dispatcher().setEnabled(false);
        return true;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(locker, top);   // same node, added later: asked second
    harness.tap({1, 1});
    EXPECT_EQ(events, (Events{"top:began", "lock", "top:cancelled"}));
}

// The first press reaches the test's own listener, giving 1 entry. Enabling the keypad adds a
// second route to the same method, so the next press gives 2 more, 3 in all. With both routes
// switched off, the last press adds none.
TEST_F(EventTest, KeypadSwitchDeliversEachKeyReleaseAgainToTheLayer) {
    struct KeyLayer : Layer {
        void onKeyReleased(KeyCode key, Event*) override { keys.push_back(static_cast<int>(key)); }
        std::vector<int> keys;
    };
    auto* layer = new KeyLayer();
    layer->init();
    layer->autorelease();
    scene->addChild(layer);
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyReleased = [layer](KeyCode key, Event* event) { layer->onKeyReleased(key, event); };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, layer);

    harness.backKey();
    EXPECT_EQ(layer->keys, std::vector<int>{6});
    layer->setKeypadEnabled(true);
    EXPECT_TRUE(layer->isKeypadEnabled());
    harness.backKey();
    EXPECT_EQ(layer->keys, (std::vector<int>{6, 6, 6}));
    layer->setKeypadEnabled(false);
    listener->setEnabled(false);
    harness.backKey();
    EXPECT_EQ(layer->keys.size(), 3u);
}

TEST_F(EventTest, CleanupTakesTheLayersKeypadHandlingAway) {
    struct CountingLayer : Layer {
        void onKeyReleased(KeyCode, Event*) override { ++keys; }
        int keys = 0;
    };
    auto* layer = new CountingLayer();
    layer->init();
    layer->autorelease();
    // Removing the layer from the scene drops the parent's reference; this one allows the flag and
    // the counter to be read afterwards.
    const RefPtr<CountingLayer> keep(layer);
    layer->setKeypadEnabled(true);   // before it runs: it hears nothing yet
    harness.backKey();
    scene->addChild(layer);
    harness.backKey();
    scene->removeChild(layer);
    EXPECT_FALSE(layer->isKeypadEnabled());
    harness.backKey();
    // Of the three presses, the one made while the layer was in the scene counts. Removal also
    // takes away the listener the layer made for itself, so no registration is left behind.
    EXPECT_EQ(layer->keys, 1);
    EXPECT_EQ(dispatcher().getListenerCount(), 0u);
}

TEST_F(EventTest, KeysAreDroppedWhileDispatchIsOff) {
    int keys = 0;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyReleased = [&](KeyCode, Event*) { ++keys; };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, addNode(scene));
    dispatcher().setEnabled(false);
    harness.backKey();
    dispatcher().setEnabled(true);
    // Checked after dispatch is on again, so the key was really dropped and not stored for later
    // delivery.
    EXPECT_EQ(keys, 0);
    harness.backKey();
    EXPECT_EQ(keys, 1);
}

TEST_F(EventTest, AListenerMayRemoveItselfAndItsNodeFromItsOwnCallback) {
    Node* node = addNode(scene);
    Node* below = addNode(scene, -1);
    listen(below, "below");
    auto* listener = EventListenerTouchOneByOne::create();
    // Removes the listener and its node while the dispatcher is still inside this very callback.
    // The dispatcher has to keep both alive until it returns, and then go on to the next listener:
    // "below" still gets the first tap. The second tap reaches "below" alone.
    listener->onTouchBegan = [this, node, listener](Touch*, Event*) {
        dispatcher().removeEventListener(listener);
        node->removeFromParent();
        node->setTag(1);   // alive until the callback returns
        events.push_back("gone");
        return false;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    harness.tap({1, 1});
    harness.tap({1, 1});
    EXPECT_EQ(events, (Events{"gone", "below:began", "below:ended", "below:began", "below:ended"}));
}

TEST_F(EventTest, RemovingAClaimerDuringATouchEndsItQuietly) {
    Node* node = addNode(scene);
    listen(node, "node");
    harness.touchDown({1, 1});
    // A claimer that leaves with its node gets no cancellation, unlike one that loses its touch
    // because dispatch was switched off.
    node->removeFromParent();
    harness.touchMove({2, 2});
    harness.touchUp({2, 2});
    EXPECT_EQ(events, Events{"node:began"});
}

TEST_F(EventTest, BadListenerInputIsLogged) {
    harness.log().clear();
    // Four calls are refused with one log line each: a null listener, a null node, removing null,
    // and adding a listener that is already registered. The first registration stays, so the count
    // is 1.
    dispatcher().addEventListenerWithSceneGraphPriority(nullptr, scene);
    dispatcher().addEventListenerWithSceneGraphPriority(EventListenerKeyboard::create(), nullptr);
    dispatcher().removeEventListener(nullptr);
    auto* twice = EventListenerKeyboard::create();
    dispatcher().addEventListenerWithSceneGraphPriority(twice, scene);
    dispatcher().addEventListenerWithSceneGraphPriority(twice, scene);
    EXPECT_EQ(harness.log().lines().size(), 4u);
    EXPECT_EQ(dispatcher().getListenerCount(), 1u);
}

} // namespace
