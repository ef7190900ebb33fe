/*
 * Launches the game into level 5 and plays it to chosen points. Mosquitoes move, so a swat is
 * decided tick by tick: swatWhen() looks for one that is wanted, reachable and not covered by a
 * lower-numbered one, and taps it before time moves on. The hunt, the tube, the cream and the net
 * must be played in that order, because each stage works with what the earlier ones bring out;
 * playToItsEnd() runs them so.
 */
#include "Level5Moment.h"

#include "GameHarness.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Menu.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "kit/Globals.h"
#include "kit/SkeletonSprite.h"
#include "levels/Phase5.h"
#include "menus/LevelScreen.h"
#include "menus/MainScreen.h"

using engine::Vec2;

namespace {

constexpr float kCanvasMargin = 30;
constexpr float kBlobAboveFinger = 50;

// The bounds are strict: x must lie between 30 and 994, y between 30 and 738.
bool onCanvas(Vec2 point) {
    return point.x > kCanvasMargin && point.x < 1024 - kCanvasMargin && point.y > kCanvasMargin &&
           point.y < 768 - kCanvasMargin;
}

// The swat takes the first mosquito under the finger.
bool lowerOneUnder(const Phase5& level, int mosquito, Vec2 screenPoint) {
    // The boxes are compared in the layer's space, so the screen point is converted first. Only
    // lower numbers matter: for mosquito 3 the loop tests 1 and 2, for mosquito 1 nothing. Those
    // already swatted do not block.
    const Vec2 point = level.convertToNodeSpace(screenPoint);
    for (int j = 1; j < mosquito; ++j) {
        const engine::SkeletonAnimation* other = level.getMosquito(j);
        if (other && other->getTag() < Phase5::kSwatted && other->getBoundingBox().containsPoint(point)) return true;
    }
    return false;
}

// The condition is tested before each tick, so one that already holds costs no time. Running out
// of time is not reported; the caller simply goes on.
void waitUntil(GameHarness& game, const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / GameHarness::kTick) && !done(); ++i) game.ticks(1);
}

} // namespace

void playToLevel5BusiestMoment(GameHarness& game) {
    game.startGame();
    MainScreen* title = waitFor<MainScreen>(game, 1.0);
    if (!title) return;
    game.advance(3.6);   // the title's opening
    game.tapNode(title->getPlayItem());
    LevelScreen* map = waitFor<LevelScreen>(game, 3.0);
    if (!map) return;
    game.advance(2.6);   // the map takes touches after its opening steps
    game.tapNode(map->getHitArea(5));
    Phase5* level = waitFor<Phase5>(game, 2.0);
    if (!level) return;
    game.advance(1.0);   // past the entering fade; all three mosquitoes are off on their first flight
    level5::swatWhen(game, *level, [](int) { return true; }, 2.0);
    game.advance(0.75);   // the hand shows, the burst is due, the swatted mosquito is about to fall
}

namespace level5 {

// Only the centre has to be on the canvas, not the whole box, since the centre is where the tap
// goes.
bool reachable(const Phase5& level, int mosquito) {
    const engine::SkeletonAnimation* m = level.getMosquito(mosquito);
    return m && m->getTag() < Phase5::kSwatted && onCanvas(centreOf(m));
}

int swatWhen(GameHarness& game, Phase5& level, const std::function<bool(int)>& wanted, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / GameHarness::kTick); ++i) {
        if (dispatchOn()) {
            for (int j = 1; j <= Phase5::kMosquitoCount; ++j) {
                if (!wanted(j) || !reachable(level, j)) continue;
                const Vec2 point = centreOf(level.getMosquito(j));
                if (lowerOneUnder(level, j, point)) continue;
                game.tap(point);
                // Returns without ticking, so the caller sees the level right after the swat. The
                // result is the mosquito's number, or 0 when time ran out.
                return j;
            }
        }
        game.ticks(1);
    }
    return 0;
}

void huntToTheEnd(GameHarness& game, Phase5& level) {
    for (int swat = 0; swat < Phase5::kHuntLength; ++swat) {
        // A swat that never comes ends the hunt early, without the wait for the tube.
        if (swatWhen(game, level, [](int) { return true; }) == 0) return;
    }
    // The tube is tested for null before isBusy() is asked about it.
    waitUntil(game, [&] { return dispatchOn() && level.getTube() && !Phase5::isBusy(level.getTube()); }, 6.0);
}

void squeezeTube(GameHarness& game, Phase5& level) {
    game.tapNode(level.getTube());
    waitUntil(game, [&] { return level.getCreamBlob()->isVisible(); }, 1.5);
}

void rubOver(GameHarness& game, Phase5& level, Vec2 layerPoint) {
    // The cream rides above the finger, so the finger aims lower for the cream to cover the spot:
    // with a scale of 1, a spot at y 400 puts the finger at 350. The offset is in layer units and
    // so is taken off before the conversion.
    const Vec2 finger = layerPoint - Vec2(0, kBlobAboveFinger * designScale().sy);
    game.touchMove(level.convertToWorldSpace(finger));
}

void healEveryBite(GameHarness& game, Phase5& level) {
    // The blob has to be showing already, which squeezeTube() waits for.
    game.touchDown(centreOf(level.getCreamBlob()));
    for (int k = 1; k <= Phase5::kBiteCount; ++k) {
        const SkeletonSprite* mark = level.getInjury(k);
        // Rubs until the mark has faded out, for at most 100 ticks a bite, so a mark that does not
        // heal cannot hang the run. A missing mark is skipped.
        for (int move = 0; mark && mark->getOpacity() > 0 && move < 100; ++move) {
            rubOver(game, level, level.getBiteSpot(k));
            game.ticks(1);
        }
    }
    game.touchUp(centreOf(level.getCreamBlob()));
}

void closeTheNet(GameHarness& game, Phase5& level) {
    // Only the right half's tag is watched, then both halves are tapped with no tick between them.
    waitUntil(game, [&] { return level.getHalfCurtainRight()->getTag() == Phase5::kCurtainReady; }, 6.0);
    game.tapNode(level.getHalfCurtainLeft());
    game.tapNode(level.getHalfCurtainRight());
}

void playToItsEnd(GameHarness& game, Phase5& level) {
    huntToTheEnd(game, level);
    squeezeTube(game, level);
    healEveryBite(game, level);
    closeTheNet(game, level);
}

} // namespace level5
