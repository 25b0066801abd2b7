/*
 * Holds two process-wide callbacks, one giving the game's state and one saving a picture, which
 * the automation commands reach through the functions here.
 */
#include "engine/automation/automation_hooks.h"

namespace engine::Automation {
namespace {

// A function-local static is built on first use, so a provider can be set even during another
// file's static initialisation.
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
    // A provider that returns null, an array or a plain value counts as having no fields.
    return fields.is_object() ? fields : nlohmann::json::object();
}

void SetScreenshotHandler(ScreenshotHandler handler) { Screenshots() = std::move(handler); }
bool HasScreenshotHandler() { return static_cast<bool>(Screenshots()); }

Status SaveScreenshot(const std::string& file) {
    if (!Screenshots()) return Status::Error("screenshots need the renderer, and none is installed");
    return Screenshots()(file);
}

}  // namespace engine::Automation
