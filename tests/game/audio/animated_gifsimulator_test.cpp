// The animated picture player: which frame the running time gives, the sprite it makes, button
// mode (every image of the button, held while the music is paused) and scene mode (the object's
// own sprite, never held), and a player with no frames.
#include "game/audio/animated_gifsimulator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/messages/notification_bus.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"

using game::AnimatedGifsimulator;

namespace {

// Steps of 1/16 s add up exactly, so a frame boundary falls on a frame and not a rounding error away.
constexpr double kStep = 0.0625;  // under the world's longest frame

// Holds a world and four textures that serve as animation frames. RunTo takes a point on the
// running time, not a duration, so the times a test passes must rise from call to call. It reads
// the unscaled clock, and so still gets there when the time scale is zero.
class AnimatedGifsimulatorTest : public ::testing::Test {
protected:
    AnimatedGifsimulatorTest() {
        // The sizes differ, from 8 x 4 up to 11 x 7, so a sprite cut to the size of another frame
        // would not pass for the right one.
        for (int i = 0; i < 4; ++i) textures.push_back(engine::Texture::Create(8 + i, 4 + i, engine::Color{1, 1, 1, 1}));
    }

    // Adds a player with the first `frameCount` textures, which may be at most four. The rate is
    // left at the component's default; the frames expected below correspond to two a second, a
    // cycle of 2 s.
    AnimatedGifsimulator* Player(engine::GameObject* o, int frameCount = 4) {
        auto* p = o->AddComponent<AnimatedGifsimulator>();
        for (int i = 0; i < frameCount; ++i) {
            p->frames.emplace_back();
            p->frames.back().Set(textures[static_cast<size_t>(i)]);
        }
        return p;
    }
    // Runs frames until the running time reaches `seconds`.
    void RunTo(double seconds) {
        while (engine::Time::unscaledTimeAsDouble() + 1e-9 < seconds) world.Frame(kStep);
    }
    // The frame index a sprite shows, or -1 for none or an unknown picture.
    int Shown(const std::shared_ptr<engine::Sprite>& sprite) const {
        if (!sprite) return -1;
        // Compares texture pointers, not contents, so a sprite counts as a frame when it shares
        // the very texture made by the fixture.
        for (size_t i = 0; i < textures.size(); ++i)
            if (sprite->sharedTexture() == textures[i]) return static_cast<int>(i);
        return -1;
    }
    int ShownBy(const engine::SpriteRenderer& r) const { return Shown(r.sprite.shared()); }
    int ShownBy(const engine::Image& image) const { return Shown(image.sprite.shared()); }
    // Posted on the global bus with no sender, so the player under test is reached by the
    // message's name and not by a direct call.
    void PostMusicPaused(bool paused) { engine::Bus().Post(nullptr, "MusicPaused", engine::Value(paused)); }

    engine::World world;
    std::vector<std::shared_ptr<engine::Texture>> textures;
};

}  // namespace

// The index is the whole number of frames elapsed, wrapped around the frame count: 3.6 s at 2 a
// second is 7.2, so 7, and 7 modulo 4 is 3. A rate of 0 stays on frame 0, and an empty list gives
// -1.
TEST(AnimatedGifsimulatorFrameIndex, FollowsTheRunningTimeAroundTheCycle) {
    struct Case {
        double seconds;
        int rate, frames, expected;
    };
    const Case cases[] = {
        {0.0, 2, 4, 0},   {0.49, 2, 4, 0},  // frame 0: the first half second of the 2 s cycle
        {0.5, 2, 4, 1},   {1.0, 2, 4, 2},  {1.5, 2, 4, 3}, {1.99, 2, 4, 3},  // frame 3: the last
        {2.0, 2, 4, 0},   {3.6, 2, 4, 3},  {1000.25, 2, 4, 0},                // cycles repeat
        {0.3, 10, 4, 3},  {0.75, 1, 1, 0}, {5.0, 0, 4, 0},                    // one frame; rate 0 stands
        {0.5, 2, 0, -1},                                                      // nothing to show
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnimatedGifsimulator::FrameIndex(c.seconds, c.rate, c.frames), c.expected)
            << c.seconds << " s at " << c.rate << " a second over " << c.frames << " frames";
}

