/*
 * Turns controller JSON into an AnimatorController whose conditions and transitions refer to
 * parameters and states by index. FromJson reads the parameters first, then the states, then the
 * transitions, because each transition looks up names that the earlier steps stored. A reader that
 * meets bad data calls FailAt with the JSON pointer of the fault, and FromJson turns the resulting
 * AnimationDataError into an error Status. Load wraps this for files, logging the fault and giving
 * nullptr.
 */
#include "engine/animation/animator_controller.h"

#include "engine/animation/animation_clip_reader.h"
#include "engine/animation/animation_json.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/assets.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace engine {
namespace {

using nlohmann::json;
using namespace detail;
using Kind = AnimatorParameter::Kind;
using Mode = AnimatorCondition::Mode;

// ReadStates refuses this as a state's own name, so StateIndex can read it in "from" without
// ambiguity.
constexpr const char* kAnyStateName = "*";

// The match is exact and case-sensitive. There is no return after the last test, so this relies on
// FailAt not returning.
Kind ParameterKind(const std::string& type, const std::string& pointer) {
    if (type == "trigger") return Kind::Trigger;
    if (type == "bool") return Kind::Bool;
    if (type == "float") return Kind::Float;
    if (type == "int") return Kind::Int;
    FailAt(pointer, "trigger, bool, float or int");
}

// Each kind shares one float slot: true becomes 1, the integer 3 becomes 3.0, and a missing
// default is 0 for every kind. A trigger may not have the key at all, whatever its value.
float ParameterDefault(const json& p, Kind kind, const std::string& pointer) {
    if (!p.contains("default")) return 0;
    const std::string at = PointerTo(pointer, "default");
    switch (kind) {
        case Kind::Trigger: FailAt(at, "no default for a trigger");
        case Kind::Bool: return BoolMember(p, "default", pointer, false) ? 1.0f : 0.0f;
        case Kind::Int:
            // The test is on the JSON type, not the value: 2 passes, but 2.0 is parsed as a
            // floating-point number and is refused.
            if (!p["default"].is_number_integer()) FailAt(at, "a whole number");
            return static_cast<float>(p["default"].get<int64_t>());
        case Kind::Float: return Number(p["default"], at);
    }
    return 0;
}

void ReadParameters(const json& data, AnimatorController& c) {
    const json& list = ArrayMember(data, "parameters", "");
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string p = PointerTo("/parameters", i);
        ExpectObject(list[i], p, {"name", "type", "default"});
        AnimatorParameter parameter;
        parameter.name = TextMember(list[i], "name", p);
        // FindParameter sees just the parameters stored so far, so a repeated name fails at its
        // second use. Uniqueness matters because lookups return the first match.
        if (parameter.name.empty() || c.FindParameter(parameter.name) >= 0) FailAt(PointerTo(p, "name"), "a new parameter name");
        parameter.kind = ParameterKind(TextMember(list[i], "type", p), PointerTo(p, "type"));
        parameter.defaultValue = ParameterDefault(list[i], parameter.kind, p);
        c.parameters.push_back(std::move(parameter));
    }
}

// A missing or null clip gives a state without one, an object is read in place as an inline clip,
// and anything else must be text, taken as an asset path.
std::shared_ptr<AnimationClip> StateClip(const json& state, const std::string& pointer, const std::string& name) {
    auto it = state.find("clip");
    if (it == state.end() || it->is_null()) return nullptr;
    const std::string at = PointerTo(pointer, "clip");
    if (it->is_object()) return ReadAnimationClip(*it, name, at);
    // A missing clip file is the clip's fault, reported by its loader; the state then holds still.
    return Assets::Load<AnimationClip>(Text(*it, at));
}

void ReadStates(const json& data, const std::string& name, AnimatorController& c) {
    const json& list = ArrayMember(data, "states", "");
    if (list.empty()) FailAt("/states", "at least one state");
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string p = PointerTo("/states", i);
        ExpectObject(list[i], p, {"name", "clip", "speed"});
        AnimatorState state;
        state.name = TextMember(list[i], "name", p);
        // As with parameters, the lookup runs before this state is stored, so it finds earlier
        // duplicates and not the state itself.
        if (state.name.empty() || state.name == kAnyStateName || c.FindState(state.name) >= 0) {
            FailAt(PointerTo(p, "name"), "a new state name");
        }
        // An inline clip has no path, so it gets a name built from the controller and state:
        // "bird.controller.json" and "Jump" give "bird.controller.json#Jump".
        state.clip = StateClip(list[i], p, name + "#" + state.name);
        state.speed = NumberMember(list[i], "speed", p, 1);
        c.states.push_back(std::move(state));
    }
    // The first state's name is the fallback text, so a file without "defaultState" resolves to
    // index 0 through the same lookup as an explicit name.
    const std::string first = c.states.front().name;
    c.defaultState = c.FindState(TextMember(data, "defaultState", "", first.c_str()));
    if (c.defaultState < 0) FailAt("/defaultState", "the name of a state");
}

