// Shows a child who missed which answer was right: a ring in the right balloon's colour around
// it (it follows the balloon, and stays where the balloon popped), the whole equation in the
// right-answer style under the verdict, and the equation read aloud once the verdict's own voice
// line is over. All of it lasts only as long as the level shows its result, and changes nothing
// of what the level does meanwhile. Nothing is shown while the game state's showRightAnswer is off.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/assets.h"
#include "engine/render/sprite.h"
#include "engine/ui/text.h"

namespace game {

class AnswerReveal final : public engine::Component {
    ENGINE_COMPONENT(AnswerReveal)
public:
    engine::AssetRef<engine::Sprite> ringSprite;
    // Seconds before the equation may be read, and then only once the voice is free: after a
    // timeout the bird's reproach starts about 0.4 s in, and it has the first word.
    float readAfter = 0.6f;

    // The level controller (on the same object) calls these.
    void Show(float seconds);  // after a timeout or a second wrong answer
    void Clear();              // the next task is posed

    bool showing() const { return showing_; }
    const std::string& equation() const { return equation_; }
    engine::GameObject* ring() const { return ring_.get(); }
    engine::Text* equationText() const { return equationText_.get(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::GameObject* RightBalloon() const;
    void PlaceRing(engine::GameObject& balloon);
    engine::Text* EquationText();

    engine::Ref<engine::GameObject> ring_;
    engine::Ref<engine::GameObject> balloon_;
    engine::Ref<engine::Text> equationText_;
    std::string equation_;
    double shownAt_ = 0;
    double endsAt_ = 0;
    bool showing_ = false;
    bool readPending_ = false;
};

}  // namespace game
