/*
 * Holds one instance of each service in a single Registry, which is filled with default services
 * on first access. The accessors return references to objects the slots own. A setter or
 * ResetToDefaults destroys the service it replaces, so a reference kept across such a call
 * dangles.
 */
#include "engine/services/services.h"

namespace engine {
namespace {

struct Registry {
    std::unique_ptr<KeyValueStore> storage = std::make_unique<MemoryKeyValueStore>();
    std::unique_ptr<LocalizationService> localization = std::make_unique<LocalizationService>();
    std::unique_ptr<AdvertisingService> advertising = std::make_unique<OfflineAdvertising>();
    std::unique_ptr<AnalyticsService> analytics = std::make_unique<MemoryAnalytics>();
    std::unique_ptr<ApplicationService> application = std::make_unique<ApplicationService>();
    std::unique_ptr<ClockService> clock = std::make_unique<ClockService>();
};

Registry& Get() {
    // Built on the first call, so services can be reached even while other files' static objects
    // are being initialised.
    static Registry registry;
    return registry;
}

// A null `value` selects the fallback, which is built only then. The slot is thus never left null,
// and the accessors rely on this when they dereference it unchecked.
template <class T>
void Replace(std::unique_ptr<T>& slot, std::unique_ptr<T> value, std::unique_ptr<T> (*fallback)()) {
    slot = value ? std::move(value) : fallback();
}

}  // namespace

KeyValueStore& Services::Storage() { return *Get().storage; }
void Services::SetStorage(std::unique_ptr<KeyValueStore> store) {
    // The type is spelled out because T cannot be deduced from a lambda; once it is given, the
    // lambda converts to the function pointer, provided it returns exactly unique_ptr<T>.
    Replace<KeyValueStore>(Get().storage, std::move(store),
                           [] { return std::unique_ptr<KeyValueStore>(new MemoryKeyValueStore()); });
}

LocalizationService& Services::Localization() { return *Get().localization; }
void Services::SetLocalization(std::unique_ptr<LocalizationService> service) {
    Replace<LocalizationService>(Get().localization, std::move(service),
                                 [] { return std::make_unique<LocalizationService>(); });
}

AdvertisingService& Services::Advertising() { return *Get().advertising; }
void Services::SetAdvertising(std::unique_ptr<AdvertisingService> service) {
    Replace<AdvertisingService>(Get().advertising, std::move(service),
                                [] { return std::unique_ptr<AdvertisingService>(new OfflineAdvertising()); });
}

AnalyticsService& Services::Analytics() { return *Get().analytics; }
void Services::SetAnalytics(std::unique_ptr<AnalyticsService> service) {
    Replace<AnalyticsService>(Get().analytics, std::move(service),
                              [] { return std::unique_ptr<AnalyticsService>(new MemoryAnalytics()); });
}

ApplicationService& Services::Application() { return *Get().application; }
ClockService& Services::Clock() { return *Get().clock; }

// The new registry is complete before any old service is destroyed, so both sets exist for a
// moment.
void Services::ResetToDefaults() { Get() = Registry{}; }

}  // namespace engine
