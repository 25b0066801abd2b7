#include "engine/core/time.h"

namespace engine {

double Time::time_ = 0, Time::unscaledTime_ = 0, Time::fixedTime_ = 0;
float Time::deltaTime_ = 0, Time::unscaledDeltaTime_ = 0, Time::fixedDeltaTime_ = 0.02f, Time::timeScale_ = 1;
int64_t Time::frameCount_ = 0;
bool Time::inFixedStep_ = false;

void Time::Reset() {
    time_ = unscaledTime_ = fixedTime_ = 0;
    deltaTime_ = unscaledDeltaTime_ = 0;
    fixedDeltaTime_ = 0.02f;
    timeScale_ = 1;
    frameCount_ = 0;
    inFixedStep_ = false;
}

}  // namespace engine
