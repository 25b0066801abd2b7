#include "engine/core/world.h"
#include "engine/services/advertising_service.h"
#include "support/recorder.h"
#include "support/trace_capture.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::RunFrames;
using testing_support::TraceCapture;

// The capture is declared before the service, so it is already listening when the service is built
// and outlives it.
class AdvertisingTest : public ::testing::Test {
protected:
    World world;
    TraceCapture trace;
    OfflineAdvertising ads;
};

TEST_F(AdvertisingTest, AnInterstitialIsReadyAShortWhileAfterItWasAskedForAndIsUsedUpWhenShown) {
    ads.Initialize("banner-unit", "video-unit");
    ads.SetChildDirectedTreatment(true);
    EXPECT_FALSE(ads.IsInterstitialReady());  // nothing asked for yet
    ads.LoadInterstitial();
    RunFrames(world, 59);
    EXPECT_FALSE(ads.IsInterstitialReady());
    ads.ShowInterstitial();  // not ready: nothing is shown
    EXPECT_EQ(ads.interstitialsShown(), 0);
    RunFrames(world, 1);  // one second after the request
    EXPECT_TRUE(ads.IsInterstitialReady());
    ads.ShowInterstitial();
    EXPECT_EQ(ads.interstitialsShown(), 1);
    EXPECT_FALSE(ads.IsInterstitialReady());
    RunFrames(world, 120);
    EXPECT_FALSE(ads.IsInterstitialReady());  // not fetched again by itself
}

TEST_F(AdvertisingTest, EveryCallIsTracedWithItsArguments) {
    ads.Initialize("banner-unit", "video-unit");
    ads.SetChildDirectedTreatment(true);
    ads.LoadInterstitial();
    ads.ShowBanner(BannerSize::Standard, BannerPosition::Bottom, 5, "defaultBanner");
    ads.RemoveBanner("defaultBanner");
    ads.RemoveBanner("defaultBanner");  // nothing shown any more: harmless
    // Only the "ads" channel is picked out, in call order, so the indexes below match the order of
    // the calls above.
    const auto events = trace.Of("ads");
    std::vector<std::string> ops;
    for (auto& e : events) ops.push_back(e["op"]);
    EXPECT_EQ(ops, (std::vector<std::string>{"init", "child-directed", "load", "show-banner", "remove-banner",
                                             "remove-banner"}));
    EXPECT_EQ(events[0]["args"], (nlohmann::json{{"bannerId", "banner-unit"}, {"interstitialId", "video-unit"}}));
    EXPECT_EQ(events[1]["args"]["childDirected"], true);
    // The load call takes no argument for this: the flag set one call earlier is carried into the
    // request's event.
    EXPECT_EQ(events[2]["args"]["childDirected"], true);
    const auto& banner = events[3]["args"];
    EXPECT_EQ(banner["size"], "standard");
    EXPECT_EQ(banner["position"], "bottom");
    EXPECT_EQ(banner["margin"], 5);
    EXPECT_EQ(banner["name"], "defaultBanner");
    // Both removals leave an event; wasShown tells the one that took a banner away from the one
    // that found none.
    EXPECT_EQ(events[4]["args"]["wasShown"], true);
    EXPECT_EQ(events[5]["args"]["wasShown"], false);
    EXPECT_TRUE(ads.banners().empty());
}

TEST_F(AdvertisingTest, ABannerShownTwiceUnderOneNameIsOneBanner) {
    ads.Initialize("b", "v");
    ads.ShowBanner(BannerSize::Standard, BannerPosition::Bottom, 5, "defaultBanner");
    ads.ShowBanner(BannerSize::Standard, BannerPosition::Bottom, 5, "defaultBanner");
    EXPECT_EQ(ads.banners().size(), 1u);
    ads.RemoveBanner("defaultBanner");
    EXPECT_TRUE(ads.banners().empty());
}

TEST_F(AdvertisingTest, CallsBeforeInitialisingAreRecordedButReachNoUnit) {
    ads.LoadInterstitial();
    ads.ShowBanner(BannerSize::Standard, BannerPosition::Bottom, 5, "defaultBanner");
    RunFrames(world, 90);
    EXPECT_FALSE(ads.IsInterstitialReady());
    EXPECT_TRUE(ads.banners().empty());
    // Two calls give two events and two warnings, one of each per call, although neither has an
    // effect.
    EXPECT_EQ(trace.Of("ads").size(), 2u);
    EXPECT_EQ(trace.Logs("warning").size(), 2u);
}

TEST_F(AdvertisingTest, DemoPlaceholderOfAnInterstitialStaysUpForAWhile) {
    ads.SetDemo(true);
    // With no loading time the interstitial is ready at once, so it can be shown without running a
    // frame in between.
    ads.SetLoadSeconds(0);
    ads.Initialize("b", "v");
    ads.LoadInterstitial();
    ads.ShowInterstitial();
    EXPECT_TRUE(ads.interstitialOnScreen());
    // 121 frames are just over two seconds, one frame past the 120 that make two seconds exactly.
    RunFrames(world, 121);
    EXPECT_FALSE(ads.interstitialOnScreen());
}
