// A long headless road: the title, the map and level 1 and back, ten times over, several
// minutes of game time. Memory must not grow from the first return to the map to the last
// (frames the GL driver queues, textures of screens left behind, anything kept per visit).
#include <gtest/gtest.h>

#include <malloc.h>
#include <unistd.h>

#include <fstream>

#include "GameRoad.h"
#include "MenuTesting.h"
#include "levels/Phase1.h"
#include "menus/LevelScreen.h"
#include "menus/MainScreen.h"

namespace {

constexpr int kReturns = 10;
constexpr double kBandPlays = 1.0;
// One frame in fifteen drawn keeps the run short; a frame left queued in the GL driver still
// shows at once (about 400 KB each).
constexpr int kDrawEvery = 15;
constexpr long kMarginBytes = 10L << 20;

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

TEST(LongRoad, MemoryAfterTheTenthReturnToTheMapIsWithinTenMegabytesOfTheFirst) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer holds freed memory back, so resident memory says nothing here";
#endif
    menus_testing::resetSharedState();
    GameHarness game;
    game.drawEvery(kDrawEvery);
    LevelScreen* map = titleToMap(game, startToTitle(game));
    ASSERT_NE(map, nullptr);
    long first = 0;
    for (int visit = 1; visit <= kReturns; ++visit) {
        SCOPED_TRACE(visit);
        Phase1* level = mapToLevelOne(game, map);
        ASSERT_NE(level, nullptr);
        game.advance(kBandPlays);
        map = finishLevelOne(game, level);
        ASSERT_NE(map, nullptr);
        if (visit == 1) first = residentBytes();
        if (visit == kReturns) break;
        map = titleToMap(game, mapToTitle(game));
        ASSERT_NE(map, nullptr);
    }
    const long last = residentBytes();
    RecordProperty("first_return_kb", static_cast<int>(first / 1024));
    RecordProperty("last_return_kb", static_cast<int>(last / 1024));
    EXPECT_LE(last - first, kMarginBytes) << "first return " << first / 1024 << " KB, last " << last / 1024 << " KB";
}

} // namespace
