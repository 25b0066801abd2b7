// The hit area: a press announces the pressed world point as "MonsterLaunchTint"; with two
// fingers down the last point is announced again. Its countdown switches off one marked object.
#include "input_kit_world.h"

#include "engine/physics/box_collider_2d.h"
#include "game/input/hit_area.h"
#include "game/input/spawner.h"
#include "game/input/test_controller.h"

using input_testing::InputKitTest;

namespace {

// The area is a 6 by 6 box around the world's origin, so presses at up to 3 units from the centre
// on either axis hit it. Tests feed fingers, run a frame and read the result both from the area's
// pos field and from the posts in the trace.
class HitAreaTest : public InputKitTest {
protected:
    HitAreaTest() {
        engine::GameObject* go = world.CreateObject("Area");
        go->AddComponent<engine::BoxCollider2D>()->size = {6, 6};
        area = go->AddComponent<game::HitArea>();
        Frames(1);
        // Clearing after the set-up frame makes the counts below start from what the test itself
        // causes.
        trace.Clear();
    }
    // The finger stays down after this; a test that wants a fresh single press must call LiftAll
    // first.
    void Tap(int finger, engine::Vec2 world) {
        Down(finger, ScreenOf(world));
        Frames(1);
    }
    // Each finger is lifted at its own last position, so the lift adds no movement.
    void LiftAll() {
        for (const engine::Touch& t : engine::Input::touches()) Up(t.fingerId, t.position);
        Frames(2);
    }
    // The points announced so far.
    std::vector<engine::Vec3> Announced() const {
        // Returns the points in the order they were posted since the last trace.Clear, checking
        // the sender of each on the way.
        std::vector<engine::Vec3> out;
        for (auto& p : Posts("MonsterLaunchTint")) {
            EXPECT_EQ(p["sender"], "HitArea");
            const auto& v = p["data"]["vec"];
            out.push_back({v[0].get<float>(), v[1].get<float>(), v[2].get<float>()});
        }
        return out;
    }
    game::HitArea* area = nullptr;
};

using Points = std::vector<engine::Vec3>;

TEST_F(HitAreaTest, APressAnnouncesThePressedWorldPoint) {
    // No press here yields this value, so the next check proves that the press overwrote it.
    area->pos = {9, 9, 9};
    Tap(0, {1, -2});
    EXPECT_EQ(area->pos, (engine::Vec3{1, -2, 0}));
    EXPECT_EQ(Announced(), (Points{{1, -2, 0}}));
    EXPECT_TRUE(trace.Logged("info", "HitArea Area pressed"));
    LiftAll();
    engine::Input::FeedPointer(engine::Input::kMousePointer, engine::TouchPhase::Began, ScreenOf({-2, 0.5f}));
    Frames(1);
    EXPECT_EQ(Announced(), (Points{{1, -2, 0}, {-2, 0.5f, 0}}));
    LiftAll();
    Tap(0, {0, 5});  // off the area: nothing
    EXPECT_EQ(Announced().size(), 2u);
}

TEST_F(HitAreaTest, WithTwoFingersDownThePreviousPointIsAnnouncedAgain) {
    // This single press stores (1, 1, 0), the point that the cases below expect back; they run in
    // sequence and rely on no case replacing it.
    Tap(0, {1, 1});
    LiftAll();
    // The area covers -3..3 both ways; (0, 5) lies above it.
    const struct {
        const char* what;
        engine::Vec2 first;
        bool sameFrame;
        size_t presses;
    } cases[] = {
        {"a second finger lands on it while the first is held elsewhere", {0, 5}, false, 1},
        {"two fingers land in one frame, one on it", {0, 5}, true, 1},
        {"two fingers land on it in one frame", {-2, -2}, true, 2},
    };
    for (const auto& c : cases) {
        trace.Clear();
        Down(0, ScreenOf(c.first));
        if (!c.sameFrame) Frames(1);
        Down(1, ScreenOf({2, 2}));
        Frames(1);
        EXPECT_EQ(area->pos, (engine::Vec3{1, 1, 0})) << c.what;
        // The parentheses pick the vector's count constructor: presses copies of one point. Two
        // fingers landing on the area thus give two posts, both with the old point.
        EXPECT_EQ(Announced(), Points(c.presses, engine::Vec3{1, 1, 0})) << c.what;
        LiftAll();
    }
}

TEST_F(HitAreaTest, TheCountdownSwitchesTheMarkedObjectOffOnceWhenItRunsOut) {
    engine::GameObject* marked = world.CreateObject("Marked");
    area->activatedTransform = &marked->transform();
    area->timerElement = 0.5f;
    // 29 frames take 29/60, about 0.483, off 0.5 and leave about 0.017, so the object must still
    // be on.
    Frames(29);
    EXPECT_TRUE(marked->activeSelf());
    EXPECT_NEAR(area->timerElement, 0.5f - 29.0f / 60, 1e-4);
    // On paper 30 frames use up the 0.5 exactly, but rounding may leave a sliver, so a 31st makes
    // sure of the end.
    Frames(2);  // the countdown reaches 0, and on the next frame the object goes off
    EXPECT_FLOAT_EQ(area->timerElement, 0);
    Frames(1);
    EXPECT_FALSE(marked->activeSelf());
    EXPECT_FALSE(area->activatedTransform);
    // If the area still held the object, the next frames would switch it off again.
    marked->SetActive(true);
    Frames(3);
    EXPECT_TRUE(marked->activeSelf()) << "only once";
}

TEST_F(HitAreaTest, ACountdownLongerThanTenSecondsIsCutToTen) {
    area->timerElement = 30;
    // The result is exactly 10, not 10 minus a frame's 1/60, so the frame that cuts the value does
    // not also count it down.
    Frames(1);
    EXPECT_FLOAT_EQ(area->timerElement, 10);
}

// The enemy spawner and the component that makes it spawn once.
TEST_F(InputKitTest, TheTestControllerMakesItsSpawnerSpawnOnceAtItsPlace) {
    Asset("prefabs/Virus.json", R"({"name": "Virus"})");
    engine::GameObject* home = world.CreateObject("Home");
    home->transform().SetPosition({1, 2, 0});
    home->transform().SetLocalRotation(45);
    home->AddComponent<game::Spawner>()->VirusObj.SetPath("prefabs/Virus.json");
    auto* controller = world.CreateObject("Controller")->AddComponent<game::TestController>();
    controller->spawn = home;
    controller->firsUp = true;
    // Several frames run with the flag raised once: a flag that was not cleared would show as more
    // than one Virus among the roots.
    Frames(5);
    std::vector<engine::GameObject*> viruses;
    for (engine::GameObject* root : world.roots())
        if (root->name() == "Virus") viruses.push_back(root);
    // An assertion that ends the test, because viruses[0] is read next.
    ASSERT_EQ(viruses.size(), 1u);
    EXPECT_EQ(viruses[0]->transform().position(), (engine::Vec3{1, 2, 0}));
    EXPECT_FLOAT_EQ(viruses[0]->transform().rotation(), 45);
    EXPECT_FALSE(controller->firsUp);
}

TEST_F(InputKitTest, ATestControllerWithNothingToCallOnlySaysSo) {
    auto* controller = world.CreateObject("Controller")->AddComponent<game::TestController>();
    controller->firsUp = true;
    Frames(2);
    // The flag is cleared even though nothing was spawned.
    EXPECT_FALSE(controller->firsUp);
    EXPECT_TRUE(trace.Logged("warning", "has no Spawner"));
}

}  // namespace
