// Character rigs: inheritance, shear, skins, constraints, meshes, clipping, bounding boxes,
// blend modes and bezier keys, each on a small rig written here, against values worked out
// in the test by plain matrix and curve arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HeadlessRenderer.h"
#include "LogCapture.h"
#include "RecordingRenderer.h"
#include "engine/AnimationState.h"
#include "engine/Skeleton.h"
#include "engine/SkeletonData.h"
#include "engine/Texture.h"
#include "skeleton/BonePose.h"
#include "skeleton/SkeletonBatch.h"

using namespace engine;

namespace {

// A 64 x 64 page with three 16 x 16 pictures side by side and one stored turned.
const char* kAtlas = R"(
rig.png
size: 64,64
format: RGBA8888
filter: Linear,Linear
repeat: none
square
  rotate: false
  xy: 0, 0
  size: 16, 16
  orig: 16, 16
  offset: 0, 0
  index: -1
red
  rotate: false
  xy: 16, 0
  size: 16, 16
  orig: 16, 16
  offset: 0, 0
  index: -1
blue
  rotate: true
  xy: 32, 0
  size: 16, 8
  orig: 16, 8
  offset: 0, 0
  index: -1
)";

// Gives null when the JSON is refused. The last argument is the name that log lines report, which
// BadRigDataFailsWithOneLogLine relies on. The atlas is parsed anew on each call, so rigs share
// nothing.
std::shared_ptr<SkeletonData> rig(const std::string& json) {
    return SkeletonData::parse(json, SkeletonAtlas::parse(kAtlas, "rig.atlas"), 1, "rig.json");
}

// Plain 2 x 2 matrices as (a, b, c, d) with columns (a, c) and (b, d), as the bones keep them.
struct Mat {
    double a, b, c, d;
    // The right-hand matrix acts first, so a child's world matrix is written parent * child.
    // Swapping the operands changes the result as soon as a turn meets an uneven scale.
    Mat operator*(const Mat& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d};
    }
};
// The x axis lands on (cos, sin) and the y axis on (-sin, cos), so positive angles turn
// counter-clockwise with y up.
Mat turn(double degrees) {
    const double r = degrees * M_PI / 180;
    return {std::cos(r), -std::sin(r), std::sin(r), std::cos(r)};
}
// Written to the right of a turn, it scales along the bone's own axes; to the left, it would scale
// along the parent's.
Mat stretch(double sx, double sy) { return {sx, 0, 0, sy}; }

// Compares the two axes only; tests that care about the bone's position check worldX and worldY
// themselves.
void expectAxes(const SkeletonBone& bone, const Mat& m, double tolerance = 1e-4) {
    EXPECT_NEAR(bone.a, m.a, tolerance);
    EXPECT_NEAR(bone.b, m.b, tolerance);
    EXPECT_NEAR(bone.c, m.c, tolerance);
    EXPECT_NEAR(bone.d, m.d, tolerance);
}

// Declared here because tests above the definition use it. The default argument may stand only in
// this declaration, as C++ does not allow it to be repeated at the definition.
std::vector<Vertex> drawn(const Skeleton& skeleton, const Texture2D* page, std::vector<uint16_t>* indices = nullptr);
RefPtr<Texture2D> blankPage();

// Starts from the setup pose so that values keyed by an earlier animation do not linger, applies
// the keys to the local pose, and only then works out the world transforms that the checks read.
// The animation has to exist, since the lookup's result is used unchecked.
void poseAt(Skeleton& skeleton, const char* animation, float time) {
    skeleton.setToSetupPose();
    skeleton.data().findAnimation(animation)->apply(skeleton, time, false);
    skeleton.updateWorldTransform();
}

// The tip of a bone: its origin plus its length along its x axis.
Vec2 tipOf(const SkeletonBone& bone) { return bone.localToWorld({bone.data->length, 0}); }

