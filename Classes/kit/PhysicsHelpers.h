/*
 * Callers pass positions and wall sizes in screen units; a returned body belongs to its Box2D
 * world, and null means that nothing was built.
 */
#pragma once

// Box2D builders at 32 screen units a metre.

#include <string>

class b2Body;
class b2World;

namespace engine {
class Node;
}

inline constexpr float kPixelsPerMetre = 32.0f;

b2Body* AddBox(b2World* world, engine::Node* parent, const std::string& file, float x, float y);
b2Body* AddWall(b2World* world, float w, float h, float x, float y);
void AddGB2ShapeFile(const std::string& file);
b2Body* AddBodyUsingShapes(b2World* world, engine::Node* node, const std::string& shape, float x, float y,
                           bool dynamic);
