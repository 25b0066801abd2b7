// A counter with a star beside it whose digits roll to the new value: the typed-in part of the
// new number is exact, the rest shows random digits until the roll is over.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"

namespace game {

class GreenStarsAdder final : public engine::Component {
    ENGINE_COMPONENT(GreenStarsAdder)
public:
    static constexpr float kRollSeconds = 0.5f;

    engine::Ref<engine::GameObject> starImage;
    engine::Ref<engine::Text> scoreText;
    std::vector<engine::Ref<engine::GameObject>> textList;

    // Rolls the counter to its value plus scoreToAdd. While a roll runs, its text shows random
    // digits, so a second call adds to the value that roll is heading for.
    void AddScore(int32_t scoreToAdd);
    // Shows 0 (the argument is not used).
    void ShowScore(int32_t scoreToAdd);

    void Start() override { textList.clear(); }
    void Fields(engine::FieldVisitor& f) override;
    static void Operations(engine::OperationTable<GreenStarsAdder>& ops);

private:
    engine::TweenHandle roll_;
    int32_t rollingTo_ = 0;
};

}  // namespace game