// The parent's scale is passed as ready JSON members without a trailing comma or brace. The child
// sits 10 along the parent's x axis, so the parent's turn and scale also decide its position.
std::string inheritRig(const char* mode, const char* parentScale, float childRotation) {
    return std::string(R"({"bones": [
        {"name": "root"},
        {"name": "parent", "parent": "root", "x": 5, "y": 5, "rotation": 90, )") + parentScale + R"(},
        {"name": "child", "parent": "parent", "x": 10, "rotation": )" + std::to_string(childRotation) +
           R"(, "transform": ")" + mode + R"("}]})";
}

TEST(SkeletonRig, EachInheritanceModeTakesWhatItNamesFromTheParent) {
    LogCapture log;
    // The parent turned 90 degrees and scaled (2, 0.5); the child 10 along it, turned 30.
    const Mat parent = turn(90) * stretch(2, 0.5);
    const double cos30 = std::cos(M_PI / 6), sin30 = std::sin(M_PI / 6);
    // The parent's image of the child's direction.
    const double dirX = parent.a * cos30 + parent.b * sin30, dirY = parent.c * cos30 + parent.d * sin30;
    // The parent's matrix is (0, -0.5, 2, 0), which takes the direction of 30 degrees to (-0.25,
    // 1.73). That points at about 98.2 degrees, not the 120 of simply adding the turns, because
    // the uneven scale bends directions.
    const double along = std::atan2(dirY, dirX) * 180 / M_PI;
    const struct {
        const char* mode;
        Mat expected;
    } cases[] = {
        {"normal", parent * turn(30)},
        {"onlyTranslation", turn(30)},
        // The parent's scale along its own axes, without its turn.
        {"noRotationOrReflection", parent * turn(-90) * turn(30)},
        // A pure turn along where the parent would point the child.
        {"noScale", turn(along)},
        {"noScaleOrReflection", turn(along)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const auto data = rig(inheritRig(c.mode, R"("scaleX": 2, "scaleY": 0.5)", 30));
        ASSERT_TRUE(data);
        // The constructor already works out the world transforms, so a rig in its setup pose can
        // be checked without an update.
        Skeleton skeleton(data);
        const SkeletonBone& child = *skeleton.findBone("child");
        expectAxes(child, c.expected);
        EXPECT_NEAR(child.worldX, 5, 1e-4);   // the position always follows the parent
        // The parent's x axis is (0, 2), so 10 along it is 20 up from the parent's own 5. This
        // holds in each mode, even the ones that ignore the parent's scale for the axes.
        EXPECT_NEAR(child.worldY, 25, 1e-4);
    }
    // The five mode names are understood without a warning.
    EXPECT_TRUE(log.lines().empty());
}

TEST(SkeletonRig, NoScaleKeepsAParentsMirrorAndNoScaleOrReflectionDropsIt) {
    // A parent mirrored in x (turned 90 in the file, so undo that with -90).
    const auto keep = rig(inheritRig("noScale", R"("scaleX": -1)", 0));
    // The same rig with only the mode changed, so a difference between the two children comes from
    // the mode alone.
    const auto drop = rig(inheritRig("noScaleOrReflection", R"("scaleX": -1)", 0));
    ASSERT_TRUE(keep && drop);
    // The parent's matrix is turn(90) * mirror; the child points along its x axis, (0, -1).
    expectAxes(*Skeleton(keep).findBone("child"), {0, -1, -1, 0});    // mirrored like the parent
    // The x axis is (0, -1) in both cases; only the y axis flips. The determinant tells them
    // apart: -1 above for the kept mirror, 1 here for a plain turn. The temporary Skeleton lives
    // until the whole call ends, so the bone reference stays valid.
    expectAxes(*Skeleton(drop).findBone("child"), {0, 1, -1, 0});     // a pure turn of -90
}

TEST(SkeletonRig, ShearKeysTiltEachAxis) {
    const auto data = rig(R"({"bones": [{"name": "root"}, {"name": "wing", "parent": "root", "shearY": 5}],
        "animations": {"Flap": {"bones": {"wing": {"shear": [
            {"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 20, "y": -40}]}}}}})");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    // Half way between the keys the shear is x 10 and y -20. The keyed value adds to the setup's 5
    // and does not replace it. Shear in x tilts only the x axis and shear in y only the y axis, so
    // the two angles can be checked separately.
    poseAt(skeleton, "Flap", 0.5f);
    // x axis at 10 degrees; y axis at 90 + 5 (setup) - 20 (keyed) degrees, both of length 1.
    const SkeletonBone& wing = *skeleton.findBone("wing");
    const double x = 10 * M_PI / 180, y = 75 * M_PI / 180;
    expectAxes(wing, {std::cos(x), std::cos(y), std::sin(x), std::sin(y)});
}

TEST(SkeletonRig, AnAppliedPoseWorkedBackFromTheWorldPosesTheSameBone) {
    const auto data = rig(R"({"bones": [{"name": "root", "rotation": 30, "scaleX": 2},
        {"name": "bone", "parent": "root"}]})");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    // The bones keep the order of the file: the root is 0, its child 1.
    SkeletonBone& parent = skeleton.bones()[0];
    SkeletonBone& bone = skeleton.bones()[1];
    // The sets mix negative scales, large turns and shear under a parent that is itself turned and
    // unevenly scaled, where splitting a matrix back into local values is hardest.
    const float poses[][7] = {{3, -4, 20, 1.5f, 0.5f, 0, 25}, {0, 2, -120, -1, 2, 0, -30}, {1, 1, 45, 0.7f, -0.8f, 0, 10}};
    for (const auto& p : poses) {
        poseBone(bone, &parent, p[0], p[1], p[2], p[3], p[4], p[5], p[6]);
        // A copy, because the steps below overwrite the bone.
        const SkeletonBone world = bone;
        // Different local values can give the same matrix, for instance a half turn in place of
        // two negative scales. So the recovered numbers are not compared with the ones put in;
        // they are posed again and the resulting world transform is compared.
        recoverApplied(bone, &parent);
        poseBoneFromApplied(bone, &parent);
        expectAxes(bone, {world.a, world.b, world.c, world.d});
        EXPECT_NEAR(bone.worldX, world.worldX, 1e-4);
        EXPECT_NEAR(bone.worldY, world.worldY, 1e-4);
    }
}

// Two bones of length 10 along x from the origin and a target bone the tests move.
std::string armRig(const char* ikExtra) {
    // The extra text lands right after the target's closing quote, so it has to be empty or begin
    // with a comma.
    return std::string(R"({"bones": [
        {"name": "root"},
        {"name": "upper", "parent": "root", "length": 10},
        {"name": "lower", "parent": "upper", "x": 10, "length": 10},
        {"name": "target", "parent": "root", "x": 10, "y": 10}],
      "ik": [{"name": "reach", "bones": ["upper", "lower"], "target": "target")") + ikExtra + R"(}],
      "animations": {"Soft": {"ik": {"reach": [{"time": 0, "mix": 1, "softness": 2}]}}}})";
}

TEST(SkeletonRig, TwoBoneIkReachesItsTargetBendingEitherWay) {
    LogCapture log;
    // The target is about 14.1 away and the arm is 20 long, so two elbow positions reach it, and
    // the bend flag picks one.
    for (const bool positive : {true, false}) {
        SCOPED_TRACE(positive ? "bend positive" : "bend negative");
        const auto data = rig(armRig(positive ? "" : R"(, "bendPositive": false)"));
        ASSERT_TRUE(data);
        Skeleton skeleton(data);
        const SkeletonBone& lower = *skeleton.findBone("lower");
        const Vec2 tip = tipOf(lower);
        EXPECT_NEAR(tip.x, 10, 1e-3);
        EXPECT_NEAR(tip.y, 10, 1e-3);
        // The elbow is 10 from both the shoulder and the target: (10, 0) or (0, 10).
        EXPECT_NEAR(lower.worldX, positive ? 10 : 0, 1e-3);
        EXPECT_NEAR(lower.worldY, positive ? 0 : 10, 1e-3);
        // The angle is relative to the upper bone. Bending positive leaves the upper bone at 0 and
        // turns the lower by 90; bending negative turns the upper to 90 and the lower back by 90.
        EXPECT_NEAR(lower.getAppliedRotation(), positive ? 90 : -90, 1e-3);
        EXPECT_FLOAT_EQ(lower.rotation, 0);   // the animated pose is left as it was
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST(SkeletonRig, TwoBoneIkOutOfReachPointsStraightOrStretches) {
    for (const bool stretch : {false, true}) {
        SCOPED_TRACE(stretch ? "stretch" : "no stretch");
        const auto data = rig(armRig(stretch ? R"(, "stretch": true)" : ""));
        ASSERT_TRUE(data);
        Skeleton skeleton(data);
        // Moves the bone's local pose; nothing follows until updateWorldTransform runs the
        // constraints again.
        skeleton.findBone("target")->x = 0;
        skeleton.findBone("target")->y = 30;
        skeleton.updateWorldTransform();
        const Vec2 tip = tipOf(*skeleton.findBone("lower"));
        EXPECT_NEAR(tip.x, 0, 1e-3);
        // The target is 30 up and the bones reach 20. Without stretch the arm points straight at
        // it and stops at 20; with stretch the tip gets to 30.
        EXPECT_NEAR(tip.y, stretch ? 30 : 20, 1e-3);
    }
}

TEST(SkeletonRig, TwoBoneIkReachesUnderAnUnevenlyScaledParent) {
    // The upper bone stretched twice in y, so the lower bone's tip sweeps an ellipse.
    const auto data = rig(R"({"bones": [{"name": "root"},
        {"name": "upper", "parent": "root", "length": 10, "scaleY": 2},
        {"name": "lower", "parent": "upper", "x": 10, "length": 10},
        {"name": "target", "parent": "root", "x": 6, "y": 14}],
      "ik": [{"name": "reach", "bones": ["upper", "lower"], "target": "target"}]})");
    ASSERT_TRUE(data);
    // The lower bone's tip reaches 10 along the upper bone's x axis but 20 across it, so the
    // circle geometry of an even scale would miss. The goals lie in three different quadrants, and
    // the tolerance is looser than for the even arm.
    for (const Vec2 goal : {Vec2(6, 14), Vec2(12, -9), Vec2(-3, 8)}) {
        // A new skeleton for each goal, so no pose carries over from the one before.
        Skeleton skeleton(data);
        skeleton.findBone("target")->x = goal.x;
        skeleton.findBone("target")->y = goal.y;
        skeleton.updateWorldTransform();
        const Vec2 tip = tipOf(*skeleton.findBone("lower"));
        EXPECT_NEAR(tip.x, goal.x, 1e-2) << goal.x << ", " << goal.y;
        EXPECT_NEAR(tip.y, goal.y, 1e-2) << goal.x << ", " << goal.y;
    }
}

TEST(SkeletonRig, IkSoftnessEasesTheLastStretchOfReach) {
    const auto data = rig(armRig(""));
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    // The order matters: the setup pose would put the target back, so it is moved after that, and
    // the softness has to be applied before the update. poseAt can't be used because it updates
    // before the target could be moved.
    auto reachAt = [&](float distance) {
        skeleton.setToSetupPose();
        data->findAnimation("Soft")->apply(skeleton, 0, false);
        skeleton.findBone("target")->x = distance;
        skeleton.findBone("target")->y = 0;
        skeleton.updateWorldTransform();
        return tipOf(*skeleton.findBone("lower")).x;
    };
    // Full reach is 20 and the softness 2, so easing begins at 18 and a target at 15 is met
    // exactly.
    EXPECT_NEAR(reachAt(15), 15, 1e-3);         // farther than the softness from full reach
    EXPECT_LT(reachAt(19.5f), 19.5f - 0.1f);    // within it, the tip holds back
    // The eased tip must still move outwards as the target does, or the arm would stall or jump
    // back near full reach.
    EXPECT_GT(reachAt(19.5f), reachAt(19));
    EXPECT_LT(reachAt(21), 20);                 // and never quite straightens
    EXPECT_GT(reachAt(40), reachAt(21));
}

TEST(SkeletonRig, OneBoneIkTurnsByItsMixAndStretches) {
    const auto data = rig(R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "root", "length": 10},
        {"name": "target", "parent": "root", "y": 20}],
      "ik": [{"name": "point", "bones": ["arm"], "target": "target", "mix": 0.5}],
      "animations": {"Full": {"ik": {"point": [{"time": 0, "mix": 1, "stretch": true}]}}}})");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    EXPECT_NEAR(skeleton.findBone("arm")->getAppliedRotation(), 45, 1e-3);   // half way to 90
    // The root is not turned, so the angle in the world equals the applied one.
    EXPECT_NEAR(skeleton.findBone("arm")->getWorldRotationX(), 45, 1e-3);
    // Keys the mix up to 1 and switches stretch on, though the constraint itself set neither; the
    // arm of 10 then has to cover the target's distance of 20.
    poseAt(skeleton, "Full", 0);
    const Vec2 tip = tipOf(*skeleton.findBone("arm"));
    EXPECT_NEAR(tip.x, 0, 1e-3);
    EXPECT_NEAR(tip.y, 20, 1e-3);   // stretched to twice its length
}

TEST(SkeletonRig, TransformConstraintsFollowTheirTargetByTheirMixes) {
    const auto data = rig(R"({"bones": [{"name": "root"},
        {"name": "leader", "parent": "root", "x": 10, "y": 20, "rotation": 60, "scaleX": 2},
        {"name": "world", "parent": "root", "x": -4},
        {"name": "local", "parent": "root", "rotation": 10}],
      "transform": [
        {"name": "follow", "bones": ["world"], "target": "leader", "rotation": 30, "x": 1,
         "rotateMix": 0.5, "translateMix": 1, "scaleMix": 1, "shearMix": 0},
        {"name": "add", "bones": ["local"], "target": "leader", "local": true, "relative": true,
         "translateMix": 0, "scaleMix": 0, "shearMix": 0}]})");
    ASSERT_TRUE(data);
    // The two constraints are of opposite kinds: "follow" blends world values towards the leader,
    // while "add" puts the leader's local turn on top of the bone's own. Mixes of zero keep the
    // other channels out of the result.
    Skeleton skeleton(data);
    const SkeletonBone& world = *skeleton.findBone("world");
    // Half of the leader's 60 degrees plus the 30 offset; its x scale becomes the leader's 2;
    // it sits at the leader's point (1, 0), which is (10 + 2 cos 60, 20 + 2 sin 60).
    EXPECT_NEAR(world.getWorldRotationX(), 45, 1e-3);
    EXPECT_NEAR(world.getWorldScaleX(), 2, 1e-4);
    // A translate mix of 1 replaces the bone's own x of -4 completely: 10 + 2 cos 60 = 11.
    EXPECT_NEAR(world.worldX, 11, 1e-4);
    EXPECT_NEAR(world.worldY, 20 + std::sqrt(3.0), 1e-4);
    // Relative and local: its own 10 degrees plus the leader's 60.
    EXPECT_NEAR(skeleton.findBone("local")->getAppliedRotation(), 70, 1e-3);
}

