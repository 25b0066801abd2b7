// The real game in this process, headless, from its boot scene with the real assets and a data
// folder of its own, for scene tests that drive the menus frame by frame and read the trace.
#pragma once

#include "engine/core/math.h"
#include "support/temp_folder.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
class Runtime;
class World;
}  // namespace engine

namespace scene_testing {

class GameSession {
public:
    // `files`: (name, text) put in the data folder before the game starts.
    explicit GameSession(uint64_t seed = 5, const std::string& lang = "en-US", int width = 540, int height = 960,
                         const std::vector<std::pair<std::string, std::string>>& files = {});
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    bool started() const { return started_; }
    engine::World& world();
    const std::string& dataFolder() const { return data_.path(); }

    void Frames(int n);
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    // Frames until `scene` is active and has had a second of its own; false if it never came.
    bool RunUntilScene(const std::string& scene, double maxSeconds = 10);
    // Posts a message on the bus (as a menu button would) and runs until `scene` is up.
    bool Open(const std::string& message, const std::string& scene);
    std::string activeScene();

    // Pointer gestures, played out before they return.
    void Tap(engine::Vec2 screen);
    void Hold(engine::Vec2 screen, float seconds);
    void TapObject(const std::string& path);
    // A press and release on the object within the next frame, as the control command gives it
    // (what follows the tap is left to the caller's frames); false when it could not be given.
    bool TapObjectInOneFrame(const std::string& path);
    engine::Vec2 CentreOf(const std::string& path);
    engine::GameObject* Find(const std::string& path);
    // A key pressed for one frame and released the next.
    void PressKey(const std::string& name);

    // The trace events of a kind since event number `from`.
    std::vector<nlohmann::json> Of(const std::string& ev, size_t from = 0) const;
    size_t eventCount() const { return events_.size(); }
    void ClearEvents() { events_.clear(); }

private:
    void FinishGesture();

    testing_support::TempFolder data_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::vector<nlohmann::json> events_;
    bool started_ = false;
};

}  // namespace scene_testing
