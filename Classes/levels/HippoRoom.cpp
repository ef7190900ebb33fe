/*
 * Builds the scenery shared around the hippo and plays a reaction when the sleeper is tapped. The
 * pop-up and the Zs are created hidden up front, so the finish has only to show them; a picture
 * that fails to load leaves its pointer null.
 */
#include "levels/HippoRoom.h"

#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "kit/Globals.h"
#include "kit/Helpers.h"

using namespace hippo_room;

void HippoRoom::navigate(float) {
    leaveFinished();
}

void HippoRoom::buildPopup() {
    popupBackground = addPicture(this, kPopup, designScale().point(kPopupAt), designScaleVec(), kPopupZOrder);
    if (!popupBackground) return;
    popupBackground->setVisible(false);
    popupBackground->setOpacity(0);
}

void HippoRoom::buildBedPieces() {
    const engine::Vec2 full = designScaleVec();
    bedShadowSprite = addPicture(this, kBedShadow, designScale().point(kBedShadowAt), full);
    backPartSprite = addPicture(this, kBackPart, designScale().point(kBackPartAt), full);
    pillowSprite = addPicture(this, kPillow, designScale().point(kPillowAt), full);
}

void HippoRoom::buildSleepZs() {
    sleepParticle = addParticles(this, kSleepZ, designScale().point(kSleepZAt), scaled(designScaleVec(), kSleepZScale),
                                 kSleepZOrder, false);
    if (sleepParticle) sleepParticle->setVisible(false);
}

void HippoRoom::tapAsleep(const char* tap, const char* sleep) {
    TapSound();
    hippo.playThen(tap, sleep);
    // The same length times playThen's delay, so input returns about when the sleep loop starts; a
    // missing hippo gives 0.
    relockInput(hippo.length(tap));
}
