/*
 * Sets up what a run draws on: a picture in memory when headless, otherwise a window with its
 * renderer, event pump and timing tied together. InstallWindowed opens the window, chooses and
 * creates a device for it, hands that device to the render system, then connects the pump's
 * callbacks and gives the runtime its frame hooks. Those hooks share one Platform, and a shutdown
 * step takes the device, pump and window down in that order.
 */
#include "engine/runtime/platform_module.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/input/input.h"
#include "engine/platform/event_pump.h"
#include "engine/platform/renderer_choice.h"
#include "engine/platform/screen.h"
#include "engine/platform/window.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/runtime/frame_time_log.h"
#include "engine/runtime/render_module.h"
#include "engine/runtime/runtime.h"

#include <memory>
#include <stdexcept>

namespace engine {
namespace {

// Frames in a row that change nothing before the window starts sleeping between frames: a
// change often shows a frame or two after what caused it.
constexpr int kQuietFramesBeforeSleep = 3;

// Frame hooks and the shutdown step share ownership of this, so it outlives InstallWindowed. The
// pump is built on a raw pointer to the window, so it has to go first.
struct Platform {
    std::unique_ptr<Window> window;
    std::unique_ptr<EventPump> pump;
    bool queueJustRead = false;  // the last wait ran out with no event waiting
    std::unique_ptr<FrameTimeLog> frameTimes;
};

void InstallHeadless(Runtime& runtime) {
    RenderSettings settings;
    settings.width = runtime.options().windowWidth;
    settings.height = runtime.options().windowHeight;
    InstallRenderer(runtime.world(), settings).SetDrawOnDemand(true);
}

void InstallWindowed(Runtime& runtime) {
    const Options& options = runtime.options();
    auto platform = std::make_shared<Platform>();
    WindowSettings settings;
    settings.width = options.windowWidth;
    settings.height = options.windowHeight;
    settings.fullscreen = options.fullscreen;
    Result<std::unique_ptr<Window>> opened = Window::Open(settings);
    // Runtime::RunInstallers catches what is thrown here, prints it and ends the start with exit
    // code 1.
    if (!opened) throw std::runtime_error(opened.error() + " (--headless runs without a display)");
    platform->window = std::move(*opened);
    // A renderer name that does not parse counts as Auto.
    const auto request = ParseRendererRequest(options.renderer).value_or(RendererRequest::Auto);
    const RendererChoice choice = ChooseRenderer(request, ProbeGraphics(platform->window->handle()));
    std::string fallback;
    Result<std::unique_ptr<RenderDevice>> made =
        RenderDevice::CreateForWindow(platform->window->handle(), choice.gpu, true, &fallback);
    if (!made) throw std::runtime_error(made.error());
    std::unique_ptr<RenderDevice> device = std::move(*made);
    std::string why = choice.why;
    if (!fallback.empty()) why += "; the GPU could not draw it: " + fallback;
    Log::Info("window " + std::to_string(device->width()) + "x" + std::to_string(device->height()) + " drawn by " +
              device->rendererName() + " (" + why + ")");
    // Both values are taken now because the move below leaves device null; shown is usable only
    // while the render system keeps the device.
    RenderDevice* shown = device.get();
    const bool paced = device->waitsForDisplay();
    RenderSystem& render = InstallRenderer(runtime.world(), std::move(device));
    Screen::SetDpi(platform->window->dpi());

    platform->pump = std::make_unique<EventPump>(platform->window.get(), FeedToInput());
    platform->pump->onClose = [] { Runtime::RequestClose(); };
    // A raw pointer avoids a cycle: a callback that owned platform would keep alive the very pump
    // that stores it.
    Window* window = platform->window.get();
    platform->pump->onToggleFullscreen = [window] { window->ToggleFullscreen(); };
    platform->pump->onResize = [shown, &render](int, int) {
        shown->Resize(0, 0);
        // Read back from the device, so Screen follows the size being drawn rather than the one
        // the event reported.
        Screen::SetSize(shown->width(), shown->height());
        render.RequestRedraw();
    };
    platform->pump->onVisibility = [&render](bool visible) { render.SetHidden(!visible); };
    platform->pump->onExposed = [&render] { render.RequestRedraw(); };
    render.SetDrawWhenChanged(true);
    platform->frameTimes = FrameTimeLog::FromEnvironment();
    FrameHooks hooks;
    // A wait that ran out has just read the display's queue, so the frame does not read it again.
    hooks.beforeFrame = [platform] {
        // Started before the pump, so reading events counts towards the frame's time.
        if (platform->frameTimes) platform->frameTimes->FrameStarts();
        if (!platform->queueJustRead) platform->pump->Pump();
        platform->queueJustRead = false;
    };
    // The icon (vector art, read and rasterised) only after the first picture is up: until then
    // the window is blank, and nobody looks at its icon that soon.
    hooks.afterFrame = [platform, &render, icon = runtime.settings().windowIcon]() mutable {
        // Logged before the icon is loaded, which would otherwise swell the first frame's figure.
        if (platform->frameTimes) platform->frameTimes->FrameEnds(render, Time::unscaledTimeAsDouble());
        if (icon.empty()) return;
        if (Status shown = platform->window->SetIcon(Assets::FullPath(icon)); !shown) Log::Warning(shown.error());
        // Cleared even after a failure, so the icon is tried only once.
        icon.clear();
    };
    hooks.pacesItself = paced;
    World& world = runtime.world();
    hooks.idleSeconds = [&render, &world] {
        // After 2 quiet frames this gives 0, which Runtime::WaitWhileIdle takes as no wait; from 3
        // on, the world's next due time decides.
        return render.quietFrames() >= kQuietFramesBeforeSleep ? world.SecondsUntilDue() : 0.0;
    };
    hooks.waitForEvents = [platform](double seconds) {
        // A false answer means the wait timed out; the next beforeFrame then skips Pump once and
        // clears the flag.
        platform->queueJustRead = !platform->pump->WaitForEvents(seconds);
        return !platform->queueJustRead;
    };
    runtime.SetFrameHooks(std::move(hooks));
    // The renderer goes before its window.
    runtime.AtShutdown([platform, &render] {
        render.SetDevice(nullptr);
        platform->pump.reset();
        platform->window.reset();
    });
}

}  // namespace

InputSink FeedToInput() {
    return {[](int id, TouchPhase phase, Vec2 at) { Input::FeedPointer(id, phase, at); },
            [](const std::string& name, bool down) { Input::FeedKey(name, down); }};
}

void InstallPlatform(Runtime& runtime) {
    if (runtime.options().headless) InstallHeadless(runtime);
    else InstallWindowed(runtime);
}

void AddPlatformInstallers() {
    RegisterRenderTypes();
    Runtime::AddInstaller("platform", InstallOrder::kPlatform, &InstallPlatform);
}

}  // namespace engine
