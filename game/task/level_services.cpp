/*
 * The default services: each call is passed on to a persistent manager or to the engine's camera
 * fit. Callers reach them through Current, which makes this default set on first use unless
 * Install has put another in place. Sound, effect and advert calls look their manager up every
 * time and do nothing, or return 0 or false, while it does not exist.
 */
#include "game/task/level_services.h"

#include "engine/services/camera_fit.h"
#include "game/audio/sound_manager.h"
#include "game/core/add_controller.h"
#include "game/effects/special_effects_helper.h"

namespace game {

namespace {

// A function-local static is built on first use, so it is ready however early Install or Current
// is called. It is returned by reference so that both work on the same pointer.
std::unique_ptr<LevelServices>& Installed() {
    static std::unique_ptr<LevelServices> installed;
    return installed;
}

// The managers are made by the boot scene; a level started on its own plays without them.
SoundManager* Sounds() {
    return SoundManager::Instance.get();
}

}  // namespace

LevelServices& LevelServices::Current() {
    auto& installed = Installed();
    // Also true after Install(nullptr), so the next call builds a fresh default set.
    if (!installed) installed = std::make_unique<LevelServices>();
    return *installed;
}

void LevelServices::Install(std::unique_ptr<LevelServices> services) {
    // The set held before is destroyed here, so a reference from an earlier Current() must not be
    // kept across an Install.
    Installed() = std::move(services);
}

void LevelServices::PlaySoundWarning() {
    if (SoundManager* s = Sounds()) s->PlaySoundWarning();
}
void LevelServices::PlayExplosionRain() {
    if (SoundManager* s = Sounds()) s->PlayExplosionRain();
}
void LevelServices::PlaySoundWellDone() {
    if (SoundManager* s = Sounds()) s->PlaySoundWellDone();
}
void LevelServices::PlaySoundInfo() {
    if (SoundManager* s = Sounds()) s->PlaySoundInfo();
}
float LevelServices::PlayLastStageFinished() {
    SoundManager* s = Sounds();
    return s ? s->PlayLastStageFinished() : 0.0f;
}
void LevelServices::PlayBirdy() {
    if (SoundManager* s = Sounds()) s->PlayBirdy();
}
void LevelServices::PlayBirdyFalseAnswer() {
    if (SoundManager* s = Sounds()) s->PlayBirdyFalseAnswer();
}
void LevelServices::PlayParot() {
    if (SoundManager* s = Sounds()) s->PlayParot();
}
void LevelServices::PlayBirdyHouse() {
    if (SoundManager* s = Sounds()) s->PlayBirdyHouse();
}
void LevelServices::Say(const std::vector<std::string>& keys) {
    if (SoundManager* s = Sounds()) s->Say(keys);
}
void LevelServices::StopSaying() {
    if (SoundManager* s = Sounds()) s->StopSaying();
}
bool LevelServices::IsSaying() {
    SoundManager* s = Sounds();
    // Without a manager nothing counts as being said, so a caller waiting for silence is not held
    // up.
    return s && s->IsSaying();
}
bool LevelServices::IsSpeaking() {
    SoundManager* s = Sounds();
    return s && s->IsSpeaking();
}

void LevelServices::SandStormEffect(engine::Vec3 position) {
    if (SpecialEffectsHelper* effects = SpecialEffectsHelper::Instance.get())
        effects->SandStormEffect(position);
}

void LevelServices::HideBanner() {
    if (AddController::Instance) AddController::Instance->HideBanner();
}

float LevelServices::WorldWidth() {
    // The screen queries need none of the managers, so they have no null check and no fallback
    // value.
    return engine::CameraFit::WorldWidth();
}
engine::Vec3 LevelServices::BottomLeft() {
    return engine::CameraFit::WorldPoint(engine::CameraFit::Anchor::BottomLeft);
}
engine::Vec3 LevelServices::BottomCenter() {
    return engine::CameraFit::WorldPoint(engine::CameraFit::Anchor::Bottom);
}
engine::Vec3 LevelServices::BottomRight() {
    return engine::CameraFit::WorldPoint(engine::CameraFit::Anchor::BottomRight);
}
engine::Vec3 LevelServices::ChangedScale() {
    return engine::CameraFit::ChangedScale();
}
float LevelServices::GrowUpFactor() {
    return engine::CameraFit::GrowUpFactor();
}

}  // namespace game
