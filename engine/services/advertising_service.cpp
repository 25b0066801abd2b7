/*
 * Stands in for an advert network with a few flags, a set of banner names and the unscaled clock.
 * An interstitial goes round a cycle: LoadInterstitial notes when it will be ready,
 * IsInterstitialReady compares the clock with that time, and ShowInterstitial uses it up. No frame
 * callback drives this; readiness and the demo panel's presence are worked out at each query. Load
 * and show requests are traced even when refused, with the outcome in the event.
 */
#include "engine/services/advertising_service.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"

namespace engine {
namespace {

void TraceAds(const char* op, nlohmann::json args) { Trace::Emit("ads", {{"op", op}, {"args", std::move(args)}}); }

// Unscaled, so load and display times do not stretch with the game's time scale.
double Now() { return Time::unscaledTimeAsDouble(); }

}  // namespace

const char* BannerPositionName(BannerPosition position) {
    switch (position) {
        case BannerPosition::Top: return "top";
        case BannerPosition::TopLeft: return "top-left";
        case BannerPosition::TopRight: return "top-right";
        case BannerPosition::Bottom: return "bottom";
        case BannerPosition::BottomLeft: return "bottom-left";
        case BannerPosition::BottomRight: return "bottom-right";
        case BannerPosition::Center: return "center";
    }
    // Reached only by a value outside the enum, since the switch covers each named position.
    return "bottom";
}

void OfflineAdvertising::Initialize(const std::string& bannerUnitId, const std::string& interstitialUnitId) {
    bannerUnit_ = bannerUnitId;
    interstitialUnit_ = interstitialUnitId;
    initialized_ = true;
    TraceAds("init", {{"bannerId", bannerUnitId}, {"interstitialId", interstitialUnitId}});
}

void OfflineAdvertising::SetChildDirectedTreatment(bool childDirected) {
    childDirected_ = childDirected;
    TraceAds("child-directed", {{"childDirected", childDirected}});
}

// Calls before Initialize reach no advert unit: they are recorded and otherwise ignored.
bool OfflineAdvertising::Ready(const char* op) {
    if (initialized_) return true;
    Log::Warning(std::string("advertising: ") + op + " before the service was initialised; ignored");
    return false;
}

void OfflineAdvertising::LoadInterstitial() {
    const bool ok = Ready("load");
    TraceAds("load", {{"unit", interstitialUnit_}, {"childDirected", childDirected_}, {"accepted", ok}});
    // loading_ stays true once the advert is ready, until it is shown, so a repeated request
    // neither restarts the wait nor queues a second advert.
    if (!ok || loading_) return;
    loading_ = true;
    readyAt_ = Now() + loadSeconds_;
}

// With the default one-second load, a request at 10.0 is ready from 11.0. The epsilon lets a frame
// that lands a hair short of 11.0 through rounding still count.
bool OfflineAdvertising::IsInterstitialReady() const { return loading_ && Now() + kTimeEpsilon >= readyAt_; }

void OfflineAdvertising::ShowInterstitial() {
    // No Ready() check is needed: loading_ is set only after Initialize, so an uninitialised
    // service is never ready here.
    const bool ready = IsInterstitialReady();
    TraceAds("show-interstitial", {{"unit", interstitialUnit_}, {"childDirected", childDirected_}, {"shown", ready}});
    if (!ready) return;
    loading_ = false;  // a shown interstitial is used up; the next one must be loaded again
    ++shown_;
    // Shown at 12.0, the placeholder stays up until just before 14.0. Outside demo mode the time
    // is left alone.
    if (demo_) shownUntil_ = Now() + kDemoInterstitialSeconds;
}

bool OfflineAdvertising::interstitialOnScreen() const { return demo_ && Now() < shownUntil_; }

void OfflineAdvertising::ShowBanner(BannerSize, BannerPosition position, int verticalMargin,
                                    const std::string& name) {
    const bool ok = Ready("show-banner");
    TraceAds("show-banner", {{"unit", bannerUnit_},
                             {"size", "standard"},
                             {"position", BannerPositionName(position)},
                             {"margin", verticalMargin},
                             {"name", name},
                             {"childDirected", childDirected_},
                             {"accepted", ok}});
    // Only the name is kept; position and margin go no further than the trace. Showing the same
    // name twice leaves one entry, so a single RemoveBanner clears it.
    if (ok) banners_.insert(name);
}

void OfflineAdvertising::RemoveBanner(const std::string& name) {
    const bool wasShown = banners_.erase(name) > 0;
    TraceAds("remove-banner", {{"name", name}, {"wasShown", wasShown}});
}

}  // namespace engine
