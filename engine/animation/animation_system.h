// Advances the world's animators and single-clip players once per frame, after Update and the
// routines and before LateUpdate, by the frame's game time; disabled ones wait.
#pragma once

#include "engine/core/object.h"
#include "engine/core/world_system.h"

#include <vector>

namespace engine {

class Animation;
class Animator;

class AnimationSystem final : public WorldSystem {
public:
    void Add(Animator& animator);
    void Add(Animation& animation);
    void OnAfterUpdate() override;
    // The first animator or player due (disabled ones wait).
    std::optional<double> SecondsUntilDue() const override;

private:
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Animation>> animations_;
};

}  // namespace engine
