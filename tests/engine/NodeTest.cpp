/*
 * Pins down how scene nodes are ordered, drawn, culled, started, stopped and converted between
 * coordinate spaces. The fixture starts a harness with a running scene, and nodes attached to that
 * scene become running themselves. Drawing is checked without pixels: a test either installs a
 * counting renderer in the director for one frame, or calls visit directly with a recording
 * renderer and counts the draw calls. The expected coordinates are worked out by hand from
 * position, anchor, scale and rotation, with y pointing up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CountingRenderer.h"
#include "DrawMarker.h"
#include "GameHarness.h"
#include "RecordingRenderer.h"
#include "TestPictures.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {

class NodeTest : public ::testing::Test {
protected:
    GameHarness harness;
    // The initialiser calls into harness, and members are initialised in the order they are
    // declared, so harness must stay above this line.
    Scene* scene = harness.runScene();
};

// Transforms are computed in floating point, so points are compared with a small tolerance; the
// axis name in the message tells which half was off.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << "y";
}

TEST_F(NodeTest, DefaultsOfAPlainNode) {
    Node* node = Node::create();
    EXPECT_EQ(node->getTag(), -1);
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getAnchorPoint(), Vec2(0, 0));
    EXPECT_FALSE(node->isLayer());
    EXPECT_TRUE(Layer::create()->isLayer());
    EXPECT_TRUE(Scene::create()->isScene());
}

TEST_F(NodeTest, LayersAndScenesTakeTheWindowSize) {
    Director::getInstance()->setDesignResolutionSize({1024, 768});
    // The surface has twice the design size on each axis, so a layer that measured itself in
    // surface pixels would give 2048 x 1536 and fail.
    Director::getInstance()->setSurfaceSize({2048, 1536});
    EXPECT_EQ(Layer::create()->getContentSize(), Size(1024, 768));
    EXPECT_EQ(Scene::create()->getContentSize(), Size(1024, 768));
}

TEST_F(NodeTest, ChildrenAreOrderedByZThenByOrderOfAdding) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    parent->addChild(a, 1);
    parent->addChild(b, -1);
    parent->addChild(c, 1);
    parent->addChild(d, 0, 42);
    // The z values are a 1, b -1, c 1 and d 0. Sorting gives b, d and then the two equals a and c,
    // in the order they were added.
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, d, a, c}));
    EXPECT_EQ(parent->getChildByTag(42), d);
    a->setLocalZOrder(1);   // reordering puts it after its equals
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, d, c, a}));
}

TEST_F(NodeTest, DrawOrderIsNegativeChildrenThenTheNodeThenTheRest) {
    // The markers write through a pointer to this vector, so it is declared before them and
    // outlives the drawn frame.
    std::vector<std::string> drawn;
    DrawMarker* root = DrawMarker::create(&drawn, "root");
    scene->addChild(root);
    root->addChild(DrawMarker::create(&drawn, "z1"), 1);
    root->addChild(DrawMarker::create(&drawn, "z-1"), -1);
    DrawMarker* hidden = DrawMarker::create(&drawn, "hidden");
    root->addChild(hidden, 0);
    hidden->addChild(DrawMarker::create(&drawn, "under hidden"));
    // Hiding a node hides its whole subtree: the marker below it is itself visible, yet must not
    // appear in the list.
    hidden->setVisible(false);
    CountingRenderer renderer;
    Director::getInstance()->setRenderer(&renderer);
    harness.drawNextFrames(1);
    harness.ticks(1);
    // The renderer lives on this function's stack, so the director must let go of it before the
    // test returns. A failed ASSERT placed above this line would skip that step.
    Director::getInstance()->setRenderer(nullptr);
    EXPECT_EQ(drawn, (std::vector<std::string>{"z-1", "root", "z1"}));
    EXPECT_EQ(renderer.frames, 1);
}

// A 20 x 20 sprite about its centre against a 100 x 100 view: drawn when any of it may show.
TEST_F(NodeTest, SpritesWhollyOutsideTheViewAreNotDrawn) {
    Texture2D* texture = cacheTwoColourTexture("cull", 20, 20, {255, 0, 0, 255}, {0, 255, 0, 255}, false);
    // The sprite reaches 10 from its centre, so at x = 111 its left edge is at 101, outside, and
    // at x = -10 its right edge is at 0, which still counts. From x = -12, a turn of 45 degrees
    // reaches 14.1 and a width scale of -1.5 reaches 15, both past 0. From y = 115, a height scale
    // of 2 reaches down to 95.
    const struct {
        const char* name;
        Vec2 position;
        float rotation, scaleX, scaleY;
        bool drawn;
    } cases[] = {
        {"inside", {50, 50}, 0, 1, 1, true},
        {"beyond the right edge", {111, 50}, 0, 1, 1, false},
        {"below", {50, -11}, 0, 1, 1, false},
        {"partly in", {-9, 50}, 0, 1, 1, true},
        {"touching the edge", {-10, 50}, 0, 1, 1, true},
        {"left of it", {-12, 50}, 0, 1, 1, false},
        {"left of it, turned so a corner reaches in", {-12, 50}, 45, 1, 1, true},
        {"left of it, mirrored and widened to reach in", {-12, 50}, 0, -1.5f, 1, true},
        {"above, stretched down into it", {50, 115}, 0, 1, 2, true},
        {"flattened to nothing far away", {500, 500}, 0, 0, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(c.position);
        sprite->setRotation(c.rotation);
        sprite->setScale(c.scaleX, c.scaleY);
        RecordingRenderer renderer;
        renderer.view = Rect(0, 0, 100, 100);
        // The sprite has no parent and is visited with the identity transform, so its position is
        // directly a point in the view.
        sprite->visit(renderer, AffineTransform::identity());
        EXPECT_EQ(renderer.calls.size(), c.drawn ? 1u : 0u);
    }
}

TEST_F(NodeTest, AChildInTheViewIsDrawnThoughItsParentIsNot) {
    Texture2D* texture = cacheTwoColourTexture("cull", 20, 20, {255, 0, 0, 255}, {0, 255, 0, 255}, false);
    Sprite* parent = Sprite::createWithTexture(texture);
    parent->setPosition(300, 50);   // bottom-left at (290, 40)
    Sprite* child = Sprite::createWithTexture(texture);
    child->setPosition(-230, 10);   // at (60, 50)
    parent->addChild(child);
    scene->addChild(parent);
    RecordingRenderer renderer;
    renderer.view = Rect(0, 0, 100, 100);
    parent->visit(renderer, AffineTransform::identity());
    ASSERT_EQ(renderer.calls.size(), 1u);
    // The child is centred at 290 - 230 = 60, so a left edge at 50 shows that the single draw call
    // is the child's and not the parent's.
    EXPECT_NEAR(renderer.calls[0].vertices[0].position.x, 50, 1e-3);
}

TEST_F(NodeTest, AddingToARunningParentEntersTheChild) {
    // The reference held here keeps the child alive after removal, so that its running state can
    // still be read.
    const RefPtr<Node> child(Node::create());
    EXPECT_FALSE(child->isRunning());
    scene->addChild(child.get());
    EXPECT_TRUE(child->isRunning());
    scene->removeChild(child.get(), false);
    EXPECT_FALSE(child->isRunning());
}

TEST_F(NodeTest, RemovingWithCleanupStopsActionsTimersAndListenersOfTheWholeSubtree) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    int fired = 0;
    child->runAction(RepeatForever::create(DelayTime::create(1)));
    // At this interval the timer would fire several times in the second that passes below, so a
    // count of zero means it was stopped.
    child->schedule([&](float) { ++fired; }, "t", 0.1f);
    auto* listener = EventListenerKeyboard::create();
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, child);
    // Removing the parent may free the whole subtree. Holding the child lets the test ask it about
    // its actions and timers afterwards.
    const RefPtr<Node> keep(child);
    scene->removeChild(parent, true);
    harness.advance(1.0);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isScheduled("t"));
    // The count covers the whole dispatcher, so no listener may be left behind for the child or
    // for anything else.
    EXPECT_EQ(Director::getInstance()->getEventDispatcher()->getListenerCount(), 0u);
}

TEST_F(NodeTest, RemovingWithoutCleanupKeepsActionsForLater) {
    Node* node = Node::create();
    scene->addChild(node);
    // 60 units in one second: half a second on stage gives 30, the second spent off stage adds
    // nothing, and the last half second completes the 60.
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    const RefPtr<Node> keep(node);
    harness.advance(0.5);
    scene->removeChild(node, false);
    harness.advance(1.0);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    scene->addChild(node);
    harness.advance(0.5);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
}

TEST_F(NodeTest, BadChildOperationsLogOneLineEach) {
    Node* node = Node::create();
    scene->addChild(node);
    harness.log().clear();
    // This first removal is valid and logs nothing. The four lines come from the repeated removal,
    // the two nulls and the unknown tag.
    scene->removeChild(node);
    scene->removeChild(node);
    scene->removeChild(nullptr);
    scene->addChild(nullptr);
    scene->removeChildByTag(999);
    EXPECT_EQ(harness.log().lines().size(), 4u);
    EXPECT_EQ(harness.log().count("not a child"), 1);

    Node* owned = Node::create();
    scene->addChild(owned);
    harness.log().clear();
    Node::create()->addChild(owned);
    EXPECT_EQ(harness.log().count("already has a parent"), 1);
    // The refused add must change nothing, so the node stays with its first parent.
    EXPECT_EQ(owned->getParent(), scene);
}

TEST_F(NodeTest, LayerSqueezePivotsAboutTheCentreAndTouchesPassThroughIt) {
    Layer* layer = Layer::create();
    scene->addChild(layer);
    // The layer is 1024 wide and scales about x = 512, so its left edge goes to 512 - 512 * 0.8 =
    // 102.4 and its right edge to 921.6. The centre stays where it is.
    layer->setScaleX(0.8f);
    Node* left = Node::create();
    left->setPosition(0, 100);
    Node* right = Node::create();
    right->setPosition(1024, 100);
    layer->addChild(left);
    layer->addChild(right);
    expectNear(left->convertToWorldSpace({0, 0}), {102.4f, 100});
    expectNear(right->convertToWorldSpace({0, 0}), {921.6f, 100});
    expectNear(layer->convertToWorldSpace({512, 384}), {512, 384});

    // A touch at design x = 102.4 lands on the layer's x = 0.
    const RefPtr<Touch> touch(new Touch(0, convertToUI({102.4f, 100})));
    // The RefPtr took a reference of its own, so the one that came with new is given back here,
    // leaving the pointer as sole owner.
    touch->release();
    expectNear(layer->convertTouchToNodeSpace(touch.get()), {0, 100});
}

TEST_F(NodeTest, LayerPositionNamesItsBottomLeftCorner) {
    Layer* layer = Layer::create();
    scene->addChild(layer);
    layer->setPosition(-30, 0);
    layer->setScale(0.5f);
    // Scaling by 0.5 about the centre moves the corner inwards by half of 512 and half of 384,
    // that is by (256, 192), and the position of -30 is added to that.
    expectNear(layer->convertToWorldSpace({0, 0}), {-30 + 256, 192});
    expectNear(layer->getBoundingBox().origin, {-30 + 256, 192});
}

// One row for the bounding box test: scales and a rotation in degrees, with the expected box given
// as x, y, width and height.
struct BoxCase {
    const char* name;
    float scaleX;
    float scaleY;
    float rotation;
    Rect expected;
};
// GoogleTest finds this function by the argument's type and prints the row's name with it in place
// of raw bytes. It must stay in the same namespace as BoxCase.
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class BoundingBoxTest : public NodeTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoundingBoxTest, IsTheContentRectThroughTheNodesOwnTransform) {
    const BoxCase& c = GetParam();
    Node* node = Node::create();
    node->setContentSize({40, 20});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(100, 100);
    node->setScale(c.scaleX, c.scaleY);
    node->setRotation(c.rotation);
    node->addChild(Node::create());   // children do not count
    const Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.origin.x, c.expected.origin.x, 1e-3);
    EXPECT_NEAR(box.origin.y, c.expected.origin.y, 1e-3);
    EXPECT_NEAR(box.size.width, c.expected.size.width, 1e-3);
    EXPECT_NEAR(box.size.height, c.expected.size.height, 1e-3);
    // The node's position is its anchor, here the middle of the box, so the box contains that
    // point exactly when it is not empty.
    EXPECT_EQ(box.containsPoint({100, 100}), !c.expected.isEmpty());
}

// A 40 x 20 node centred on (100, 100) plainly starts at (80, 90). Scales of -2 and -1 give 80 x
// 20 from (60, 90), so mirroring must not yield negative sizes, and a quarter turn swaps the sides
// to 20 x 40 from (90, 80). The row names become part of the test names and so must be unique,
// with no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Scales, BoundingBoxTest,
                         ::testing::Values(BoxCase{"Plain", 1, 1, 0, {80, 90, 40, 20}},
                                           BoxCase{"Doubled", 2, 2, 0, {60, 80, 80, 40}},
                                           BoxCase{"MirroredX", -1, 1, 0, {80, 90, 40, 20}},
                                           BoxCase{"MirroredBoth", -2, -1, 0, {60, 90, 80, 20}},
                                           BoxCase{"ZeroX", 0, 1, 0, {100, 90, 0, 20}},
                                           BoxCase{"ZeroBoth", 0, 0, 0, {100, 100, 0, 0}},
                                           BoxCase{"Rotated90", 1, 1, 90, {90, 80, 20, 40}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NodeTest, RotationIsClockwise) {
    Node* node = Node::create();
    scene->addChild(node);
    node->setRotation(90);
    // With y up, a clockwise quarter turn swings a point on the positive x axis down to negative
    // y.
    expectNear(node->convertToWorldSpace({10, 0}), {0, -10});
    expectNear(node->convertToNodeSpace({0, -10}), {10, 0});
}

TEST_F(NodeTest, WorldTransformsChainThroughEveryParent) {
    Node* outer = Node::create();
    outer->setPosition(100, 50);
    outer->setScale(2);
    Node* inner = Node::create();
    inner->setContentSize({10, 10});
    inner->setAnchorPoint({0.5f, 0.5f});
    inner->setPosition(10, 10);
    outer->addChild(inner);
    scene->addChild(outer);
    // (5, 5) is the middle of inner and falls on its position (10, 10) within outer, which gives
    // 100 + 2 * 10 = 120 and 50 + 2 * 10 = 70. The AR variants measure from the anchor, so there
    // the same point is (0, 0).
    expectNear(inner->convertToWorldSpace({5, 5}), {120, 70});
    expectNear(inner->convertToWorldSpaceAR({0, 0}), {120, 70});
    expectNear(inner->convertToNodeSpaceAR({120, 70}), {0, 0});
    expectNear(inner->convertToNodeSpace(inner->convertToWorldSpace({3, 7})), {3, 7});
}

TEST_F(NodeTest, GetSceneFindsTheRoot) {
    Node* node = Node::create();
    Layer* layer = Layer::create();
    layer->addChild(node);
    // The topmost ancestor is still a plain layer at this point, so there is no scene to find.
    EXPECT_EQ(node->getScene(), nullptr);
    scene->addChild(layer);
    EXPECT_EQ(node->getScene(), scene);
}

TEST_F(NodeTest, NullTouchConversionLogs) {
    harness.log().clear();
    EXPECT_EQ(scene->convertTouchToNodeSpace(nullptr), Vec2(0, 0));
    EXPECT_EQ(harness.log().lines().size(), 1u);
}

} // namespace
