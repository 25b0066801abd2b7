// The right answer shown after a miss, in the real task scene: after a timeout and after the
// second wrong answer the ring marks the right balloon, the equation shows and is read, all
// within the level's result time; a right answer shows nothing; and a level played with the
// answer shown posts exactly what it posts without (only the spoken equation is added).
#include "level_run.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"
#include "game/core/game_state.h"
#include "game/task/answer_balloon.h"
#include "game/task/answer_reveal.h"
#include "game/task/task_manager_add_birds.h"
#include "game/task/task_reader.h"

#include <gtest/gtest.h>

#include <algorithm>

using scene_testing::LevelRunSettings;
using scene_testing::LevelSession;

namespace {

class AnswerRevealScene : public scene_testing::IdleLevelTest<> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartLevel());
        reveal = level->GetComponent<game::AnswerReveal>();
        ASSERT_NE(reveal, nullptr);
        EXPECT_TRUE(game::GameState::Instance->showRightAnswer) << "on by default";
        session->world().bus().Post(nullptr, "NewTask");
        RunFor(4);  // the sum has been read
    }
    engine::GameObject* RightBalloon() const {
        for (const auto& b : level->results)
            if (b && game::AnswerBalloon::IsRight(*b)) return b.get();
        return nullptr;
    }
    std::string Equation() const {
        const auto shown = level->ShownNumbers();
        return std::to_string(shown.first) + (level->Add ? "+" : "-") + std::to_string(shown.second) + "=" +
               std::to_string(shown.result);
    }
    // A press on a wrong balloon as the balloon reports it.
    void Wrong() {
        game::GameState::Instance->BaloonFreeToClick = false;
        session->world().bus().Post(nullptr, "WrongAnswer");
    }
    std::vector<std::string> SpokenSince(size_t mark) const {
        std::vector<std::string> out;
        const auto& events = session->events();
        for (size_t i = mark; i < events.size(); ++i)
            if (events[i]["ev"] == "sound" && events[i]["mode"] == "play" &&
                events[i]["clip"].get<std::string>().rfind("audio/voice/", 0) == 0)
                out.push_back(events[i]["clip"]);
        return out;
    }
    std::vector<std::string> EquationClips() const {
        std::vector<std::string> out;
        for (const std::string& key : game::TaskReader::EquationWords(level->ShownNumbers(), level->Add)) {
            std::string word = key.substr(key.rfind('.') + 1);
            if (key.rfind("Voice.Number.", 0) == 0) word = "number_" + word;
            for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            out.push_back("audio/voice/en-US/" + word + ".opus");
        }
        return out;
    }

    game::AnswerReveal* reveal = nullptr;
};

TEST_F(AnswerRevealScene, AfterATimeoutForTheWholeResultTimeAndNoLonger) {
    engine::GameObject* right = RightBalloon();
    ASSERT_NE(right, nullptr);
    const engine::Vec3 where = right->transform().position();
    const std::string equation = Equation();
    int balloonTop = 0;  // the highest drawing order in the balloon
    for (const auto* art : right->GetComponentsInChildren<engine::SpriteRenderer>())
        balloonTop = std::max(balloonTop, art->sortingOrder);
    const size_t mark = session->events().size();
    level->timerTask = 0.01f;
    session->Frame();
    ASSERT_EQ(level->taskStatus, game::TaskManagerAddBirds::kIdle) << "the time ran out";
    const double out = engine::Time::timeAsDouble();
    EXPECT_TRUE(reveal->showing());
    EXPECT_EQ(reveal->equation(), equation);
    ASSERT_NE(reveal->equationText(), nullptr);
    EXPECT_TRUE(reveal->equationText()->gameObject()->activeInHierarchy());
    EXPECT_EQ(reveal->equationText()->text, equation);
    ASSERT_NE(reveal->ring(), nullptr);
    EXPECT_NEAR(reveal->ring()->transform().position().x, where.x, 0.05);
    // Drawn over its balloon, not hidden behind it.
    const auto* ringArt = reveal->ring()->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(ringArt, nullptr);
    EXPECT_GT(ringArt->sortingOrder, balloonTop);

    // The balloon pops; the ring stays where it was, in its colour.
    RunFor(1);
    EXPECT_EQ(RightBalloon(), nullptr);
    ASSERT_NE(reveal->ring(), nullptr);
    EXPECT_NEAR(reveal->ring()->transform().position().x, where.x, 0.05);
    // Read aloud after the verdict's own line.
    RunFor(level->timeShowResult + 0.3 - 1 - 0.05);
    EXPECT_TRUE(reveal->showing());
    const auto spoken = SpokenSince(mark);
    ASSERT_FALSE(spoken.empty());
    EXPECT_NE(spoken.front().find("parrot_false"), std::string::npos) << "the verdict's line first";
    ASSERT_GE(spoken.size(), 2u);
    EXPECT_EQ(spoken[1], EquationClips().front());

    // The next task comes when it always did and takes the answer away.
    RunFor(0.1);
    EXPECT_NEAR(engine::Time::timeAsDouble() - out, level->timeShowResult + 0.3 + 0.05, 0.02);
    EXPECT_EQ(level->taskStatus, game::TaskManagerAddBirds::kTaskRunning);
    EXPECT_FALSE(reveal->showing());
    EXPECT_FALSE(reveal->equationText()->gameObject()->activeInHierarchy());
    EXPECT_EQ(reveal->ring(), nullptr);
}

