/*
 * Drives AddController against the engine's offline advertising service and reads the outcome from
 * the traced "ads" operations and the service's own counters. Each test first runs one frame,
 * because that is when the controller sets up the service and asks for the first interstitial.
 * What a later call shows then depends on whether that load has finished, so the tests move time
 * forward between calls.
 */
#include "core_fixture.h"

#include "engine/core/game_object.h"
#include "engine/services/advertising_service.h"
#include "game/core/add_controller.h"

using namespace game;
using core_testing::CoreTest;

namespace {

class AddControllerTest : public CoreTest {
protected:
    void SetUp() override {
        engine::GameObject* holder = world.CreateObject("AddController");
        // Holds back the controller's awake step until SetUp ends, so both ids are in place when
        // it runs.
        engine::World::AwakeDeferral whole(world);
        controller = holder->AddComponent<AddController>();
        controller->bannerId = "unit-banner";
        controller->videoId = "unit-video";
    }
    std::vector<std::string> Ops() const {
        std::vector<std::string> ops;
        for (auto& e : trace.Of("ads")) ops.push_back(e["op"]);
        return ops;
    }
    // A cast to a reference throws if another service is installed, so a wrong setup stops the
    // test at once.
    engine::OfflineAdvertising& ads() { return dynamic_cast<engine::OfflineAdvertising&>(engine::Services::Advertising()); }
    AddController* controller = nullptr;
};

}  // namespace

TEST_F(AddControllerTest, ItsFirstFrameSetsTheServiceUpForChildren) {
    world.Frame(1 / 60.0f);
    EXPECT_EQ(Ops(), (std::vector<std::string>{"init", "child-directed", "load"}));
    const auto init = trace.Of("ads")[0]["args"];
    EXPECT_EQ(init["bannerId"], "unit-banner");
    EXPECT_EQ(init["interstitialId"], "unit-video");
    EXPECT_TRUE(ads().childDirected());
    EXPECT_EQ(AddController::Instance.get(), controller);
    EXPECT_TRUE(controller->gameObject()->survivesSceneLoad());
}

TEST_F(AddControllerTest, VideoOrBannerShowsTheBannerUntilAnInterstitialIsReady) {
    world.Frame(1 / 60.0f);
    Run(0.5);  // the first interstitial is still on its way
    trace.Clear();
    controller->ShowVideoOrBanner();
    EXPECT_EQ(Ops(), (std::vector<std::string>{"show-banner", "load"}));
    const auto banner = trace.Of("ads")[0]["args"];
    EXPECT_EQ(banner["name"], "defaultBanner");
    EXPECT_EQ(banner["position"], "bottom");
    EXPECT_EQ(banner["margin"], 5);
    // Together with the earlier 0.5 s this makes 1.1 s, by which time the first interstitial is
    // ready and takes the banner's place.
    Run(0.6);
    trace.Clear();
    controller->ShowVideoOrBanner();
    EXPECT_EQ(Ops(), (std::vector<std::string>{"show-interstitial"}));
    EXPECT_EQ(ads().interstitialsShown(), 1);
}

TEST_F(AddControllerTest, VideoShowsWhenReadyAndOtherwiseOnlyAsksForOne) {
    world.Frame(1 / 60.0f);
    trace.Clear();
    controller->ShowVideo();
    EXPECT_EQ(Ops(), (std::vector<std::string>{"load"}));
    // The load requested on the first frame is complete after this wait, so the same call now
    // shows a video.
    Run(1.1);
    controller->ShowVideo();
    EXPECT_EQ(ads().interstitialsShown(), 1);
    EXPECT_TRUE(ads().banners().empty());
}

TEST_F(AddControllerTest, HidingWithNoBannerIsHarmless) {
    world.Frame(1 / 60.0f);
    controller->HideBanner();
    controller->HideBanner();
    controller->ShowBanner();
    controller->HideBanner();
    EXPECT_TRUE(ads().banners().empty());
    const auto removes = trace.Of("ads");
    // The last removal follows the only ShowBanner, so it is the one that must report a visible
    // banner.
    EXPECT_EQ(removes.back()["args"]["wasShown"], true);
}
