/*
 * Loads hero fixture files from disk and checks the engine's skeleton code against hand-computed
 * numbers, from parsing through to drawn pixels. Exported JSON and an atlas become shared
 * SkeletonData; Skeleton instances built on it hold the changeable pose, and AnimationState
 * advances tracks and applies them to a skeleton. SkeletonBatch then turns the posed slots into
 * textured quads, recorded as calls or rendered to an offscreen target. The order matters
 * throughout: local values are set first, world transforms are derived from them, and bounds or
 * quads are read last. Many expected values depend on the exact contents of the hero fixtures, so
 * editing those means recomputing numbers here.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HeadlessRenderer.h"
#include "LogCapture.h"
#include "RecordingRenderer.h"
#include "engine/AnimationState.h"
#include "engine/SdlRenderer.h"
#include "engine/Skeleton.h"
#include "engine/SkeletonData.h"
#include "engine/Texture.h"
#include "skeleton/SkeletonBatch.h"

using namespace engine;

namespace {

std::string fixturePath(const std::string& name) { return std::string(BEDTIME_FIXTURES_DIR) + "/skeleton/" + name; }

// A file that cannot be opened yields an empty string, so a missing fixture shows up later as a
// failed parse and not here.
std::string readFixture(const std::string& name) {
    std::ifstream file(fixturePath(name));
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::shared_ptr<SkeletonData> loadHero(const char* json = "hero.json", const char* atlas = "hero.atlas") {
    return SkeletonData::load(fixturePath(json), fixturePath(atlas), 1);
}

// Poses the skeleton with one animation at one time, from the setup pose.
void expectRectNear(const Rect& actual, const Rect& expected) {
    // Checking the four numbers separately makes a failure name the component that is off, and the
    // tolerance absorbs float error from the bone transforms.
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-4);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-4);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-4);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-4);
}

// Resetting first makes the result independent of any earlier pose, so tests may jump between
// times in any order. World transforms come last because they are derived from the local values
// the animation has just written. The animation name must exist in the data, since the lookup
// result is dereferenced directly.
void poseAt(Skeleton& skeleton, const char* animation, float time) {
    skeleton.setToSetupPose();
    skeleton.data().findAnimation(animation)->apply(skeleton, time, false);
    skeleton.updateWorldTransform();
}

// The fixture holds two clips called Idle, 1.5 s and 3 s long. Both stay in the list, while lookup
// by name returns the 1.5 s one.
TEST(SkeletonData, AnimationsKeepFileOrderAndTheFirstOfTwoNamesWins) {
    LogCapture log;
    const auto data = loadHero();
    ASSERT_TRUE(data);
    std::vector<std::pair<std::string, float>> listed;
    for (const AnimationClip& clip : data->animations()) listed.emplace_back(clip.name, clip.duration);
    const std::vector<std::pair<std::string, float>> expected = {
        {"Idle", 1.5f}, {"Wave", 1.0f}, {"Blink", 1.0f}, {"Cheer", 2.0f}, {"Idle", 3.0f}};
    EXPECT_EQ(listed, expected);   // Cheer's event at 2 s counts towards its length
    EXPECT_FLOAT_EQ(data->findAnimation("Idle")->duration, 1.5f);
    // Lookup is case-sensitive and gives null when nothing matches.
    EXPECT_EQ(data->findAnimation("idle"), nullptr);
}

TEST(SkeletonData, WhatIsNotPlayedIsReportedOnOneLine) {
    // The capture has to exist before the load, because the line under test is logged while
    // loading.
    LogCapture log;
    ASSERT_TRUE(loadHero());
    // Fatal on purpose: the next statement indexes the first line.
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string& line = log.lines()[0].message;
    EXPECT_NE(line.find("hero.json"), std::string::npos);
    EXPECT_NE(line.find("events timelines"), std::string::npos);
    EXPECT_EQ(line.find("mesh"), std::string::npos);    // meshes and shear keys are played
    EXPECT_EQ(line.find("shear"), std::string::npos);
}

// Each load pairs a different JSON layout with a different atlas form, so one comparison covers
// both differences.
TEST(SkeletonData, BothAtlasFormsAndBothSkinLayoutsReadAlike) {
    LogCapture log;
    const auto classic = loadHero("hero_classic.json", "hero.atlas");
    const auto newer = loadHero("hero.json", "hero_bounds.atlas");
    ASSERT_TRUE(classic && newer);
    for (const Attachment& a : classic->attachments()) {
        // Attachments are matched by slot and name, not by position, so the two files may list
        // them in different orders. A negative index means there is no such attachment.
        const int same = newer->findAttachment(a.slot, a.name);
        ASSERT_GE(same, 0) << a.name;
        EXPECT_EQ(a.offset, newer->attachments()[same].offset);
        EXPECT_EQ(a.uvs, newer->attachments()[same].uvs);
    }
    Skeleton a(classic), b(newer);
    // Matching parsed data is not enough, so a rotation timeline and a colour timeline are also
    // played on both skeletons.
    poseAt(a, "Cheer", 0.25f);
    poseAt(b, "Cheer", 0.25f);
    EXPECT_NEAR(a.findBone("body")->rotation, b.findBone("body")->rotation, 1e-4);
    poseAt(a, "Blink", 0.75f);
    poseAt(b, "Blink", 0.75f);
    EXPECT_NEAR(a.findSlot("glow")->color.a, 0.5f, 1e-4);
    EXPECT_NEAR(b.findSlot("glow")->color.a, 0.5f, 1e-4);
}

TEST(SkeletonAtlas, RegionsTrimmedAndRotated) {
    const auto atlas = SkeletonAtlas::parse(readFixture("hero.atlas"), "hero.atlas");
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->pages().size(), 1u);
    EXPECT_EQ(atlas->pages()[0].file, "hero.png");
    EXPECT_EQ(atlas->pages()[0].path, "hero.png");
    // The second argument also supplies the folder of the page images: the directory part of the
    // atlas path is put in front of the page's file name. A bare atlas name, as above, leaves the
    // page path bare too.
    EXPECT_EQ(SkeletonAtlas::parse(readFixture("hero.atlas"), "art/cat/hero.atlas")->pages()[0].path,
              "art/cat/hero.png");
    const AtlasRegion* arm = atlas->findRegion("arm");
    ASSERT_TRUE(arm);
    EXPECT_TRUE(arm->rotated);
    // Stored turned, the 8 x 4 picture takes 4 x 8 pixels of the 64 x 32 page.
    EXPECT_FLOAT_EQ(arm->u2 - arm->u, 4.0f / 64);
    EXPECT_FLOAT_EQ(arm->v2 - arm->v, 8.0f / 32);

    // The trimmed glow (6 x 6 of an 8 x 8 picture, 1 px in) keeps the untrimmed picture's place.
    const auto data = loadHero();
    const RegionAttachment& glow = data->attachments()[data->findAttachment(data->findSlot("glow"), "glow")];
    // The array holds x, y pairs in the order bottom-left, top-left, top-right, bottom-right. The
    // full 8 x 8 picture would span -4 to 4 and 26 to 34; taking 1 px off each side leaves -3 to 3
    // and 27 to 33.
    EXPECT_EQ(glow.offset, (std::array<float, 8>{-3, 27, -3, 33, 3, 33, 3, 27}));
    // The arm's upright top-right corner sits at the packed rectangle's top-left.
    const RegionAttachment& armQuad = data->attachments()[data->findAttachment(data->findSlot("arm"), "arm")];
    // Elements 4 and 5 are the third corner, the top-right one in the corner order used by the
    // offsets.
    EXPECT_FLOAT_EQ(armQuad.uvs[4], arm->u);
    EXPECT_FLOAT_EQ(armQuad.uvs[5], arm->v);
}

TEST(Skeleton, ChildBoneFollowsItsParentAtAKeyTime) {
    LogCapture log;
    Skeleton skeleton(loadHero());
    // The pointer is fetched once and read after every pose, which relies on poses updating the
    // bones in place.
    const SkeletonBone* arm = skeleton.findBone("arm");

    poseAt(skeleton, "Wave", 1.0f);   // body turned 90 degrees and scaled 2; arm moved up 3
    // The arm sits at (10, 3) in the body's space. Scaled by 2 that is (20, 6), turned 90 degrees
    // it is (-6, 20), and adding the body's position (0, 10) gives (-6, 30).
    EXPECT_NEAR(arm->worldX, -6, 1e-4);
    EXPECT_NEAR(arm->worldY, 30, 1e-4);
    EXPECT_NEAR(arm->getWorldScaleX(), 2, 1e-5);
    EXPECT_NEAR(arm->getWorldScaleY(), 2, 1e-5);
    // The rotation field is local to the parent, so the arm still reads 0 while the body that
    // carries it is turned by 90.
    EXPECT_FLOAT_EQ(arm->rotation, 0);
    EXPECT_FLOAT_EQ(skeleton.findBone("body")->rotation, 90);

    poseAt(skeleton, "Wave", 0.25f);   // halfway keys interpolate; the stepped arm stays put
    // A quarter of the way to the key at 1 s, the body is turned 22.5 degrees and scaled 1.25,
    // which puts the arm 10 * 1.25 = 12.5 from the body's origin. Its own y is still 0, because
    // the stepped key takes effect at 0.5 s.
    EXPECT_NEAR(arm->worldX, 12.5f * std::cos(degreesToRadians(22.5f)), 1e-3);
    EXPECT_NEAR(arm->worldY, 10 + 12.5f * std::sin(degreesToRadians(22.5f)), 1e-3);
    EXPECT_NEAR(arm->getWorldScaleX(), 1.25f, 1e-5);
}

TEST(Skeleton, CurvesEaseStepAndHold) {
    LogCapture log;
    Skeleton skeleton(loadHero());
    const SkeletonBone* body = skeleton.findBone("body");
    // Every call poses from scratch, so the times can be asked for in any order.
    auto bodyRotationAt = [&](float t) {
        poseAt(skeleton, "Cheer", t);
        return body->rotation;
    };
    // The eased curve starts slowly and is symmetric about its middle.
    EXPECT_LT(bodyRotationAt(0.25f), 22.5f * 0.75f);
    // A linear curve would give 22.5 at 0.25 s, and the check above wants less than 16.875.
    // Symmetry means that what the curve lacks at 0.25 s it has gained at 0.75 s, so the two
    // values add up to the full 90.
    EXPECT_NEAR(bodyRotationAt(0.25f) + bodyRotationAt(0.75f), 90, 0.05);
    EXPECT_NEAR(bodyRotationAt(0.5f), 45, 0.05);
    // 1.7 s is still inside the 2 s clip, where the rotation rests at its final value.
    EXPECT_FLOAT_EQ(bodyRotationAt(1.7f), 90);

    // These two times sit on either side of a stepped key at 0.5 s: nothing is blended before it,
    // and the new value already counts at exactly 0.5 s.
    poseAt(skeleton, "Wave", 0.49f);
    EXPECT_FLOAT_EQ(skeleton.findBone("arm")->y, 0);
    poseAt(skeleton, "Wave", 0.5f);
    EXPECT_FLOAT_EQ(skeleton.findBone("arm")->y, 3);
}

// The animations go through AnimationState and not poseAt, because poseAt starts with the setup
// pose and would wipe the alpha set by hand.
TEST(Skeleton, SlotAlphaSetByCodeStaysUntilATimelineOrTheSetupPoseSetsIt) {
    LogCapture log;
    const auto data = loadHero();
    Skeleton skeleton(data);
    AnimationState state(data);
    SkeletonSlot* glow = skeleton.findSlot("glow");
    EXPECT_FLOAT_EQ(glow->color.a, 1);
    glow->color.a = 0;

    state.setAnimation(0, "Wave", true);
    // 90 ticks of 1/60 s make 1.5 s, so the looping 1 s Wave wraps once, and the wrap must not
    // restore the colour either.
    for (int i = 0; i < 90; ++i) {
        state.update(1 / 60.0f);
        state.apply(skeleton);
    }
    EXPECT_FLOAT_EQ(glow->color.a, 0);

    glow->color.a = 0.2f;
    state.setAnimation(0, "Blink", false);
    state.update(0.25f);
    state.apply(skeleton);
    EXPECT_FLOAT_EQ(glow->color.a, 0.2f);   // before the colour timeline's first key
    // Time adds up across updates: 0.25 + 0.5 puts Blink at 0.75 s, where its colour timeline
    // gives alpha 0.5.
    state.update(0.5f);
    state.apply(skeleton);
    EXPECT_NEAR(glow->color.a, 0.5f, 1e-4);

    glow->color.a = 0;
    skeleton.setSlotsToSetupPose();
    EXPECT_FLOAT_EQ(glow->color.a, 1);
    EXPECT_FLOAT_EQ(glow->color.r, 1);
}

TEST(Skeleton, BoundsFollowTheCurrentAttachments) {
    LogCapture log;
    Skeleton skeleton(loadHero());
    // Bounds are valid straight after construction, without a pose call. The box runs from x -10
    // to 18 and y 5 to 33: the body gives the left and bottom edges, the arm the right edge and
    // the glow the top.
    expectRectNear(skeleton.getBounds(), Rect(-10, 5, 28, 28));

    poseAt(skeleton, "Blink", 0.5f);   // the hat is shown from 0.25 s to 0.75 s
    // A slot's attachment is an index into the data's attachment list, with -1 for none. The
    // literal 3 is the hat's slot index, so it depends on the slot order in the fixture.
    EXPECT_EQ(skeleton.findSlot("hat")->attachment, skeleton.data().findAttachment(3, "hat"));
    skeleton.findSlot("body")->attachment = -1;
    skeleton.findSlot("arm")->attachment = -1;
    skeleton.findSlot("glow")->attachment = -1;
    // With the other slots emptied, the box must shrink to the hat alone.
    expectRectNear(skeleton.getBounds(), Rect(-3, 19, 6, 6));
    // Posing again restores the attachments cleared by hand, and at 0.8 s the hat's own timeline
    // has hidden it again.
    poseAt(skeleton, "Blink", 0.8f);
    EXPECT_EQ(skeleton.findSlot("hat")->attachment, -1);
}

TEST(AnimationState, HigherTracksApplyOverLowerOnes) {
    LogCapture log;
    const auto data = loadHero();
    Skeleton skeleton(data);
    AnimationState state(data);
    // Track 1 is filled before track 0 so that the result can only come from the track number, not
    // from the order of the calls.
    state.setAnimation(1, "Cheer", false);
    state.setAnimation(0, "Wave", false);
    state.update(0.25f);
    state.apply(skeleton);
    Skeleton cheerAlone(data);
    poseAt(cheerAlone, "Cheer", 0.25f);
    EXPECT_FLOAT_EQ(skeleton.findBone("body")->rotation, cheerAlone.findBone("body")->rotation);
    EXPECT_NEAR(skeleton.findBone("body")->scaleX, 1.25f, 1e-5);     // Wave keys what Cheer does not
    state.clearTrack(1);
    state.update(0.25f);
    state.apply(skeleton);
    // With Cheer gone, Wave's linear rotation shows through: after 0.5 s in total it is half of
    // 90.
    EXPECT_NEAR(skeleton.findBone("body")->rotation, 45, 1e-3);
}

TEST(AnimationState, UnknownNamesLogAndChangeNothing) {
    LogCapture log;
    const auto data = loadHero();
    AnimationState state(data);
    state.setAnimation(0, "Wave", true);
    state.update(0.3f);
    // Drops anything logged by the load and the valid call, so the counts below cover just the
    // three rejected ones.
    log.clear();
    EXPECT_EQ(state.setAnimation(0, "wave", false), nullptr);
    EXPECT_EQ(state.addAnimation(0, "Missing", false, 0), nullptr);
    EXPECT_EQ(state.setAnimation(-1, "Wave", false), nullptr);
    EXPECT_EQ(log.count("not found"), 2);
    // Two of the three lines say "not found"; the negative track number is reported in other
    // words.
    EXPECT_EQ(log.lines().size(), 3u);
    ASSERT_TRUE(state.getCurrent(0));
    EXPECT_EQ(state.getCurrent(0)->animation, "Wave");
    EXPECT_NEAR(state.getCurrent(0)->trackTime, 0.3, 1e-6);
    // The rejected add must not leave an entry waiting behind Wave.
    EXPECT_TRUE(state.getQueue(0).empty());
}

// One step of a track script: change the state, let time pass, or check a track.
struct Step {
    enum Kind { Set, Add, ClearAll, Clear, Advance, Expect } kind;
    int track = 0;
    const char* name = nullptr;   // Expect: the current animation, null for an empty track
    bool loop = false;
    float value = 0;              // Add: the delay; Advance: seconds; Expect: the animation time
};

// These builders let a script read like a list of calls. They fill Step by position, so a change
// to its field order has to be repeated in each of them.
Step set(int track, const char* name, bool loop = false) { return {Step::Set, track, name, loop, 0}; }
Step add(int track, const char* name, bool loop = false, float delay = 0) { return {Step::Add, track, name, loop, delay}; }
Step clearAll() { return {Step::ClearAll, 0, nullptr, false, 0}; }
Step clear(int track) { return {Step::Clear, track, nullptr, false, 0}; }
Step advance(float seconds) { return {Step::Advance, 0, nullptr, false, seconds}; }
Step expect(int track, const char* name, float time = 0) { return {Step::Expect, track, name, false, time}; }

struct TrackCase {
    const char* what;
    std::vector<Step> steps;
};

// Each script runs against its own state, and expected times follow from the durations. In the
// second case Wave has looped for 1.25 s when Idle is queued, so the current pass ends at 2 s.
// After 0.7 s more Wave is at 1.95 s, which is 0.95 into its pass; another 0.1 s reaches 2.05 s,
// so Idle is at 0.05.
TEST(AnimationState, SetAddAndClearSequences) {
    // Durations: Idle 1.5, Wave 1, Blink 1, Cheer 2.
    const std::vector<TrackCase> cases = {
        {"queued behind a non-looping entry, it starts when that ends",
         {set(0, "Wave"), add(0, "Idle"), advance(0.5f), expect(0, "Wave", 0.5f), advance(0.6f), expect(0, "Idle", 0.1f)}},
        {"queued behind a looping entry, it starts at the end of the current pass",
         {set(0, "Wave", true), advance(1.25f), add(0, "Idle"), advance(0.7f), expect(0, "Wave", 0.95f), advance(0.1f),
          expect(0, "Idle", 0.05f)}},
        {"queued behind a queued looping entry, that one plays one pass",
         {set(0, "Blink"), add(0, "Wave", true), add(0, "Idle"), advance(1.5f), expect(0, "Wave", 0.5f), advance(1.0f),
          expect(0, "Idle", 0.5f)}},
        {"queued on an empty track, it starts at once",
         {add(1, "Cheer"), expect(1, "Cheer", 0), advance(0.3f), expect(1, "Cheer", 0.3f), expect(0, nullptr)}},
        {"queued behind an entry that has already ended, it starts at the next update",
         {set(0, "Wave"), advance(3), add(0, "Idle"), expect(0, "Wave", 1), advance(0.25f), expect(0, "Idle", 0.25f)}},
        {"one long update crosses two ends", {set(0, "Blink"), add(0, "Wave"), add(0, "Idle"), advance(2.25f), expect(0, "Idle", 0.25f)}},
        {"set replaces at once and drops the queue",
         {set(0, "Wave"), add(0, "Idle"), advance(0.2f), set(0, "Blink"), expect(0, "Blink", 0), advance(1.5f),
          expect(0, "Blink", 1)}},
        {"a non-looping entry stays current and holds its last pose", {set(0, "Cheer"), advance(5), expect(0, "Cheer", 2)}},
        {"a looping entry wraps", {set(0, "Cheer", true), advance(5), expect(0, "Cheer", 1)}},
        {"after clearing, the track is empty and a queued entry starts at once",
         {set(0, "Wave"), add(0, "Idle"), clearAll(), expect(0, nullptr), advance(2), expect(0, nullptr), add(0, "Blink"),
          advance(0.2f), expect(0, "Blink", 0.2f)}},
        {"clearing one track leaves the others",
         {set(0, "Wave", true), set(1, "Blink"), clear(1), advance(0.5f), expect(1, nullptr), expect(0, "Wave", 0.5f)}},
        {"a positive delay counts from the start of the entry before",
         {set(0, "Wave"), add(0, "Idle", false, 0.4f), advance(0.5f), expect(0, "Idle", 0.1f)}},
        {"a positive delay on an empty track waits", {add(1, "Wave", false, 0.5f), advance(0.75f), expect(1, "Wave", 0.25f)}},
    };
    LogCapture log;
    const auto data = loadHero();
    for (const TrackCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new state per case keeps tracks and queues from leaking between scripts, while the
        // loaded data is shared. No skeleton is needed, because update alone moves entries from
        // the queue to the track.
        AnimationState state(data);
        for (const Step& step : c.steps) {
            switch (step.kind) {
            // A failed ASSERT leaves the whole test, so the cases after it do not run.
            case Step::Set: ASSERT_TRUE(state.setAnimation(step.track, step.name, step.loop)); break;
            case Step::Add: ASSERT_TRUE(state.addAnimation(step.track, step.name, step.loop, step.value)); break;
            case Step::ClearAll: state.clearTracks(); break;
            case Step::Clear: state.clearTrack(step.track); break;
            // The 1e-6 limit stops rounding left over from the repeated subtraction from adding
            // one more tiny update.
            case Step::Advance:
                // Fixed ticks as the director runs them, then the remainder.
                for (float left = step.value; left > 1e-6f; left -= 1 / 60.0f) state.update(std::min(left, 1 / 60.0f));
                break;
            case Step::Expect: {
                const SkeletonTrackEntry* current = state.getCurrent(step.track);
                if (!step.name) {
                    EXPECT_EQ(current, nullptr);
                    // Leaves the switch, so the non-null check below is not reached for a track
                    // that should be empty.
                    break;
                }
                ASSERT_TRUE(current);
                EXPECT_EQ(current->animation, step.name);
                // This is the time within the clip, not the time on the track. After 5 s the 2 s
                // Cheer reads 1 when looping (5 - 2 * 2) and 2 when it holds its end.
                EXPECT_NEAR(current->getAnimationTime(), step.value, 1e-4);
                break;
            }
            }
        }
    }
}

TEST(SkeletonData, BadExportsFailWithOneLogLine) {
    const std::string hero = readFixture("hero.json");
    // Breaks one spot of an otherwise valid export, so a case fails for its own reason alone. Only
    // the first match is replaced, and the searched text must occur in the fixture exactly, spaces
    // included, because replace throws when find comes back empty-handed.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = hero;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"cut short early", hero.substr(0, hero.size() / 4)},
        {"cut short late", hero.substr(0, hero.size() * 3 / 4)},
        {"cut before the last brace", hero.substr(0, hero.rfind('}'))},
        {"not an object", "[1, 2]"},
        {"bones not a list", R"({"bones": {"name": "root"}})"},
        {"no bones", R"({"bones": []})"},
        {"unknown parent", replaced(R"("parent": "body")", R"("parent": "leg")")},
        {"slot on an unknown bone", replaced(R"("bone": "root")", R"("bone": "tail")")},
        {"region missing from the atlas", replaced(R"("path": "glow")", R"("path": "halo")")},
        {"bad colour", replaced("ff8000ff", "ff80")},
        {"time that is not a number", replaced(R"("time": 1.5)", R"("time": "late")")},
        {"keys out of order", replaced(R"("time": 0.5, "y": 3)", R"("time": -1, "y": 3)")},
        {"timeline of an unknown bone", replaced(R"("body": { "translate": [ { "x")", R"("tail": { "translate": [ { "x")")},
    };
    // The atlas is valid and shared by all cases, so a null result has to come from the JSON text.
    const auto atlas = SkeletonAtlas::parse(readFixture("hero.atlas"), "hero.atlas");
    ASSERT_TRUE(atlas);
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        // Declared inside the loop so that each case counts its own lines.
        LogCapture log;
        EXPECT_EQ(SkeletonData::parse(text, atlas, 1, "bad.json"), nullptr);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].message.find("bad.json"), std::string::npos);
    }
}

TEST(SkeletonAtlas, BadAtlasesFailWithOneLogLine) {
    const std::string atlas = readFixture("hero.atlas");
    // The cuts are measured from text in the real atlas. "xy: 20" is six characters, so that case
    // ends right after the first number of the pair. In the last case the region starts at 60 and
    // is 8 wide, which reaches 68 on a page 64 wide.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"property before any page", "size: 4,4\nhero.png\n"},
        {"page without a size", "\nhero.png\nformat: RGBA8888\nbody\n  xy: 0, 0\n  size: 2, 2\n"},
        {"cut after a page name", atlas.substr(0, atlas.find("size"))},
        {"cut inside a number list", atlas.substr(0, atlas.find("xy: 20") + 6)},
        {"cut after a region name", atlas.substr(0, atlas.find("glow") + 5)},
        {"unreadable number", "hero.png\nsize: 64,32\nbody\n  xy: 0, zero\n  size: 2, 2\n"},
        {"unsupported turn", "hero.png\nsize: 64,32\nbody\n  rotate: 45\n  xy: 0, 0\n  size: 2, 2\n"},
        {"region outside its page", "hero.png\nsize: 64,32\nbody\n  xy: 60, 0\n  size: 8, 2\n"},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        LogCapture log;
        EXPECT_EQ(SkeletonAtlas::parse(text, "bad.atlas"), nullptr);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].message.find("bad.atlas"), std::string::npos);
    }
    LogCapture log;
    // A missing atlas file must also give a single line, with no second message from a later
    // parsing stage.
    EXPECT_EQ(SkeletonData::load(fixturePath("hero.json"), fixturePath("missing.atlas"), 1), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
}

// The checks use EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
RefPtr<Texture2D> heroTexture() {
    Image* image = Image::create();
    EXPECT_TRUE(image->initWithImageFile(fixturePath("hero.png")));
    RefPtr<Texture2D> texture = Texture2D::create();
    EXPECT_TRUE(texture->initWithImage(image));
    // Must come after the texture has been filled from the image and is held by the RefPtr, since
    // clearing the pool may free the image; the raw image pointer is not to be used past this
    // point.
    AutoreleasePool::instance().clear();   // no director drains it here
    return texture;
}

// Emptying the other slots takes them out of drawing without touching the bones, so the remaining
// slot keeps its place.
void showOnly(Skeleton& skeleton, const char* slotName) {
    for (SkeletonSlot& slot : skeleton.slots()) {
        if (slot.name != slotName) slot.attachment = -1;
    }
}

TEST(SkeletonBatch, TintsEachQuadAndLeavesOutInvisibleSlots) {
    LogCapture log;
    Skeleton skeleton(loadHero());
    const RefPtr<Texture2D> texture = heroTexture();
    SkeletonBatch batch(skeleton.slots().size());
    RecordingRenderer renderer;
    skeleton.findSlot("glow")->color.a = 0;   // hidden by code: not drawn at all
    // The last argument lists textures by atlas page, and the hero atlas has one page.
    batch.draw(renderer, skeleton, AffineTransform{2, 0, 0, 2, 100, 50}, {1, 1, 1, 0.5f}, {texture.get()});

    ASSERT_EQ(renderer.calls.size(), 1u);   // one page, one call
    const auto& call = renderer.calls[0];
    EXPECT_EQ(call.texture, texture.get());
    ASSERT_EQ(call.vertices.size(), 8u);   // body and arm
    // Each quad is two triangles over its four corners, and the second quad's indices are shifted
    // by 4 because both share one vertex list.
    EXPECT_EQ(call.indices, (std::vector<uint16_t>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
    // The body's bottom-left corner (-10, 5) through the node's transform.
    EXPECT_NEAR(call.vertices[0].position.x, 80, 1e-4);
    EXPECT_NEAR(call.vertices[0].position.y, 60, 1e-4);
    // The node's alpha 0.5 becomes 127.5 of 255 and is rounded up to 128.
    EXPECT_EQ(call.vertices[0].color, (Color4B{255, 255, 255, 128}));
    EXPECT_EQ(call.vertices[4].color, (Color4B{255, 128, 0, 128}));   // the arm slot's own colour

    renderer.calls.clear();
    batch.draw(renderer, skeleton, {}, {1, 1, 1, 1}, {nullptr});   // a page that failed to load
    // Slots on a page with a null texture are skipped, so no empty call is made.
    EXPECT_TRUE(renderer.calls.empty());
}

TEST(SkeletonBatch, RotatedAndTrimmedRegionsDrawUpright) {
    using Rgba = std::array<int, 4>;
    LogCapture log;
    SdlRenderer& renderer = headlessRenderer();
    const RefPtr<Texture2D> texture = heroTexture();
    const auto data = loadHero();
    Skeleton arm(data), glow(data);
    // White slot colours keep the slots' own tints out of the sampled pixels.
    arm.findSlot("arm")->color = {1, 1, 1, 1};
    showOnly(arm, "arm");
    showOnly(glow, "glow");
    glow.findSlot("glow")->color = {1, 1, 1, 1};
    SkeletonBatch batch(data->slots().size());

    const int target = renderer.createTarget(64, 64);
    ASSERT_GT(target, 0);
    const Color4B black{0, 0, 0, 255};
    // The opaque black background makes expected colours simple: anything drawn with alpha 0.8
    // ends up at 0.8 * 255 = 204.
    renderer.pushTarget(target, &black);
    batch.draw(renderer, arm, AffineTransform{3, 0, 0, 3, 0, 0}, {1, 1, 1, 1}, {texture.get()});      // x 30-54, y 24-36
    // The glow's quad spans -3 to 3 and 27 to 33, so x covers 2 * -3 + 10 = 4 to 16 and y covers 2
    // * 27 - 50 = 4 to 16.
    batch.draw(renderer, glow, AffineTransform{2, 0, 0, 2, 10, -50}, {1, 1, 1, 1}, {texture.get()});  // x 4-16, y 4-16
    renderer.popTarget();
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    ASSERT_TRUE(renderer.readPixels(target, rgba, width, height));
    renderer.destroyTarget(target);
    // Pixels are read with the top row first, while the test's coordinates count y upwards, so the
    // row is flipped: y 30 of 64 is row 33.
    auto at = [&](int x, int yUp) {
        const size_t i = (static_cast<size_t>(height - 1 - yUp) * width + x) * 4;
        return Rgba{rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    };
    auto expectNear = [](const Rgba& actual, const Rgba& expected) {
        // Alpha is not compared, and the tolerance of 8 leaves room for filtering and rounding.
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(actual[c], expected[c], 8) << "channel " << c;
    };
    // The arm's middle is at x 42, so 34 and 50 each sample well inside one half.
    expectNear(at(34, 30), {0, 255, 0, 255});      // the arm's left half is green
    expectNear(at(50, 30), {0, 0, 255, 255});      // and its right half blue
    // The glow attachment's own colour has alpha 0.8.
    expectNear(at(10, 14), {204, 204, 0, 255});     // the glow's top is yellow
    expectNear(at(10, 6), {204, 204, 204, 255});    // and its bottom white
    // Untrimmed, the picture would begin at 2 * -4 + 10 = 2 in x and 2 * 26 - 50 = 2 in y, so this
    // pixel lies in the margin that trimming removed.
    expectNear(at(2, 2), {0, 0, 0, 255});          // the trimmed margin stays empty
}

} // namespace
