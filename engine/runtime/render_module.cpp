#include "engine/runtime/render_module.h"

#include "engine/automation/automation_hooks.h"
#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/render/sorting_group.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/render/texture.h"
#include "engine/runtime/scene_memory.h"

#include <SDL.h>

namespace engine {
namespace {

// A picture that cannot be read is reported once (the asset cache keeps the result) and shown
// as the magenta placeholder, so the scene still runs and the fault is plain to see.
std::shared_ptr<Texture> LoadTexture(const std::string& path) {
    Result<std::shared_ptr<Texture>> texture = Texture::LoadFile(Assets::FullPath(path));
    if (texture) return std::move(*texture);
    Log::Error("image " + path + " could not be loaded (" + texture.error() + "); showing a placeholder");
    return Texture::Placeholder(path);
}

std::shared_ptr<Sprite> LoadSprite(const std::string& path) {
    std::shared_ptr<Texture> texture = Assets::Load<Texture>(path);
    if (!texture) texture = Texture::Placeholder(path);
    return Sprite::Create(std::move(texture));
}

}  // namespace

void RegisterRenderTypes() {
    Assets::RegisterLoader<Texture>(&LoadTexture);
    Assets::RegisterLoader<Sprite>(&LoadSprite);
    ComponentRegistry::Register<Camera>();
    ComponentRegistry::Register<SpriteRenderer>();
    ComponentRegistry::Register<TextMesh>();
    ComponentRegistry::Register<SortingGroup>();
}

RenderSystem& InstallRenderer(World& world, std::unique_ptr<RenderDevice> device) {
    RenderSystem& system = world.System<RenderSystem>();
    system.AttachWorld(world);
    world.System<SceneMemory>().AttachWorld(world);
    KeepLittleFreeHeap();
    if (device) Screen::SetSize(device->width(), device->height());
    system.SetDevice(std::move(device));
    Automation::SetScreenshotHandler(&SaveScreenshot);
    return system;
}

RenderSystem& InstallRenderer(World& world, const RenderSettings& settings) {
    // The software renderer needs no video driver, but SDL's own state must be up.
    if (!SDL_WasInit(0)) SDL_Init(0);
    return InstallRenderer(world, RenderDevice::CreateHeadless(settings.width, settings.height));
}

Status SaveScreenshot(const std::string& path) {
    RenderSystem* system = RenderSystem::Current();
    if (!system) return Status::Error("no render system in the running world");
    return system->SaveScreenshot(path);
}

}  // namespace engine
