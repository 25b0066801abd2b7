#include "game/core/splash_screen_loader.h"

#include "engine/core/time.h"
#include "engine/messages/notification_bus.h"

namespace game {
namespace {
// Frame times summed as floats drift; a remainder this small counts as no time left.
constexpr float kTimeLeftTolerance = 1e-4f;
}  // namespace

void SplashScreenLoader::Start() {
    engine::Bus().Register(this, "LessonDone");
    timer = delayTime;
}

void SplashScreenLoader::Update() {
    if (off) return;
    if (timer > kTimeLeftTolerance) {
        timer -= engine::Time::deltaTime();
        return;
    }
    if (!done) return;
    engine::Bus().Post(this, "ScreenToTrainDirect");
    off = true;
}

}  // namespace game
