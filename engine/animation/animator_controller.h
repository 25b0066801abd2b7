// The states, parameters and transitions an Animator runs. Loaded from JSON
// (assets/animations/NAME.controller.json):
//
//   {
//     "parameters": [
//       {"name": "trgJump", "type": "trigger"},
//       {"name": "boolHouse", "type": "bool", "default": false},
//       {"name": "speed", "type": "float", "default": 0}, {"name": "step", "type": "int"}
//     ],
//     "states": [
//       {"name": "Idle", "clip": "animations/bird_idle.json"},
//       {"name": "Jump", "clip": {"length": 0.5, "curves": [...]}, "speed": 1.5},   (inline clip)
//       {"name": "House"}                                                        (no clip)
//     ],
//     "defaultState": "Idle",                    optional: the first state
//     "transitions": [
//       {"from": "Idle", "to": "Jump", "conditions": [{"parameter": "trgJump"}]},
//       {"from": "Jump", "to": "Idle", "exitTime": 1.0},
//       {"from": "*", "to": "House", "conditions": [{"parameter": "boolHouse", "equals": true}]}
//     ]
//   }
//
// Conditions: a trigger by name alone; a bool by name alone (true) or with "equals": true|false;
// an int or float with one of "greater", "less" (and, for ints, "equals", "notEquals").
// "from": "*" is any state; such a transition does not lead a state back into itself unless it
// says "canTransitionToSelf": true. "exitTime" (normalised state time) makes a transition wait
// until the state's time passes it: below 1 it comes round again on every loop of the state.
// "hasExitTime": false keeps an exitTime written but unused. A transition needs conditions or an
// exit time. Transitions are instant (no blending).
#pragma once

#include "engine/animation/animation_clip.h"
#include "engine/base/status.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AnimatorParameter {
    enum class Kind { Trigger, Bool, Float, Int };
    std::string name;
    Kind kind = Kind::Trigger;
    float defaultValue = 0;  // bools and ints as 0/1 and whole numbers
};

struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEquals };
    int parameter = -1;  // index into the parameters
    Mode mode = Mode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int from = kAnyState;
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    bool canTransitionToSelf = false;
    static constexpr int kAnyState = -1;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // may be empty: a state that holds still
    float speed = 1;
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    int FindState(const std::string& state) const;
    int FindParameter(const std::string& parameter) const;

    // The asset loader: a missing or broken file logs one error naming it and gives nullptr.
    static std::shared_ptr<AnimatorController> Load(const std::string& path);
    // The same from parsed JSON; fails with the fault ("/transitions/2/to: expected a state name").
    static Result<std::shared_ptr<AnimatorController>> FromJson(const nlohmann::json& data, const std::string& name);
};

}  // namespace engine