// In C++ the remainder of a negative number is negative or zero: 2.9 s at -2 is -5.8, and -5 % 4
// is -1, which would index before the list. The test asks for a valid index and leaves open which
// one.
TEST(AnimatedGifsimulatorFrameIndex, ANegativeRateStillNamesAFrameThatExists) {
    for (double t : {0.1, 0.7, 1.3, 2.9}) {
        const int index = AnimatedGifsimulator::FrameIndex(t, -2, 4);
        EXPECT_GE(index, 0) << t;
        EXPECT_LT(index, 4) << t;
    }
}

TEST_F(AnimatedGifsimulatorTest, SceneModeShowsEachFrameAsAWholeCentredSpriteInTurn) {
    engine::GameObject* o = world.CreateObject("Sun");
    auto* renderer = o->AddComponent<engine::SpriteRenderer>();
    Player(o);
    // The first four frames fill one cycle; at 2.0 s it starts over, and 3.5 s is frame 7, the
    // fourth again. Ending there is what lets the checks below compare with textures[3].
    const std::pair<double, int> expected[] = {{0.125, 0}, {0.375, 0}, {0.5, 1}, {1.25, 2}, {1.875, 3}, {2.0, 0}, {3.5, 3}};
    for (auto [t, frame] : expected) {
        RunTo(t);
        EXPECT_EQ(ShownBy(*renderer), frame) << "at " << t << " s";
    }
    const auto& sprite = renderer->sprite.shared();
    ASSERT_TRUE(sprite);
    const engine::Texture& texture = *textures[3];
    EXPECT_EQ(sprite->rect().x, 0);
    EXPECT_EQ(sprite->rect().y, 0);
    // The rectangle begins at zero and has the texture's full size, 11 x 7 for this frame, so the
    // picture is not cropped.
    EXPECT_EQ(sprite->rect().width, static_cast<float>(texture.width()));
    EXPECT_EQ(sprite->rect().height, static_cast<float>(texture.height()));
    EXPECT_EQ(sprite->pivot().x, 0.5f);
    EXPECT_EQ(sprite->pivot().y, 0.5f);
    EXPECT_EQ(sprite->pixelsPerUnit(), 100.0f);
}

TEST_F(AnimatedGifsimulatorTest, PlayersStartedAtDifferentTimesShowTheSameFrame) {
    engine::GameObject* early = world.CreateObject("Early");
    auto* first = early->AddComponent<engine::SpriteRenderer>();
    Player(early);
    // The second player joins at 0.875 s. At 1.0 s the running time gives frame 2, while a count
    // from its own start, 0.125 s earlier, would give frame 0.
    RunTo(0.875);
    engine::GameObject* late = world.CreateObject("Late");
    auto* second = late->AddComponent<engine::SpriteRenderer>();
    Player(late);
    for (double t : {1.0, 1.25, 1.625, 2.125}) {
        RunTo(t);
        EXPECT_EQ(ShownBy(*second), ShownBy(*first)) << "at " << t << " s";
        // Without this the two would also agree if neither showed a picture.
        EXPECT_NE(ShownBy(*second), -1);
    }
}

TEST_F(AnimatedGifsimulatorTest, TheAnimationKeepsGoingWhileTheGameIsPaused) {
    engine::GameObject* o = world.CreateObject("Sun");
    auto* renderer = o->AddComponent<engine::SpriteRenderer>();
    Player(o);
    RunTo(0.25);
    // Stops scaled time. The player has to go by the unscaled clock to reach frame 2 at 1.0 s.
    engine::Time::SetTimeScale(0);
    RunTo(1.0);
    EXPECT_EQ(ShownBy(*renderer), 2);
    // The time scale is set through a static call, not on this test's world, so it is put back by
    // hand.
    engine::Time::SetTimeScale(1);
}

TEST_F(AnimatedGifsimulatorTest, ButtonModeAnimatesEveryImageOfTheButtonAndItsChildren) {
    engine::GameObject* button = world.CreateObject("MusicButton");
    auto* own = button->AddComponent<engine::Image>();
    auto* child = world.CreateObject("Icon", &button->transform())->AddComponent<engine::Image>();
    // Neither the button nor below it, so it shows that the search stays within the button's own
    // branch.
    auto* outside = world.CreateObject("Other")->AddComponent<engine::Image>();
    Player(button)->isButton = true;
    RunTo(1.0);
    EXPECT_EQ(ShownBy(*own), 2);
    EXPECT_EQ(ShownBy(*child), 2);
    EXPECT_EQ(ShownBy(*outside), -1);
    // The images are looked for again each frame, so one added later joins in.
    auto* added = world.CreateObject("Badge", &child->gameObject()->transform())->AddComponent<engine::Image>();
    // At 1.5 s the cycle is on frame 3. The new image hangs two levels below the button, so the
    // search goes deeper than direct children.
    RunTo(1.5);
    EXPECT_EQ(ShownBy(*added), 3);
    EXPECT_EQ(ShownBy(*own), 3);
}