TEST(SkeletonRig, ConstraintTimelinesKeyTheMixesAndThePathPosition) {
    const auto data = rig(R"({"bones": [{"name": "root"}, {"name": "leader", "parent": "root", "rotation": 80},
        {"name": "follower", "parent": "root"}, {"name": "rider", "parent": "root"}],
      "slots": [{"name": "track", "bone": "root", "attachment": "track"}],
      "transform": [{"name": "follow", "bones": ["follower"], "target": "leader"}],
      "path": [{"name": "ride", "bones": ["rider"], "target": "track", "positionMode": "fixed"}],
      "skins": {"default": {"track": {"track": {"type": "path", "vertexCount": 6, "lengths": [90, 90],
        "vertices": [-30, 0, 0, 0, 30, 0, 60, 0, 90, 0, 120, 0]}}}},
      "animations": {"Go": {
        "transform": {"follow": [{"time": 0, "rotateMix": 0}, {"time": 1, "rotateMix": 0.5}]},
        "paths": {"ride": {"position": [{"time": 0, "position": 0}, {"time": 1, "position": 60}],
                           "mix": [{"time": 0, "rotateMix": 1, "translateMix": 0.5}]}}}}})");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    EXPECT_NEAR(skeleton.findBone("follower")->getWorldRotationX(), 80, 1e-3);   // setup mix 1
    poseAt(skeleton, "Go", 0.5f);
    // At 0.5 s the keyed mix is half way from 0 to 0.5, so 0.25, and a quarter of the leader's 80
    // degrees is 20.
    EXPECT_NEAR(skeleton.findBone("follower")->getWorldRotationX(), 20, 1e-3);   // a quarter of the way
    // The position key has reached 30, and the translate mix of 0.5 takes the rider half way there
    // from its own 0. The path's control points are evenly spaced, so distance and curve parameter
    // agree here.
    EXPECT_NEAR(skeleton.findBone("rider")->worldX, 15, 1e-2);                   // half way to 30 along
}

