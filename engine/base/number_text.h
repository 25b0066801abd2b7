// Numbers read from command text (the command line, scripts, control commands). The whole text
// must be the number: no spaces, no trailing characters; floats must be finite.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

std::optional<int32_t> ParseInt32(std::string_view text);
std::optional<uint64_t> ParseUInt64(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
// A double that also fits a float without becoming infinite.
std::optional<float> ParseFloat(std::string_view text);

}  // namespace engine
