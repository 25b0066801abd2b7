// An animation clip and an animator controller, loaded from the assets folder; a controller that
// loads drives an animator for a few frames.
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::SetUp();
    fuzzing::WriteAsset("animations/fuzz.json", data, size);
    fuzzing::WriteAsset("animations/fuzz.controller.json", data, size);
    (void)engine::Assets::Load<engine::AnimationClip>("animations/fuzz.json");
    if (!engine::Assets::Load<engine::AnimatorController>("animations/fuzz.controller.json")) return 0;
    engine::World world;
    auto* animator = world.CreateObject("Animated")->AddComponent<engine::Animator>();
    animator->controller.SetPath("animations/fuzz.controller.json");
    for (int frame = 0; frame < 4; ++frame) world.Frame(0.25f);
    return 0;
}