TEST(SkeletonRig, MeshesOnTurnedPicturesMapUpright) {
    const auto data = rig(R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "m"}],
      "skins": {"default": {"s": {"m": {"type": "mesh", "path": "blue", "uvs": [0, 0, 1, 0, 0, 1],
        "triangles": [0, 1, 2], "vertices": [0, 8, 16, 8, 0, 0]}}}}})");
    ASSERT_TRUE(data);
    // The page has the atlas's size of 64 x 64, so pixel positions divide by 64.
    const RefPtr<Texture2D> page = blankPage();
    const std::vector<Vertex> v = drawn(Skeleton(data), page.get());
    ASSERT_EQ(v.size(), 3u);
    // Stored turned, the 16 x 8 picture takes x 32-40 and y 0-16 of the page, its top edge up
    // the left side: top-left at the bottom-left, top-right at the top-left.
    const Vec2 expected[3] = {{32.0f / 64, 16.0f / 64}, {32.0f / 64, 0}, {40.0f / 64, 16.0f / 64}};
    // On the page, u of a turned picture runs upwards and v runs to the right. The corner (1, 0)
    // goes to x 32 and y 16 - 16 = 0; the corner (0, 1) goes to x 32 + 8 = 40 and y 16.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(v[i].texCoord.x, expected[i].x, 1e-6) << i;
        EXPECT_NEAR(v[i].texCoord.y, expected[i].y, 1e-6) << i;
    }
}

// A path along the x axis from (0, 0) to (100, 0), or up the y axis, as one bezier curve.
std::string pathRig(const char* path, const char* constraint) {
    // The path is a JSON array of six points: each end of the curve has a handle before and after
    // it, so the curve runs from the second point to the fifth. The constraint's members are
    // pasted in after a comma.
    return std::string(R"({"bones": [{"name": "root"},
        {"name": "a", "parent": "root", "length": 10}, {"name": "b", "parent": "root", "length": 10}],
      "slots": [{"name": "track", "bone": "root", "attachment": "track"}],
      "path": [{"name": "along", "bones": ["a", "b"], "target": "track", )") + constraint + R"(}],
      "skins": {"default": {"track": {"track": {"type": "path", "vertexCount": 6, "lengths": [100, 100],
        "vertices": )" + path + "}}}}}";
}

TEST(SkeletonRig, PathConstraintsPlaceAndTurnBonesAlongThePath) {
    // The inner handles at 30 and 70 make the curve move faster at its ends' neighbours than even
    // steps would, so distance along it and its parameter differ: parameter 0.2 lies at 11.52 +
    // 6.72 + 0.8 = 19.04.
    const char* alongX = "[-10, 0, 0, 0, 30, 0, 70, 0, 100, 0, 110, 0]";
    const char* upY = "[0, -10, 0, 0, 0, 30, 0, 70, 0, 100, 0, 110]";
    const auto fixed = rig(pathRig(alongX, R"("positionMode": "fixed", "position": 20, "spacingMode": "length")"));
    const auto percent = rig(pathRig(upY, R"("position": 0.5, "spacingMode": "fixed", "spacing": 5)"));
    ASSERT_TRUE(fixed && percent);
    Skeleton a(fixed);
    // One after the other from 20 along, each bone's length apart, measured along the curve
    // (its parameter alone would put the first at 19.04).
    EXPECT_NEAR(a.findBone("a")->worldX, 20, 0.05);
    // The first bone's length of 10 sets the gap: 20 + 10.
    EXPECT_NEAR(a.findBone("b")->worldX, 30, 0.05);
    EXPECT_NEAR(a.findBone("b")->worldY, 0, 1e-3);
    // This rig names no position mode, and its 0.5 is taken as a fraction: half of 100 is 50. Its
    // fixed spacing puts the second bone 5 further on, at 55.
    Skeleton b(percent);
    EXPECT_NEAR(b.findBone("a")->worldX, 0, 1e-3);
    EXPECT_NEAR(b.findBone("a")->worldY, 50, 1e-2);
    EXPECT_NEAR(b.findBone("b")->worldY, 55, 1e-2);
    EXPECT_NEAR(b.findBone("a")->getWorldRotationX(), 90, 1e-2);   // turned along the path
}

// Three skins of a hat and a badge: the default one has only a hat.
std::string skinRig(bool classic) {
    // Shared by both forms and pasted into the middle of the object, hence the trailing comma.
    const std::string slots = R"("slots": [{"name": "hat", "bone": "root", "attachment": "hat"},
        {"name": "badge", "bone": "root", "attachment": "badge"}],)";
    // Skins may be written as an object keyed by name or as a list of named entries. Both branches
    // describe the same skins, so the test can expect the same results from either.
    if (classic) {
        return R"({"bones": [{"name": "root"}], )" + slots + R"("skins": {
            "default": {"hat": {"hat": {"path": "square", "width": 16, "height": 16}}},
            "red": {"hat": {"hat": {"path": "red", "width": 16, "height": 16}},
                    "badge": {"badge": {"path": "red", "x": 20, "width": 16, "height": 16}}},
            "blue": {"hat": {"hat": {"path": "blue", "width": 16, "height": 8}}}}})";
    }
    return R"({"bones": [{"name": "root"}], )" + slots + R"("skins": [
        {"name": "default", "attachments": {"hat": {"hat": {"path": "square", "width": 16, "height": 16}}}},
        {"name": "red", "attachments": {"hat": {"hat": {"path": "red", "width": 16, "height": 16}},
            "badge": {"badge": {"path": "red", "x": 20, "width": 16, "height": 16}}}},
        {"name": "blue", "attachments": {"hat": {"hat": {"path": "blue", "width": 16, "height": 8}}}}]})";
}

