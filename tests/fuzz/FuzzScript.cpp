// The desktop host's input script, parsed whole before anything runs.
#include <vector>

#include "FuzzInput.h"
#include "Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<ScriptCommand> commands;
    std::string error;
    parseScript(std::string(fuzzText(data, size)), commands, error);
    return 0;
}
