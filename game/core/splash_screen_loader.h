// Waits at least `delayTime` seconds and for the "LessonDone" message, then posts
// "ScreenToTrainDirect" once and goes idle.
#pragma once

#include "engine/core/component.h"

namespace game {

class SplashScreenLoader final : public engine::Component {
    ENGINE_COMPONENT(SplashScreenLoader)
public:
    float delayTime = 3;
    float timer = 0;
    bool done = false;
    bool off = false;

    void LessonDone() { done = true; }

    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override {
        f("delayTime", delayTime);
        f("timer", timer);
        f("done", done);
        f("off", off);
    }
    static void Operations(engine::OperationTable<SplashScreenLoader>& ops) {
        ops("LessonDone", &SplashScreenLoader::LessonDone);
    }
};

}  // namespace game
