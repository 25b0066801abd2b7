// What other modules hand to the automation commands: the game's state for `state`, and the
// picture for `screenshot` and --screenshot (the render module saves its last frame).
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace engine::Automation {

// The fields of the game's state, as a JSON object. Without a provider `state` shows {}.
void SetStateProvider(std::function<nlohmann::json()> provider);
nlohmann::json GameStateFields();

// Saves the most recently drawn frame as a PNG; false with the reason on failure.
using ScreenshotHandler = std::function<bool(const std::string& file, std::string* error)>;
void SetScreenshotHandler(ScreenshotHandler handler);
bool HasScreenshotHandler();
bool SaveScreenshot(const std::string& file, std::string* error);

}  // namespace engine::Automation
