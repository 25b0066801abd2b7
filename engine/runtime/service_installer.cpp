/*
 * Fills the shared Services for one run from the options, and registers that work as a Runtime
 * installer. The data folder is settled first, because the store and the analytics file are both
 * given paths inside it. The installer passes its runtime's world and adds a shutdown hook, which
 * saves whichever store is in place when the hook runs.
 */
#include "engine/runtime/service_installer.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/runtime/runtime.h"
#include "engine/services/advert_placeholder.h"
#include "engine/services/file_key_value_store.h"
#include "engine/services/services.h"

namespace engine {

void InstallServices(const Options& options, World* world) {
    const std::string folder = options.dataDir.empty() ? DefaultDataFolder() : options.dataDir;
    ApplicationService& app = Services::Application();
    app.SetDataPath(folder);
    app.SetOffline(options.offline);
    app.SetUrlLaunching(!options.headless);
    app.SetQuitHandler([] { Runtime::RequestQuit(); });

    Services::SetStorage(std::make_unique<FileKeyValueStore>(folder + "/" + kStoreFileName));
    Services::SetAnalytics(std::make_unique<FileAnalytics>(folder + "/" + kAnalyticsFileName));
    Services::SetLocalization(std::make_unique<LocalizationService>());
    auto ads = std::make_unique<OfflineAdvertising>();
    ads->SetDemo(options.ads == "demo");
    Services::SetAdvertising(std::move(ads));
    // The lookup finds a render system but does not make one, so a null world or one that draws
    // nothing gets no placeholder. kRender (300) runs before kServices (500), so a renderer
    // installed at its suggested order is already there.
    if (RenderSystem* render = world ? world->FindSystem<RenderSystem>() : nullptr) InstallAdvertPlaceholder(*render);
    // Set in both cases, so a fixed time from an earlier call does not linger in the shared clock.
    if (options.now) Services::Clock().SetNow(*options.now);
    else Services::Clock().UseRealClock();
    Log::Info("stored progress: " + folder + "/" + kStoreFileName);
}

// Added with the other engine modules, once per list of installers: a second run in one process
// (after ClearInstallers) gets its own store and data folder too.
void RegisterServiceInstaller() {
    Runtime::AddInstaller("services", InstallOrder::kServices, [](Runtime& runtime) {
        InstallServices(runtime.options(), &runtime.world());
        runtime.AtShutdown([] { Services::Storage().Save(); });
    });
}

}  // namespace engine
