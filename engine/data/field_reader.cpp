/*
 * Walks a component's bound fields and a JSON object side by side, writing the values that fit and
 * recording a fault for those that do not. A stack of scopes tracks the place in the data: lists
 * and structs push one, visit what is inside, and pop it. Lookup notes the names asked for, so
 * that leftover keys can be reported once an object is done. A fault does not stop the walk, and
 * an absent key leaves its field as it was.
 */
#include "engine/data/field_reader.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/data/assets.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <cstdint>
#include <limits>

namespace engine {

using nlohmann::json;

bool ReadFloat(const json& value, float& out) {
    if (!value.is_number()) return false;
    const double d = value.get<double>();
    // The comparison is negated so that NaN, which compares false, is refused along with numbers
    // that are too large, such as 1e39.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) return false;  // would not fit a float
    out = static_cast<float>(d);
    return true;
}

// Numbers go to a local array first, so out is untouched unless all of them are good. That array
// has four places, so max must not exceed 4. With fewer than max entries, the rest of out keeps
// the caller's values.
bool ReadNumbers(const json& value, size_t min, size_t max, float* out) {
    if (!value.is_array() || value.size() < min || value.size() > max) return false;
    float read[4];
    for (size_t i = 0; i < value.size(); ++i) {
        if (!ReadFloat(value[i], read[i])) return false;
    }
    for (size_t i = 0; i < value.size(); ++i) out[i] = read[i];
    return true;
}

FieldReader::FieldReader(const json& fields, std::string pointer, FieldReadOptions options,
                         std::vector<FieldError>& errors)
    : options_(options), errors_(errors) {
    scopes_.push_back({&fields, std::move(pointer), false, {}});
}

void FieldReader::Read(Component& component) {
    const Scope& top = scopes_.front();
    if (!top.node->is_object()) {
        Fail(top.pointer, "an object of fields");
        return;
    }
    component.Fields(*this);
    // The scope is fetched again because nested lists and structs push onto scopes_, which can
    // move its storage and invalidate top.
    ReportUnknownKeys(scopes_.front());
}

const json* FieldReader::Lookup(const char* name) {
    Scope& scope = scopes_.back();
    if (scope.element) return scope.node;
    // Noted even when the key is absent, so the known fields listed in a fault include those the
    // data left out. Only the pointer is kept, so the name must live as long as the scope.
    scope.seen.push_back(name);
    auto it = scope.node->find(name);
    return it == scope.node->end() ? nullptr : &*it;
}

// Built only when needed: most fields are read without a fault.
std::string FieldReader::PointerOf(const char* name) const {
    const Scope& scope = scopes_.back();
    return scope.element ? scope.pointer : scope.pointer + "/" + PointerEscape(name);
}

void FieldReader::Fail(const std::string& pointer, const std::string& expected) {
    errors_.push_back({pointer, expected});
}

void FieldReader::Refuse(const char* name, const std::string& why) { Fail(PointerOf(name), why); }

// Call this only after the scope's fields were visited, or good keys would be reported. With hp
// and speed visited, a key "sped" gives "a known field (hp, speed)".
void FieldReader::ReportUnknownKeys(const Scope& scope) {
    if (AllKeysSeen(scope)) return;  // the usual case: no message to build
    std::string known;
    for (const char* name : scope.seen) known += (known.empty() ? "" : ", ") + std::string(name);
    for (auto& [key, value] : scope.node->items()) {
        if (Seen(scope, key)) continue;
        Fail(scope.pointer + "/" + PointerEscape(key),
             known.empty() ? "no fields (none are bound here)" : "a known field (" + known + ")");
    }
}

bool FieldReader::Seen(const Scope& scope, const std::string& key) {
    for (const char* name : scope.seen) {
        if (key == name) return true;
    }
    return false;
}

bool FieldReader::AllKeysSeen(const Scope& scope) {
    for (auto& [key, value] : scope.node->items()) {
        if (!Seen(scope, key)) return false;
    }
    return true;
}

void FieldReader::Field(const char* name, int32_t& v) {
    const json* j = Lookup(name);
    if (!j) return;
    if (!j->is_number_integer()) return Fail(PointerOf(name), "an integer");
    // An unsigned value above INT64_MAX is capped, not converted: 18446744073709551615 would turn
    // into -1 and pass the 32-bit check below.
    const int64_t i = j->is_number_unsigned() && j->get<uint64_t>() > uint64_t(INT64_MAX)
                          ? INT64_MAX
                          : j->get<int64_t>();
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
        return Fail(PointerOf(name), "an integer of 32 bits");
    v = static_cast<int32_t>(i);
}

void FieldReader::Field(const char* name, float& v) {
    const json* j = Lookup(name);
    if (!j) return;
    if (!ReadFloat(*j, v)) return Fail(PointerOf(name), j->is_number() ? "a number that fits a float" : "a number");
}

void FieldReader::Field(const char* name, bool& v) {
    const json* j = Lookup(name);
    if (!j) return;
    if (!j->is_boolean()) return Fail(PointerOf(name), "true or false");
    v = j->get<bool>();
}

void FieldReader::Field(const char* name, std::string& v) {
    const json* j = Lookup(name);
    if (!j) return;
    if (!j->is_string()) return Fail(PointerOf(name), "a string");
    v = j->get<std::string>();
}

void FieldReader::Field(const char* name, Vec2& v) {
    const json* j = Lookup(name);
    if (!j) return;
    float n[2];
    if (!ReadNumbers(*j, 2, 2, n)) return Fail(PointerOf(name), "[x, y]");
    v = {n[0], n[1]};
}

void FieldReader::Field(const char* name, Vec3& v) {
    const json* j = Lookup(name);
    if (!j) return;
    // [1, 2] is accepted too and leaves z at 0.
    float n[3] = {0, 0, 0};
    if (!ReadNumbers(*j, 2, 3, n)) return Fail(PointerOf(name), "[x, y, z]");
    v = {n[0], n[1], n[2]};
}

void FieldReader::Field(const char* name, Color& v) {
    const json* j = Lookup(name);
    if (!j) return;
    // Three numbers are enough; alpha then stays 1.
    float n[4] = {0, 0, 0, 1};
    if (!ReadNumbers(*j, 3, 4, n)) return Fail(PointerOf(name), "[r, g, b, a]");
    v = {n[0], n[1], n[2], n[3]};
}

void FieldReader::Field(const char* name, RefField& v) {
    const json* j = Lookup(name);
    if (!j) return;
    const json* path = nullptr;
    if (j->is_string()) {
        path = j;
    } else if (j->is_object() && j->size() == 1 && j->contains("ref") && (*j)["ref"].is_string()) {
        path = &(*j)["ref"];
    } else if (!j->is_null()) {
        return Fail(PointerOf(name), "a reference ({\"ref\": path}), a path or null");
    }
    GameObject* target = nullptr;
    if (path) {
        // Without a resolver a path is checked for form only. Null needs no resolver and goes on
        // to clear the target.
        if (!options_.refs) return;
        std::string expected;
        const std::string at = PointerOf(name);
        // Runs in a check pass too, so paths that do not resolve are reported there.
        if (!options_.refs->Resolve(path->get<std::string>(), at, target, expected)) return Fail(at, expected);
    }
    if (options_.checkOnly) return;
    // Kept so that the field can be restored if the new target does not take. A null target is a
    // valid result and is not tested.
    GameObject* before = v.target();
    v.SetTarget(target);
    if (target && !v.target()) {
        // The object is there but lacks the component the field holds.
        v.SetTarget(before);
        Fail(PointerOf(name), "an object that has the component this field refers to (\"" + target->name() + "\" has none)");
    }
}

void FieldReader::Field(const char* name, AssetField& v) {
    const json* j = Lookup(name);
    if (!j) return;
    const std::string key = v.jsonKey();
    std::string path;
    if (j->is_string()) {
        path = j->get<std::string>();
    } else if (!key.empty() && j->is_object() && j->size() == 1 && j->contains(key) && (*j)[key].is_string()) {
        path = (*j)[key].get<std::string>();
    } else if (!j->is_null()) {
        return Fail(PointerOf(name), key.empty() ? "an asset path or null" : "{\"" + key + "\": path} or null");
    }
    // An empty path, from null or "", must skip this check, which would refuse it; it goes on to
    // SetPath as a field with no asset.
    if (!path.empty() && !Assets::StaysInside(path))
        return Fail(PointerOf(name), "an asset path inside the assets folder (\"" + path + "\" leads out of it)");
    if (options_.checkOnly) {
        // A template that is not there is a fault of the data that names it.
        std::error_code ec;
        // Only kinds with a JSON key are looked up on disk. The error_code form returns false when
        // the lookup fails instead of throwing.
        if (!key.empty() && !path.empty() && !std::filesystem::is_regular_file(Assets::FullPath(path), ec))
            Fail(PointerOf(name), "the path of a " + key + " file (" + Assets::FullPath(path) + " is missing)");
        return;
    }
    v.SetPath(path);
}

void FieldReader::Field(const char* name, ListField& v) {
    const json* j = Lookup(name);
    if (!j) return;
    if (!j->is_array()) return Fail(PointerOf(name), "an array");
    // The list takes the array's length even if elements turn out bad; one of the wrong kind keeps
    // what resize left there.
    v.resize(j->size());
    const std::string at = PointerOf(name);
    for (size_t i = 0; i < j->size(); ++i) {
        // An element scope hands back its node for whatever name the visit uses. In a list at
        // "/items", element 2 sits at "/items/2", and the field hp of a struct there at
        // "/items/2/hp".
        scopes_.push_back({&(*j)[i], at + "/" + std::to_string(i), true, {}});
        v.VisitElement(*this, i);
        scopes_.pop_back();
    }
}

void FieldReader::Field(const char* name, StructField& v) {
    const json* j = Lookup(name);
    if (!j) return;
    if (!j->is_object()) return Fail(PointerOf(name), "an object");
    scopes_.push_back({j, PointerOf(name), false, {}});
    v.VisitFields(*this);
    // Must come before the pop, since the scope holds the names seen.
    ReportUnknownKeys(scopes_.back());
    scopes_.pop_back();
}

}  // namespace engine
