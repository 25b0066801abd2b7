// Screen <-> world conversions at the window sizes the game meets, and which camera is main.
#include "render_fixture.h"

#include "engine/platform/screen.h"

using namespace engine;

namespace {

// Runs the camera's conversions between screen and world at four window sizes, from tall phone
// shapes to a single pixel. The fixture sets the shared screen size and then makes a camera away
// from the origin; each test works out its expected values from the width and height it is given.
// The plain tests after it use worlds of their own for depth, a set aspect and the search for the
// main camera.
struct ScreenCase {
    int width, height;
};

class CameraSizes : public ::testing::TestWithParam<ScreenCase> {
protected:
    void SetUp() override {
        Screen::SetSize(GetParam().width, GetParam().height);
        GameObject* o = world.CreateObject("Main Camera");
        // Off the origin on both axes, so a conversion that forgets the camera's position fails.
        o->transform().SetPosition({1.5f, -2, -10});
        camera = o->AddComponent<Camera>();
        // Half the height of the view: 8 gives the 16 units the tests count on.
        camera->orthographicSize = 8;
    }
    World world;
    Camera* camera = nullptr;
};

TEST_P(CameraSizes, HeightIsFixedAndWidthFollowsTheAspect) {
    const auto [w, h] = GetParam();
    const Rect view = camera->worldRect();
    EXPECT_FLOAT_EQ(view.height, 16);
    // At 540 x 960 this is 16 * 540 / 960 = 9 units, and each unit is 960 / 16 = 60 pixels.
    EXPECT_NEAR(view.width, 16.0f * w / h, 1e-4);
    EXPECT_NEAR(camera->pixelsPerUnit(), h / 16.0f, 1e-4);
}

TEST_P(CameraSizes, CornersAndCentreMapToTheViewEdges) {
    const auto [w, h] = GetParam();
    const Rect view = camera->worldRect();
    // Screen points count from the bottom left with y going up, so 0, 0 is the lowest corner of
    // the view.
    const Vec3 bottomLeft = camera->ScreenToWorldPoint({0, 0, 0});
    const Vec3 topRight = camera->ScreenToWorldPoint({static_cast<float>(w), static_cast<float>(h), 0});
    const Vec3 centre = camera->ScreenToWorldPoint({w / 2.0f, h / 2.0f, 0});
    EXPECT_NEAR(bottomLeft.x, view.x, 1e-4);
    EXPECT_NEAR(bottomLeft.y, view.y, 1e-4);
    EXPECT_NEAR(topRight.x, view.x + view.width, 1e-3);
    EXPECT_NEAR(topRight.y, view.y + view.height, 1e-3);
    EXPECT_NEAR(centre.x, 1.5f, 1e-4);
    EXPECT_NEAR(centre.y, -2, 1e-4);
}

TEST_P(CameraSizes, ScreenWorldRoundTrip) {
    const auto [w, h] = GetParam();
    for (Vec3 screen : {Vec3{0, 0, 0}, Vec3{w * 0.25f, h * 0.75f, 0}, Vec3{w - 1.0f, 1, 0}, Vec3{w * 0.5f, h * 0.1f, 0}}) {
        const Vec3 back = camera->WorldToScreenPoint(camera->ScreenToWorldPoint(screen));
        // This tolerance is in pixels, the one further down in world units. At 1080 x 1920 a unit
        // is 120 pixels, so 0.01 pixel is about 0.0001 unit.
        EXPECT_NEAR(back.x, screen.x, 1e-2) << w << "x" << h;
        EXPECT_NEAR(back.y, screen.y, 1e-2) << w << "x" << h;
    }
    for (Vec3 world : {Vec3{0, 0, 0}, Vec3{-3, 5.5f, 2}, Vec3{1.5f, -2, 0}}) {
        const Vec3 back = camera->ScreenToWorldPoint(camera->WorldToScreenPoint(world));
        EXPECT_NEAR(back.x, world.x, 1e-4);
        EXPECT_NEAR(back.y, world.y, 1e-4);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, CameraSizes,
                         ::testing::Values(ScreenCase{540, 960}, ScreenCase{1080, 1920}, ScreenCase{1280, 720},
                                           ScreenCase{1, 1}),
                         [](const auto& info) {
                             // Names a case by its size, such as 540x960; a test name may hold
                             // only letters, digits and underscores.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST(CameraTest, ScreenPointZIsTheDistanceInFrontOfTheCamera) {
    World world;
    Camera* camera = world.CreateObject("Cam")->AddComponent<Camera>();
    camera->transform().SetPosition({0, 0, -10});
    // The camera stands at z -10, so a distance of 10 lands on z 0; the next line goes the other
    // way.
    EXPECT_FLOAT_EQ(camera->ScreenToWorldPoint({10, 10, 10}).z, 0);
    EXPECT_FLOAT_EQ(camera->WorldToScreenPoint({0, 0, 0}).z, 10);
}

TEST(CameraTest, SetAspectStretchesTheViewSideways) {
    World world;
    Camera* camera = world.CreateObject("Cam")->AddComponent<Camera>();
    camera->SetAspect(1);
    EXPECT_FLOAT_EQ(camera->worldRect().width, 16);
    // The numbers are those of a 540 x 960 screen: x 540 is its right edge, and a view 16 wide
    // around 0 ends at 8.
    EXPECT_NEAR(camera->ScreenToWorldPoint({540, 480, 0}).x, 8, 1e-4);
    camera->ResetAspect();
    // Back to the screen's own aspect: 16 * 540 / 960 = 9.
    EXPECT_NEAR(camera->worldRect().width, 9, 1e-4);
}

TEST(CameraTest, MainIsTheTaggedActiveCameraElseTheOneNamedMainCamera) {
    World world;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* named = world.CreateObject("Main Camera")->AddComponent<Camera>();
    Camera* other = world.CreateObject("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), named);
    // The tag beats the name, although the named camera is still active.
    other->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), other);
    // An inactive object loses its claim in spite of the tag, and so does a disabled component
    // below, which leaves no main camera.
    other->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), named);
    named->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(CameraTest, ARemovedCameraIsForgotten) {
    World world;
    Camera* camera = world.CreateObject("Main Camera")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera);
    world.Destroy(camera->gameObject());
    // The list is checked only after a frame has run, and the camera pointer is not used again.
    world.Frame(1.0f / 60);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_TRUE(Camera::allCameras().empty());
}

}  // namespace
