#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/Texture.h"

// A picture split into two flat halves (left and right, or top and bottom), put in the texture
// cache under `key`.
engine::Texture2D* cacheTwoColourTexture(const std::string& key, int width, int height, engine::Color4B first,
                                         engine::Color4B second, bool splitVertically);
// The same picture written as a PNG file.
bool writeTwoColourPng(const std::string& path, int width, int height, engine::Color4B first, engine::Color4B second,
                       bool splitVertically);
