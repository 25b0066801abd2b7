// Reading the animation module's JSON files: checked accessors that stop at the first fault with
// its JSON pointer and what was expected there, so that a bad file is reported precisely.
#pragma once

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <optional>
#include <string>

namespace engine::detail {

struct AnimationDataError {
    std::string pointer;
    std::string expected;
};

[[noreturn]] void FailAt(const std::string& pointer, const std::string& expected);

std::string PointerTo(const std::string& parent, const std::string& key);
std::string PointerTo(const std::string& parent, size_t index);

// `value` must be an object with no keys but these.
void ExpectObject(const nlohmann::json& value, const std::string& pointer, std::initializer_list<const char*> keys);
float Number(const nlohmann::json& value, const std::string& pointer);  // finite
std::string Text(const nlohmann::json& value, const std::string& pointer);

// Optional members of an object, with their defaults.
float NumberMember(const nlohmann::json& object, const char* key, const std::string& pointer, float fallback);
bool BoolMember(const nlohmann::json& object, const char* key, const std::string& pointer, bool fallback);
// Required unless a fallback is given.
std::string TextMember(const nlohmann::json& object, const char* key, const std::string& pointer,
                       const char* fallback = nullptr);
// An empty array when missing.
const nlohmann::json& ArrayMember(const nlohmann::json& object, const char* key, const std::string& pointer);

// The parsed file assets/<path>; empty after logging an error that names the file.
std::optional<nlohmann::json> ReadJsonAsset(const std::string& path);
void ReportDataError(const std::string& path, const AnimationDataError& error);

}  // namespace engine::detail
