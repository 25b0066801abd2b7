// Where the engine's platform services are found. Each starts as a harmless stand-in that keeps
// everything in memory and touches no file, device or network, so tests need no set-up; the
// runtime replaces them with the real ones at start (see service_installer.h).
#pragma once

#include "engine/services/advertising_service.h"
#include "engine/services/analytics_service.h"
#include "engine/services/application_service.h"
#include "engine/services/clock_service.h"
#include "engine/services/key_value_store.h"
#include "engine/services/localization_service.h"

#include <memory>

namespace engine {

class Services {
public:
    static KeyValueStore& Storage();
    static void SetStorage(std::unique_ptr<KeyValueStore> store);

    static LocalizationService& Localization();
    static void SetLocalization(std::unique_ptr<LocalizationService> service);

    static AdvertisingService& Advertising();
    static void SetAdvertising(std::unique_ptr<AdvertisingService> service);

    static AnalyticsService& Analytics();
    static void SetAnalytics(std::unique_ptr<AnalyticsService> service);

    static ApplicationService& Application();
    static ClockService& Clock();

    // Back to the in-memory stand-ins (tests call this between cases).
    static void ResetToDefaults();
};

}  // namespace engine
