/*
 * Builds Box2D bodies from positions given in screen units, which are divided by kPixelsPerMetre
 * before they reach the world. AddBox and AddBodyUsingShapes share one body definition that turns
 * on continuous collision and keeps a node pointer in the body's user data; walls are static and
 * carry no node. The outlines used by AddBodyUsingShapes come from the shared shape cache, which
 * AddGB2ShapeFile fills, so the shape file has to be loaded before such a body is built.
 */
#include "kit/PhysicsHelpers.h"

#include <box2d/box2d.h>

#include <cstdint>

#include "engine/PhysicsShapeCache.h"
#include "engine/Sprite.h"
#include "kit/Globals.h"

using namespace engine;

namespace {

b2Vec2 toMetres(float x, float y) {
    return {x / kPixelsPerMetre, y / kPixelsPerMetre};
}

b2BodyDef bulletBody(b2BodyType type, float x, float y, Node* userData) {
    b2BodyDef def;
    def.type = type;
    def.position = toMetres(x, y);
    def.bullet = true;
    def.userData.pointer = reinterpret_cast<uintptr_t>(userData);
    return def;
}

} // namespace

b2Body* AddBox(b2World* world, Node* parent, const std::string& file, float x, float y) {
    if (!world || !parent) return nullptr;
    Sprite* sprite = Sprite::create(file);
    if (!sprite) return nullptr;
    const DesignScale scale = designScale();
    sprite->setScaleX(scale.sx);
    sprite->setScaleY(scale.sy);
    sprite->setPosition(x, y);
    parent->addChild(sprite, 10);

    const b2BodyDef def = bulletBody(b2_dynamicBody, x, y, sprite);
    b2Body* body = world->CreateBody(&def);
    const Size size = sprite->getContentSize();
    b2PolygonShape box;
    // SetAsBox takes half-extents: a picture 64 units wide gives 64 / 2 / 32 = 1 metre on each
    // side of the centre.
    box.SetAsBox(size.width / 2 / kPixelsPerMetre, size.height / 2 / kPixelsPerMetre);
    body->CreateFixture(&box, 1.0f);
    return body;
}

b2Body* AddWall(b2World* world, float w, float h, float x, float y) {
    if (!world) return nullptr;
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = toMetres(x, y);
    b2Body* body = world->CreateBody(&def);
    b2PolygonShape box;
    // Here w and h are already half-extents, so w = 320 gives 10 metres each way, a wall 640 units
    // wide.
    box.SetAsBox(w / kPixelsPerMetre, h / kPixelsPerMetre);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = 1.0f;
    fixture.friction = 1.0f;
    fixture.restitution = 0.1f;
    body->CreateFixture(&fixture);
    return body;
}

void AddGB2ShapeFile(const std::string& file) {
    PhysicsShapeCache::getInstance()->addShapesWithFile(file);
}

b2Body* AddBodyUsingShapes(b2World* world, Node* node, const std::string& shape, float x, float y, bool dynamic) {
    if (!world) return nullptr;
    const b2BodyDef def = bulletBody(dynamic ? b2_dynamicBody : b2_staticBody, x, y, node);
    b2Body* body = world->CreateBody(&def);
    PhysicsShapeCache::getInstance()->addFixturesToBody(body, shape);
    return body;
}
