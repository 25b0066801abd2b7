#include "game/effects/rocket_burst.h"

#include <iterator>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/instantiate.h"
#include "engine/particles/particle_system.h"
#include "engine/scenes/scene_manager.h"
#include "game/util/global_methodes.h"

namespace game {

namespace {

using GlobalEnums::enumColorNames;

// The bursts take the balloons' colours in turn, so that side by side they never match.
constexpr enumColorNames kColors[] = {enumColorNames::yellow, enumColorNames::red, enumColorNames::blue,
                                      enumColorNames::green, enumColorNames::magenta, enumColorNames::orange};

// A burst's colour, and its size: smaller stars, flying out less far.
void Shape(engine::GameObject& burst, engine::Color color, float scale) {
    for (engine::ParticleSystem* system : burst.GetComponentsInChildren<engine::ParticleSystem>()) {
        system->startColor = color;
        for (engine::FloatRange* range : {&system->startSize, &system->startSpeed}) {
            range->min *= scale;
            range->max *= scale;
        }
    }
}

}  // namespace

void RocketBurst::OnDestroy() {
    if (!burst || engine::SceneManager::Current().activeSceneEnding()) return;
    const engine::Vec3 at = transform().position();
    for (int32_t i = 0; i < count; ++i) {
        // The middle one first, then by turns left and right, each a little higher.
        const float side = i == 0 ? 0.0f : (i % 2 == 1 ? -1.0f : 1.0f);
        const float row = static_cast<float>((i + 1) / 2);
        const engine::Vec3 place{at.x + side * spread * row, at.y + 0.5f * spread * row, at.z};
        engine::GameObject* made = engine::Instantiate(burst, place, 0);
        if (!made) return;
        Shape(*made, GlobalMethodes::GetColorFromEnumColorName(kColors[i % std::size(kColors)]),
              i == 0 ? 1.0f : sideScale);
        engine::Destroy(made, lifetime);
    }
}

void RocketBurst::Fields(engine::FieldVisitor& f) {
    f("burst", burst);
    f("count", count);
    f("spread", spread);
    f("sideScale", sideScale);
    f("lifetime", lifetime);
}

}  // namespace game
