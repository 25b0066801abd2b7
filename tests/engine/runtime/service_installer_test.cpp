// What the command line asks of the services reaches them: the data folder and the two files in
// it, --offline, --now, --ads demo, and links opened only when a real window runs.
#include "engine/runtime/service_installer.h"

#include "engine/core/world.h"
#include "engine/services/advertising_service.h"
#include "engine/services/file_key_value_store.h"
#include "engine/services/services.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

using engine::Services;

class ServiceInstallerTest : public ::testing::Test {
protected:
    // Installs the services for `options` and reports whether a link would be opened.
    bool OpensLinks(engine::Options options) {
        options.dataDir = folder.path();
        engine::InstallServices(options);
        bool launched = false;
        Services::Application().SetLauncher([&](const std::vector<std::string>&) { return launched = true; });
        Services::Application().OpenURL("https://example.org/");
        return launched;
    }
    testing_support::TempFolder folder;
    engine::World world;
};

TEST_F(ServiceInstallerTest, TheCommandLineReachesEachService) {
    engine::Options o;
    o.headless = true;
    o.offline = true;
    o.ads = "demo";
    o.now = *engine::ParseLocalDateTime("2026-03-02T09:30:00");
    EXPECT_FALSE(OpensLinks(o)) << "a headless run opens no links";
    EXPECT_EQ(Services::Application().dataPath(), folder.path());
    EXPECT_TRUE(Services::Application().offline());
    EXPECT_TRUE(dynamic_cast<engine::OfflineAdvertising&>(Services::Advertising()).demo());
    EXPECT_EQ(Services::Clock().Now().ToIsoString(), "2026-03-02T09:30:00");
    auto* store = dynamic_cast<engine::FileKeyValueStore*>(&Services::Storage());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->path(), folder.File(engine::kStoreFileName));
}

TEST_F(ServiceInstallerTest, ByDefaultTheNetworkIsThereAdvertsAreQuietAndAWindowOpensLinks) {
    EXPECT_TRUE(OpensLinks(engine::Options{}));
    EXPECT_FALSE(Services::Application().offline());
    EXPECT_FALSE(dynamic_cast<engine::OfflineAdvertising&>(Services::Advertising()).demo());
}

}  // namespace