TEST(SkeletonRig, SkinsSwapAttachmentsByNameOverTheDefaultSkin) {
    for (const bool classic : {true, false}) {
        SCOPED_TRACE(classic ? "skins as an object" : "skins as a list");
        LogCapture log;
        const auto data = rig(skinRig(classic));
        ASSERT_TRUE(data);
        Skeleton skeleton(data);
        // Gives the attachment's name and the page column of its first corner, or "-" for an empty
        // slot. The name alone would not do, as the skins use the same names for different
        // pictures.
        auto shown = [&](const char* slot) {
            const Attachment* a = skeleton.attachmentOf(*skeleton.findSlot(slot));
            if (!a) return std::string("-");
            return a->name + "@" + std::to_string(static_cast<int>(a->uvs[0] * 64));
        };
        EXPECT_EQ(shown("hat"), "hat@0");   // the default skin alone (u of each picture's first corner)
        EXPECT_EQ(shown("badge"), "-");
        EXPECT_TRUE(skeleton.setSkin("red"));
        // The slot still shows "hat", but the name now finds the red skin's picture, which starts
        // at column 16.
        EXPECT_EQ(shown("hat"), "hat@16");
        EXPECT_EQ(shown("badge"), "badge@16");
        EXPECT_TRUE(skeleton.setSkin("blue"));   // blue has no badge: the red one stays
        // Column 40, not 32, because the blue picture is stored turned: its first corner lies on
        // the far side of the 8 columns it takes.
        EXPECT_EQ(shown("hat"), "hat@40");
        EXPECT_EQ(shown("badge"), "badge@16");
        skeleton.setSlotsToSetupPose();          // the setup pose takes blue, else the default
        EXPECT_EQ(shown("hat"), "hat@40");
        EXPECT_EQ(shown("badge"), "-");
        EXPECT_FALSE(skeleton.setSkin("green"));
        EXPECT_EQ(log.count("\"green\""), 1);
        // Refusing an unknown skin leaves the worn one in place.
        EXPECT_EQ(shown("hat"), "hat@40");
    }
}

TEST(SkeletonRig, SkinOnlyBonesAndConstraintsPoseOnlyWhileTheirSkinIsWorn) {
    const auto data = rig(R"({"bones": [{"name": "root"}, {"name": "cape", "parent": "root", "skin": true}],
        "slots": [{"name": "cape", "bone": "cape", "attachment": "cape"}],
        "skins": [{"name": "default", "attachments": {"cape": {"cape": {"path": "square"}}}},
                  {"name": "hero", "bones": ["cape"]}]})");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    EXPECT_FALSE(skeleton.findBone("cape")->active);
    // A slot on an inactive bone adds nothing to the bounds.
    EXPECT_TRUE(skeleton.getBounds().size.width == 0);
    // This skin brings no attachments, only the bone; the picture still comes from the default
    // skin.
    ASSERT_TRUE(skeleton.setSkin("hero"));
    EXPECT_TRUE(skeleton.findBone("cape")->active);
    // The attachment gives no size, so the 16 is that of its picture in the atlas. The bone is
    // posed by setSkin itself, with no update called here.
    EXPECT_NEAR(skeleton.getBounds().size.width, 16, 1e-4);
}

// One triangle: a vertex on each of two bones 10 apart and one shared half and half.
const char* kWeightedRig = R"({"bones": [{"name": "root"},
        {"name": "left", "parent": "root"}, {"name": "right", "parent": "root", "x": 10}],
    "slots": [{"name": "skin", "bone": "root", "attachment": "web"}],
    "skins": {"default": {"skin": {"web": {"type": "mesh", "path": "red", "hull": 3,
        "uvs": [0, 1, 1, 1, 1, 0], "triangles": [0, 1, 2],
        "vertices": [1, 1, 0, 0, 1,   2, 1, 5, 0, 0.5, 2, -5, 0, 0.5,   1, 2, 0, 5, 1]}}}},
    "animations": {
        "Lift": {"bones": {"right": {"translate": [{"time": 0, "y": 4}]},
                           "left": {"rotate": [{"time": 0, "angle": 90}]}}},
        "Bulge": {"deform": {"default": {"skin": {"web": [{"time": 0, "offset": 2, "vertices": [2, 0]}]}}}}}})";

// Draws through the same batch code as a node and joins the calls into one vertex list. Indices,
// when asked for, are appended to the caller's list and count from the start of the joined
// vertices.
std::vector<Vertex> drawn(const Skeleton& skeleton, const Texture2D* page, std::vector<uint16_t>* indices) {
    SkeletonBatch batch(skeleton.data());
    RecordingRenderer renderer;
    batch.draw(renderer, skeleton, {}, {1, 1, 1, 1}, {page});
    std::vector<Vertex> out;
    for (const auto& call : renderer.calls) {
        // Taken before the insert: after a first call of 4 vertices, index 0 of the next call
        // becomes 4.
        const auto first = static_cast<uint16_t>(out.size());
        out.insert(out.end(), call.vertices.begin(), call.vertices.end());
        if (indices) {
            for (uint16_t i : call.indices) indices->push_back(static_cast<uint16_t>(first + i));
        }
    }
    return out;
}

RefPtr<Texture2D> blankPage() {
    // Opaque white, so that multiplying by the texture leaves the vertex colours as they are.
    const std::vector<uint8_t> pixels(64 * 64 * 4, 255);
    RefPtr<Texture2D> texture = Texture2D::create();
    texture->initWithData(pixels.data(), pixels.size(), PixelFormat::RGBA8888, 64, 64, Size(64, 64));
    // Emptied only after the RefPtr has taken its hold, since an autoreleased texture without
    // another owner would be freed here.
    AutoreleasePool::instance().clear();
    return texture;
}

void expectPoints(const std::vector<Vertex>& vertices, const std::vector<Vec2>& expected) {
    // Ends only this helper, not the calling test, and keeps the loop from reading past a shorter
    // list.
    ASSERT_EQ(vertices.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(vertices[i].position.x, expected[i].x, 1e-4) << "vertex " << i;
        EXPECT_NEAR(vertices[i].position.y, expected[i].y, 1e-4) << "vertex " << i;
    }
}

