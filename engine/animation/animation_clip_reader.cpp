/*
 * Turns parsed JSON into an AnimationClip and serves as the asset loader for clips. Load reads the
 * file, then ReadAnimationClip checks the top-level object and fills one clip from its curves,
 * frames and events in turn. Each helper extends the JSON pointer as it descends, so the
 * AnimationDataError thrown at the first fault carries the exact place. Load turns that error into
 * a log entry and nullptr, while other callers of ReadAnimationClip must catch it themselves. A
 * clip under construction is dropped with the exception, so no half-read clip is returned.
 */
#include "engine/animation/animation_clip_reader.h"

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_json.h"
#include "engine/core/game_object.h"

#include <cstdint>

namespace engine {
namespace detail {
namespace {

using nlohmann::json;

// A key is [time, value] with a time of 0 or more.
float KeyTime(const json& key, const std::string& pointer, const char* valueKind) {
    // The shape is checked before either element is read; callers rely on this when they index
    // keys[k][1] afterwards.
    if (!key.is_array() || key.size() != 2) FailAt(pointer, std::string("a key [time, ") + valueKind + "]");
    const float time = Number(key[0], PointerTo(pointer, 0));
    if (time < 0) FailAt(PointerTo(pointer, 0), "a time of 0 or more");
    return time;
}

void ReadCurves(const json& data, const std::string& pointer, AnimationClip& clip) {
    const std::string at = PointerTo(pointer, "curves");
    const json& curves = ArrayMember(data, "curves", pointer);
    for (size_t i = 0; i < curves.size(); ++i) {
        const std::string p = PointerTo(at, i);
        // "path" is accepted here but not required; a key outside this list is a fault, which
        // catches misspellings.
        ExpectObject(curves[i], p, {"property", "path", "keys"});
        AnimationCurve curve;
        const json& keys = ArrayMember(curves[i], "keys", p);
        for (size_t k = 0; k < keys.size(); ++k) {
            const std::string kp = PointerTo(PointerTo(p, "keys"), k);
            // KeyTime has to run first, since it proves that the key has a second element.
            const float time = KeyTime(keys[k], kp, "value");
            curve.AddKey(time, Number(keys[k][1], PointerTo(kp, 1)));
        }
        // A missing "keys" arrives here as an empty array, so leaving it out and writing [] give
        // the same error.
        if (curve.empty()) FailAt(PointerTo(p, "keys"), "at least one key");
        // Without "path" the curve drives the animated object itself; "property" has no fallback,
        // so its absence throws.
        clip.SetCurve(TextMember(curves[i], "path", p, ""), TextMember(curves[i], "property", p), std::move(curve));
    }
}

void ReadFrames(const json& data, const std::string& pointer, AnimationClip& clip) {
    const std::string at = PointerTo(pointer, "frames");
    const json& frames = ArrayMember(data, "frames", pointer);
    for (size_t i = 0; i < frames.size(); ++i) {
        const std::string p = PointerTo(at, i);
        ExpectObject(frames[i], p, {"property", "path", "keys"});
        TextCurve curve;
        const json& keys = ArrayMember(frames[i], "keys", p);
        for (size_t k = 0; k < keys.size(); ++k) {
            const std::string kp = PointerTo(PointerTo(p, "keys"), k);
            const float time = KeyTime(keys[k], kp, "asset path");
            // The asset path is only checked to be a string here; whether such an asset exists is
            // not looked at.
            curve.AddKey(time, Text(keys[k][1], PointerTo(kp, 1)));
        }
        if (curve.empty()) FailAt(PointerTo(p, "keys"), "at least one key");
        clip.SetTextCurve(TextMember(frames[i], "path", p, ""), TextMember(frames[i], "property", p), std::move(curve));
    }
}

Value EventArgument(const json& event, const std::string& pointer) {
    Value argument;
    int given = 0;
    for (const char* kind : {"int", "float", "bool", "text"}) {
        auto it = event.find(kind);
        if (it == event.end()) continue;
        const std::string p = PointerTo(pointer, kind);
        // Kinds are tried in the order of the list above, not of the file: with "text" and "int"
        // both given, the error points at "text".
        if (++given > 1) FailAt(p, "at most one argument");
        const std::string k = kind;
        if (k == "int") {
            if (!it->is_number_integer()) FailAt(p, "a whole number");
            // Read as 64 bits so that a value such as 3000000000 reaches the range check instead
            // of being cut to 32 bits first.
            const auto v = it->get<int64_t>();
            if (v < INT32_MIN || v > INT32_MAX) FailAt(p, "a 32-bit whole number");
            argument = Value(static_cast<int32_t>(v));
        } else if (k == "float") {
            argument = Value(Number(*it, p));
        } else if (k == "bool") {
            if (!it->is_boolean()) FailAt(p, "true or false");
            argument = Value(it->get<bool>());
        } else {
            argument = Value(Text(*it, p));
        }
    }
    // Still the default Value when the event names no argument.
    return argument;
}

void ReadEvents(const json& data, const std::string& pointer, AnimationClip& clip) {
    const std::string at = PointerTo(pointer, "events");
    const json& events = ArrayMember(data, "events", pointer);
    for (size_t i = 0; i < events.size(); ++i) {
        const std::string p = PointerTo(at, i);
        ExpectObject(events[i], p, {"time", "function", "int", "float", "bool", "text"});
        AnimationEvent event;
        // An event without "time" fires at 0, the start of the clip.
        event.time = NumberMember(events[i], "time", p, 0);
        if (event.time < 0) FailAt(PointerTo(p, "time"), "a time of 0 or more");
        event.function = TextMember(events[i], "function", p);
        if (event.function.empty()) FailAt(PointerTo(p, "function"), "an operation name");
        event.argument = EventArgument(events[i], p);
        clip.AddEvent(std::move(event));
    }
}

}  // namespace

std::shared_ptr<AnimationClip> ReadAnimationClip(const json& data, const std::string& name, const std::string& pointer) {
    ExpectObject(data, pointer, {"length", "loop", "curves", "frames", "events"});
    auto clip = std::make_shared<AnimationClip>(name);
    clip->loop = BoolMember(data, "loop", pointer, false);
    // Set only when present: an untouched length makes the clip use the time of its last key or
    // event, which an explicit 0 does not.
    if (data.contains("length")) {
        const float length = NumberMember(data, "length", pointer, 0);
        if (length < 0) FailAt(PointerTo(pointer, "length"), "a length of 0 or more");
        clip->SetLength(length);
    }
    ReadCurves(data, pointer, *clip);
    ReadFrames(data, pointer, *clip);
    ReadEvents(data, pointer, *clip);
    return clip;
}

}  // namespace detail

std::shared_ptr<AnimationClip> AnimationClip::Load(const std::string& path) {
    const std::optional<nlohmann::json> data = detail::ReadJsonAsset(path);
    // ReadJsonAsset has already logged the reason, so logging again would report one fault twice.
    if (!data) return nullptr;
    try {
        // The asset path becomes the clip's name, and the empty pointer stands for the root of the
        // file.
        return detail::ReadAnimationClip(*data, path, "");
    } catch (const detail::AnimationDataError& error) {
        detail::ReportDataError(path, error);
        return nullptr;
    }
}

}  // namespace engine
