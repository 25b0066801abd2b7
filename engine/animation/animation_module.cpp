/*
 * Registers the loaders for clips and animator controllers with Assets, and the Animator and
 * Animation component types with the component registry.
 */
#include "engine/animation/animation_module.h"

#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/data/assets.h"

namespace engine {

void RegisterAnimationTypes() {
    Assets::RegisterLoader<AnimationClip>(&AnimationClip::Load);
    Assets::RegisterLoader<AnimatorController>(&AnimatorController::Load);
    ComponentRegistry::Register<Animator>();
    ComponentRegistry::Register<Animation>();
}

}  // namespace engine
