#pragma once

#include <string>
#include <vector>

namespace assetgen {

// Runs a program with a fixed argument vector (no shell, so file names with blanks or quotes
// are passed as they are), feeding `input` to its standard input. True when it exits with 0.
bool runProgram(const std::vector<std::string>& argv, const std::string& input = {});

} // namespace assetgen
