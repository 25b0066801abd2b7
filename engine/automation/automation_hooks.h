// What other modules hand to the automation commands: the game's state for `state`, and the
// picture for `screenshot` and --screenshot (the render module saves its last frame).
#pragma once

#include "engine/base/status.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace engine::Automation {

// The fields of the game's state, as a JSON object. Without a provider `state` shows {}.
void SetStateProvider(std::function<nlohmann::json()> provider);
nlohmann::json GameStateFields();

// Saves the most recently drawn frame as a PNG, or says why it could not.
using ScreenshotHandler = std::function<Status(const std::string& file)>;
void SetScreenshotHandler(ScreenshotHandler handler);
bool HasScreenshotHandler();
Status SaveScreenshot(const std::string& file);

}  // namespace engine::Automation
