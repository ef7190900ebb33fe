/*
 * Keeps the engine's log off stderr while fuzz targets run.
 */
#include "FuzzInput.h"

#include "engine/Log.h"

void quietFuzzLog() {
    engine::setLogToStderr(false);
}
