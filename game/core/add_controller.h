// The persistent manager that talks to the advertising service: it sets the service up once per
// run (its two advert units, adverts directed at children) and offers the banner and
// interstitial operations the screen controller and the task level use.
#pragma once

#include "engine/core/component.h"

#include <string>

namespace game {

class AddController final : public engine::Component {
    ENGINE_COMPONENT(AddController)
public:
    inline static engine::Ref<AddController> Instance;
    static constexpr const char* kBannerName = "defaultBanner";
    static constexpr int kBannerMargin = 5;

    std::string bannerId;
    std::string videoId;

    void ShowBanner();
    void HideBanner();
    // Shows a ready interstitial, or else asks for one to be loaded.
    void ShowVideo();
    // Shows a ready interstitial, or else the banner (and asks for an interstitial).
    void ShowVideoOrBanner();

    void Awake() override;
    void Start() override;
    void Fields(engine::FieldVisitor& f) override {
        f("bannerId", bannerId);
        f("videoId", videoId);
    }
    static void Operations(engine::OperationTable<AddController>& ops);
};

}  // namespace game
