// A real window on SDL's dummy video driver: the renderer draws into it, screenshots read the
// frame, and a resize changes the picture size.
#include "engine/core/world.h"
#include "engine/platform/event_pump.h"
#include "engine/platform/screen.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/render/sdl_render_device.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/render_module.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace engine;

namespace {

TEST(WindowTest, DrawsAFrameThatScreenshotsCanRead) {
    auto opened = Window::Open({"test", 200, 300, false, true});
    if (!opened) GTEST_SKIP() << "no video driver here: " << opened.error();
    std::unique_ptr<Window> window = std::move(*opened);
    EXPECT_EQ(window->pointSize(), (Vec2{200, 300}));
    EXPECT_FALSE(window->isFullscreen());
    auto made = RenderDevice::CreateForWindow(window->handle(), true, false);
    ASSERT_TRUE(made) << made.error();
    std::unique_ptr<RenderDevice> device = std::move(*made);
    EXPECT_FALSE(device->isHeadless());
    {
        World world;
        RenderSystem& render = InstallRenderer(world, std::move(device));
        EXPECT_EQ(Screen::width(), render.device()->width());
        Camera* camera = world.CreateObject("Main Camera")->AddComponent<Camera>();
        camera->backgroundColor = {0, 1, 0, 1};
        world.Frame(1.0f / 60);
        const Color c = render.FramePixel(render.device()->width() / 2, render.device()->height() / 2);
        EXPECT_NEAR(c.g, 1, 0.01);
        EXPECT_NEAR(c.r, 0, 0.01);
        render.SetDevice(nullptr);  // the renderer goes before its window
    }
}

}  // namespace

namespace {

// SDL's dummy driver has no window manager, as a bare X server has none: leaving full screen must
// still give the window back its size.
TEST(WindowTest, LeavingFullScreenGivesBackTheWindowsSize) {
    auto opened = Window::Open({"test", 360, 640, false, true});
    if (!opened) GTEST_SKIP() << "no video driver here: " << opened.error();
    std::unique_ptr<Window> window = std::move(*opened);
    window->ToggleFullscreen();
    if (!window->isFullscreen()) GTEST_SKIP() << "this video driver has no full screen";
    window->ToggleFullscreen();
    EXPECT_FALSE(window->isFullscreen());
    EXPECT_EQ(window->pointSize(), (Vec2{360, 640}));
    window->ToggleFullscreen();
    window->ToggleFullscreen();
    EXPECT_EQ(window->pointSize(), (Vec2{360, 640})) << "and again";
}

}  // namespace

namespace {

// A window that changes size (full screen, a window manager's resize) gets a frame of its new
// size from SDL's renderer, not the old frame stretched over it: the renderer keeps drawing into
// its frame picture, whose size SDL would report as the window's.
TEST(WindowTest, SdlRendererFrameFollowsTheWindowsNewSize) {
    auto opened = Window::Open({"test", 200, 300, false, true});
    if (!opened) GTEST_SKIP() << "no video driver here: " << opened.error();
    std::unique_ptr<Window> window = std::move(*opened);
    SDL_Renderer* renderer = SDL_CreateRenderer(window->handle(), -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    ASSERT_TRUE(renderer) << SDL_GetError();
    auto made = SdlRenderDevice::Create(window->handle(), renderer);
    ASSERT_TRUE(made) << made.error();
    std::unique_ptr<SdlRenderDevice> device = std::move(*made);
    ASSERT_EQ(device->width(), 200);
    SDL_SetWindowSize(window->handle(), 320, 240);
    device->Resize(0, 0);
    EXPECT_EQ(device->width(), 320);
    EXPECT_EQ(device->height(), 240);
    device.reset();  // the device owns the renderer and goes before its window
}

}  // namespace

namespace {

// SDL's video starts without the locale's compose table (the game reads no typed text), and
// opening the window leaves that setting as it found it: unset stays unset (a browser the game
// opens later gets the player's usual table), and a player's own table stays theirs.
TEST(WindowTest, OpeningLeavesTheComposeTableSettingAsItWas) {
    for (const char* before : {static_cast<const char*>(nullptr), "/home/player/.XCompose"}) {
        if (before) setenv("XCOMPOSEFILE", before, 1);
        else unsetenv("XCOMPOSEFILE");
        auto opened = Window::Open({"test", 100, 100, false, true});
        if (!opened) GTEST_SKIP() << "no video driver here: " << opened.error();
        const char* after = std::getenv("XCOMPOSEFILE");
        if (before) {
            ASSERT_NE(after, nullptr);
            EXPECT_STREQ(after, before);
        } else {
            EXPECT_EQ(after, nullptr) << "left at " << after;  // streamed only when it fails
        }
    }
    unsetenv("XCOMPOSEFILE");
}

}  // namespace

// The idle wait hands on the event that woke it (this SDL's wait, given nowhere to put it,
// could drop it after an earlier wait ran out), and says when nothing came, so that the frame
// after it need not read the queue again.
TEST(WindowTest, TheIdleWaitHandlesTheEventThatWokeItAndSaysWhenNothingCame) {
    auto opened = Window::Open({"test", 200, 300, false, true});
    if (!opened) GTEST_SKIP() << "no video driver here: " << opened.error();
    EventPump pump(opened->get(), {});
    int closes = 0;
    pump.onClose = [&] { ++closes; };
    pump.Pump();
    EXPECT_FALSE(pump.WaitForEvents(0.02)) << "nothing came";

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    const Uint64 start = SDL_GetTicks64();
    EXPECT_TRUE(pump.WaitForEvents(5));
    EXPECT_LT(SDL_GetTicks64() - start, 2000u) << "woken by the event, not by the time";
    EXPECT_EQ(closes, 1) << "the event that woke the wait is handled";
    pump.Pump();
    EXPECT_EQ(closes, 1) << "and only once";
}
