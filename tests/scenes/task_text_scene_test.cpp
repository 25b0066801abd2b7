// The task text of the real task scene, frame by frame: what a child reads while verdicts,
// timeouts and rains follow each other, and what a level on its way out still starts.
#include "level_run.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/messages/notification_bus.h"
#include "engine/particles/particle_system.h"
#include "engine/scenes/scene_manager.h"
#include "engine/ui/text.h"
#include "game/effects/pen_rocket_rain_movement_script.h"
#include "game/task/task_manager_add_birds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using scene_testing::LevelRunSettings;
using scene_testing::LevelSession;

namespace {

// A level nobody plays: the test answers for the balloons, as their posts would.
class TaskTextScene : public ::testing::Test {
protected:
    void SetUp() override {
        LevelRunSettings s;
        s.player = false;
        s.difficulty = 1;  // 30 s a task, results shown 2.8 s
        session = std::make_unique<LevelSession>(s);
        ASSERT_TRUE(session->RunUntilLevel());
        level = world().FindObjectOfType<game::TaskManagerAddBirds>();
        ASSERT_TRUE(level);
        engine::GameObject* label = world().Find("Canvas/TaskText");
        ASSERT_TRUE(label);
        text = label->GetComponent<engine::Text>();
        ASSERT_TRUE(text);
    }
    engine::World& world() { return session->world(); }
    void Post(const char* name) { world().bus().Post(nullptr, name); }
    // Frames for `seconds`, keeping every text shown that differs from the one before.
    void Run(double seconds) {
        const double until = engine::Time::timeAsDouble() + seconds;
        while (engine::Time::timeAsDouble() < until - 1e-6) {
            session->Frame();
            if (shown.empty() || shown.back() != text->text) shown.push_back(text->text);
            int bursts = 0, particles = 0;
            for (auto* system : world().FindObjectsOfType<engine::ParticleSystem>()) {
                engine::GameObject* root = system->gameObject();
                while (root->parent()) root = root->parent();
                if (root->name().rfind("RocketBurst", 0) != 0) continue;
                bursts += root == system->gameObject();
                particles += system->particleCount();
            }
            mostBursts = std::max(mostBursts, bursts);
            mostBurstParticles = std::max(mostBurstParticles, particles);
        }
    }
    size_t Count(const std::string& value) const { return std::count(shown.begin(), shown.end(), value); }
    int RainSoundsSince(size_t event) const {
        int n = 0;
        const auto& events = session->events();
        for (size_t i = event; i < events.size(); ++i)
            if (events[i]["ev"] == "sound" && events[i]["clip"] == "audio/rain_start.ogg") ++n;
        return n;
    }

    std::unique_ptr<LevelSession> session;
    game::TaskManagerAddBirds* level = nullptr;
    engine::Text* text = nullptr;
    std::vector<std::string> shown;
    int mostBursts = 0, mostBurstParticles = 0;  // of the rockets' bursts, at once
};

// A text that starts one of `messages` (a number counts whole), or is empty.
bool IsAStartOfOneOf(const std::string& s, const std::vector<std::string>& messages) {
    if (s.empty()) return true;
    for (const std::string& m : messages) {
        if (m.compare(0, s.size(), s) != 0) continue;
        const bool cutsANumber = s.size() < m.size() && std::isdigit(static_cast<unsigned char>(s.back())) &&
                                 std::isdigit(static_cast<unsigned char>(m[s.size()]));
        if (!cutsANumber) return true;
    }
    return false;
}

}  // namespace

// A wrong answer a second before the time runs out: the timeout's hurry-up replaces the wrong
// answer's pending steps, so the old sum never comes back over it, the hurry-up does not stay
// red, and every frame between shows a start of one message, never a mix of two.
TEST_F(TaskTextScene, ATimeoutReplacesTheWrongAnswersPendingSteps) {
    Post("NewTask");
    Run(0.5);
    const std::string task = text->text;
    ASSERT_EQ(task.back(), '=');
    Run(28.5);  // one second left
    Post("WrongAnswer");
    Run(1.2);  // the time runs out 1 s after the wrong answer
    ASSERT_EQ(level->taskStatus, game::TaskManagerAddBirds::kIdle);
    const size_t timedOut = shown.size();
    Run(level->timeShowResult + 0.3 - 0.25);  // until just before the next task
    const std::vector<std::string> after(shown.begin() + static_cast<long>(timedOut), shown.end());
    for (const std::string& s : after) EXPECT_NE(s, task) << "the old sum came back after the timeout";
    EXPECT_EQ(text->text, "");
    EXPECT_EQ(text->color, level->orgColor) << "the text kept the wrong answer's red";

    const std::vector<std::string> messages = {level->startValue, task, level->wrongAnswerText, level->hurryUpText};
    for (const std::string& s : shown) EXPECT_TRUE(IsAStartOfOneOf(s, messages)) << "\"" << s << "\"";
}

