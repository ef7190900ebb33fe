#pragma once

#include "engine/Math.h"

namespace engine {

// The space a frame is drawn in (the director's window size); empty until there is one.
Size frameDesignSpace();

} // namespace engine
