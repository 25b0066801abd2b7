// A points counter of the interface ("ScorePanel", "ExtraPanel"). It keeps its value as a number
// and draws it into its text; the text is read once, for the number the scene starts it at.
// AddScore adds and shows a small "+N" that floats up beside the counter; pop-ups made in quick
// succession stack 80 units apart below the start point instead of overlapping.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/assets.h"
#include "engine/data/prefab.h"
#include "engine/ui/text.h"

namespace game {

class ScoreAdder final : public engine::Component {
    ENGINE_COMPONENT(ScoreAdder)
public:
    static constexpr float kPopUpLifetime = 1.5f;
    static constexpr float kPopUpSpacing = 80.0f;  // canvas units between stacked pop-ups
    static constexpr const char* kPopUpName = "textToMove";

    engine::Ref<engine::Text> scoreText;
    // A second text of the panel: where it stands marks where pop-ups start.
    engine::Ref<engine::Text> scoreTextFader;
    engine::AssetRef<engine::Prefab> scorePrefab;
    engine::Vec2 posFrom;
    // Every pop-up made, oldest first; removed ones stay as empty entries (only the last counts).
    std::vector<engine::Ref<engine::GameObject>> textList;
    engine::Ref<engine::Transform> thisTransform;

    void AddScore(int32_t scoreToAdd);
    void AddScoreNoPopUp(int32_t scoreToAdd);
    // The number the counter stands at: where the scene's text started it, plus what was added.
    int32_t value() const;
    // A copy of `text` at `position`, unturned, removed `maxTimeToLive` seconds later.
    engine::GameObject* InstantiateText(const engine::AssetRef<engine::Prefab>& text, engine::Vec3 position,
                                        float maxTimeToLive);
    // The counter's own transform, kept after the first use.
    engine::Transform& CachedTransform();

    void Start() override;
    void Fields(engine::FieldVisitor& f) override;
    static void Operations(engine::OperationTable<ScoreAdder>& ops);

private:
    // The scene's text as the starting number: a blank text starts at 0; one that is not a whole
    // number starts at 0 with a warning.
    int32_t StartingValue() const;
    engine::Vec2 FaderPosition() const;
    engine::GameObject* MakePopUp(int32_t scoreToAdd);
    // Where a new pop-up starts so that it stands clear of the one made before it.
    void SpaceBelowPrevious(engine::GameObject& popUp);

    // Taken from the text at the first addition (or the first look), then kept here only.
    mutable std::optional<int32_t> value_;
};

}  // namespace game
