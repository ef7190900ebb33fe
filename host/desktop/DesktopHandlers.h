#pragma once

#include <functional>
#include <string>

#include "engine/Host.h"

// Answers every host method the game calls: each call is logged; the share sheet prints the
// full path of the saved screenshot.
void registerDesktopHandlers(std::function<void(const std::string&)> print);

// A call's arguments as the log and the trace print them: each after a space, strings quoted.
std::string hostArgsText(const engine::HostCall& call);
