/*
 * Checked access to JSON values for the animation readers, together with reading the file and
 * reporting faults. The accessors take the pointer of the value or its parent and throw through
 * FailAt on a mismatch, so callers can use results without testing them. File errors are logged in
 * ReadJsonAsset; data errors travel as exceptions until a caller hands them to ReportDataError.
 */
#include "engine/animation/animation_json.h"

#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/data/json_fields.h"
#include "engine/data/json_file.h"

#include <cmath>
#include <limits>
#include <utility>

namespace engine::detail {

using nlohmann::json;

void FailAt(const std::string& pointer, const std::string& expected) {
    // The root's pointer is the empty string, which would be invisible in a log line, so it is
    // shown as "/".
    throw AnimationDataError{pointer.empty() ? "/" : pointer, expected};
}

std::string PointerTo(const std::string& parent, const std::string& key) { return parent + "/" + PointerEscape(key); }
std::string PointerTo(const std::string& parent, size_t index) { return parent + "/" + std::to_string(index); }

void ExpectObject(const json& value, const std::string& pointer, std::initializer_list<const char*> keys) {
    if (!value.is_object()) FailAt(pointer, "an object");
    for (auto& [key, member] : value.items()) {
        bool known = false;
        for (const char* k : keys) known = known || key == k;
        if (!known) FailAt(PointerTo(pointer, key), "a known key");
    }
}

float Number(const json& value, const std::string& pointer) {
    if (!value.is_number()) FailAt(pointer, "a number");
    const auto v = value.get<double>();
    // Written as a negated <= so that NaN, for which every such comparison is false, fails as well
    // as infinity and values like 1e39.
    if (!(std::fabs(v) <= std::numeric_limits<float>::max())) FailAt(pointer, "a number that fits a float");
    return static_cast<float>(v);
}

std::string Text(const json& value, const std::string& pointer) {
    if (!value.is_string()) FailAt(pointer, "a string");
    return value.get<std::string>();
}

float NumberMember(const json& object, const char* key, const std::string& pointer, float fallback) {
    auto it = object.find(key);
    // Only a missing key takes the fallback; one that is present with the wrong type, null
    // included, still throws.
    return it == object.end() ? fallback : Number(*it, PointerTo(pointer, key));
}

bool BoolMember(const json& object, const char* key, const std::string& pointer, bool fallback) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_boolean()) FailAt(PointerTo(pointer, key), "true or false");
    return it->get<bool>();
}

std::string TextMember(const json& object, const char* key, const std::string& pointer, const char* fallback) {
    auto it = object.find(key);
    if (it != object.end()) return Text(*it, PointerTo(pointer, key));
    // A null fallback marks the member as required, while "" is a valid default.
    if (!fallback) FailAt(PointerTo(pointer, key), "a string");
    return fallback;
}

const json& ArrayMember(const json& object, const char* key, const std::string& pointer) {
    // Static because a reference is returned: a local array would be gone by the time the caller
    // iterates it. Otherwise the reference points into `object`, which must outlive its use.
    static const json empty = json::array();
    auto it = object.find(key);
    if (it == object.end()) return empty;
    if (!it->is_array()) FailAt(PointerTo(pointer, key), "an array");
    return *it;
}

std::optional<json> ReadJsonAsset(const std::string& path) {
    const std::string file = Assets::FullPath(path);
    Result<json> read = ReadJsonFile(file);
    if (!read) {
        Log::Error("animation data " + path + " (" + file + "): " + read.error());
        return std::nullopt;
    }
    return std::move(*read);
}

void ReportDataError(const std::string& path, const AnimationDataError& error) {
    Log::Error("bad animation data " + path + " at " + error.pointer + ": expected " + error.expected);
}

}  // namespace engine::detail
