// The splash of the first scene: on its first frame it starts loading the next scene (the one
// named by `loadLevelName`, or the --scene of the command line when given), once.
#pragma once

#include "engine/core/component.h"

#include <string>

namespace game {

class SplashScreen final : public engine::Component {
    ENGINE_COMPONENT(SplashScreen)
public:
    inline static engine::Ref<SplashScreen> me;

    std::string loadLevelName;
    bool isLoading = false;

    // Removes the splash's object, if there is a splash.
    static void Hide();
    // The scene the splash goes to: --scene when given, else loadLevelName.
    std::string TargetScene() const;

    void Awake() override { me = this; }
    void Update() override;
    void Fields(engine::FieldVisitor& f) override {
        f("loadLevelName", loadLevelName);
        f("isLoading", isLoading);
    }
};

}  // namespace game
