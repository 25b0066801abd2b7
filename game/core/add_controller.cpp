/*
 * Forwards banner and interstitial requests to the engine's advertising service and keeps no
 * advert state of its own. Start initializes the service with the two ids, then asks for an
 * interstitial ahead of the first request to show one.
 */
#include "game/core/add_controller.h"

#include "engine/services/services.h"
#include "game/core/single_instance.h"

namespace game {
namespace {
engine::AdvertisingService& Ads() { return engine::Services::Advertising(); }
}  // namespace

void AddController::Awake() { ApplySingleInstanceRule(*this, Instance, ManagerKind::AddController); }

void AddController::Start() {
    Ads().Initialize(bannerId, videoId);
    Ads().SetChildDirectedTreatment(true);
    Ads().LoadInterstitial();
}

void AddController::ShowBanner() {
    // HideBanner removes the banner by this same name, so both must use kBannerName.
    Ads().ShowBanner(engine::BannerSize::Standard, engine::BannerPosition::Bottom, kBannerMargin, kBannerName);
}

void AddController::HideBanner() { Ads().RemoveBanner(kBannerName); }

void AddController::ShowVideo() {
    // When nothing is ready this call shows nothing; the load serves a later call.
    if (Ads().IsInterstitialReady()) Ads().ShowInterstitial();
    else Ads().LoadInterstitial();
}

void AddController::ShowVideoOrBanner() {
    if (Ads().IsInterstitialReady()) {
        Ads().ShowInterstitial();
        return;
    }
    ShowBanner();
    // The banner fills in now, and the load gives the next call a chance of an interstitial.
    Ads().LoadInterstitial();
}

void AddController::Operations(engine::OperationTable<AddController>& ops) {
    ops("ShowBanner", &AddController::ShowBanner);
    ops("HideBanner", &AddController::HideBanner);
    ops("ShowVideo", &AddController::ShowVideo);
    ops("ShowVideoOrBanner", &AddController::ShowVideoOrBanner);
}

}  // namespace game
