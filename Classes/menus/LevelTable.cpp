#include "menus/LevelTable.h"

#include <array>

#include "levels/Phase1.h"
#include "levels/Phase5.h"
#include "levels/Phase_6.h"

namespace {

// Any room: levels other than 3 have one scene.
constexpr int kAnyRoom = 0;

struct LevelRow {
    int level;
    int room;
    LevelSceneFactory scene;
};

// One row per level scene that exists. A level joins the table when it lands; until then a tap
// on its picture finds no row here.
constexpr std::array<LevelRow, 3> kLevelScenes{{
    {1, kAnyRoom, &Phase1::scene},
    {5, kAnyRoom, &Phase5::scene},
    {6, kAnyRoom, &Phase_6::scene},
}};

} // namespace

LevelSceneFactory findLevelScene(int level, int room) {
    for (const LevelRow& row : kLevelScenes) {
        if (row.level != level) continue;
        if (row.room != kAnyRoom && row.room != room) continue;
        return row.scene;
    }
    return nullptr;
}
