/*
 * Checks how the visible world area is worked out from the screen shape and the main camera, and
 * how advert placeholders are drawn over the game's picture. The camera's half height gives the
 * world height, the screen's aspect ratio gives the width, and the anchor points are spread around
 * the camera's position. Without a camera, default values take over. The last test renders real
 * frames at a small size and reads single pixels back, switching demo mode on between frames.
 */
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/runtime/render_module.h"
#include "engine/services/advert_placeholder.h"
#include "engine/services/camera_fit.h"
#include "engine/services/services.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The camera stands away from the origin, at (2, 1), so a calculation that forgot its position
// would give wrong edge points.
class CameraFitTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* holder = world.CreateObject("Main Camera");
        holder->SetTag("MainCamera");
        holder->transform().SetPosition({2, 1, -10});
        camera = holder->AddComponent<Camera>();
    }
    World world;
    Camera* camera = nullptr;
};

void ExpectPoint(Vec3 actual, Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    // Depth is compared exactly: the points lie on the plane z = 0 even though the fixture's
    // camera is at z = -10.
    EXPECT_EQ(actual.z, 0.0f) << what;
}

}  // namespace

TEST_F(CameraFitTest, WidthAndScaleFollowTheScreenShape) {
    // The height stays 16 and only the width follows the shape. For 1080x2340 the ratio is about
    // 0.4615, so the width is 16 * 0.4615 = 7.38 and the scale 0.4615 / 0.5625 = 0.82. The scale
    // is therefore the width divided by the 9 units of the 9:16 shape.
    struct Case {
        int w, h;
        float worldWidth, scale;
    } cases[] = {
        {540, 960, 9, 1},                   // the 9:16 the art is made for
        {1080, 1920, 9, 1},                 // the same shape, more pixels
        {1080, 2340, 16 * 1080 / 2340.0f, (1080 / 2340.0f) / (9 / 16.0f)},  // a taller phone
        {1920, 1080, 16 * 1920 / 1080.0f, (1920 / 1080.0f) / (9 / 16.0f)},  // landscape
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.w, c.h);
        EXPECT_NEAR(CameraFit::WorldWidth(), c.worldWidth, 1e-4f) << c.w << "x" << c.h;
        EXPECT_NEAR(CameraFit::WorldHeight(), 16, 1e-4f);
        const Vec3 s = CameraFit::ChangedScale();
        EXPECT_NEAR(s.x, c.scale, 1e-4f) << c.w << "x" << c.h;
        EXPECT_EQ(s.y, 1.0f);
        EXPECT_EQ(s.z, 1.0f);
    }
}

TEST_F(CameraFitTest, EdgePointsAreAroundTheCamera) {
    camera->orthographicSize = 5;  // 10 high, 5.625 wide, centred on (2, 1)
    using A = CameraFit::Anchor;
    // Half the width is 2.8125 and half the height 5, so the left edge is 2 - 2.8125 and the top 1
    // + 5 = 6. These numbers hold for a 9:16 screen.
    const std::pair<A, Vec3> cases[] = {
        {A::BottomLeft, {2 - 2.8125f, -4, 0}}, {A::Bottom, {2, -4, 0}}, {A::BottomRight, {2 + 2.8125f, -4, 0}},
        {A::Left, {2 - 2.8125f, 1, 0}},        {A::Center, {2, 1, 0}},  {A::Right, {2 + 2.8125f, 1, 0}},
        {A::TopLeft, {2 - 2.8125f, 6, 0}},     {A::Top, {2, 6, 0}},     {A::TopRight, {2 + 2.8125f, 6, 0}},
    };
    for (auto& [anchor, expected] : cases)
        ExpectPoint(CameraFit::WorldPoint(anchor), expected, std::to_string(static_cast<int>(anchor)).c_str());
}

TEST_F(CameraFitTest, GrowUpFactorRefusesNonsense) {
    CameraFit::SetGrowUpFactor(1.5f);
    EXPECT_EQ(CameraFit::GrowUpFactor(), 1.5f);
    // A valid factor is set first, so the 1 read back shows that the negative value reset it and
    // did not merely leave it alone.
    CameraFit::SetGrowUpFactor(-2);
    EXPECT_EQ(CameraFit::GrowUpFactor(), 1.0f);
}

TEST(CameraFitWithoutCamera, AssumesAnEightUnitCameraAtTheOrigin) {
    World world;
    EXPECT_NEAR(CameraFit::WorldWidth(), 9, 1e-4f);
    // The top right corner is half of 9 by 16 away from the origin: (4.5, 8).
    ExpectPoint(CameraFit::WorldPoint(CameraFit::Anchor::TopRight), {4.5f, 8, 0}, "top right");
}

TEST(AdvertPlaceholder, DrawsOnlyInDemoMode) {
    World world;
    RegisterRenderTypes();
    RenderSystem& render = InstallRenderer(world, RenderSettings{180, 320});
    GameObject* holder = world.CreateObject("Main Camera");
    holder->SetTag("MainCamera");
    holder->AddComponent<Camera>()->backgroundColor = Color(0, 0, 1, 1);
    InstallAdvertPlaceholder(render);
    // A cast to a reference throws if another advertising service is installed, so the test stops
    // here instead of going on with the wrong type.
    auto& ads = dynamic_cast<OfflineAdvertising&>(Services::Advertising());
    ads.Initialize("b", "v");
    ads.ShowBanner(BannerSize::Standard, BannerPosition::Bottom, 5, "defaultBanner");
    // The layout is 640 units high and the picture 320 pixels, so (5 + 25) units become row 15.
    const int bannerY = static_cast<int>((5 + 25) * 320 / 640.0f);  // the middle of the strip, from the bottom
    world.Frame(1 / 60.0f);
    EXPECT_EQ(render.FramePixel(90, bannerY), Color(0, 0, 1, 1));  // not in demo mode: nothing
    ads.SetDemo(true);
    world.Frame(1 / 60.0f);
    const Color strip = render.FramePixel(90, bannerY);
    // The background has no red at all, so a high red value can only come from the strip.
    EXPECT_GT(strip.r, 0.8f);
    EXPECT_EQ(render.FramePixel(4, 300), Color(0, 0, 1, 1));  // above the strip the game shows
    // The interstitial is ready without waiting, so the next single frame already has to draw it.
    ads.SetLoadSeconds(0);
    ads.LoadInterstitial();
    ads.ShowInterstitial();
    world.Frame(1 / 60.0f);
    EXPECT_LT(render.FramePixel(4, 300).b, 0.5f);  // covered by the interstitial panel
}
