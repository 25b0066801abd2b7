#include "game/visuals/fading.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/gui.h"
#include "engine/scenes/scene_manager.h"

namespace game {

void Fading::Awake() {
    Fading* self = this;
    engine::Ref<Fading> alive(self);
    sceneLoadedListener_ = engine::SceneManager::Current().AddSceneLoadedListener([alive](const std::string&) {
        if (!alive) return;
        alive->fadeDirection = -1;
        alive->setFadeNormal = true;
    });
}

void Fading::OnDestroy() {
    if (engine::World* world = engine::World::CurrentOrNull())
        engine::SceneManager::Of(*world).RemoveSceneLoadedListener(sceneLoadedListener_);
}

float Fading::StartFade(int32_t direction) {
    fadeDirection = direction;
    setFadeNormal = true;
    if (fadeSpeed <= 0) {
        // A fade that cannot move would hold its caller forever: jump to the end instead.
        engine::Log::Warning("Fading on " + gameObject()->path() + " has no speed; the fade is skipped");
        alpha = direction > 0 ? 1.0f : 0.0f;
        return 0;
    }
    return 1.0f / fadeSpeed;
}

// Once started, the cover keeps being drawn at its end value for the rest of the scene: opaque
// after covering (until the next scene replaces this one), transparent after uncovering. A pass
// with no time (the game paused) leaves the fade waiting, it does not drop it.
void Fading::Advance(float seconds) {
    alpha = engine::Mathf::Clamp01(alpha + static_cast<float>(fadeDirection) * fadeSpeed * seconds);
}

void Fading::OnGUI() {
    if (!setFadeNormal) return;
    Advance(engine::Time::deltaTime());
    Draw();
}

std::optional<double> Fading::SecondsUntilDue() const {
    const bool standing = !setFadeNormal || fadeSpeed <= 0 || (fadeDirection < 0 && alpha <= 0) ||
                          (fadeDirection > 0 && alpha >= 1) || fadeDirection == 0;
    return standing ? std::optional<double>(engine::kNeverDue) : std::nullopt;
}

void Fading::Draw() const {
    engine::GUI::color.a = alpha;
    engine::GUI::depth = drawDepth;
    const engine::Rect screen{0, 0, static_cast<float>(engine::Screen::width()),
                              static_cast<float>(engine::Screen::height())};
    // Without a picture of its own the cover is plain black.
    if (fadeTexture) engine::GUI::DrawTexture(screen, fadeTexture.get());
    else engine::GUI::FillRect(screen, {0, 0, 0, alpha}, drawDepth);
}

Fading* Fading::OfMainCamera() {
    engine::Camera* camera = engine::Camera::main();
    return camera ? camera->GetComponent<Fading>() : nullptr;
}

void Fading::Fields(engine::FieldVisitor& f) {
    f("fadeTexture", fadeTexture);
    f("fadeSpeed", fadeSpeed);
    f("drawDepth", drawDepth);
    f("alpha", alpha);
    f("fadeDirection", fadeDirection);
    f("setFadeNormal", setFadeNormal);
}

}  // namespace game
