#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween_system.h"
#include "game/util/global_methodes.h"

namespace game::GlobalMethodes {

void FadeGOWithChildren(const std::string& GoName, float fadeEnd, float duration) {
    engine::GameObject* root = engine::World::Current().Find(GoName);
    if (!root) return;
    // The tweens are not kept: each runs to its end, or dies with its renderer.
    for (engine::SpriteRenderer* renderer : root->GetComponentsInChildren<engine::SpriteRenderer>()) {
        engine::Tweens().Alpha(
            renderer, [renderer] { return renderer->color; }, [renderer](engine::Color c) { renderer->color = c; },
            fadeEnd, duration);
    }
}

}  // namespace game::GlobalMethodes
