/*
 * Fills the background once, in Start, with copies of the templates parented to this object. A
 * throwaway copy of the first template is measured, and if it has no renderer an error is logged
 * and nothing is made. Otherwise a single generator is handed by reference to Grid or Scatter, so
 * the order of the draws decides the layout. Both make their shapes through Make, which can return
 * nullptr.
 */
#include "game/visuals/background.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/instantiate.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/util/global_methodes_search.h"
#include "game/visuals/seeded_random.h"

namespace game {

namespace {
constexpr float kRotations[] = {0, 90, 180, 270};
constexpr float kSigns[] = {-1, 1};

float DrawRotation(SeededRandom& draw) {
    return kRotations[draw.Range(0, 4)];
}
}  // namespace

int Background::ScatterCount(float density) {
    // Compared in single precision, as the density is given: 0.3 x 400 is a shade above 120.
    const float limit = density * kShapesPerDensity;
    int count = 0;
    while (count < kMaxShapes && static_cast<float>(count) < limit) ++count;
    return count;
}

void Background::Start() {
    // An empty template list leaves the probe null and ends in the same error as a template
    // without a renderer.
    engine::GameObject* probe = tilePrefab.empty() ? nullptr : engine::Instantiate(tilePrefab.front(), {}, 0);
    // The first template is measured on a copy of its own, which goes again at once.
    const bool drawable = probe && probe->GetComponent<engine::Renderer>();
    const engine::Vec2 tile = drawable ? GlobalMethodes::GetWorldSize(probe) : engine::Vec2{};
    // The size is already copied into `tile`, so the probe can go before the filling starts.
    if (probe) {
        probe->SetActive(false);
        engine::Destroy(probe);
    }
    if (!drawable) {
        engine::Log::Error("There is no renderer available to fill background.");
        return;
    }
    SeededRandom draw(static_cast<uint64_t>(engine::Time::TickMs()));
    if (random)
        Scatter(draw);
    else
        Grid(draw, tile);
}

void Background::Grid(SeededRandom& draw, engine::Vec2 tile) {
    const int templates = static_cast<int>(tilePrefab.size());
    for (int c = -kGridHalf; c < kGridHalf; ++c) {
        for (int r = -kGridHalf; r < kGridHalf; ++r) {
            // Numbers the tiles from 0 to 1599. A column holds 40, an even number, so the parity
            // of n is that of the row: c = -20, r = -19 gives n = 1, which takes template 0.
            const int n = 2 * kGridHalf * (c + kGridHalf) + (r + kGridHalf);
            // The half-tile shift centres the grid on the origin: for a tile 2 wide, x runs from
            // -39 to 39.
            const engine::Vec3 position{tile.x * 0.5f + tile.x * c, tile.y * 0.5f + tile.y * r, 0};
            const float rotation = DrawRotation(draw);
            const int t = draw.Range(0, templates);  // drawn for every tile, used for even ones
            Make(n % 2 ? 0 : t, position, rotation);
        }
    }
}

void Background::Scatter(SeededRandom& draw) {
    const int templates = static_cast<int>(tilePrefab.size());
    const int count = ScatterCount(density);
    // The count alone would also match a density of exactly 4, which asks for 1600 shapes and gets
    // them, so the product is tested too.
    if (count == kMaxShapes && density * kShapesPerDensity > kMaxShapes)
        engine::Log::Warning("Background on " + gameObject()->path() + ": density " +
                             std::to_string(density) + " asks for more than " + std::to_string(kMaxShapes) +
                             " shapes; making " + std::to_string(kMaxShapes));
    for (int i = 0; i < count; ++i) {
        const float sx = kSigns[draw.Range(0, 2)];
        const float sy = kSigns[draw.Range(0, 2)];
        // The draws stand in separate statements because C++ leaves the evaluation order of
        // function arguments open. With sx = -1 and u = 0.25, x becomes -10.
        const float u = draw.Value();
        const float v = draw.Value();
        const engine::Vec3 position{sx * kScatterHalf * u, sy * kScatterHalf * v, 0};
        const float rotation = DrawRotation(draw);
        const int t = draw.Range(0, templates);
        engine::GameObject* shape = Make(i % 2 ? 0 : t, position, rotation);
        // Clamped, not rescaled: a draw of 0.8 becomes 0.3 and one of 0.05 becomes 0.13. It is
        // drawn even when no shape was made, so later shapes keep their place in the sequence.
        const float alpha = engine::Mathf::Clamp(draw.Value(), kMinAlpha, kMaxAlpha);
        auto* sprite = shape ? shape->GetComponent<engine::SpriteRenderer>() : nullptr;
        if (sprite) sprite->color.a = alpha;
    }
}

// The index must lie within tilePrefab. Index 0 is valid for both callers, since Start goes on
// only after instantiating the first template.
engine::GameObject* Background::Make(int templateIndex, engine::Vec3 position, float rotation) {
    const auto& shape = tilePrefab[static_cast<size_t>(templateIndex)];
    if (!shape) return nullptr;  // a template that failed to load was reported when it did
    engine::GameObject* made = engine::Instantiate(shape, position, rotation);
    if (made) made->transform().SetParent(&transform(), true);
    return made;
}

}  // namespace game
