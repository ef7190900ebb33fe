// A leave that stops every effect is the end of the level's sounds: a sound step still waiting
// on one of its nodes (a cry on a bite mark, a voice on the ointment) must not start over the
// next screen, whichever way the level was left.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameHarness.h"
#include "Level5Moment.h"
#include "LevelTesting.h"
#include "MenuTesting.h"
#include "engine/Director.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "kit/Globals.h"
#include "kit/TransitionRoundFade.h"
#include "levels/Phase2_Main.h"
#include "levels/Phase5.h"
#include "levels/phase_2_moon.h"
#include "menus/SettingPanal.h"

using namespace engine;
using level_testing::played;

namespace {

constexpr float kEnterFade = 0.5f;
constexpr double kListenAfterLeave = 4.0;   // the fade, and longer than any step waits

// Enters the scene through a round fade on a quiet stage; its layer, its clock started.
LevelScene* enterLevel(GameHarness& game, Scene* scene) {
    auto* level = dynamic_cast<LevelScene*>(scene->getChildren().front());
    Director::getInstance()->replaceScene(TransitionRoundFade::create(kEnterFade, scene));
    game.ticks(1);
    return level;
}

// Each step is reached a little before it is due, so that it falls inside the leave's fade, while
// the leaving level still runs.

// Level 2: the soda (food 3) fed, its tummy bubble tapped, the side view walking to the toilet;
// its pee sound waits for the turn.
LevelScene* toiletTrip(GameHarness& game) {
    which_level = 2;
    auto* level = static_cast<Phase2_Main*>(enterLevel(game, Phase2_Main::scene()));
    game.advance(0.6);
    game.touchDown(centreOf(level->getFood(3)));
    const Vec2 mouth = level->convertToWorldSpace({500, 360});
    game.touchMove(mouth);
    game.touchUp(mouth);
    game.advance(4.6);
    game.tapNode(level->getBubble());
    game.advance(3.0);
    return level;
}

// The moon: the raccoon tapped; its last sleeping sound waits on the sky for two rockings.
LevelScene* moonRocking(GameHarness& game) {
    which_level = 2;
    Phase2_Main_Done = true;
    auto* moon = static_cast<phase_2_moon*>(enterLevel(game, phase_2_moon::scene()));
    game.advance(3.6);
    game.tapNode(moon->getRaccoon());
    game.advance(2.0);
    return moon;
}

// Level 5: mosquito 1 bites at once (bite 1, the second cry) while the others wander far; the
// cry waits on the bite mark until the mark comes up.
LevelScene* biteComing(GameHarness& game) {
    which_level = 5;
    const uint32_t heights[] = {100, 0, 300};
    for (uint32_t height : heights) scriptRandom({height});
    scriptRandom({0, 1});             // mosquito 1: a bite, the second cry
    scriptRandom({1, 400, 0, 0});     // mosquito 2: a long wander
    scriptRandom({1, 300, 0, 0});     // mosquito 3: a long wander
    scriptRandom({4});                // the bite already on the elephant: bite 5
    LevelScene* level = enterLevel(game, Phase5::scene());
    game.advance(0.9);
    return level;
}

// Level 5: the hunt over and the tube squeezed; the ointment's voice waits for the blob.
LevelScene* tubeSqueezed(GameHarness& game) {
    which_level = 5;
    auto* level = static_cast<Phase5*>(enterLevel(game, Phase5::scene()));
    game.advance(1.0);
    level5::huntToTheEnd(game, *level);
    game.tapNode(level->getTube());
    game.advance(0.2);
    return level;
}

enum class WayOut { Stay, BackKey, PanelMenu };

struct PendingStep {
    std::string name;
    std::function<LevelScene*(GameHarness&)> reach;
    const char* sound;
    WayOut way;
};
void PrintTo(const PendingStep& step, std::ostream* os) { *os << step.name; }

void leave(GameHarness& game, LevelScene* level, WayOut way) {
    if (way == WayOut::BackKey) game.backKey();
    if (way == WayOut::PanelMenu) level->getPanel()->Menu(nullptr);
}

class LeaveSoundSteps : public ::testing::TestWithParam<PendingStep> {
protected:
    void SetUp() override {
        menus_testing::resetSharedState();
        game.startGame();
        game.advance(0.3);
        Director::getInstance()->replaceScene(Scene::create());
        game.ticks(1);
    }
    GameHarness game;
};

TEST_P(LeaveSoundSteps, NoStepStartsASoundOnceTheLeaveHasStoppedTheEffects) {
    const PendingStep& step = GetParam();
    LevelScene* level = step.reach(game);
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(runningLayer<LevelScene>(), level);
    ASSERT_EQ(played(step.sound), 0) << "the step has already played";

    leave(game, level, step.way);
    EXPECT_EQ(level->isLeaving() || Director::getInstance()->isSceneChangePending(), step.way != WayOut::Stay);
    game.advance(kListenAfterLeave);
    // Staying shows the step is really pending; any leave must keep it quiet.
    EXPECT_EQ(played(step.sound) > 0, step.way == WayOut::Stay);
}

std::vector<PendingStep> pendingSteps() {
    struct Step {
        const char* name;
        std::function<LevelScene*(GameHarness&)> reach;
        const char* sound;
        std::vector<WayOut> ways;
    };
    // The cry comes in the tick the back key starts to listen, so only the panel beats it.
    const Step steps[] = {
        {"toilet", toiletTrip, "Pee Sound.mp3", {WayOut::Stay, WayOut::BackKey, WayOut::PanelMenu}},
        {"moon", moonRocking, "Raccoon_Final_Sleeping.mp3", {WayOut::Stay, WayOut::BackKey, WayOut::PanelMenu}},
        {"bite", biteComing, "Elephant_Pain2.mp3", {WayOut::Stay, WayOut::PanelMenu}},
        {"ointment", tubeSqueezed, "RUB THE OINTMENT ALL OVER .mp3", {WayOut::Stay, WayOut::BackKey, WayOut::PanelMenu}},
    };
    static const char* const kWayNames[] = {"_stay", "_back_key", "_panel_menu"};
    std::vector<PendingStep> cases;
    for (const Step& step : steps) {
        for (WayOut way : step.ways) {
            cases.push_back({step.name + std::string(kWayNames[static_cast<int>(way)]), step.reach, step.sound, way});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LeaveSoundSteps, ::testing::ValuesIn(pendingSteps()),
                         [](const auto& info) { return info.param.name; });

} // namespace
