// The property-list reader: every file the game reads as a plist passes through it.
#include "FuzzInput.h"
#include "files/Plist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quietFuzzLog();
    engine::Value root;
    std::string error;
    if (!engine::parsePlist(reinterpret_cast<const char*>(data), size, root, error)) return 0;
    // What was read must write back and read again to the same shape.
    const std::string written = engine::writePlist(root);
    engine::Value again;
    if (!engine::parsePlist(written.data(), written.size(), again, error)) __builtin_trap();
    if (engine::writePlist(again) != written) __builtin_trap();
    return 0;
}
