// In control mode standard output carries the answers and nothing else. MoveStandardOutputAside
// gives a stream on the real standard output and points file descriptor 1 at standard error,
// so a stray print from any library lands there instead of in the answers.
#pragma once

#include <cstdio>

namespace engine {

// nullptr (standard output unchanged) if the descriptors cannot be arranged.
std::FILE* MoveStandardOutputAside();

}  // namespace engine
