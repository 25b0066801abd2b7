#include "game/core/splash_screen.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scenes/scene_manager.h"
#include "game/core/launch_request.h"

namespace game {

void SplashScreen::Hide() {
    if (me) engine::Destroy(me->gameObject());
}

std::string SplashScreen::TargetScene() const {
    const std::string& requested = RequestedAtLaunch().scene;
    if (!requested.empty()) return requested;
    return me ? me->loadLevelName : loadLevelName;
}

void SplashScreen::Update() {
    if (isLoading) return;
    isLoading = true;  // once, even if the load cannot start
    const std::string scene = TargetScene();
    if (scene.empty()) {
        engine::Log::Error("SplashScreen on " + gameObject()->path() + " has no scene to load");
        return;
    }
    auto load = engine::SceneManager::Current().LoadSceneAsync(scene);
    if (showSeconds > 0 && RequestedAtLaunch().scene.empty() && load) {
        load->allowSceneActivation = false;
        StartRoutine(ActivateLater(load, showSeconds));
    }
}

// A load started meanwhile by somebody else supersedes this one; letting it go then changes nothing.
engine::Routine SplashScreen::ActivateLater(std::shared_ptr<engine::AsyncOperation> load, float seconds) {
    co_await engine::Wait(seconds);
    load->allowSceneActivation = true;
}

}  // namespace game
