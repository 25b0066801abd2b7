/*
 * Checks two helpers on game objects: one moves an object between two local positions with an
 * animation clip, the other measures the world rectangle that its renderer covers. The move tests
 * run frames at 60 a second and compare the position at known fractions of the 1.5 s, including
 * when a second move cuts in. The size tests need no frames and read the result directly.
 */
#include <gtest/gtest.h>

#include "engine/animation/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/util/global_methodes_search.h"
#include "support/recorder.h"
#include "support/trace_capture.h"

using namespace engine;
using testing_support::RunFrames;
namespace gm = game::GlobalMethodes;

namespace {

// Compares the local position, within 0.001 to absorb the rounding of summed frame times; the text
// names the moment in a failure message.
void ExpectAt(const GameObject* go, Vec3 expected, const char* when) {
    const Vec3 p = go->transform().localPosition();
    EXPECT_NEAR(p.x, expected.x, 1e-3f) << when;
    EXPECT_NEAR(p.y, expected.y, 1e-3f) << when;
    EXPECT_NEAR(p.z, expected.z, 1e-3f) << when;
}

}  // namespace

TEST(MoveGOTest, MovesTheLocalPositionInAStraightLineIn1Point5Seconds) {
    World world;
    GameObject* parent = world.CreateObject("Parent");
    // The parent stands away from the origin so that local and world positions differ, and a move
    // written in world space would be noticed.
    parent->transform().SetPosition({100, 0, 0});
    GameObject* go = world.CreateObject("Mover", &parent->transform());
    gm::MoveGO(go, {0, 0, 0}, {3, -6, 1.5f});
    ASSERT_NE(go->GetComponent<Animation>(), nullptr);  // the player is added when missing
    ExpectAt(go, {0, 0, 0}, "at once");
    RunFrames(world, 30);
    // Thirty frames are 0.5 s, a third of the way: a third of (3, -6, 1.5) is (1, -2, 0.5).
    ExpectAt(go, {1, -2, 0.5f}, "after 0.5 s");
    RunFrames(world, 60);
    ExpectAt(go, {3, -6, 1.5f}, "after 1.5 s");
    RunFrames(world, 30);
    ExpectAt(go, {3, -6, 1.5f}, "it stays at the end");
    // The parent's 100 plus the local 3.
    EXPECT_NEAR(go->transform().position().x, 103, 1e-3f);  // in the parent's space
}

TEST(MoveGOTest, ANewMoveHalfwayReplacesTheOldOneFromItsOwnStart) {
    World world;
    GameObject* go = world.CreateObject("Mover");
    gm::MoveGO(go, {0, 0, 0}, {3, 0, 0});
    RunFrames(world, 45);
    ExpectAt(go, {1.5f, 0, 0}, "half way");
    Animation* player = go->GetComponent<Animation>();
    // The new move starts where the object stands after 0.75 s, so x should stay at 1.5. If the
    // old clip still ran, x would go on towards 3.
    gm::MoveGO(go, {1.5f, 0, 0}, {1.5f, 3, 0});
    EXPECT_EQ(player->clipCount(), 1);  // the old clip was removed, not kept beside the new one
    EXPECT_EQ(go->GetComponents<Animation>().size(), 1u);
    EXPECT_TRUE(player->IsPlaying(gm::kMoveClipName));
    RunFrames(world, 45);
    ExpectAt(go, {1.5f, 1.5f, 0}, "half way through the second move");  // x no longer moves
    RunFrames(world, 45);
    ExpectAt(go, {1.5f, 3, 0}, "at the second end");
    // A third move from somewhere else starts there at once.
    gm::MoveGO(go, {-4, 0, 0}, {-4, 0, 0});
    // No frame has run since the call, so the start position is applied by the call itself, even
    // when start and end are the same.
    ExpectAt(go, {-4, 0, 0}, "a move of no length");
}

TEST(MoveGOTest, NoObjectIsIgnoredWithOneWarning) {
    World world;
    testing_support::TraceCapture trace;
    gm::MoveGO(nullptr, {}, {1, 1, 1});
    RunFrames(world, 2);
    // The null object must not lead to a new one being created in its place.
    EXPECT_EQ(world.objectCount(), 0u);
    EXPECT_EQ(trace.Logs("warning"), (std::vector<std::string>{"MoveGO without an object to move"}));
}

TEST(GetWorldSizeTest, TheRectangleTheRendererCovers) {
    World world;
    // 200 x 100 pixels at 100 pixels per unit: 2 x 1 units.
    auto sprite = Sprite::Create(nullptr, Rect{0, 0, 200, 100});
    struct Case {
        const char* name;
        Vec3 scale;
        float rotation;
        Vec2 expected;
    } cases[] = {
        {"plain", {1, 1, 1}, 0, {2, 1}},
        {"scaled", {2, 3, 1}, 0, {4, 3}},  // the scale counts once
        {"mirrored", {-1, 1, 1}, 0, {2, 1}},
        {"quarter turn", {1, 1, 1}, 90, {1, 2}},
    };
    for (const Case& c : cases) {
        GameObject* go = world.CreateObject(c.name);
        go->transform().SetPosition({5, -7, 0});  // the position does not count
        go->transform().SetLocalScale(c.scale);
        go->transform().SetLocalRotation(c.rotation);
        go->AddComponent<SpriteRenderer>()->SetSprite(sprite);
        // The size is that of the upright box around the drawn sprite. Scaled by (2, 3), the 2 x 1
        // sprite gives 4 x 3, where counting the scale twice would give 8 x 9. A mirrored scale
        // still gives a positive width, and a turn of 90 degrees swaps the sides.
        const Vec2 size = gm::GetWorldSize(go);
        EXPECT_NEAR(size.x, c.expected.x, 1e-4f) << c.name;
        EXPECT_NEAR(size.y, c.expected.y, 1e-4f) << c.name;
    }
}

TEST(GetWorldSizeTest, NothingDrawnMeasuresZero) {
    World world;
    GameObject* bare = world.CreateObject("Bare");
    bare->transform().SetLocalScale({4, 4, 1});
    GameObject* empty = world.CreateObject("NoSprite");
    empty->AddComponent<SpriteRenderer>();
    GameObject* parent = world.CreateObject("Parent");
    world.CreateObject("Child", &parent->transform())
        ->AddComponent<SpriteRenderer>()
        ->SetSprite(Sprite::Create(nullptr, Rect{0, 0, 100, 100}));
    // The four cases are no renderer, a renderer without a sprite, a sprite that belongs to a
    // child only, and no object. The cast is needed because a bare nullptr has a type of its own
    // and the list could not be deduced as GameObject pointers.
    for (GameObject* go : {bare, empty, parent, static_cast<GameObject*>(nullptr)}) {
        const Vec2 size = gm::GetWorldSize(go);
        EXPECT_EQ(size.x, 0.0f) << (go ? go->name() : "none");
        EXPECT_EQ(size.y, 0.0f) << (go ? go->name() : "none");
    }
}
