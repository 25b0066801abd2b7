// The optional payload of `post` and `call`: nothing, or one of
//   int N | float F | bool true|false | text "S" | vec X Y Z | object PATH
#pragma once

#include "engine/base/status.h"
#include "engine/messages/command_line.h"
#include "engine/messages/value.h"

#include <string>

namespace engine {

inline constexpr const char* kPayloadUsage = "[int N | float F | bool true|false | text \"S\" | vec X Y Z | object PATH]";

// Reads the payload from argument `first` to the end of the line. With lookUpObjects false an
// `object PATH` payload is only checked for form (scripts are checked before the scene exists).
Result<Value> ParsePayload(const CommandLine& line, size_t first, bool lookUpObjects = true);

}  // namespace engine
