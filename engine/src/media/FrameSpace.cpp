/*
 * Asks the director for its window size at each call.
 */
#include "media/FrameSpace.h"

#include "engine/Director.h"

namespace engine {

Size frameDesignSpace() { return Director::getInstance()->getWinSize(); }

} // namespace engine