TEST(SkeletonRig, AWeightedMeshIsMovedByItsBonesAndItsDeformKeys) {
    LogCapture log;
    const auto data = rig(kWeightedRig);
    ASSERT_TRUE(data);
    const RefPtr<Texture2D> page = blankPage();
    Skeleton skeleton(data);
    const std::vector<Vertex> setup = drawn(skeleton, page.get());
    // The shared vertex is 5 right of the left bone at 0 and 5 left of the right bone at 10, so
    // both halves agree on (5, 0). The last vertex hangs on the right bone alone, at 10 + 0 and 0
    // + 5.
    expectPoints(setup, {{0, 0}, {5, 0}, {10, 5}});
    // Texture coordinates on the page: the red picture spans u 16/64 to 32/64, v 0 to 16/64.
    EXPECT_NEAR(setup[0].texCoord.x, 0.25f, 1e-6);
    EXPECT_NEAR(setup[0].texCoord.y, 0.25f, 1e-6);
    EXPECT_NEAR(setup[2].texCoord.x, 0.5f, 1e-6);
    EXPECT_NEAR(setup[2].texCoord.y, 0, 1e-6);

    // The right bone up 4 and the left one turned a quarter: the shared vertex is the mean of
    // (0, 5) on the left bone and (5, 4) on the right one.
    poseAt(skeleton, "Lift", 0);
    expectPoints(drawn(skeleton, page.get()), {{0, 0}, {2.5f, 4.5f}, {10, 9}});
    // Moving the shared vertex's left-bone entry 2 along x moves it 1.
    poseAt(skeleton, "Bulge", 0);
    // Deform values run per weight entry, not per vertex. The offset of 2 passes the first
    // vertex's x and y and lands on the shared vertex's left entry, whose x goes from 5 to 7.
    // Weighted, that is 7 / 2 + 5 / 2 = 6.
    expectPoints(drawn(skeleton, page.get()), {{0, 0}, {6, 0}, {10, 5}});
    EXPECT_TRUE(log.lines().empty());
}

TEST(SkeletonRig, LinkedMeshesShareTheirParentsShapeAndDeformKeys) {
    const auto data = rig(R"({"bones": [{"name": "root"}],
      "slots": [{"name": "flag", "bone": "root", "attachment": "plain"}],
      "skins": {"default": {"flag": {
        "plain": {"type": "mesh", "path": "square", "uvs": [0, 1, 1, 1, 0, 0], "triangles": [0, 1, 2],
                  "vertices": [0, 0, 8, 0, 0, 8], "hull": 3},
        "painted": {"type": "linkedmesh", "path": "red", "parent": "plain"},
        "own": {"type": "linkedmesh", "path": "red", "parent": "plain", "deform": false}}}},
      "animations": {"Wave": {
        "slots": {"flag": {"attachment": [{"time": 0, "name": "painted"}, {"time": 1, "name": "own"}]}},
        "deform": {"default": {"flag": {"plain": [{"time": 0, "vertices": [0, 0, 0, 0, 3, 0]}]}}}}}})");
    ASSERT_TRUE(data);
    const RefPtr<Texture2D> page = blankPage();
    Skeleton skeleton(data);
    // At this time the slot shows "painted", though the deform keys are written for "plain".
    poseAt(skeleton, "Wave", 0.5f);
    const std::vector<Vertex> painted = drawn(skeleton, page.get());
    expectPoints(painted, {{0, 0}, {8, 0}, {3, 8}});          // the parent's keys move it
    // The first vertex has u 0, and the red picture starts at 16/64.
    EXPECT_NEAR(painted[0].texCoord.x, 0.25f, 1e-6);         // over its own picture
    // The slot now shows "own", which shares the shape but opts out of the deform keys, so its
    // third vertex stays at x 0 and does not move to 3.
    poseAt(skeleton, "Wave", 1.5f);
    expectPoints(drawn(skeleton, page.get()), {{0, 0}, {8, 0}, {0, 8}});
}

// Takes each triangle's area without its sign, so winding does not matter. Overlapping triangles
// would count twice, which lets a test notice them. No indices give 0.
double area(const std::vector<Vertex>& v, const std::vector<uint16_t>& indices) {
    double sum = 0;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vec2 a = v[indices[i]].position, b = v[indices[i + 1]].position, c = v[indices[i + 2]].position;
        sum += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
    }
    return sum;
}

TEST(SkeletonRig, AClippingAttachmentCutsTheSlotsUpToItsEnd) {
    // An L-shaped clip (the square 0-10 less its top-right quarter) over a 20 x 20 picture
    // centred on (10, 10); the slot after the clip's end draws whole.
    const auto data = rig(R"({"bones": [{"name": "root"}],
      "slots": [{"name": "clip", "bone": "root", "attachment": "clip"},
                {"name": "inside", "bone": "root", "attachment": "pic"},
                {"name": "after", "bone": "root", "attachment": "pic"}],
      "skins": {"default": {
        "clip": {"clip": {"type": "clipping", "end": "inside", "vertexCount": 6,
                          "vertices": [0, 0, 10, 0, 10, 5, 5, 5, 5, 10, 0, 10]}},
        "inside": {"pic": {"path": "square", "x": 10, "y": 10, "width": 20, "height": 20}},
        "after": {"pic": {"path": "square", "x": 10, "y": 10, "width": 20, "height": 20}}}}})");
    ASSERT_TRUE(data);
    const RefPtr<Texture2D> page = blankPage();
    Skeleton skeleton(data);
    // Hides the slot behind the clip so that the area measured is that of the clipped picture
    // alone.
    skeleton.findSlot("after")->attachment = -1;
    std::vector<uint16_t> indices;
    const std::vector<Vertex> clipped = drawn(skeleton, page.get(), &indices);
    // The picture covers the whole clip, so what remains is the clip's own area: 10 x 10 less 5 x
    // 5.
    EXPECT_NEAR(area(clipped, indices), 75, 1e-3);
    for (const Vertex& v : clipped) {
        EXPECT_TRUE(v.position.x > -1e-4 && v.position.x < 10 + 1e-4 && v.position.y > -1e-4 && v.position.y < 10 + 1e-4);
        // Nothing may lie in the notch. Treating the clip as its convex outline would put vertices
        // there and also give a larger area.
        EXPECT_FALSE(v.position.x > 5 + 1e-4 && v.position.y > 5 + 1e-4);
        // Texture coordinates stay those of the picture at that point: u = x / 20 of 16/64.
        EXPECT_NEAR(v.texCoord.x, v.position.x / 20 * 0.25f, 1e-5);
        // The picture's v runs downwards while y runs up: v is 0 at y 20 and 16/64 at y 0.
        EXPECT_NEAR(v.texCoord.y, (20 - v.position.y) / 20 * 0.25f, 1e-5);
    }

    // Brings the "after" picture back before the other one is hidden.
    skeleton.setSlotsToSetupPose();
    // The slot at which the clip ends now shows nothing, yet the clip has to end there all the
    // same, or the next slot would be cut.
    skeleton.findSlot("inside")->attachment = -1;
    // The helper appends, so the indices of the first drawing have to go.
    indices.clear();
    const std::vector<Vertex> whole = drawn(skeleton, page.get(), &indices);
    // The full 20 x 20 picture.
    EXPECT_NEAR(area(whole, indices), 400, 1e-3);
}

