/*
 * Prepares the shared engine state for each test and moves the world on in frames of 1/60 s. The
 * constructor registers the component types and points the assets at the fixtures, so that a scene
 * loaded by a test finds both its types and its files.
 */
#include "core_fixture.h"

#include "engine/core/component_type.h"
#include "engine/core/time.h"
#include "engine/data/assets.h"
#include "engine/runtime/render_module.h"
#include "game/core/game_state.h"

namespace core_testing {

void StandInSoundManager::Awake() {
    sawGameState = game::GameState::Instance && game::GameState::Instance->languageManager != nullptr;
    game::ApplySingleInstanceRule(*this, Instance, game::ManagerKind::SoundManager);
}

CoreTest::CoreTest() {
    engine::RegisterRenderTypes();  // the scenes' cameras
    game::RegisterAll();
    engine::ComponentRegistry::Register<StandInSoundManager>();
    engine::ComponentRegistry::Register<StandInEffectsHelper>();
    engine::Assets::SetRoot(FixtureAssets());
    engine::Assets::ClearCache();
    engine::Services::Localization().Reload();
}

void CoreTest::LoadNow(const std::string& scene) {
    const engine::LoadResult result = scenes().LoadSceneNow(scene);
    ASSERT_TRUE(result) << result.error();
}

double CoreTest::RunUntilScene(const std::string& scene, double maxSeconds) {
    // The limit is in game time, and the scene is compared after a frame, so even a scene that is
    // already active costs one frame.
    const double end = engine::Time::timeAsDouble() + maxSeconds;
    while (engine::Time::timeAsDouble() < end) {
        world.Frame(1 / 60.0f);
        if (scenes().activeSceneName() == scene) return engine::Time::timeAsDouble();
    }
    return -1;
}

void CoreTest::Run(double seconds) {
    // Adding 0.5 before the cut rounds to the nearest frame: 0.1 s gives 6.5, hence 6.
    const auto frames = static_cast<int>(seconds * 60 + 0.5);
    testing_support::RunFrames(world, frames);
}

int CoreTest::Count(const std::string& typeName) const {
    int n = 0;
    for (engine::Component* c : world.allComponents())
        if (c->typeName() == typeName && !c->destroyPending()) ++n;
    return n;
}

}  // namespace core_testing