// A right answer's equation leaves as a whole or from its end: never "6=8" after "2+6=8".
TEST_F(TaskTextScene, TheEquationIsErasedFromItsEnd) {
    Post("NewTask");
    Run(1);
    const game::TaskNumbers::Shown n = level->ShownNumbers();
    const std::string task = std::to_string(n.first) + (level->Add ? "+" : "-") + std::to_string(n.second) + "=";
    const std::string equation = task + std::to_string(n.result);
    Post("RightAnswer");
    Run(level->timeShowResult - 0.05);  // the next task comes at timeShowResult
    EXPECT_EQ(Count(equation), 1u);
    EXPECT_EQ(text->text, "");
    for (const std::string& s : shown)
        EXPECT_TRUE(IsAStartOfOneOf(s, {level->startValue, task, equation})) << "\"" << s << "\"";
}

// The three final rockets start the rain three times in one frame: "Boom!!!" stays while the
// rain makes balloons and a second more (6 s + 1 s), and its sound plays once.
TEST_F(TaskTextScene, TheFinalRainKeepsItsBoomAndPlaysItsSoundOnce) {
    level->stageFinished = true;
    const size_t before = session->events().size();
    for (int i = 0; i < 3; ++i) world().bus().Post(nullptr, "StartBallonRain", engine::Value(2));
    Run(0.5);
    EXPECT_EQ(RainSoundsSince(before), 1);
    EXPECT_EQ(text->text, level->boom);
    Run(6.3);  // 6.8 s in
    EXPECT_EQ(text->text, level->boom) << "the rain's text went before the rain";
    Run(0.6);
    EXPECT_EQ(text->text, "");
}

// Back pressed while the rockets fly: the level is on its way out; the rockets falling due
// during the fade, or removed with the level, start no rain, no sound and no burst.
TEST_F(TaskTextScene, ALevelOnItsWayOutStartsNoRain) {
    level->StartFireworks(3);
    Run(3.05);  // the first escorts go 0.15 s after Back, the rest while the screen fades out or with the level
    const size_t back = session->events().size();
    Post("Back");
    Run(4);
    ASSERT_EQ(engine::SceneManager::Of(world()).activeSceneName(), "MenuLevelAdd");
    EXPECT_EQ(RainSoundsSince(back), 0);
    EXPECT_EQ(mostBursts, 0) << "a rocket burst over a level on its way out";
}

// A bird's rocket, its flight over, bursts into several big bursts of stars: one in the middle
// and two smaller ones up and to the sides (an effect of a few dozen stars was hard to see). Two
// more rockets rise beside it and burst first, once each; the rain still starts once, for 2 s.
TEST_F(TaskTextScene, ARocketEndsInSeveralBigBursts) {
    const size_t before = session->events().size();
    level->StartFireworks(1);
    Run(0.1);
    EXPECT_EQ(world().FindObjectsOfType<game::PenRocketRainMovementScript>().size(), 3u);
    Run(4.4);
    EXPECT_EQ(mostBursts, 3 + 2);
    EXPECT_GE(mostBurstParticles, 200);
    EXPECT_EQ(level->taskStatus, game::TaskManagerAddBirds::kBalloonRain);  // the rain came all the same
    std::vector<nlohmann::json> rains;
    for (size_t i = before; i < session->events().size(); ++i) {
        const nlohmann::json& e = session->events()[i];
        if (e["ev"] == "post" && e["name"] == "StartBallonRain") rains.push_back(e["data"]);
    }
    ASSERT_EQ(rains.size(), 1u);
    EXPECT_EQ(rains[0], (nlohmann::json{{"int", 2}}));
}

// At the start the task text says "Let's start!"; the Start button below it shows a play sign
// rather than saying it a second time.
TEST_F(TaskTextScene, TheStartWordStandsOnceAtTheStart) {
    int saying = 0;
    for (engine::Text* t : world().FindObjectsOfType<engine::Text>())
        saying += t->isActiveAndEnabled() && t->text == level->startValue;
    EXPECT_EQ(saying, 1);
    EXPECT_EQ(text->text, level->startValue);
    EXPECT_TRUE(world().Find("Canvas/StartButton/Icon"));
}
