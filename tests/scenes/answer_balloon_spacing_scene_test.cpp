// The answer balloons of the real task scene drift for whole tasks, seeded, with nobody
// answering: how long their numbers cover one another, or the sun, is measured frame by frame.
#include "level_run.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "game/balloons/answer_balloon_spacing.h"
#include "game/balloons/baloon_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using scene_testing::LevelRunSettings;
using scene_testing::LevelSession;

namespace {

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// A rectangle and a disc.
bool Overlap(const engine::Rect& r, engine::Vec2 centre, float radius) {
    const float nx = std::clamp(centre.x, r.x, r.x + r.width), ny = std::clamp(centre.y, r.y, r.y + r.height);
    return (nx - centre.x) * (nx - centre.x) + (ny - centre.y) * (ny - centre.y) < radius * radius;
}

// Where a number's digits stand: as wide as its text, as tall as a digit (three quarters of
// the em; the text's own box adds the line's room above and below).
engine::Rect Ink(const engine::TextMesh& label) {
    const engine::Rect box = label.worldBounds();
    const float height = 0.75f * label.emSize() * label.transform().lossyScale().y;
    const engine::Vec3 at = label.transform().position();
    return {box.x, at.y - height / 2, box.width, height};
}

struct Covering {
    double seconds = 0;          // frames in which some number covers another, or the sun
    double longest = 0;          // the longest such stretch
    double sunSeconds = 0;       // of which a number over the sun's face
};

// Tasks of `taskSeconds` (the difficulty's time) one after another for `seconds`, the balloons
// of each left to drift until the time runs out.
Covering Measure(int difficulty, uint64_t seed, double seconds, bool spaced) {
    LevelRunSettings s;
    s.player = false;
    s.difficulty = difficulty;
    s.seed = seed;
    LevelSession session(s);
    EXPECT_TRUE(session.RunUntilLevel());
    engine::World& world = session.world();
    world.bus().Post(nullptr, "NewTask");
    engine::GameObject* sun = world.Find("Sky/Sun");
    Covering c;
    double stretch = 0;
    const double dt = 1.0 / 60, end = engine::Time::timeAsDouble() + seconds;
    while (engine::Time::timeAsDouble() < end) {
        if (!spaced)
            for (auto* spacing : world.FindObjectsOfType<game::AnswerBalloonSpacing>()) spacing->SetEnabled(false);
        session.Frame();
        std::vector<engine::Rect> numbers;
        for (auto* balloon : world.FindObjectsOfType<game::BaloonScript>())
            if (auto* label = balloon->gameObject()->GetComponentInChildren<engine::TextMesh>())
                numbers.push_back(Ink(*label));
        bool covered = false, overSun = false;
        for (size_t i = 0; i < numbers.size(); ++i) {
            for (size_t j = i + 1; j < numbers.size(); ++j) covered |= Overlap(numbers[i], numbers[j]);
            // The sun's face, without its rays.
            overSun |= sun && Overlap(numbers[i], sun->transform().position().xy(), 0.5f);
        }
        if (covered || overSun) {
            c.seconds += dt;
            stretch += dt;
            c.longest = std::max(c.longest, stretch);
        } else {
            stretch = 0;
        }
        if (overSun) c.sunSeconds += dt;
    }
    return c;
}

}  // namespace

// The same seeded drifts with and without the balloons keeping apart: without, numbers cover each
// other or the sun for seconds at a time; with, only for a moment while two balloons meet.
TEST(AnswerBalloonSpacingScene, NumbersCoverEachOtherOrTheSunOnlyForAMoment) {
    struct Case {
        int difficulty;
        uint64_t seed;
        double seconds;
    };
    for (const Case c : {Case{1, 11, 90}, Case{3, 5, 60}}) {
        const Covering spaced = Measure(c.difficulty, c.seed, c.seconds, true);
        const Covering loose = Measure(c.difficulty, c.seed, c.seconds, false);
        SCOPED_TRACE("difficulty " + std::to_string(c.difficulty));
        EXPECT_GT(loose.seconds, 3.0) << "the run shows no covering even without spacing: it proves nothing";
        EXPECT_LT(spaced.seconds, 0.02 * c.seconds) << "covered for " << spaced.seconds << " s";
        EXPECT_LT(spaced.longest, 0.5) << "covered for " << spaced.longest << " s at a stretch";
        EXPECT_LT(spaced.sunSeconds, 0.5);
    }
}
