/*
 * Shows the right answer for a given time: a pulsing ring around the right balloon and the solved
 * sum under the task text. Show sets everything up and starts the clock; Update then moves the
 * ring, has the sum read aloud once, and calls Clear when the time is over. The level, its numbers
 * and the reader are looked up on the same object, and without a level nothing is shown.
 */
#include "game/task/answer_reveal.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/rect_transform.h"
#include "game/core/game_state.h"
#include "game/task/answer_balloon.h"
#include "game/task/level_services.h"
#include "game/task/task_manager_add_birds.h"
#include "game/task/task_reader.h"
#include "game/util/global_methodes.h"

namespace game {

namespace {

constexpr const char* kRingArt = "images/answer_ring.svg";
constexpr int32_t kRingOrder = 32;                 // over the balloon (30) and its shine (31)
constexpr engine::Vec3 kBalloonMiddle{0, 0.1f, 0};  // the body's middle, as its collider has it
constexpr float kPulse = 0.06f;                    // the ring breathes by this share, twice a second
constexpr float kPulsesPerSecond = 2;
constexpr float kEquationSize = 0.7f;    // of the task text's font size
constexpr float kEquationBelow = 0.9f;   // task text heights below the task text's middle
// Left of the middle by this share of the task text's width, so that even "100-35=65" ends
// before the bird houses at the tree top.
constexpr float kEquationLeft = 0.13f;

}  // namespace

// A sprite path that is already set is kept.
void AnswerReveal::Awake() {
    if (ringSprite.path().empty()) ringSprite.SetPath(kRingArt);
}

// The first right balloon in the level's order. Entries can be empty, so each is checked before it
// is asked.
engine::GameObject* AnswerReveal::RightBalloon() const {
    const auto* level = GetComponent<TaskManagerAddBirds>();
    if (!level) return nullptr;
    for (const auto& answer : level->results)
        if (answer && AnswerBalloon::IsRight(*answer)) return answer.get();
    return nullptr;
}

void AnswerReveal::Show(float seconds) {
    if (!GameState::Instance || !GameState::Instance->showRightAnswer) return;
    const auto* level = GetComponent<TaskManagerAddBirds>();
    if (!level) return;
    // Takes away a ring still on screen, which would otherwise be left behind when ring_ is set
    // again.
    Clear();
    const TaskNumbers::Shown shown = level->ShownNumbers();
    equation_ = std::to_string(shown.first) + (level->Add ? "+" : "-") + std::to_string(shown.second) + "=" +
                std::to_string(shown.result);
    // The ring and the sum do not depend on each other: with no right balloon left, the sum still
    // appears.
    if (engine::GameObject* balloon = RightBalloon()) PlaceRing(*balloon);
    if (engine::Text* text = EquationText()) {
        text->text = equation_;
        text->color = GlobalMethodes::GetColorFromEnumColorName(GlobalEnums::enumColorNames::green);
        text->gameObject()->SetActive(true);
    }
    shownAt_ = engine::Time::timeAsDouble();
    endsAt_ = shownAt_ + seconds;
    showing_ = true;
    readPending_ = true;
}

void AnswerReveal::PlaceRing(engine::GameObject& balloon) {
    engine::GameObject* ring = engine::World::Current().CreateObject("AnswerRing");
    auto* art = ring->AddComponent<engine::SpriteRenderer>();
    art->sprite = ringSprite;
    art->sortingOrder = kRingOrder;
    if (auto* body = balloon.GetComponentInChildren<engine::SpriteRenderer>()) art->color = body->color;
    // Placed in the world rather than under the balloon, so the ring outlives a balloon that pops;
    // Update moves it along until then.
    ring->transform().SetPosition(balloon.transform().position() + kBalloonMiddle);
    ring_ = ring;
    balloon_ = &balloon;
}

// Made on first use under the task text, in its font, a little smaller.
engine::Text* AnswerReveal::EquationText() {
    // Clear only hides the text, so later showings reuse it.
    if (equationText_) return equationText_.get();
    const auto* level = GetComponent<TaskManagerAddBirds>();
    const engine::Text* task = level ? level->text.get() : nullptr;
    if (!task) return nullptr;
    // A sibling of the task text, so the anchors and offsets copied below are measured against the
    // same parent.
    engine::GameObject* object =
        engine::World::Current().CreateObject("AnswerEquation", task->gameObject()->transform().parent());
    const engine::RectTransform& from = task->rectTransform();
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->anchorMin = from.anchorMin;
    rect->anchorMax = from.anchorMax;
    rect->pivot = from.pivot;
    rect->sizeDelta = from.sizeDelta;
    // For a task text of 400 by 100 this moves the sum 52 to the left and 90 down.
    rect->SetAnchoredPosition(from.anchoredPosition() -
                              engine::Vec2{from.sizeDelta.x * kEquationLeft, from.sizeDelta.y * kEquationBelow});
    auto* text = object->AddComponent<engine::Text>();
    // Rounded to a whole size: 40 becomes 28. The outline shrinks by the same share, to keep its
    // look.
    text->fontSize = static_cast<int32_t>(std::lround(task->fontSize * kEquationSize));
    text->fontStyle = task->fontStyle;
    text->alignment = task->alignment;
    text->horizontalOverflow = task->horizontalOverflow;
    text->verticalOverflow = task->verticalOverflow;
    text->outlineColor = task->outlineColor;
    text->outlineWidth = task->outlineWidth * kEquationSize;
    text->raycastTarget = false;
    equationText_ = text;
    return text;
}

// Leaves equation_ as it was, so the last sum can still be reported after the showing ends;
// showing_ tells whether it is on screen.
void AnswerReveal::Clear() {
    if (ring_) engine::Destroy(ring_.get());
    ring_ = nullptr;
    balloon_ = nullptr;
    if (equationText_) equationText_->gameObject()->SetActive(false);
    showing_ = false;
    readPending_ = false;
}

void AnswerReveal::Update() {
    if (!showing_) return;
    const double now = engine::Time::timeAsDouble();
    // The tolerance lets a frame that falls a rounding error short of the end still count as the
    // end.
    if (now >= endsAt_ - engine::kTimeEpsilon) {
        Clear();
        return;
    }
    if (ring_) {
        // Around the balloon while it drifts; where it popped once it is gone.
        if (balloon_) ring_->transform().SetPosition(balloon_->transform().position() + kBalloonMiddle);
        // Starts at the normal size and swings between 0.94 and 1.06; an eighth of a second in,
        // the sine is 1 and the ring is at its largest.
        const float s =
            1 + kPulse * static_cast<float>(std::sin(2 * M_PI * kPulsesPerSecond * (now - shownAt_)));
        ring_->transform().SetLocalScale({s, s, 1});
    }
    // The equation is read once the verdict's own voice line has ended.
    if (readPending_ && now >= shownAt_ + readAfter && !LevelServices::Current().IsSpeaking()) {
        // Cleared before reading, so each showing is read at most once. A voice line that lasts
        // until the end of the showing leaves the sum unread, because Clear comes first.
        readPending_ = false;
        const auto* level = GetComponent<TaskManagerAddBirds>();
        if (auto* reader = GetComponent<TaskReader>(); reader && level)
            reader->ReadEquation(level->ShownNumbers(), level->Add);
    }
}

void AnswerReveal::OnDestroy() {
    // The ring has no parent, so it has to be removed here when this component goes.
    if (ring_) engine::Destroy(ring_.get());
}

void AnswerReveal::Fields(engine::FieldVisitor& f) {
    f("ringSprite", ringSprite);
    f("readAfter", readAfter);
    f("equation", equation_);
    f("showing", showing_);
}

}  // namespace game
