#pragma once

#include <cstdint>

namespace engine {

// Starts SDL subsystems (SDL_INIT_* flags) without SDL's own SIGINT and SIGTERM handlers. Those
// turn the signals into a quit event that only a window's loop would read, so a headless run,
// a test or a benchmark could not be stopped; without them a program keeps the default action,
// or the handlers the host installs itself.
bool startSdlSubsystem(uint32_t flags);

} // namespace engine
