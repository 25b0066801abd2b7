// The persistent manager that moves the game between its scenes. Every change is the same
// sequence: record the target screen in the game state, store the progress, unlock the
// interface, hide the banner, start loading the target scene with its activation held back,
// cover the screen with the main camera's fade, and then let the new scene replace the old one.
#pragma once

#include "engine/core/component.h"
#include "engine/messages/notification.h"
#include "engine/routines/routine.h"
#include "engine/scenes/async_operation.h"
#include "game/core/global_enums.h"

#include <memory>
#include <string>

namespace game {

class ScreenController final : public engine::Component {
    ENGINE_COMPONENT(ScreenController)
public:
    using ScreenType = GlobalEnums::ScreenType;

    inline static engine::Ref<ScreenController> Instance;
    static constexpr float kMainMenuWait = 0.2f;
    static constexpr float kQuitWait = 0.25f;

    // The load started by the latest transition.
    std::shared_ptr<engine::AsyncOperation> async;

    void ScreenToTaskAdd10(const engine::Notification& info);
    void ScreenToTaskAdd20(const engine::Notification& info);
    void ScreenToTaskAdd30(const engine::Notification& info);
    void ScreenToTaskAdd50(const engine::Notification& info);
    void ScreenToTaskAdd100(const engine::Notification& info);
    void ScreenToTaskSub10(const engine::Notification& info);
    void ScreenToTaskSub20(const engine::Notification& info);
    void ScreenToTaskSub30(const engine::Notification& info);
    void ScreenToTaskSub50(const engine::Notification& info);
    void ScreenToTaskSub100(const engine::Notification& info);
    void ScreenToMenuAdd();
    void ScreenToMenuSub();
    void Back();
    // The parents' page, reached through the parents' gate; "Back" leads from it to the main menu.
    void ScreenToParents();

    void ScreenChanged(bool showAdd);
    void ScreenUp();
    void QuitGame();
    void ScreenToMenuAddWithInterstitial();
    void ScreenToMenuSubWithInterstitial();

    void Start_MenuMain();
    void Start_MenuLevelAdd();
    void Start_MenuLevelSub();
    void Start_LevelTaskAdd();
    void Start_LevelTaskSub();
    void Start_ParentsPage();
    void Start_MenuLevelAddWithInterstitial();
    void Start_MenuLevelSubWithInterstitial();

    engine::Routine WaitingMethodForStartLevel(std::string levelName, float delay);
    engine::Routine WaitingMethodForStartLevelWithInterstitial(std::string levelName, float delay);
    engine::Routine WaitingMethodForStartLevelWithBanner(std::string levelName, float delay);
    engine::Routine WaitingMethodForQuitGame(float delay);

    static constexpr const char* kParentsScene = "ParentsPage";

    // The scene a screen type leads to ("" for Quit and TaskOrder).
    static const char* SceneOf(ScreenType screen);

    void Awake() override;
    void Start() override;
    static void Operations(engine::OperationTable<ScreenController>& ops);

private:
    enum class Ending { Plain, Interstitial, Banner };
    engine::Routine Transition(std::string levelName, float delay, Ending ending);
    void GoTo(ScreenType screen, bool showAdd = false);
    void HideBanner();
};

}  // namespace game
