// Adverts: banners and full-screen interstitials. The game only talks to this interface; the
// implementation here is offline: it records every call as an `ads` trace event, makes an
// interstitial ready a short while after it was asked to load one, and never uses the network.
// It draws nothing unless demo mode is on, in which case a labelled placeholder stands in.
#pragma once

#include <set>
#include <string>

namespace engine {

enum class BannerSize { Standard };
enum class BannerPosition { Top, TopLeft, TopRight, Bottom, BottomLeft, BottomRight, Center };

class AdvertisingService {
public:
    virtual ~AdvertisingService() = default;
    virtual void Initialize(const std::string& bannerUnitId, const std::string& interstitialUnitId) = 0;
    // Adverts requested after this are treated as directed at children.
    virtual void SetChildDirectedTreatment(bool childDirected) = 0;
    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;
    // Shows a banner under `name`, or keeps the one already shown under it.
    virtual void ShowBanner(BannerSize size, BannerPosition position, int verticalMargin, const std::string& name) = 0;
    // Harmless when no banner of that name is shown.
    virtual void RemoveBanner(const std::string& name) = 0;
};

class OfflineAdvertising final : public AdvertisingService {
public:
    // How long a requested interstitial takes to become ready, in unscaled seconds.
    static constexpr float kDefaultLoadSeconds = 1.0f;
    // How long the demo placeholder of an interstitial stays up.
    static constexpr float kDemoInterstitialSeconds = 2.0f;

    void Initialize(const std::string& bannerUnitId, const std::string& interstitialUnitId) override;
    void SetChildDirectedTreatment(bool childDirected) override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() const override;
    void ShowInterstitial() override;
    void ShowBanner(BannerSize size, BannerPosition position, int verticalMargin, const std::string& name) override;
    void RemoveBanner(const std::string& name) override;

    void SetLoadSeconds(float seconds) { loadSeconds_ = seconds; }
    void SetDemo(bool demo) { demo_ = demo; }
    bool demo() const { return demo_; }

    bool initialized() const { return initialized_; }
    bool childDirected() const { return childDirected_; }
    const std::string& bannerUnitId() const { return bannerUnit_; }
    const std::string& interstitialUnitId() const { return interstitialUnit_; }
    const std::set<std::string>& banners() const { return banners_; }
    int interstitialsShown() const { return shown_; }
    // The demo placeholder of the last interstitial is up (only in demo mode).
    bool interstitialOnScreen() const;

private:
    bool Ready(const char* op);

    std::string bannerUnit_, interstitialUnit_;
    bool initialized_ = false;
    bool childDirected_ = false;
    bool loading_ = false;
    double readyAt_ = 0;
    double shownUntil_ = -1;
    float loadSeconds_ = kDefaultLoadSeconds;
    bool demo_ = false;
    int shown_ = 0;
    std::set<std::string> banners_;
};

const char* BannerPositionName(BannerPosition position);

}  // namespace engine
