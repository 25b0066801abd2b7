// The splash of the first scene: on its first frame it starts loading the next scene (the one
// named by `loadLevelName`, or the --scene of the command line when given), once. A load is
// instant here, so with `showSeconds` set the new scene is held back that long and the splash is
// seen; a --scene run skips the wait.
#pragma once

#include "engine/core/component.h"
#include "engine/routines/routine.h"
#include "engine/scenes/async_operation.h"

#include <memory>
#include <string>

namespace game {

class SplashScreen final : public engine::Component {
    ENGINE_COMPONENT(SplashScreen)
public:
    inline static engine::Ref<SplashScreen> me;

    std::string loadLevelName;
    bool isLoading = false;
    float showSeconds = 0;

    // Removes the splash's object, if there is a splash.
    static void Hide();
    // The scene the splash goes to: --scene when given, else loadLevelName.
    std::string TargetScene() const;

    void Awake() override { me = this; }
    void Update() override;
    void Fields(engine::FieldVisitor& f) override {
        f("loadLevelName", loadLevelName);
        f("isLoading", isLoading);
        f("showSeconds", showSeconds);
    }

private:
    engine::Routine ActivateLater(std::shared_ptr<engine::AsyncOperation> load, float seconds);
};

}  // namespace game
