#include "media/FrameSpace.h"

namespace engine {

Size frameDesignSpace() { return {}; }

} // namespace engine
