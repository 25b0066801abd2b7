// The small panel that asks the player to rate the game. It opens by itself at most once every
// three days, only while online, only once the first addition level has a score, and never again
// once the player chose to rate. Its two choices are reported to the analytics service.
#pragma once

#include "engine/base/local_date_time.h"
#include "engine/core/component.h"

#include <string>

namespace game {

class RateUsScript final : public engine::Component {
    ENGINE_COMPONENT(RateUsScript)
public:
    static constexpr int64_t kQuietSeconds = 3 * 24 * 60 * 60;
    static constexpr const char* kStorePrefix = "market://details?id=";

    engine::Ref<engine::GameObject> pannelCheatButtons;

    void Click();
    void ClosePlanel();
    void ButtonRateNow();
    void ButtonAnotherTime();

    // The automatic opening's checks, made when the main menu starts: true when the panel should
    // open now; then the moment has already been written down and stored.
    static bool AutomaticOpeningDue();
    // The stored moment of the last automatic opening; unreadable text counts as long ago.
    static engine::LocalDateTime LastShown(const std::string& text);
    static std::string StorePage();

    void Fields(engine::FieldVisitor& f) override { f("pannelCheatButtons", pannelCheatButtons); }
    static void Operations(engine::OperationTable<RateUsScript>& ops);

private:
    void HidePanel();
};

bool NetworkReachable();

}  // namespace game
