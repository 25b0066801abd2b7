// A world for the balloon and counter tests: the game state, the effects manager with a
// coloured-explosion template and its pop sound (in a temporary assets folder), an interface
// canvas, and a listener that plays the task level's part when a balloon reports.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/particles/particle_system.h"
#include "game/core/game_state.h"
#include "game/core/global_enums.h"
#include "game/effects/special_effects_helper.h"
#include "support/temp_folder.h"
#include "support/trace_capture.h"

namespace balloon_testing {

// Hears "RightAnswer" and "WrongAnswer" like the task level: on a right answer it explodes
// every balloon of `balloons` that is still there and not the right one.
class AnswerListener final : public engine::Component {
    ENGINE_COMPONENT(AnswerListener)
public:
    struct Heard {
        std::string name;
        engine::Component* sender;
        bool senderStillThere;  // not yet marked for removal when the message arrived
        int64_t frame;
    };
    std::vector<Heard> heard;
    std::vector<engine::Ref<engine::GameObject>> balloons;

    void Start() override;
    void RightAnswer(const engine::Notification& n);
    void WrongAnswer(const engine::Notification& n);
    static void Operations(engine::OperationTable<AnswerListener>& ops) {
        ops("RightAnswer", &AnswerListener::RightAnswer);
        ops("WrongAnswer", &AnswerListener::WrongAnswer);
    }

private:
    void Note(const engine::Notification& n);
};

// One explosion copy as the effects manager made it.
struct Explosion {
    engine::Vec3 position;
    engine::Color color;
};

class BalloonTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    BalloonTest();

    void Frames(int n);
    // The explosion copies still in the world, oldest first.
    std::vector<Explosion> Explosions() const;
    // One-shot sounds played so far, by clip path.
    int OneShots(const std::string& clip) const;
    // Posts of `name` recorded in the trace.
    std::vector<nlohmann::json> Posts(const std::string& name) const;

    engine::GameObject* AnswerBalloon(const std::string& name, game::GlobalEnums::enumColorNames color,
                                      bool right, engine::Vec3 at);
    engine::GameObject* RainBalloon(const std::string& name, engine::Vec3 at, float gravityScale = 1);
    // A counter panel under the canvas: its text shows `shown`; pop-ups start at `popUpStart`.
    engine::GameObject* Counter(const std::string& name, const std::string& shown,
                                engine::Vec2 popUpStart = {0, 40});

    testing_support::TempFolder assets;
    testing_support::TraceCapture trace;
    engine::World world;
    game::GameState* state = nullptr;
    game::SpecialEffectsHelper* effects = nullptr;
    AnswerListener* listener = nullptr;
    engine::GameObject* canvas = nullptr;

private:
};

}  // namespace balloon_testing
