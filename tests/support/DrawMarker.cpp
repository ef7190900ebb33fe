/*
 * Appends the node's name to a list the caller owns, which must outlive the node.
 */
#include "DrawMarker.h"

DrawMarker* DrawMarker::create(std::vector<std::string>* drawn, const std::string& name) {
    auto* marker = new DrawMarker();
    marker->drawn_ = drawn;
    marker->name_ = name;
    marker->autorelease();
    return marker;
}

void DrawMarker::draw(engine::Renderer&, const engine::AffineTransform&) { drawn_->push_back(name_); }
