// Setting up the render module: asset loaders and component types, and the device a world
// draws with.
#pragma once

#include "engine/base/status.h"

#include <memory>
#include <string>

namespace engine {

class RenderDevice;
class RenderSystem;
class World;

struct RenderSettings {
    int width = 540;  // headless picture size in pixels
    int height = 960;
};

// Registers the Texture and Sprite loaders (.png, .svg) and the Camera, SpriteRenderer and
// TextMesh component types.
void RegisterRenderTypes();

// Gives the world a render system drawing headless into a picture of the settings' size, or
// with the given device (a window's). Also sets the screen size and the screenshot handler, and
// lets go of the rasters a scene change leaves behind (SceneMemory).
RenderSystem& InstallRenderer(World& world, const RenderSettings& settings);
RenderSystem& InstallRenderer(World& world, std::unique_ptr<RenderDevice> device);

// Saves the last frame of the running world's render system as a PNG.
Status SaveScreenshot(const std::string& path);

}  // namespace engine
