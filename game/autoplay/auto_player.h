// The built-in player of --autoplay[=P]. It plays as a child would, from what the screen shows,
// and drives the game only through the press commands that scripts use (tap-world, tap-object).
//
// Each scene has its own way of being played: a ScenePlayer, registered by scene name. When the
// active scene changes, the auto player starts the player registered for the new one (or none,
// and then it only watches). It looks at the world once per frame, after the frame is complete,
// so its taps land in the next frame's input, as a script's would.
//
// Its choices come from a generator of its own, seeded from the run's seed: a run replays
// exactly from its seed, and the game's own draws are the same with and without the player.
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/world_system.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

class AutoPlayer;

class ScenePlayer {
public:
    virtual ~ScenePlayer() = default;
    // Called once per frame while the scene is active.
    virtual void Step(AutoPlayer& player) = 0;
    // Seconds of game time with nothing changing on the screen after which the player takes it
    // that what it expected did not come, and looks again.
    virtual double patience() const { return 8.0; }
};

struct AutoPlaySettings {
    float rightAnswerChance = 0.8f;  // a tapped answer balloon carries the result
    float rainPopChance = 0.9f;      // a rain balloon the player sees is popped
    float rainTapGap = 0.22f;        // seconds between two taps at rain balloons (a child's pace)
    uint64_t seed = 1;
};

class AutoPlayer final : public engine::WorldSystem {
public:
    using Factory = std::function<std::unique_ptr<ScenePlayer>()>;

    // Scene players by scene name; a later registration of a name replaces the earlier one.
    static void RegisterScene(const std::string& sceneName, Factory factory);
    static bool HasSceneFor(const std::string& sceneName);

    void Configure(engine::World& world, const AutoPlaySettings& settings);
    const AutoPlaySettings& settings() const { return settings_; }
    engine::World& world() const { return *world_; }

    // ---- what a scene player may use ----
    // Game seconds since the current scene became active.
    double sceneTime() const;
    const std::string& sceneName() const { return sceneName_; }
    bool Chance(float probability);
    float Range(float min, float max);
    int Range(int min, int max);  // max excluded
    // One press at a time, as a finger would: false (and nothing done) while the last tap is
    // still under way or has only just been made.
    bool readyToTap() const;
    bool TapWorld(engine::Vec3 point);
    bool TapObject(const engine::GameObject& object);
    int tapsMade() const { return taps_; }
    // Times the player found itself stuck and tried to get going again.
    int recoveries() const { return recoveries_; }

    void OnFrameEnd() override;

private:
    bool RunTap(const std::string& command);
    void EnterScene(const std::string& name);
    void StartScenePlayer();
    // Whatever popped up or went wrong, the player gets going again (see auto_player.cpp).
    void WatchForChange();
    void Recover();
    bool DismissWhatCovers(const engine::GameObject& target);

    engine::World* world_ = nullptr;
    AutoPlaySettings settings_;
    std::mt19937 random_;
    std::string sceneName_;
    double sceneStart_ = 0;
    std::unique_ptr<ScenePlayer> player_;
    int64_t lastTapFrame_ = -100;
    int taps_ = 0;
    engine::Ref<engine::GameObject> lastTarget_;  // the object of the last tap-object
    std::string shownScreen_;                     // what the screen showed when last looked at
    double lastChange_ = 0;
    int stuckInARow_ = 0;
    std::vector<engine::Ref<engine::GameObject>> tried_;  // pressed to get going since the last change
    int recoveries_ = 0;
};

}  // namespace game
