// A world with the application core's services reset and the fixture assets of this folder:
// small scenes and manager templates, with stand-ins for the two managers that live elsewhere.
#pragma once

#include "engine/base/options.h"
#include "engine/core/world.h"
#include "engine/data/prefab.h"
#include "engine/scenes/scene_manager.h"
#include "engine/services/services.h"
#include "game/core/single_instance.h"
#include "game/game.h"
#include "support/recorder.h"
#include "support/trace_capture.h"

#include <gtest/gtest.h>

#include <string>

namespace core_testing {

// The sound manager and the effects service are other folders' work; these keep their place in
// the boot order and apply the same single-instance rule.
class StandInSoundManager final : public engine::Component {
    ENGINE_COMPONENT(StandInSoundManager)
public:
    inline static engine::Ref<StandInSoundManager> Instance;
    bool sawGameState = false;  // the game state existed when this was made
    void Awake() override;
};

class StandInEffectsHelper final : public engine::Component {
    ENGINE_COMPONENT(StandInEffectsHelper)
public:
    inline static engine::Ref<StandInEffectsHelper> Instance;
    bool sawSoundManager = false;
    void Awake() override {
        sawSoundManager = game::ManagerRecords::Get(game::ManagerKind::SoundManager) != nullptr;
        game::ApplySingleInstanceRule(*this, Instance, game::ManagerKind::SpecialEffectsHelper);
    }
};

inline std::string FixtureAssets() { return std::string(SKYSUMS_SOURCE_DIR) + "/tests/game/core/fixtures/assets"; }

class CoreTest : public ::testing::Test {
protected:
    CoreTest();

    engine::SceneManager& scenes() { return engine::SceneManager::Of(world); }
    // Loads a fixture scene at once, as the runtime loads the first scene.
    void LoadNow(const std::string& scene);
    // Runs frames of 1/60 s until the active scene is `scene` (at most `maxSeconds`); the game
    // time at which it became active, or a negative number.
    double RunUntilScene(const std::string& scene, double maxSeconds = 3);
    void Run(double seconds);
    void Post(const std::string& name, engine::Value data = {}) { world.bus().Post(nullptr, name, std::move(data)); }
    int Count(const std::string& typeName) const;

    testing_support::TraceCapture trace;
    engine::World world;
};

}  // namespace core_testing
