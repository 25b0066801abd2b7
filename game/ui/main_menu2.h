// The main menu: a map panel three pages wide that slides sideways, the language switch (EN / MK),
// the music switch and the rate-us prompt, which may open by itself a second after the menu starts.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/routines/routine.h"
#include "engine/ui/text.h"

namespace game {

class MainMenu2 final : public engine::Component {
    ENGINE_COMPONENT(MainMenu2)
public:
    static constexpr float kPageSeconds = 0.75f;
    static constexpr float kRateUsDelay = 1.0f;

    engine::Vec2 initialPanelPosition;
    int32_t currentPanelTag = 0;
    int32_t maxPanelNumberInRight = 1;
    engine::Ref<engine::GameObject> pannelButtons;
    float x = 0;
    engine::Ref<engine::GameObject> RateUsButton;
    engine::Ref<engine::Text> language;

    void MapMoveLeft();
    void MapMoveRight();
    // The label passed in is not used: the menu's own label is the one refreshed.
    void ChangeLanguage(engine::Text* thisText);
    void ChangeLanguage() { ChangeLanguage(nullptr); }
    void SetLanguage(engine::Text* thisText);
    // The same for a control binding, which names the label's object.
    void SetLanguageOf(engine::GameObject* label);
    void InitializeMenuObjects() { SetLanguage(language.get()); }
    void MusicPlayPause(bool pause);
    void RateUsCall();

    void Awake() override;
    void Start() override;
    void Update() override;
    // It follows the screen's width: nothing is timed.
    std::optional<double> SecondsUntilDue() const override { return engine::kNeverDue; }
    void Fields(engine::FieldVisitor& f) override;
    static void Operations(engine::OperationTable<MainMenu2>& ops);

    // True when the page to that side exists (the paging arrows show only then).
    bool CanMoveLeft() const { return currentPanelTag > -maxPanelNumberInRight; }
    bool CanMoveRight() const { return currentPanelTag < maxPanelNumberInRight; }

private:
    void ShowPage();
    // A map inside the menu's canvas is one screen wide per page, however the window turns:
    // the page width follows the canvas, and a change puts the panel on its page at once.
    void FollowPageWidth();
    engine::Routine RateUsLater();
    // The panel's start in its parent's frame, where the page tween runs (for a panel at the
    // root of the scene the same as initialPanelPosition).
    float initialLocalX_ = 0;
};

}  // namespace game