TEST_F(AnimatedGifsimulatorTest, PausedMusicHoldsAButtonWhichThenResumesAtTheFrameOfTheRunningTime) {
    engine::GameObject* button = world.CreateObject("MusicButton");
    auto* image = button->AddComponent<engine::Image>();
    AnimatedGifsimulator* player = Player(button);
    player->isButton = true;
    RunTo(0.5);
    ASSERT_EQ(ShownBy(*image), 1);
    PostMusicPaused(true);
    // No frame runs between the post and this check: the message is delivered while it is being
    // posted.
    EXPECT_TRUE(player->muted);
    // Frame 3 would be due by now, so an image still on frame 1 has really been held.
    RunTo(1.75);
    EXPECT_EQ(ShownBy(*image), 1) << "held while the music is paused";
    PostMusicPaused(false);
    EXPECT_FALSE(player->muted);
    RunTo(1.875);
    // 1.875 s at two a second is 3.75, frame 3. Counting on from the stop at 0.5 s would give
    // 0.625 s and still frame 1.
    EXPECT_EQ(ShownBy(*image), 3) << "resumes where the running time is, not where it stopped";
}

// The same message as in the button test, but isButton is left unset, so the picture moves on to
// frame 2.
TEST_F(AnimatedGifsimulatorTest, PausedMusicDoesNotHoldAScenePlayer) {
    engine::GameObject* o = world.CreateObject("Sun");
    auto* renderer = o->AddComponent<engine::SpriteRenderer>();
    Player(o);
    RunTo(0.25);
    PostMusicPaused(true);
    RunTo(1.0);
    EXPECT_EQ(ShownBy(*renderer), 2);
}

TEST_F(AnimatedGifsimulatorTest, AMessageThatIsNotAYesOrNoLeavesThePlayerAsItWas) {
    engine::GameObject* button = world.CreateObject("MusicButton");
    button->AddComponent<engine::Image>();
    AnimatedGifsimulator* player = Player(button);
    player->isButton = true;
    RunTo(0.25);
    PostMusicPaused(true);
    // The player is muted first because a zero read as "no" would clear the flag; starting from
    // unmuted, that mistake could not be seen. The second post carries no value at all.
    engine::Bus().Post(nullptr, "MusicPaused", engine::Value(int32_t{0}));
    engine::Bus().Post(nullptr, "MusicPaused");
    EXPECT_TRUE(player->muted);
}

TEST_F(AnimatedGifsimulatorTest, NoFramesShowsNothingAndTouchesNoPicture) {
    engine::GameObject* o = world.CreateObject("Sun");
    auto* renderer = o->AddComponent<engine::SpriteRenderer>();
    auto before = engine::Sprite::Create(engine::Texture::Create(2, 2));
    renderer->SetSprite(before);
    // One player of each mode gets an empty list. The renderer starts with a picture and the image
    // without one, so both overwriting and filling in would show.
    Player(o, 0);
    engine::GameObject* button = world.CreateObject("Button");
    auto* image = button->AddComponent<engine::Image>();
    Player(button, 0)->isButton = true;
    RunTo(2.5);
    // The same sprite object, not just an equal one.
    EXPECT_EQ(renderer->sprite.shared(), before);
    EXPECT_FALSE(image->sprite.shared());
}

TEST_F(AnimatedGifsimulatorTest, AFrameWithoutAPictureLeavesTheLastOneShowing) {
    engine::GameObject* o = world.CreateObject("Sun");
    auto* renderer = o->AddComponent<engine::SpriteRenderer>();
    AnimatedGifsimulator* player = Player(o);
    player->frames[1] = {};  // a picture missing from the scene data
    RunTo(0.375);
    EXPECT_EQ(ShownBy(*renderer), 0);
    // Frame 1 is due from 0.5 s to 1.0 s but has no picture, so the sprite of frame 0 stays up.
    // The gap does not shift the cycle: frame 2 still comes at 1.0 s.
    RunTo(0.75);
    EXPECT_EQ(ShownBy(*renderer), 0);
    RunTo(1.0);
    EXPECT_EQ(ShownBy(*renderer), 2);
}
