/*
 * Chooses and builds the drawing device, and holds what both kinds share: the record of drawn
 * screen areas and the saving of a picture. A window gets SDL's accelerated renderer if asked for
 * and available, else the software device on its surface. Drawn boxes gather until they are taken;
 * a full list collapses into one flag that stands for the whole picture.
 */
#include "engine/render/render_device.h"

#include "engine/render/sdl_render_device.h"
#include "engine/render/software_render_device.h"
#include "engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <vector>

namespace engine {

std::unique_ptr<RenderDevice> RenderDevice::CreateHeadless(int width, int height) {
    return std::make_unique<SoftwareRenderDevice>(width, height);
}

Result<std::unique_ptr<RenderDevice>> RenderDevice::CreateSdlInMemory(int width, int height) {
    Result<std::unique_ptr<SdlRenderDevice>> device = SdlRenderDevice::CreateInMemory(width, height);
    if (!device) return device.status();
    return std::unique_ptr<RenderDevice>(std::move(*device));
}

// SDL's software renderer is much slower than drawing on the processor ourselves, so a renderer
// that turns out to be SDL's software one is dropped for the software device too.
Result<std::unique_ptr<RenderDevice>> RenderDevice::CreateForWindow(SDL_Window* window, bool gpu, bool vsync,
                                                                    std::string* fallback) {
    if (gpu) {
        const Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        std::string why;
        if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags)) {
            SDL_RendererInfo info;
            // A renderer that cannot describe itself counts as a software one.
            const bool software = SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE);
            if (!software) {
                Result<std::unique_ptr<SdlRenderDevice>> device = SdlRenderDevice::Create(window, renderer);
                if (device) return std::unique_ptr<RenderDevice>(std::move(*device));
                why = device.error();
            } else {
                SDL_DestroyRenderer(renderer);
                why = "SDL offers only its software renderer";
            }
        } else {
            why = std::string("no accelerated renderer: ") + SDL_GetError();
        }
        // Reached only when the accelerated attempt failed; without that attempt the caller's
        // string is left untouched.
        if (fallback) *fallback = why;
    }
    // The window's surface must be the plain shared-memory picture: by default SDL would show it
    // through a GL texture, loading the very stack this device is here to avoid.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window, &w, &h);
    // Must come after the hint above, which SDL reads when it makes the window's surface.
    if (!SDL_GetWindowSurface(window)) {
        return Status::Error(std::string("the window can be drawn neither by a renderer nor through its surface: ") +
                             SDL_GetError());
    }
    return std::unique_ptr<RenderDevice>(std::make_unique<SoftwareRenderDevice>(w, h, window));
}

namespace {
constexpr size_t kMostDrawnAreas = 1024;
}

void RenderDevice::NoteDrawn(Rect box) {
    // Draws into a texture do not touch the screen picture, and once the whole picture is marked,
    // single boxes add nothing.
    if (target_ || drawnAll_) return;
    // With 1024 boxes held, the next one marks the whole picture instead, which bounds the list
    // and the work of whoever reads it.
    if (drawn_.size() >= kMostDrawnAreas) {
        NoteAllDrawn();
        return;
    }
    drawn_.push_back(box);
}

void RenderDevice::NoteDrawn(const Vec2* corners, int count) {
    // The box starts from the first corner, so count must be at least 1.
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (int i = 1; i < count; ++i) {
        x0 = std::min(x0, corners[i].x), x1 = std::max(x1, corners[i].x);
        y0 = std::min(y0, corners[i].y), y1 = std::max(y1, corners[i].y);
    }
    NoteDrawn({x0, y0, x1 - x0, y1 - y0});
}

void RenderDevice::NoteAllDrawn() {
    if (target_) return;
    drawnAll_ = true;
    // The flag covers these boxes, so a taker that finds it set gets an empty list.
    drawn_.clear();
}

std::vector<Rect> RenderDevice::TakeDrawnAreas(bool* everything) {
    std::vector<Rect> areas;
    TakeDrawnAreas(everything, areas);
    return areas;
}

void RenderDevice::TakeDrawnAreas(bool* everything, std::vector<Rect>& into) {
    *everything = drawnAll_;
    drawnAll_ = false;
    into.swap(drawn_);  // the two lists trade places, and so keep their room
    // After the swap this holds the caller's old areas, which would otherwise be reported again
    // next time.
    drawn_.clear();
}

int RenderDevice::targetWidth() const { return target_ ? target_->width() : width(); }
int RenderDevice::targetHeight() const { return target_ ? target_->height() : height(); }

Status RenderDevice::SavePng(const std::string& path) {
    // The screen is read whatever the current target is, and the target is put back before the
    // result is checked, so a failed read restores it too.
    const Texture* previous = target_;
    SetTarget(nullptr);
    std::vector<uint32_t> pixels(static_cast<size_t>(width()) * height());
    const bool read = ReadPixels(0, 0, width(), height(), pixels.data());
    SetTarget(previous);
    if (!read) return Status::Error(std::string("cannot read the frame: ") + SDL_GetError());
    // The picture is opaque; whatever alpha blending left in it means nothing.
    for (uint32_t& p : pixels) p |= 0xFF000000u;
    // The surface borrows the pixel memory instead of copying it, so the vector must outlive it;
    // freeing the surface leaves the pixels alone.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width(), height(), 32, width() * 4,
                                                           SDL_PIXELFORMAT_RGBA32);
    const bool saved = shot && IMG_SavePNG(shot, path.c_str()) == 0;
    // A null surface means SDL failed, otherwise the PNG writer did, so the message comes from the
    // matching library.
    Status status = saved ? Status::Ok() : Status::Error("cannot save " + path + ": " + (shot ? IMG_GetError() : SDL_GetError()));
    if (shot) SDL_FreeSurface(shot);
    return status;
}

}  // namespace engine
