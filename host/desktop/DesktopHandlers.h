#pragma once

#include <functional>
#include <string>

// Answers every host method the game calls: each call is logged; the share sheet prints the
// full path of the saved screenshot.
void registerDesktopHandlers(std::function<void(const std::string&)> print);
