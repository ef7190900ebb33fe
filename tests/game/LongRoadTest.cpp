// A long headless road: three whole games in a row, each from the title through every level and
// back to the title for level 3's other room. Memory must not grow from one game to the next
// (frames the GL driver queues, textures of screens left behind, decoded sounds and anything
// else kept per visit), so each return to the map in the third game stays close to the same return in the
// first.
#include <gtest/gtest.h>

#include <malloc.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>

#include "GameRoad.h"
#include "LevelRoads.h"
#include "MenuTesting.h"
#include "menus/LevelScreen.h"
#include "menus/MainScreen.h"

namespace {

constexpr int kGames = 3;
// The levels in the map's order, then level 3 again after a visit to the title.
constexpr std::array kReturnsOfAGame = {1, 2, 3, 4, 5, 6, 3};
constexpr size_t kTitleVisitBefore = 6;
// One tick a second drawn still draws every screen several times, so a frame left queued in
// the GL driver (about 400 KB each) or a screen's pictures kept after it left still show.
constexpr int kDrawEvery = 60;
constexpr long kMarginBytes = 10L << 20;

using Returns = std::array<long, kReturnsOfAGame.size()>;

// Resident memory once the allocator has handed its free pages back: after a screen's large
// pictures are freed, the pages the allocator keeps for reuse come and go with how its heap is
// cut up, and are held by nothing.
long residentBytes() {
    malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

LevelScreen* titleToRunningMap(GameHarness& game, MainScreen* title) {
    return titleToMap(game, title) ? waitForMap(game) : nullptr;
}

// From the title to the title again, the resident size at each return to the map; false when
// a screen did not come.
bool playWholeGame(GameHarness& game, MainScreen* title, Returns& returns) {
    LevelScreen* map = titleToRunningMap(game, title);
    for (size_t stop = 0; stop < kReturnsOfAGame.size(); ++stop) {
        if (stop == kTitleVisitBefore) map = titleToRunningMap(game, mapToTitle(game));
        map = playFromTheMap(game, map, kReturnsOfAGame[stop]);
        if (!map) return false;
        returns[stop] = residentBytes();
    }
    return true;
}

TEST(LongRoad, EachReturnToTheMapInTheThirdWholeGameIsWithinTenMegabytesOfTheFirst) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer holds freed memory back, so resident memory says nothing here";
#endif
    menus_testing::resetSharedState();
    GameHarness game;
    game.drawEvery(kDrawEvery);
    MainScreen* title = startToTitle(game);
    // Sounds are decoded only on a device: SDL's dummy driver plays them to nowhere.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_TRUE(game.audio().useBackend(engine::AudioEngine::Backend::Device)) << "no audio device";
    std::array<Returns, kGames> games{};
    for (int played = 0; played < kGames; ++played) {
        ASSERT_TRUE(playWholeGame(game, title, games[played])) << "game " << played + 1;
        title = mapToTitle(game);
    }
    const Returns& first = games.front();
    const Returns& last = games.back();
    for (size_t stop = 0; stop < first.size(); ++stop) {
        const std::string name = "return_" + std::to_string(stop + 1) + "_level_" + std::to_string(kReturnsOfAGame[stop]);
        RecordProperty(name + "_first_kb", static_cast<int>(first[stop] / 1024));
        RecordProperty(name + "_last_kb", static_cast<int>(last[stop] / 1024));
        EXPECT_LE(last[stop] - first[stop], kMarginBytes)
            << name << ": first game " << first[stop] / 1024 << " KB, third " << last[stop] / 1024 << " KB";
    }
}

} // namespace
