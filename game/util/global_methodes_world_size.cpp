#include "engine/render/renderer.h"
#include "game/util/global_methodes_search.h"

namespace game::GlobalMethodes {

// The renderer's world rectangle already carries the object's rotation and scale; applying the
// transform to its size once more would count the scale twice (a tile of scale 2 would measure
// four times its art) and could turn a width negative.
engine::Vec2 GetWorldSize(engine::GameObject* object) {
    if (!object) return {};
    const auto* renderer = object->GetComponent<engine::Renderer>();
    if (!renderer) return {};
    const engine::Rect bounds = renderer->worldBounds();
    return {bounds.width, bounds.height};
}

}  // namespace game::GlobalMethodes