TEST(SkeletonRig, BoundingBoxesAnswerHitTestsAsTheFigureMoves) {
    const auto data = rig(R"({"bones": [{"name": "root"}, {"name": "head", "parent": "root", "x": 50}],
      "slots": [{"name": "body", "bone": "root", "attachment": "body"},
                {"name": "face", "bone": "head", "attachment": "face"}],
      "skins": {"default": {
        "body": {"body": {"type": "boundingbox", "vertexCount": 3, "vertices": [0, 0, 40, 0, 0, 40]}},
        "face": {"face": {"type": "boundingbox", "vertexCount": 4, "vertices": [-5, -5, 5, -5, 5, 5, -5, 5]}}}}})");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    EXPECT_EQ(skeleton.hitBoundingBox({10, 10}), skeleton.findSlot("body"));
    // The long side is the line x + y = 40: this point adds up to 60, while (10, 10) adds up to
    // 20.
    EXPECT_EQ(skeleton.hitBoundingBox({30, 30}), nullptr);   // beyond the triangle's long side
    // The box belongs to the head bone at x 50, so it spans 45 to 55.
    EXPECT_EQ(skeleton.hitBoundingBox({52, 3}), skeleton.findSlot("face"));
    skeleton.findBone("head")->rotation = 45;
    skeleton.findBone("head")->y = 20;
    skeleton.updateWorldTransform();
    // The box is now a diamond about (50, 20) whose corners are about 7.07 away. This point is 4.5
    // off in both directions, and 4.5 + 4.5 = 9 lies beyond its side. Before the turn, the same
    // offset was inside the half width of 5.
    EXPECT_FALSE(skeleton.boundingBoxContains(*skeleton.findSlot("face"), {54.5f, 24.5f}));   // a corner turned away
    // Straight above the centre by 6.5, within the corner at 7.07 but outside an unturned box.
    EXPECT_TRUE(skeleton.boundingBoxContains(*skeleton.findSlot("face"), {50, 26.5f}));       // a corner turned in
    EXPECT_TRUE(skeleton.getBounds().size.width == 0);   // bounding boxes are not drawn
}

TEST(SkeletonRig, SlotBlendModesReachTheRenderer) {
    const auto data = rig(R"({"bones": [{"name": "root"}],
      "slots": [{"name": "a", "bone": "root", "attachment": "pic"},
                {"name": "b", "bone": "root", "attachment": "pic"},
                {"name": "glow", "bone": "root", "attachment": "pic", "blend": "additive"},
                {"name": "shade", "bone": "root", "attachment": "pic", "blend": "multiply"},
                {"name": "shine", "bone": "root", "attachment": "pic", "blend": "screen"}],
      "skins": {"default": {"a": {"pic": {"path": "square"}}, "b": {"pic": {"path": "square"}},
        "glow": {"pic": {"path": "square"}}, "shade": {"pic": {"path": "square"}}, "shine": {"pic": {"path": "square"}}}}})");
    ASSERT_TRUE(data);
    const RefPtr<Texture2D> page = blankPage();
    Skeleton skeleton(data);
    SkeletonBatch batch(*data);
    RecordingRenderer renderer;
    batch.draw(renderer, skeleton, {}, {1, 1, 1, 1}, {page.get()});
    std::vector<BlendFunc> blends;
    for (const auto& call : renderer.calls) blends.push_back(call.blend);
    // Five slots give four calls, in slot order: neighbours with the same blend mode are joined,
    // and a change of mode starts a new call.
    EXPECT_EQ(blends, (std::vector<BlendFunc>{kBlendAlphaNonPremultiplied, kBlendAdditive, kBlendMultiply, kBlendScreen}));
    // Two pictures of four corners each.
    EXPECT_EQ(renderer.calls[0].vertices.size(), 8u);   // the two normal slots share a call
}

TEST(SkeletonRig, BlendModesMixWithWhatIsBeneath) {
    using Rgb = std::array<int, 3>;
    // A real renderer and not the recording one, because the blended pixels themselves are
    // checked.
    SdlRenderer& renderer = headlessRenderer();
    const RefPtr<Texture2D> page = blankPage();
    // A flat mid-grey quad drawn in each mode over a backdrop of (200, 100, 0).
    const Vertex quad[4] = {{{0, 0}, {128, 128, 128, 255}, {0, 0}}, {{8, 0}, {128, 128, 128, 255}, {0, 0}},
                            {{8, 8}, {128, 128, 128, 255}, {0, 0}}, {{0, 8}, {128, 128, 128, 255}, {0, 0}}};
    const uint16_t indices[6] = {0, 1, 2, 2, 3, 0};
    // Worked per channel on 0-255. Additive: 200 + 128 is held at 255, 100 + 128 = 228. Multiply:
    // 200 * 128 / 255 is about 100. Screen: 255 - 55 * 127 / 255 is about 228.
    const struct {
        BlendFunc blend;
        Rgb expected;
    } cases[] = {
        {kBlendAdditive, {255, 228, 128}},
        {kBlendMultiply, {100, 50, 0}},
        {kBlendScreen, {228, 178, 128}},   // 1 - (1 - a)(1 - b)
    };
    for (const auto& c : cases) {
        const int target = renderer.createTarget(8, 8);
        ASSERT_GT(target, 0);
        const Color4B backdrop{200, 100, 0, 255};
        // The backdrop fills the target before the quad is drawn, giving the blend a known colour
        // to mix with.
        renderer.pushTarget(target, &backdrop);
        renderer.drawTriangles(page.get(), quad, 4, indices, 6, c.blend);
        renderer.popTarget();
        std::vector<uint8_t> rgba;
        int width = 0, height = 0;
        ASSERT_TRUE(renderer.readPixels(target, rgba, width, height));
        renderer.destroyTarget(target);
        // The pixel at column 4 of row 4, in the middle of the 8 x 8 target and away from the
        // quad's edges, at four bytes a pixel.
        const size_t i = (static_cast<size_t>(4) * width + 4) * 4;
        // The tolerance of 3 leaves room for a renderer's rounding. Alpha is not compared.
        for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(rgba[i + ch], c.expected[ch], 3) << "channel " << ch;
    }
}

// The exact curve, solved in doubles by bisection.
double easedAt(double t, double cx1, double cy1, double cx2, double cy2) {
    // One coordinate of a cubic curve whose ends are fixed at 0 and 1, so only the two inner
    // control values are passed.
    auto at = [](double s, double p1, double p2) {
        return 3 * (1 - s) * (1 - s) * s * p1 + 3 * (1 - s) * s * s * p2 + s * s * s;
    };
    // Bisection works because x only rises along the curve while both inner x values lie between 0
    // and 1. A hundred halvings narrow the range to the limit of a double.
    double lo = 0, hi = 1;
    for (int i = 0; i < 100; ++i) {
        const double mid = (lo + hi) / 2;
        (at(mid, cx1, cx2) < t ? lo : hi) = mid;
    }
    // The parameter found for the time gives the eased value on the y side of the curve.
    return at((lo + hi) / 2, cy1, cy2);
}

