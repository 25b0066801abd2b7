#include "game/task/task_reader.h"

#include "engine/core/game_object.h"
#include "engine/services/services.h"
#include "game/core/game_state.h"
#include "game/core/get_or_add_component.h"
#include "game/task/level_services.h"
#include "game/task/task_manager_add_birds.h"
#include "game/task/task_text_tap.h"

namespace game {

std::string TaskReader::NumberWord(int32_t n) { return "Voice.Number." + std::to_string(n); }

std::vector<std::string> TaskReader::SumWords(const TaskNumbers::Shown& shown, bool add) {
    return {NumberWord(shown.first), add ? "Voice.Plus" : "Voice.Minus", NumberWord(shown.second)};
}

std::vector<std::string> TaskReader::EquationWords(const TaskNumbers::Shown& shown, bool add) {
    std::vector<std::string> words = SumWords(shown, add);
    words.push_back("Voice.Equals");
    words.push_back(NumberWord(shown.result));
    return words;
}

bool TaskReader::On() { return GameState::Instance && GameState::Instance->readAloud; }

void TaskReader::Start() {
    language_ = engine::Services::Localization().CurrentLanguageCode();
    // The task text hears taps on it and passes them here.
    auto* level = GetComponent<TaskManagerAddBirds>();
    if (level && level->text) {
        if (auto* tap = GetOrAddComponent<TaskTextTap>(level->text.get())) tap->reader = this;
    }
}

bool TaskReader::TaskStands() const {
    const auto* level = GetComponent<TaskManagerAddBirds>();
    return level && level->taskStatus == TaskManagerAddBirds::kTaskRunning && GameState::Instance &&
           GameState::Instance->BaloonFreeToClick;
}

void TaskReader::Read(std::vector<std::string> words, bool whole) {
    reading_ = std::move(words);
    readingWhole_ = whole;
    sumWaits_ = false;
    language_ = engine::Services::Localization().CurrentLanguageCode();
    LevelServices::Current().Say(reading_);
}

void TaskReader::TaskPosed(const TaskNumbers::Shown& shown, bool add) {
    sum_ = SumWords(shown, add);
    if (!On()) return;
    if (readingWhole_ && LevelServices::Current().IsSaying()) {
        sumWaits_ = true;
        return;
    }
    Read(sum_);
}

// The sentence before has ended; the sum is read if it still stands (the child may have
// answered meanwhile).
void TaskReader::ReadWaitingSum() {
    if (!sumWaits_ || LevelServices::Current().IsSaying()) return;
    sumWaits_ = false;
    if (On() && TaskStands()) Read(sum_);
}

void TaskReader::ReadAgain() {
    if (On() && TaskStands() && !sum_.empty()) Read(sum_);
}

void TaskReader::ReadEquation(const TaskNumbers::Shown& shown, bool add) {
    if (On()) Read(EquationWords(shown, add), true);
}

void TaskReader::BirdGoesHome(float settleSeconds) {
    if (On()) StartRoutine(SayHomeOnceSettled(settleSeconds));
}

engine::Routine TaskReader::SayHomeOnceSettled(float delay) {
    co_await engine::Wait(delay);
    if (On()) LevelServices::Current().PlayBirdyHouse();
}

void TaskReader::Update() {
    ListenToTaps();
    FollowLanguage();
    ReadWaitingSum();
}

// The task text takes taps only while there is a sum to read again: at other times (the rain
// falls through it) presses go on to the balloons, as they do with reading off.
void TaskReader::ListenToTaps() {
    auto* level = GetComponent<TaskManagerAddBirds>();
    if (!level || !level->text) return;
    const bool listen = On() && TaskStands();
    if (listen == listening_) return;
    listening_ = listen;
    level->text->raycastTarget = listen;
}

// A language switched mid-sentence: the sentence starts again in the new one.
void TaskReader::FollowLanguage() {
    const std::string& now = engine::Services::Localization().CurrentLanguageCode();
    if (now == language_) return;
    language_ = now;
    if (On() && !reading_.empty() && LevelServices::Current().IsSaying()) {
        const bool waits = sumWaits_;
        Read(reading_, readingWhole_);
        sumWaits_ = waits;
    }
}

void TaskReader::Fields(engine::FieldVisitor& f) {
    f("sum", sum_);
    f("reading", reading_);
    f("language", language_);
}

void TaskReader::Operations(engine::OperationTable<TaskReader>& ops) { ops("ReadAgain", &TaskReader::ReadAgain); }

}  // namespace game
