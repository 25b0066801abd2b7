/*
 * Keeps a running total, draws it into a text and, for AddScore, spawns a short-lived pop-up under
 * the counter's transform. The total is taken from the text on first use and from value_ after
 * that, so later edits to the text do not change it. Pop-ups are placed from the fader's position
 * and then moved clear of the last entry in textList.
 */
#include "game/balloons/score_adder.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/instantiate.h"
#include "engine/ui/rect_transform.h"
#include "game/balloons/counter_text.h"

namespace game {

void ScoreAdder::Start() {
    textList.clear();
    posFrom = FaderPosition();
}

engine::Vec2 ScoreAdder::FaderPosition() const {
    if (!scoreTextFader) return {};
    return engine::RequireRectTransform(*scoreTextFader->gameObject()).anchoredPosition();
}

engine::Transform& ScoreAdder::CachedTransform() {
    if (!thisTransform) thisTransform = &transform();
    return *thisTransform;
}

void ScoreAdder::AddScoreNoPopUp(int32_t scoreToAdd) {
    if (!scoreText) {
        engine::Log::Warning("ScoreAdder on " + gameObject()->path() + " has no scoreText");
        return;
    }
    // value() runs before the text is overwritten, so the first addition still finds the scene's
    // number: "40" plus 5 gives 45.
    value_ = CounterText::Add(value(), scoreToAdd);
    scoreText->text = std::to_string(*value_);
}

int32_t ScoreAdder::value() const {
    if (!value_) value_ = StartingValue();
    return *value_;
}

int32_t ScoreAdder::StartingValue() const {
    if (!scoreText || CounterText::IsBlank(scoreText->text)) return 0;
    return CounterText::Read(scoreText->text, gameObject()->path());
}

void ScoreAdder::AddScore(int32_t scoreToAdd) {
    AddScoreNoPopUp(scoreToAdd);
    // The new pop-up joins the list only after MakePopUp has placed it; added earlier, it would be
    // measured against itself.
    if (engine::GameObject* popUp = MakePopUp(scoreToAdd)) textList.emplace_back(popUp);
}

engine::GameObject* ScoreAdder::MakePopUp(int32_t scoreToAdd) {
    if (!scorePrefab) {
        engine::Log::Warning("ScoreAdder on " + gameObject()->path() + " has no pop-up template");
        return nullptr;
    }
    const engine::Vec2 start = FaderPosition();
    engine::GameObject* popUp = InstantiateText(scorePrefab, {start.x, start.y, 0}, kPopUpLifetime);
    if (!popUp) return nullptr;
    // Not keeping its world position: the coordinates given become its place in the panel.
    popUp->transform().SetParent(&CachedTransform(), false);
    engine::RequireRectTransform(*popUp).SetAnchoredPosition(start);
    SpaceBelowPrevious(*popUp);
    popUp->SetName(kPopUpName);
    if (auto* label = popUp->GetComponentInChildren<engine::Text>())
        label->text = "+" + std::to_string(scoreToAdd);
    return popUp;
}

void ScoreAdder::SpaceBelowPrevious(engine::GameObject& popUp) {
    engine::GameObject* previous = textList.empty() ? nullptr : textList.back().get();
    // An empty list or a pop-up already removed leaves nothing to avoid, so the new one stays at
    // the start point.
    if (!previous) return;
    // Negative while the previous pop-up is still below the start point. If it has risen 30, the
    // new one starts 50 below; if it stands at -50, the new one starts at -130. Both are 80 apart.
    const float risen = engine::RequireRectTransform(*previous).anchoredPosition().y - posFrom.y;
    auto& rt = engine::RequireRectTransform(popUp);
    if (risen < kPopUpSpacing)
        rt.SetAnchoredPosition({posFrom.x, posFrom.y - (kPopUpSpacing - risen)});
    else
        rt.SetAnchoredPosition(posFrom);
}

engine::GameObject* ScoreAdder::InstantiateText(const engine::AssetRef<engine::Prefab>& text,
                                                engine::Vec3 position, float maxTimeToLive) {
    engine::GameObject* copy = engine::Instantiate(text, position, 0);
    // The removal is scheduled at creation, so no caller has to clean up the copy.
    if (copy) engine::Destroy(copy, maxTimeToLive);
    return copy;
}

void ScoreAdder::Fields(engine::FieldVisitor& f) {
    f("scoreText", scoreText);
    f("scoreTextFader", scoreTextFader);
    f("scorePrefab", scorePrefab);
    f("posFrom", posFrom);
    f("textList", textList);
    f("thisTransform", thisTransform);
}

void ScoreAdder::Operations(engine::OperationTable<ScoreAdder>& ops) {
    ops("AddScore", &ScoreAdder::AddScore);
    ops("AddScoreNoPopUp", &ScoreAdder::AddScoreNoPopUp);
}

}  // namespace game
