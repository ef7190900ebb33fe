/*
 * Provides the shared setup of the kit's tests and their view of the audio engine. The file paths
 * are set before the rider is loaded, since its files are found through them. Sounds are matched
 * by part of their path.
 */
#include "KitFixtures.h"

#include "engine/Audio.h"
#include "engine/FileUtils.h"
#include "kit/Globals.h"

using namespace engine;

void useKitFiles() {
    FileUtils::getInstance()->setSearchPaths({BEDTIME_ASSETS_DIR, BEDTIME_FIXTURES_DIR "/kit"});
    FileUtils::getInstance()->clearMissingFiles();
}

SkeletonAnimation* addRider(Node* parent) {
    SkeletonAnimation* rider = SkeletonAnimation::createWithFile("rider.json", "rider.atlas");
    // A rider without a parent is returned unattached, and a failed load gives null.
    if (rider && parent) parent->addChild(rider);
    return rider;
}

// The old size is saved before the body overwrites the global; the destructor puts it back.
KitStage::KitStage(Size screen) : savedScreen(My_ScreenSize) {
    useKitFiles();
    My_ScreenSize = screen;
    scene = game.runScene();
    layer = Layer::create();
    scene->addChild(layer);
    rider = addRider(scene);
}

KitStage::~KitStage() { My_ScreenSize = savedScreen; }

int effectPlays(const std::string& file) {
    int count = 0;
    for (const AudioCall& call : AudioEngine::getInstance()->getHistory()) {
        count += call.what == "playEffect" && call.file.find(file) != std::string::npos;
    }
    return count;
}

bool effectPlaying(const std::string& file) {
    for (const PlayingEffect& effect : AudioEngine::getInstance()->getPlayingEffects()) {
        if (effect.file.find(file) != std::string::npos) return true;
    }
    return false;
}
