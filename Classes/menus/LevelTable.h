#pragma once

namespace engine {
class Scene;
}

// The scene factory of level `level` (1 to 6); `room` chooses level 3's room (1 hot, 2 cold)
// and is ignored by the others. Null when that level has not been built yet, or for a number
// or room that names no level.
using LevelSceneFactory = engine::Scene* (*)();
LevelSceneFactory findLevelScene(int level, int room);
