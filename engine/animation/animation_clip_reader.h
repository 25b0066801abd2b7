// The JSON form of an animation clip (assets/animations/NAME.json, or inline in a controller):
//
//   {
//     "length": 1.0,                 optional: seconds; else the time of the last key or event
//     "loop": true,                  optional, false by default
//     "curves": [                    linear keys [time, value], in any order
//       {"property": "localPosition.y", "path": "Body", "keys": [[0, 0], [0.5, 0.2], [1, 0]]}
//     ],
//     "frames": [                    sprite frames: [time, asset path], each held until the next
//       {"property": "sprite", "keys": [[0, "images/bird1.svg"], [0.25, "images/bird2.svg"]]}
//     ],
//     "events": [                    an operation called by name, with at most one argument
//       {"time": 0.5, "function": "PlayTweet"},
//       {"time": 0.8, "function": "WaitingMethodOnMouseCheer", "float": 0.3}
//     ]
//   }
//
// "path" (optional) names a descendant of the animated object; "property" is a name of
// AnimationProperties. An argument is one of "int", "float", "bool" or "text".
#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace engine {

class AnimationClip;

namespace detail {
// Throws AnimationDataError (animation_json.h) at the first fault.
std::shared_ptr<AnimationClip> ReadAnimationClip(const nlohmann::json& data, const std::string& name,
                                                 const std::string& pointer);
}  // namespace detail

}  // namespace engine