TEST(SkeletonRig, BezierKeysFollowTheCurveWithinAHundredthOfAUnit) {
    // A sharp ease-in-out over 100 units and 360 degrees, in both forms of the curve.
    const auto data = rig(R"({"bones": [{"name": "root"}, {"name": "a", "parent": "root"}, {"name": "b", "parent": "root"}],
      "animations": {"Ease": {"bones": {
        "a": {"translate": [{"time": 0, "x": 0, "curve": [0.9, 0.05, 0.1, 0.95]}, {"time": 2, "x": 100}]},
        "b": {"rotate": [{"time": 0, "angle": 0, "curve": 0.9, "c2": 0.05, "c3": 0.1, "c4": 0.95}, {"time": 2, "angle": 170}]}}}}})");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    double worstX = 0, worstAngle = 0;
    // Samples the 2 s in 401 places, both ends included, so errors between the points of an
    // approximated curve are seen too.
    for (int i = 0; i <= 400; ++i) {
        const float time = 2.0f * static_cast<float>(i) / 400;
        poseAt(skeleton, "Ease", time);
        const double eased = easedAt(time / 2.0, 0.9, 0.05, 0.1, 0.95);
        worstX = std::max(worstX, std::fabs(skeleton.findBone("a")->x - 100 * eased));
        // The turn runs from 0 to 170 degrees. The same curve is written here as four separate
        // members and above as an array, so both forms have to read alike.
        worstAngle = std::max(worstAngle, std::fabs(skeleton.findBone("b")->rotation - 170 * eased));
    }
    // Checks the largest error only: 0.01 on a way of 100 units is one part in ten thousand.
    EXPECT_LT(worstX, 0.01);
    EXPECT_LT(worstAngle, 0.01);
}

TEST(SkeletonRig, AnAttachmentOfAnUnknownKindIsLeftOutWithOneLine) {
    LogCapture log;
    const auto data = rig(R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "a"}],
      "skins": {"default": {"s": {"a": {"type": "hologram"}, "b": {"path": "red"}}}}})");
    // An unknown kind costs only that attachment, unlike the broken rigs of the next test, which
    // are refused as a whole.
    ASSERT_TRUE(data);
    EXPECT_EQ(data->findAttachment(0, "a"), -1);
    // The neighbour in the same slot is still loaded; -1 means not found, so an index is 0 or
    // more.
    EXPECT_GE(data->findAttachment(0, "b"), 0);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].message.find("hologram attachments"), std::string::npos);
}

TEST(SkeletonRig, BadRigDataFailsWithOneLogLine) {
    // The numbers are broken by small steps: the weight names bone 3 of a one-bone rig, the
    // triangle uses vertex 3 where 0 to 2 exist, and the deform keys write 3 values from offset 4
    // into 6. In the mesh cut short, the second vertex announces two bones but only two more
    // numbers follow. The timeline for the unknown skin is refused although its key list is empty.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"unknown inheritance", R"({"bones": [{"name": "root", "transform": "sideways"}]})"},
        {"IK of three bones",
         R"({"bones": [{"name": "r"}, {"name": "a", "parent": "r"}, {"name": "b", "parent": "a"}],
             "ik": [{"name": "k", "bones": ["r", "a", "b"], "target": "r"}]})"},
        {"IK bones that are not parent and child",
         R"({"bones": [{"name": "r"}, {"name": "a", "parent": "r"}, {"name": "b", "parent": "r"}],
             "ik": [{"name": "k", "bones": ["a", "b"], "target": "r"}]})"},
        {"IK target unknown", R"({"bones": [{"name": "r"}], "ik": [{"name": "k", "bones": ["r"], "target": "x"}]})"},
        {"weight on an unknown bone",
         R"({"bones": [{"name": "r"}], "slots": [{"name": "s", "bone": "r"}], "skins": {"default": {"s": {"m":
             {"type": "mesh", "path": "red", "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2],
              "vertices": [1, 0, 0, 0, 1, 1, 3, 0, 0, 1, 1, 0, 0, 0, 1]}}}}})"},
        {"weighted vertices cut short",
         R"({"bones": [{"name": "r"}], "slots": [{"name": "s", "bone": "r"}], "skins": {"default": {"s": {"m":
             {"type": "mesh", "path": "red", "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2],
              "vertices": [1, 0, 0, 0, 1, 2, 0, 0]}}}}})"},
        {"triangle past the vertices",
         R"({"bones": [{"name": "r"}], "slots": [{"name": "s", "bone": "r"}], "skins": {"default": {"s": {"m":
             {"type": "mesh", "path": "red", "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 3],
              "vertices": [0, 0, 1, 0, 0, 1]}}}}})"},
        {"deform keys past the vertices",
         R"({"bones": [{"name": "r"}], "slots": [{"name": "s", "bone": "r"}], "skins": {"default": {"s": {"m":
             {"type": "mesh", "path": "red", "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2],
              "vertices": [0, 0, 1, 0, 0, 1]}}}},
             "animations": {"a": {"deform": {"default": {"s": {"m": [{"offset": 4, "vertices": [1, 1, 1]}]}}}}}})"},
        {"linked mesh without its parent",
         R"({"bones": [{"name": "r"}], "slots": [{"name": "s", "bone": "r"}], "skins": {"default": {"s": {"m":
             {"type": "linkedmesh", "path": "red", "parent": "none"}}}}})"},
        {"clipping ends at an unknown slot",
         R"({"bones": [{"name": "r"}], "slots": [{"name": "s", "bone": "r"}], "skins": {"default": {"s": {"c":
             {"type": "clipping", "end": "x", "vertexCount": 3, "vertices": [0, 0, 1, 0, 0, 1]}}}}})"},
        {"timeline of an unknown skin's attachment",
         R"({"bones": [{"name": "r"}], "slots": [{"name": "s", "bone": "r"}],
             "animations": {"a": {"deform": {"other": {"s": {"m": []}}}}}})"},
        {"unknown blend mode", R"({"bones": [{"name": "r"}], "slots": [{"name": "s", "bone": "r", "blend": "glow"}]})"},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        // Made anew for each case, so each count covers one rig only.
        LogCapture log;
        EXPECT_EQ(rig(text), nullptr);
        // Exactly one line: the failure is neither silent nor reported again on the way out. It
        // asserts because the next check reads the first line.
        ASSERT_EQ(log.lines().size(), 1u);
        // The line has to name the file, so that a broken rig can be found among many.
        EXPECT_NE(log.lines()[0].message.find("rig.json"), std::string::npos);
    }
}

} // namespace
