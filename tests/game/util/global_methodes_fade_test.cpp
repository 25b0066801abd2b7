/*
 * Checks a fade that finds an object by name and brings the alpha of its sprite and of its active
 * descendants to a target over a given time. The tests build small trees, start the fade, run
 * frames at 60 a second and read the alpha back, at the end or part way.
 */
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "game/util/global_methodes.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::RunFrames;

namespace {

class FadeWithChildrenTest : public ::testing::Test {
protected:
    SpriteRenderer* Sprite(const std::string& name, Transform* parent = nullptr) {
        return world.CreateObject(name, parent)->AddComponent<SpriteRenderer>();
    }
    World world;
};

}  // namespace

TEST_F(FadeWithChildrenTest, TheObjectAndItsActiveDescendantsFadeTogether) {
    SpriteRenderer* root = Sprite("Balloons");
    SpriteRenderer* child = Sprite("Left", &root->transform());
    SpriteRenderer* grandchild = Sprite("Knot", &child->transform());
    SpriteRenderer* hidden = Sprite("Hidden", &root->transform());
    hidden->gameObject()->SetActive(false);
    SpriteRenderer* other = Sprite("Elsewhere");
    // The child starts at alpha 0.5 and the others at 1, yet all reach 0.25: the target is an
    // absolute alpha, not a factor.
    child->color = Color(1, 0, 0, 0.5f);
    game::GlobalMethodes::FadeGOWithChildren("Balloons", 0.25f, 0.5f);
    // Thirty frames are the whole 0.5 s of the fade.
    RunFrames(world, 30);
    for (SpriteRenderer* faded : {root, child, grandchild}) EXPECT_FLOAT_EQ(faded->color.a, 0.25f);
    EXPECT_EQ(child->color.r, 1.0f);  // only the alpha changes
    EXPECT_FLOAT_EQ(hidden->color.a, 1.0f);
    EXPECT_FLOAT_EQ(other->color.a, 1.0f);
}

TEST_F(FadeWithChildrenTest, HalfWayAndNamesThatMatchNothing) {
    SpriteRenderer* root = Sprite("Balloons");
    SpriteRenderer* inactive = Sprite("Asleep");
    inactive->gameObject()->SetActive(false);
    game::GlobalMethodes::FadeGOWithChildren("NoSuchObject", 0, 0.5f);
    game::GlobalMethodes::FadeGOWithChildren("Asleep", 0, 0.5f);  // only active objects are found
    game::GlobalMethodes::FadeGOWithChildren("Balloons", 0, 1);
    RunFrames(world, 30);
    EXPECT_GT(root->color.a, 0.0f);
    EXPECT_LT(root->color.a, 0.5f);  // the default ease runs ahead of linear half way
    // Waking the object after the call shows that nothing was left waiting for it: its alpha is
    // still 1 at the end. Names are looked up once, when the fade is called.
    inactive->gameObject()->SetActive(true);
    RunFrames(world, 60);
    EXPECT_FLOAT_EQ(inactive->color.a, 1.0f);
    EXPECT_FLOAT_EQ(root->color.a, 0.0f);
}

TEST_F(FadeWithChildrenTest, ARendererRemovedMidFadeEndsItsTweenQuietly) {
    SpriteRenderer* root = Sprite("Balloons");
    SpriteRenderer* child = Sprite("Left", &root->transform());
    game::GlobalMethodes::FadeGOWithChildren("Balloons", 0, 0.5f);
    RunFrames(world, 10);
    // The child goes after 10 of the 30 frames. Its tween must stop without touching the destroyed
    // renderer, and the parent's must still reach 0.
    world.Destroy(child->gameObject());
    RunFrames(world, 30);
    EXPECT_FLOAT_EQ(root->color.a, 0.0f);
}
