/*
 * Loads the hero fixture into skeleton nodes and checks playback, bounds, bone lookup, drawing and
 * failed loading as a game would meet them. Animation time advances through harness ticks while a
 * node is in the running scene; poses are then read from bones, and drawing goes to a recording
 * renderer that keeps each call's vertices, colours and texture. Tests clear the shared log just
 * before the calls whose lines they count. One test writes its own small rig to a temporary
 * directory to cover inverse kinematics (IK), hit boxes and skins.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "LogCapture.h"
#include "RecordingRenderer.h"
#include "SkeletonTracks.h"
#include "TempDir.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/FileUtils.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Texture.h"

using namespace engine;

namespace {

std::string fixture(const std::string& name) { return std::string(BEDTIME_FIXTURES_DIR) + "/skeleton/" + name; }

// Reads in binary mode so that the picture's bytes are copied unchanged. A file that can't be
// opened gives an empty string.
std::string readFixture(const std::string& name) {
    std::ifstream file(fixture(name), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class SkeletonAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene_ = harness_.runScene();
        harness_.ticks(1);   // the scene enters
    }

    // With addToScene false nothing owns the autoreleased node, so the caller has to hold it in a
    // RefPtr before ticking. It uses EXPECT because GoogleTest's ASSERT macros need a function
    // returning void; on failure it returns null.
    SkeletonAnimation* hero(bool addToScene = true) {
        SkeletonAnimation* node = SkeletonAnimation::createWithFile(fixture("hero.json"), fixture("hero.atlas"), 1);
        EXPECT_TRUE(node);
        if (node && addToScene) scene_->addChild(node);
        return node;
    }

    void tick(int frames = 1) { harness_.ticks(frames); }

    GameHarness harness_;
    // Bound to the harness's log, so it must be declared after the harness.
    LogCapture& log_ = harness_.log();
    Scene* scene_ = nullptr;
};

TEST_F(SkeletonAnimationTest, AdvancesEveryTickOnlyWhileItRuns) {
    SkeletonAnimation* running = hero();
    RefPtr<SkeletonAnimation> detached = hero(false);
    running->setAnimation(0, "Wave", false);
    detached->setAnimation(0, "Wave", false);
    tick(30);
    EXPECT_NEAR(running->getCurrent(0)->trackTime, 0.5, 1e-6);
    EXPECT_EQ(detached->getCurrent(0)->trackTime, 0);   // not in the running scene
    EXPECT_NEAR(running->findBone("body")->rotation, 45, 1e-3);

    Director::getInstance()->pause();
    tick(30);
    EXPECT_NEAR(running->getCurrent(0)->trackTime, 0.5, 1e-6);
    Director::getInstance()->resume();
    running->setTimeScale(2);
    tick(15);
    // 15 ticks are 0.25 s, counted double: 0.5 + 0.5 = 1.0.
    EXPECT_NEAR(running->getCurrent(0)->trackTime, 1.0, 1e-6);

    // Cleaned up and added again, it plays on.
    RefPtr<SkeletonAnimation> kept = running;
    // The scene lets go of the node here; the RefPtr above keeps it alive until it is added again.
    running->removeFromParentAndCleanup(true);
    scene_->addChild(running);
    tick(6);   // at twice the speed
    EXPECT_NEAR(running->getCurrent(0)->trackTime, 1.2, 1e-6);
}

TEST_F(SkeletonAnimationTest, ListsAnimationsInFileOrder) {
    SkeletonAnimation* node = hero();
    std::vector<std::string> names;
    for (const AnimationInfo& info : node->getAnimations()) names.push_back(info.name);
    // The repeated "Idle" is kept in the list and not merged.
    EXPECT_EQ(names, (std::vector<std::string>{"Idle", "Wave", "Blink", "Cheer", "Idle"}));
    ASSERT_TRUE(node->findAnimation("Idle"));
    EXPECT_FLOAT_EQ(node->findAnimation("Idle")->duration, 1.5f);
    EXPECT_EQ(node->findAnimation("IDLE"), nullptr);

    log_.clear();
    node->setAnimation(0, "Wave", true);
    // An unknown name returns null and logs one line per call; "Wave" plays on and nothing is
    // queued.
    EXPECT_EQ(node->setAnimation(0, "Jump", false), nullptr);
    EXPECT_EQ(node->addAnimation(0, "Jump", false), nullptr);
    EXPECT_EQ(log_.count("\"Jump\""), 2);
    EXPECT_EQ(node->getCurrent(0)->animation, "Wave");
    EXPECT_TRUE(node->getQueue(0).empty());
}

TEST_F(SkeletonAnimationTest, TracksReadInOneLineForGameTests) {
    SkeletonAnimation* node = hero();
    EXPECT_EQ(describeTracks(node), "");
    node->setAnimation(0, "Wave", true);
    node->setAnimation(2, "Blink", false);
    node->addAnimation(2, "Idle", false);
    node->addAnimation(2, "Cheer", true);
    // The arrow separates the playing animation from the first queued one, commas separate the
    // rest, and the unused track 1 is left out.
    EXPECT_EQ(describeTracks(node), "0: Wave (loop); 2: Blink -> Idle, Cheer (loop)");
    // One second is enough for "Blink" to end, so "Idle" moves up to playing and only "Cheer"
    // still waits.
    tick(60);
    EXPECT_EQ(describeTracks(node), "0: Wave (loop); 2: Idle -> Cheer (loop)");
    node->clearTrack(0);
    EXPECT_EQ(describeTracks(node), "2: Idle -> Cheer (loop)");
}

TEST_F(SkeletonAnimationTest, BoundingBoxIsTheAttachmentsInTheParentsSpace) {
    SkeletonAnimation* node = hero();
    node->setPosition(100, 50);
    node->setScale(-1, 1);   // mirrored, as the title screen's big firefly
    // Skeleton-space box (-10, 5)-(18, 33), mirrored about the node's origin.
    const Rect box = node->getBoundingBox();
    // Mirroring swaps the sides: 100 - 18 = 82 and 100 + 10 = 110. In y the box is only moved by
    // 50.
    EXPECT_NEAR(box.getMinX(), 82, 1e-3);
    EXPECT_NEAR(box.getMaxX(), 110, 1e-3);
    EXPECT_NEAR(box.getMinY(), 55, 1e-3);
    EXPECT_NEAR(box.getMaxY(), 83, 1e-3);
    EXPECT_TRUE(box.containsPoint({105, 60}));
    EXPECT_FALSE(box.containsPoint({115, 60}));   // inside only the unmirrored box

    // A scale of zero leaves no area to hit, not even at the node's own position.
    node->setScale(0);
    EXPECT_FALSE(node->getBoundingBox().containsPoint({100, 50}));
}

TEST_F(SkeletonAnimationTest, BonesAreInTheNodesOwnSpace) {
    SkeletonAnimation* node = hero();
    node->setPosition(300, 200);
    node->setScale(2);
    node->setAnimation(0, "Wave", false);
    tick(60);
    const SkeletonBone* arm = node->findBone("arm");
    ASSERT_TRUE(arm);
    // Neither the node's position nor its scale enters: in the parent's space this x would be 300
    // - 6 * 2 = 288.
    EXPECT_NEAR(arm->worldX, -6, 1e-3);
    EXPECT_NEAR(arm->worldY, 30, 1e-3);
    EXPECT_NEAR(arm->getWorldScaleX(), 2, 1e-4);
    EXPECT_EQ(node->findBone("leg"), nullptr);
    EXPECT_EQ(node->findSlot("leg"), nullptr);

    node->setToSetupPose();
    // The bone's world position is already the setup one, with no tick in between.
    EXPECT_NEAR(node->findBone("arm")->worldX, 10, 1e-4);
}

TEST_F(SkeletonAnimationTest, DrawsWithTheNodesOpacityTimesTheSlotColour) {
    SkeletonAnimation* node = hero();
    node->setOpacity(128);
    node->findSlot("glow")->color.a = 0;
    RecordingRenderer renderer;
    node->draw(renderer, AffineTransform::identity());
    ASSERT_EQ(renderer.calls.size(), 1u);
    ASSERT_EQ(renderer.calls[0].vertices.size(), 8u);   // body and arm; the hidden glow is left out
    // Each picture has four corners, so vertices 0-3 are the body and 4-7 the arm. The alpha of
    // 128 is the node's opacity applied to opaque slots.
    EXPECT_EQ(renderer.calls[0].vertices[0].color, (Color4B{255, 255, 255, 128}));
    EXPECT_EQ(renderer.calls[0].vertices[4].color, (Color4B{255, 128, 0, 128}));
    EXPECT_NE(renderer.calls[0].texture, nullptr);

    // Gives the glow its alpha back, so three pictures of four vertices are drawn.
    node->setSlotsToSetupPose();
    renderer.calls.clear();
    node->draw(renderer, AffineTransform::identity());
    EXPECT_EQ(renderer.calls[0].vertices.size(), 12u);
}

TEST_F(SkeletonAnimationTest, NotDrawnWhenItsVerticesMissTheView) {
    SkeletonAnimation* node = hero();
    RecordingRenderer renderer;
    renderer.view = Rect(1000, 1000, 50, 50);
    node->draw(renderer, AffineTransform::identity());
    EXPECT_TRUE(renderer.calls.empty());
    // Moved by 1010, the skeleton's box of (-10, 5)-(18, 33) lies at (1000, 1015)-(1028, 1043),
    // inside the view.
    node->draw(renderer, AffineTransform{1, 0, 0, 1, 1010, 1010});
    EXPECT_EQ(renderer.calls.size(), 1u);
}

TEST_F(SkeletonAnimationTest, NodesOfSharedDataPoseAndDrawOnTheirOwn) {
    SkeletonAnimation* first = hero();
    SkeletonAnimation* second = SkeletonAnimation::createWithData(first->getSkeletonData());
    ASSERT_NE(second, nullptr);
    scene_->addChild(second);
    EXPECT_EQ(second->getSkeletonData(), first->getSkeletonData());
    // Read before the second node plays, to show below that its pose does not leak into the first.
    const float setupRotation = first->findBone("body")->rotation;

    second->setAnimation(0, "Wave", false);
    tick(30);
    EXPECT_NEAR(second->findBone("body")->rotation, 45, 1e-3);
    EXPECT_EQ(first->getCurrent(0), nullptr);
    EXPECT_EQ(first->findBone("body")->rotation, setupRotation);

    RecordingRenderer renderer;
    second->draw(renderer, AffineTransform::identity());
    ASSERT_EQ(renderer.calls.size(), 1u);
    // The second node was given no atlas, so its texture comes with the shared data.
    EXPECT_NE(renderer.calls[0].texture, nullptr);

    log_.clear();
    EXPECT_EQ(SkeletonAnimation::createWithData(nullptr), nullptr);
    EXPECT_EQ(log_.lines().size(), 1u);
}

TEST_F(SkeletonAnimationTest, MissingOrBrokenFilesGiveNullAndOneLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"nothing.json", "hero.atlas"},
        {"hero.json", "nothing.atlas"},
        {"hero.json", "hero.json"},   // not an atlas
        {"hero.atlas", "hero.atlas"},  // not a skeleton
    };
    for (const auto& [json, atlas] : cases) {
        SCOPED_TRACE(json + " + " + atlas);
        log_.clear();
        EXPECT_EQ(SkeletonAnimation::createWithFile(fixture(json), fixture(atlas), 1), nullptr);
        EXPECT_EQ(log_.lines().size(), 1u);
    }
}

TEST_F(SkeletonAnimationTest, PicturesAreFoundUnderARelativeSearchPath) {
    // If the picture were already cached, loading could succeed without using the search path, and
    // the test would prove nothing.
    ASSERT_EQ(TextureCache::getInstance()->getTextureForKey("hero.png"), nullptr);
    const std::vector<std::string> saved = FileUtils::getInstance()->getSearchPaths();
    const std::string relative =
        std::filesystem::relative(std::string(BEDTIME_FIXTURES_DIR) + "/skeleton").string() + "/";
    ASSERT_NE(relative.front(), '/');
    FileUtils::getInstance()->setSearchPaths({relative});
    log_.clear();
    SkeletonAnimation* node = SkeletonAnimation::createWithFile("hero.json", "hero.atlas", 1);
    // Put back before the assertion, which would leave the test on failure with the shared
    // FileUtils still changed.
    FileUtils::getInstance()->setSearchPaths(saved);
    ASSERT_TRUE(node);
    EXPECT_EQ(log_.count("not found"), 0);
    RecordingRenderer renderer;
    node->draw(renderer, AffineTransform::identity());
    ASSERT_EQ(renderer.calls.size(), 1u);
    EXPECT_NE(renderer.calls[0].texture, nullptr);
}

// An arm that IK points at a goal straight above it, a hit box along the arm, and a second
// skin that shows another picture on it.
const char* kReachingArm = R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "root", "length": 10},
        {"name": "goal", "parent": "root", "y": 10}],
    "slots": [{"name": "body", "bone": "arm", "attachment": "body"}, {"name": "hit", "bone": "arm", "attachment": "hit"}],
    "ik": [{"name": "reach", "bones": ["arm"], "target": "goal"}],
    "skins": [
        {"name": "default", "attachments": {"body": {"body": {"width": 20, "height": 10}},
            "hit": {"hit": {"type": "boundingbox", "vertexCount": 4, "vertices": [0, -2, 10, -2, 10, 2, 0, 2]}}}},
        {"name": "thin", "attachments": {"body": {"body": {"path": "arm", "width": 8, "height": 4}}}}]})";

TEST_F(SkeletonAnimationTest, HitTestsBoxesAndBonesFollowTheConstrainedPose) {
    const TempDir dir;
    dir.write("arm.json", kReachingArm);
    dir.write("arm.atlas", readFixture("hero.atlas"));
    // The atlas copied above still needs its picture, so that goes into the same directory.
    dir.write("hero.png", readFixture("hero.png"));
    SkeletonAnimation* node = SkeletonAnimation::createWithFile(dir.file("arm.json"), dir.file("arm.atlas"), 1);
    ASSERT_TRUE(node);
    scene_->addChild(node);
    node->setPosition(100, 50);
    tick(1);
    const SkeletonBone* arm = node->findBone("arm");
    EXPECT_NEAR(arm->getAppliedRotation(), 90, 1e-3);
    // Hit points are in the node's own space: the node's position of (100, 50) is not added.
    EXPECT_EQ(node->hitBoundingBox({0, 5}), node->findSlot("hit"));   // along the arm as drawn
    EXPECT_EQ(node->hitBoundingBox({5, 0}), nullptr);                 // where it lay before the IK
    Rect box = node->getBoundingBox();                                 // the 20 x 10 body, turned upright
    // Turned upright, the body is 10 wide and 20 high about (100, 50): its left side is at 100 - 5
    // and its top at 50 + 10.
    EXPECT_NEAR(box.getMinX(), 95, 1e-3);
    EXPECT_NEAR(box.getMaxY(), 60, 1e-3);

    EXPECT_TRUE(node->setSkin("thin"));
    // The bounds follow the new skin without a tick: its 8 x 4 picture, turned upright, is 4 wide
    // and 8 high.
    box = node->getBoundingBox();
    EXPECT_NEAR(box.size.width, 4, 1e-3);
    EXPECT_NEAR(box.size.height, 8, 1e-3);
    log_.clear();
    EXPECT_FALSE(node->setSkin("thick"));
    EXPECT_EQ(log_.count("\"thick\""), 1);
}

} // namespace
