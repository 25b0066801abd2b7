// The counting aid of gentle mode: under the sum of a range-10 or range-20 level, the two numbers
// as rows of dots a child can count. An addition shows both numbers, "●●● + ●●●●"; a
// subtraction shows the first number with the second one's dots taken away (hollow and crossed):
// 7-2 is "●●●●●○○". Dots come in groups of five, like fingers. Shown while the task stands and
// the answer is not being shown; only while the game state's countingAid is on.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/data/assets.h"
#include "engine/render/sprite.h"
#include "game/task/task_numbers.h"

namespace engine {
class GameObject;
}

namespace game {

class CountingAid final : public engine::Component {
    ENGINE_COMPONENT(CountingAid)
public:
    static constexpr int32_t kLargestRange = 20;

    engine::AssetRef<engine::Sprite> dotSprite;
    engine::AssetRef<engine::Sprite> takenSprite;

    // The row for a sum: "●" a dot, "○" a dot taken away, " " the gap between groups of five,
    // " + " the sign between the two numbers of an addition.
    static std::string Pattern(const TaskNumbers::Shown& shown, bool add);
    // How many lines the row takes on screen (ten dots fit on one, left of the bird houses).
    static int Lines(const TaskNumbers::Shown& shown, bool add);

    // The row on screen, or nullptr while none is made; and the pattern it shows ("" when hidden).
    engine::GameObject* row() const { return row_.get(); }
    const std::string& shownPattern() const { return shown_; }

    void Awake() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    bool Wanted() const;
    engine::GameObject* Row();
    void Build();

    engine::Ref<engine::GameObject> row_;
    std::string shown_;
};

}  // namespace game