TEST_F(AnswerRevealScene, AfterTheSecondWrongAnswerTheRingFollowsTheRightBalloon) {
    Wrong();
    RunFor(2);
    EXPECT_FALSE(reveal->showing()) << "the first wrong answer shows nothing";
    const size_t mark = session->events().size();
    Wrong();
    session->Frame();
    ASSERT_TRUE(reveal->showing());
    EXPECT_EQ(reveal->equation(), Equation());
    RunFor(1);
    engine::GameObject* right = RightBalloon();
    ASSERT_NE(right, nullptr) << "it still drifts: the child may still pop it";
    ASSERT_NE(reveal->ring(), nullptr);
    EXPECT_NEAR(reveal->ring()->transform().position().x, right->transform().position().x, 1e-3);
    EXPECT_NEAR(reveal->ring()->transform().position().y, right->transform().position().y + 0.1f, 1e-3);
    // Over when the task text comes back; the equation is read to its end (no verdict line here).
    RunFor(0.55);
    EXPECT_FALSE(reveal->showing());
    EXPECT_EQ(reveal->ring(), nullptr);
    RunFor(3);
    EXPECT_EQ(SpokenSince(mark), EquationClips());
}

TEST_F(AnswerRevealScene, ARightAnswerOrTheSwitchOffShowsNothing) {
    game::GameState::Instance->BaloonFreeToClick = false;
    session->world().bus().Post(nullptr, "RightAnswer");
    RunFor(3);
    EXPECT_FALSE(reveal->showing());
    EXPECT_EQ(reveal->equationText(), nullptr) << "never even made";

    game::GameState::Instance->showRightAnswer = false;
    RunFor(1);  // the next task
    level->timerTask = 0.01f;
    RunFor(1);
    EXPECT_FALSE(reveal->showing());
    EXPECT_EQ(reveal->ring(), nullptr);
}

// The same seeded level, played by the built-in player mostly wrong, with the answer shown and
// without: every message, log line, stored value and sound is the same and at the same time;
// only the spoken equations are added.
TEST(AnswerRevealLevel, ChangesNothingTheLevelPostsOrWhen) {
    auto play = [](bool show) {
        LevelRunSettings s;
        s.choices.rightAnswerChance = 0.3f;
        s.seed = 21;
        s.maxGameSeconds = 240;  // a good part of a level: many misses, a bird or two home
        LevelSession session(s);
        // Past the game state's first frame, where it loads the stored switches.
        while (!game::GameState::Instance || engine::Time::frameCount() < 3) session.Frame();
        game::GameState::Instance->showRightAnswer = show;
        auto run = session.RunToEnd();
        std::vector<std::string> kept;
        int equations = 0;
        for (const auto& e : run.events) {
            if (e["ev"] == "sound" && e["clip"].get<std::string>().find(".opus") != std::string::npos) {
                if (e["clip"].get<std::string>().find("equals") != std::string::npos) ++equations;
                continue;  // the spoken sums and equations
            }
            if (e["ev"] == "log" && e["text"].get<std::string>().rfind("stored progress:", 0) == 0) continue;
            // The switch itself is stored as it was set (the first store comes after the splash).
            if (e["ev"] == "store" && e.value("key", std::string()) == "ShowRightAnswer") continue;
            nlohmann::json event = e;
            if (e["ev"] == "store" && e["op"] == "write") event.erase("key");  // each run's own progress file
            kept.push_back(event.dump());
        }
        return std::make_pair(kept, equations);
    };
    const auto [shown, equationsShown] = play(true);
    const auto [plain, equationsPlain] = play(false);
    EXPECT_GT(equationsShown, 0) << "some answers were missed and shown";
    EXPECT_EQ(equationsPlain, 0);
    ASSERT_GT(plain.size(), 100u);
    for (size_t i = 0; i < std::min(shown.size(), plain.size()); ++i)
        ASSERT_EQ(shown[i], plain[i]) << "event " << i << " after " << (i ? plain[i - 1] : "");
    EXPECT_EQ(shown.size(), plain.size());
}

}  // namespace
