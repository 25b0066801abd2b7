/*
 * Runs a countdown by frame time and refreshes the corner anchor on every update. Awake stores the
 * value Reset goes back to, and Start stores the one percentages are measured against.
 */
#include "game/task/main_hud_gui.h"

#include "engine/core/time.h"

namespace game {

void MainHUDGui::Awake() {
    points = 1;
    origTimer = timerCount;
}

void MainHUDGui::Update() {
    topRight.UpdateLocation();
    timerCount -= engine::Time::deltaTime();
}

float MainHUDGui::GetTimerPercent() const {
    // Not clamped: with maxTimer 10, timerCount 4 gives 0.4 and -1 gives -0.1.
    return maxTimer == 0 ? 0.0f : timerCount / maxTimer;
}

void MainHUDGui::Fields(engine::FieldVisitor& f) {
    f("isValid", isValid);
    f("points", points);
    f("touchCount", touchCount);
    f("noGuiStyle", noGuiStyle);
    f("timerCount", timerCount);
    f("origTimer", origTimer);
    f("maxTimer", maxTimer);
    f("topRight", topRight);
    f("validateBtn", validateBtn);
    f("kill", kill);
    f("killTextOffset", killTextOffset);
}

void MainHUDGui::Operations(engine::OperationTable<MainHUDGui>& ops) {
    ops("Reset", &MainHUDGui::Reset);
}

}  // namespace game