// Resolves the parameter first, since its kind decides which comparisons are legal. The parameters
// must already be complete in the controller.
AnimatorCondition ReadCondition(const json& j, const std::string& p, const AnimatorController& c) {
    ExpectObject(j, p, {"parameter", "equals", "notEquals", "greater", "less"});
    AnimatorCondition condition;
    condition.parameter = c.FindParameter(TextMember(j, "parameter", p));
    if (condition.parameter < 0) FailAt(PointerTo(p, "parameter"), "the name of a parameter");
    const Kind kind = c.parameters[static_cast<size_t>(condition.parameter)].kind;
    int comparisons = 0;
    for (const char* key : {"equals", "notEquals", "greater", "less"}) comparisons += j.contains(key) ? 1 : 0;
    // {"greater": 1, "less": 5} in one condition is refused; a range is written as two conditions
    // on the same parameter.
    if (comparisons > 1) FailAt(p, "at most one comparison");
    if (kind == Kind::Trigger) {
        if (comparisons) FailAt(p, "a trigger condition without a comparison");
        return condition;
    }
    if (kind == Kind::Bool) {
        if (j.contains("notEquals") || j.contains("greater") || j.contains("less")) FailAt(p, "\"equals\" for a bool");
        // Without "equals" the value defaults to true, so a bare bool name gives Mode::If and
        // "equals": false gives Mode::IfNot. The threshold stays unused.
        condition.mode = BoolMember(j, "equals", p, true) ? Mode::If : Mode::IfNot;
        return condition;
    }
    if (!comparisons) FailAt(p, "a comparison for a number parameter");
    if (kind == Kind::Float && (j.contains("equals") || j.contains("notEquals"))) FailAt(p, "\"greater\" or \"less\" for a float");
    // Exactly one of the four keys is present by now, so the order of these tests doesn't affect
    // the result. For an int, "notEquals": 2 ends as Mode::NotEquals with threshold 2.
    const char* key = j.contains("greater") ? "greater" : j.contains("less") ? "less" : j.contains("equals") ? "equals" : "notEquals";
    const std::string k = key;
    condition.mode = k == "greater" ? Mode::Greater : k == "less" ? Mode::Less : k == "equals" ? Mode::Equals : Mode::NotEquals;
    condition.threshold = Number(j[key], PointerTo(p, key));
    return condition;
}

int StateIndex(const json& t, const char* key, const std::string& p, const AnimatorController& c, bool anyAllowed) {
    const std::string name = TextMember(t, key, p);
    // Tested before the lookup because kAnyState is -1, the same number FindState returns for an
    // unknown name. Past this point -1 can only mean an error.
    if (anyAllowed && name == kAnyStateName) return AnimatorTransition::kAnyState;
    const int index = c.FindState(name);
    if (index < 0) FailAt(PointerTo(p, key), anyAllowed ? "a state name or \"*\"" : "a state name");
    return index;
}

// Transitions are stored in file order, which must be kept: the animator takes the first one that
// holds.
void ReadTransitions(const json& data, AnimatorController& c) {
    const json& list = ArrayMember(data, "transitions", "");
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string p = PointerTo("/transitions", i);
        ExpectObject(list[i], p, {"from", "to", "conditions", "exitTime", "hasExitTime", "canTransitionToSelf"});
        AnimatorTransition t;
        t.from = StateIndex(list[i], "from", p, c, true);
        // "*" is allowed as a source but not as a target, so a stored target is a valid state
        // index.
        t.to = StateIndex(list[i], "to", p, c, false);
        const json& conditions = ArrayMember(list[i], "conditions", p);
        for (size_t k = 0; k < conditions.size(); ++k) {
            t.conditions.push_back(ReadCondition(conditions[k], PointerTo(PointerTo(p, "conditions"), k), c));
        }
        t.exitTime = NumberMember(list[i], "exitTime", p, 1);
        if (t.exitTime < 0) FailAt(PointerTo(p, "exitTime"), "an exit time of 0 or more");
        // Writing "exitTime" switches it on by default. "exitTime": 0.5 alone waits for 0.5,
        // "hasExitTime": true alone waits for the default 1, and an explicit false wins over a
        // written time.
        t.hasExitTime = BoolMember(list[i], "hasExitTime", p, list[i].contains("exitTime"));
        t.canTransitionToSelf = BoolMember(list[i], "canTransitionToSelf", p, false);
        // Without either it would fire on every frame.
        if (t.conditions.empty() && !t.hasExitTime) FailAt(p, "conditions or an exit time");
        c.transitions.push_back(std::move(t));
    }
}

}  // namespace

int AnimatorController::FindState(const std::string& state) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == state) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameter(const std::string& parameter) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == parameter) return static_cast<int>(i);
    }
    return -1;
}

// The controller is handed out only after all three readers succeed; on a fault the half-filled
// one is dropped.
Result<std::shared_ptr<AnimatorController>> AnimatorController::FromJson(const json& data, const std::string& name) {
    try {
        ExpectObject(data, "", {"parameters", "states", "defaultState", "transitions"});
        auto controller = std::make_shared<AnimatorController>();
        controller->name = name;
        ReadParameters(data, *controller);
        ReadStates(data, name, *controller);
        ReadTransitions(data, *controller);
        return controller;
    } catch (const AnimationDataError& e) {
        return Status::Error(e.pointer + ": expected " + e.expected);
    }
}

std::shared_ptr<AnimatorController> AnimatorController::Load(const std::string& path) {
    const std::optional<json> data = ReadJsonAsset(path);
    if (!data) return nullptr;
    Result<std::shared_ptr<AnimatorController>> controller = FromJson(*data, path);
    if (!controller) {
        Log::Error("bad animator controller " + path + " at " + controller.error());
        return nullptr;
    }
    return *controller;
}

}  // namespace engine
