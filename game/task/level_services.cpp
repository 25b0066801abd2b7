#include "game/task/level_services.h"

#include "engine/core/log.h"
#include "engine/messages/notification_bus.h"
#include "engine/render/camera.h"
#include "game/core/add_controller.h"
#include "game/core/single_instance.h"

#include <string>

namespace game {

namespace {

std::unique_ptr<LevelServices>& Installed() {
    static std::unique_ptr<LevelServices> installed;
    return installed;
}

// A manager's operation by name; a missing manager is left alone (the boot scene makes them,
// so only a level started on its own lacks them).
void CallManager(ManagerKind kind, const char* operation) {
    engine::Component* manager = ManagerRecords::Get(kind);
    if (!manager) return;
    if (!engine::CallOperation(*manager, operation, engine::Notification(nullptr, operation)))
        engine::Log::Warning(std::string(ManagerName(kind)) + " has no operation " + operation);
}

// The view of the main camera, or the reference view around the origin without one.
engine::Rect View() {
    if (engine::Camera* camera = engine::Camera::main()) return camera->worldRect();
    return {-LevelServices::kReferenceWidth / 2, -8, LevelServices::kReferenceWidth, 16};
}

}  // namespace

LevelServices& LevelServices::Current() {
    auto& installed = Installed();
    if (!installed) installed = std::make_unique<LevelServices>();
    return *installed;
}

void LevelServices::Install(std::unique_ptr<LevelServices> services) { Installed() = std::move(services); }

void LevelServices::PlaySoundWarning() { CallManager(ManagerKind::SoundManager, "PlaySoundWarning"); }
void LevelServices::PlayExplosionRain() { CallManager(ManagerKind::SoundManager, "PlayExplosionRain"); }
void LevelServices::PlaySoundWellDone() { CallManager(ManagerKind::SoundManager, "PlaySoundWellDone"); }
void LevelServices::PlaySoundInfo() { CallManager(ManagerKind::SoundManager, "PlaySoundInfo"); }
void LevelServices::PlayBirdy() { CallManager(ManagerKind::SoundManager, "PlayBirdy"); }
void LevelServices::PlayBirdyFalseAnswer() { CallManager(ManagerKind::SoundManager, "PlayBirdyFalseAnswer"); }
void LevelServices::PlayParot() { CallManager(ManagerKind::SoundManager, "PlayParot"); }

float LevelServices::PlayLastStageFinished() {
    CallManager(ManagerKind::SoundManager, "PlayLastStageFinished");
    return 0.0f;
}

void LevelServices::SandStormEffect(engine::Vec3 position) {
    (void)position;
    CallManager(ManagerKind::SpecialEffectsHelper, "SandStormEffect");
}

void LevelServices::HideBanner() {
    if (AddController::Instance) AddController::Instance->HideBanner();
}

float LevelServices::WorldWidth() { return View().width; }

engine::Vec3 LevelServices::BottomLeft() {
    const engine::Rect v = View();
    return {v.x, v.y, 0};
}

engine::Vec3 LevelServices::BottomCenter() {
    const engine::Rect v = View();
    return {v.x + v.width / 2, v.y, 0};
}

engine::Vec3 LevelServices::BottomRight() {
    const engine::Rect v = View();
    return {v.x + v.width, v.y, 0};
}

engine::Vec3 LevelServices::ChangedScale() {
    const float s = View().width / kReferenceWidth;
    return {s, s, 1};
}

}  // namespace game
