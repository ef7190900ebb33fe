#pragma once

#include "engine/SdlRenderer.h"

// The one headless 1024 x 768 renderer of the test process, made on first use.
engine::SdlRenderer& headlessRenderer();
