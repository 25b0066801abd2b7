#include "engine/automation/automation_hooks.h"

namespace engine::Automation {
namespace {

std::function<nlohmann::json()>& StateProvider() {
    static std::function<nlohmann::json()> provider;
    return provider;
}

ScreenshotHandler& Screenshots() {
    static ScreenshotHandler handler;
    return handler;
}

}  // namespace

void SetStateProvider(std::function<nlohmann::json()> provider) { StateProvider() = std::move(provider); }

nlohmann::json GameStateFields() {
    if (!StateProvider()) return nlohmann::json::object();
    nlohmann::json fields = StateProvider()();
    return fields.is_object() ? fields : nlohmann::json::object();
}

void SetScreenshotHandler(ScreenshotHandler handler) { Screenshots() = std::move(handler); }
bool HasScreenshotHandler() { return static_cast<bool>(Screenshots()); }

bool SaveScreenshot(const std::string& file, std::string* error) {
    if (!Screenshots()) {
        if (error) *error = "screenshots need the renderer, and none is installed";
        return false;
    }
    return Screenshots()(file, error);
}

}  // namespace engine::Automation
