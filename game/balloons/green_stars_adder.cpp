/*
 * Adds points to a total that is read from the label and lets a tween type the new total back into
 * it. While a roll is running the label cannot be read, so rollingTo_ stands in for it.
 */
#include "game/balloons/green_stars_adder.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tween_system.h"
#include "game/balloons/counter_text.h"

namespace game {

void GreenStarsAdder::AddScore(int32_t scoreToAdd) {
    if (!scoreText) {
        engine::Log::Warning("GreenStarsAdder on " + gameObject()->path() + " has no scoreText");
        return;
    }
    // With a roll to 30 under way, adding 5 heads for 35.
    const int32_t from =
        roll_.playing() ? rollingTo_ : CounterText::Read(scoreText->text, gameObject()->path());
    rollingTo_ = CounterText::Add(from, scoreToAdd);
    // Kill comes after the playing() test above, which needs the old roll, and before the new
    // tween, so that two rolls never write one label.
    roll_.Kill();
    engine::Text* label = scoreText.get();
    auto& tween = engine::Tweens().Text(
        label, [label] { return label->text; }, [label](const std::string& s) { label->text = s; },
        std::to_string(rollingTo_), kRollSeconds, true);
    roll_ = tween.handle();
}

void GreenStarsAdder::ShowScore(int32_t) {
    // A roll left running would write over the 0.
    roll_.Kill();
    if (scoreText) scoreText->text = "0";
}

void GreenStarsAdder::Fields(engine::FieldVisitor& f) {
    f("starImage", starImage);
    f("scoreText", scoreText);
    f("textList", textList);
}

void GreenStarsAdder::Operations(engine::OperationTable<GreenStarsAdder>& ops) {
    ops("AddScore", &GreenStarsAdder::AddScore);
    ops("ShowScore", &GreenStarsAdder::ShowScore);
}

}  // namespace game
