#include "engine/render/render_device.h"

#include "engine/core/log.h"
#include "engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

namespace engine {
namespace {

// Devices alive now, so that a texture's device copy outliving its device is not freed twice
// (SDL frees a renderer's textures with it).
std::unordered_set<uint64_t>& LiveDevices() {
    static std::unordered_set<uint64_t> live;
    return live;
}
uint64_t g_nextDeviceId = 1;

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_BlendMode ToSdl(BlendMode mode) {
    switch (mode) {
        case BlendMode::Opaque: return SDL_BLENDMODE_NONE;
        case BlendMode::Add: return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply: return SDL_BLENDMODE_MOD;
        case BlendMode::Blend: break;
    }
    return SDL_BLENDMODE_BLEND;
}

SDL_Rect ToSdlRect(Rect r) {
    const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    const int x1 = static_cast<int>(std::lround(r.x + r.width)), y1 = static_cast<int>(std::lround(r.y + r.height));
    return {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

// RGBA (R lowest) -> ARGB (B lowest), the software renderer's own order, so that its fast
// blitters apply.
void ToArgb(const std::vector<uint32_t>& in, std::vector<uint32_t>& out) {
    out.resize(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        const uint32_t p = in[i];
        out[i] = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
    }
}

}  // namespace

struct DeviceTexture {
    SDL_Texture* texture = nullptr;
    uint64_t device = 0;
    uint64_t version = 0;
    int width = 0, height = 0;
    ~DeviceTexture() {
        if (texture && LiveDevices().count(device)) SDL_DestroyTexture(texture);
    }
};

struct RenderDevice::Impl {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;   // headless picture
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* frame = nullptr;     // windowed: the frame is drawn here, then shown
    int width = 0, height = 0;
    uint64_t id = 0;
    uint64_t uploads = 0;
    uint64_t copies = 0;
    const Texture* target = nullptr;
    std::vector<uint32_t> scratch;

    ~Impl() { Release(); }
    void Release() {
        LiveDevices().erase(id);
        if (frame) SDL_DestroyTexture(frame);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        frame = nullptr;
        renderer = nullptr;
        surface = nullptr;
    }
    void NewId() {
        id = g_nextDeviceId++;
        LiveDevices().insert(id);
    }
    bool MakeHeadless(int w, int h, std::string* error) {
        width = std::max(1, w);
        height = std::max(1, h);
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
        if (!renderer) {
            if (error) *error = std::string("cannot make the software renderer: ") + SDL_GetError();
            return false;
        }
        NewId();
        return true;
    }
    bool MakeFrame(std::string* error) {
        SDL_GetRendererOutputSize(renderer, &width, &height);
        width = std::max(1, width);
        height = std::max(1, height);
        if (frame) SDL_DestroyTexture(frame);
        frame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!frame) {
            if (error) *error = std::string("cannot make the frame picture: ") + SDL_GetError();
            return false;
        }
        SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
        SDL_SetRenderTarget(renderer, frame);
        return true;
    }
};

RenderDevice::RenderDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
RenderDevice::~RenderDevice() = default;

std::unique_ptr<RenderDevice> RenderDevice::CreateHeadless(int width, int height, std::string* error) {
    auto impl = std::make_unique<Impl>();
    if (!impl->MakeHeadless(width, height, error)) return nullptr;
    return std::unique_ptr<RenderDevice>(new RenderDevice(std::move(impl)));
}

std::unique_ptr<RenderDevice> RenderDevice::CreateForWindow(SDL_Window* window, bool vsync, std::string* error) {
    auto impl = std::make_unique<Impl>();
    impl->window = window;
    const Uint32 flags = SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    impl->renderer = SDL_CreateRenderer(window, -1, flags);
    if (!impl->renderer) impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->renderer) {
        if (error) *error = std::string("cannot make a renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    impl->NewId();
    if (!impl->MakeFrame(error)) return nullptr;
    return std::unique_ptr<RenderDevice>(new RenderDevice(std::move(impl)));
}

int RenderDevice::width() const { return impl_->width; }
int RenderDevice::height() const { return impl_->height; }
bool RenderDevice::isHeadless() const { return impl_->window == nullptr; }
uint64_t RenderDevice::uploads() const { return impl_->uploads; }
uint64_t RenderDevice::copies() const { return impl_->copies; }

bool RenderDevice::waitsForDisplay() const {
    SDL_RendererInfo info;
    if (isHeadless() || SDL_GetRendererInfo(impl_->renderer, &info) != 0) return false;
    return (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

std::string RenderDevice::rendererName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(impl_->renderer, &info) != 0) return "unknown";
    return info.name;
}

void RenderDevice::Resize(int width, int height) {
    if (isHeadless()) {
        if (width == impl_->width && height == impl_->height) return;
        impl_->Release();
        std::string error;
        if (!impl_->MakeHeadless(width, height, &error)) Log::Error(error);
        return;
    }
    std::string error;
    if (!impl_->MakeFrame(&error)) Log::Error(error);
}

void* RenderDevice::Prepare(const Texture& texture) {
    DeviceTexture* dt = texture.deviceTexture();
    const bool stale = !dt || dt->device != impl_->id || dt->width != texture.width() || dt->height != texture.height();
    if (stale) {
        auto fresh = std::make_shared<DeviceTexture>();
        const int access = texture.isRenderTarget() ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC;
        fresh->texture = SDL_CreateTexture(impl_->renderer, SDL_PIXELFORMAT_ARGB8888, access, texture.width(),
                                           texture.height());
        if (!fresh->texture) return nullptr;
        fresh->device = impl_->id;
        fresh->width = texture.width();
        fresh->height = texture.height();
        SDL_SetTextureScaleMode(fresh->texture, SDL_ScaleModeLinear);
        texture.SetDeviceTexture(fresh);
        dt = fresh.get();
    }
    if (dt->version != texture.version()) {
        // A render target's pixels are what was drawn into it; uploading would wipe them.
        if (!texture.isRenderTarget() || stale) {
            ToArgb(texture.raw(), impl_->scratch);
            SDL_UpdateTexture(dt->texture, nullptr, impl_->scratch.data(), texture.width() * 4);
            ++impl_->uploads;
        }
        dt->version = texture.version();
    }
    return dt->texture;
}

void RenderDevice::SetTarget(const Texture* target) {
    impl_->target = target;
    if (target) {
        auto* t = static_cast<SDL_Texture*>(Prepare(*target));
        SDL_SetRenderTarget(impl_->renderer, t);
    } else {
        SDL_SetRenderTarget(impl_->renderer, impl_->frame);  // null when headless: the surface
    }
}

int RenderDevice::targetWidth() const { return impl_->target ? impl_->target->width() : impl_->width; }
int RenderDevice::targetHeight() const { return impl_->target ? impl_->target->height() : impl_->height; }

void RenderDevice::Clear(Color c) {
    SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(impl_->renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    SDL_RenderClear(impl_->renderer);
}

namespace {
bool Tint(SDL_Texture* t, Color tint, BlendMode blend) {
    const uint8_t a = ToByte(tint.a);
    if (a == 0 && blend != BlendMode::Opaque) return false;
    SDL_SetTextureColorMod(t, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
    SDL_SetTextureAlphaMod(t, a);
    SDL_SetTextureBlendMode(t, ToSdl(blend));
    return true;
}
}  // namespace

void RenderDevice::Copy(const TextureRegion& region, Rect dest, float angleDegrees, bool flipX, bool flipY, Color tint,
                        BlendMode blend) {
    if (!region.texture || dest.width <= 0 || dest.height <= 0) return;
    auto* t = static_cast<SDL_Texture*>(Prepare(*region.texture));
    if (!t || !Tint(t, tint, blend)) return;
    const SDL_Rect src = ToSdlRect(region.source);
    const SDL_FRect dst{dest.x, dest.y, dest.width, dest.height};
    ++impl_->copies;
    if (angleDegrees == 0 && !flipX && !flipY) {
        SDL_RenderCopyF(impl_->renderer, t, &src, &dst);
        return;
    }
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(impl_->renderer, t, &src, &dst, angleDegrees, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void RenderDevice::CopyQuad(const TextureRegion& region, const Vec2 corners[4], Color tint) {
    if (!region.texture) return;
    auto* t = static_cast<SDL_Texture*>(Prepare(*region.texture));
    if (!t || !Tint(t, Color::White(), BlendMode::Blend)) return;
    const float tw = static_cast<float>(region.texture->width()), th = static_cast<float>(region.texture->height());
    const float u0 = region.source.x / tw, u1 = (region.source.x + region.source.width) / tw;
    const float v0 = region.source.y / th, v1 = (region.source.y + region.source.height) / th;
    const SDL_Color color{ToByte(tint.r), ToByte(tint.g), ToByte(tint.b), ToByte(tint.a)};
    if (color.a == 0) return;
    const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {{corners[i].x, corners[i].y}, color, uv[i]};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    ++impl_->copies;
    SDL_RenderGeometry(impl_->renderer, t, v, 4, indices, 6);
}

void RenderDevice::Fill(Rect dest, Color c, BlendMode blend) {
    const uint8_t a = ToByte(c.a);
    if ((a == 0 && blend != BlendMode::Opaque) || dest.width <= 0 || dest.height <= 0) return;
    SDL_SetRenderDrawBlendMode(impl_->renderer, a == 255 ? SDL_BLENDMODE_NONE : ToSdl(blend));
    SDL_SetRenderDrawColor(impl_->renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), a);
    const SDL_FRect r{dest.x, dest.y, dest.width, dest.height};
    ++impl_->copies;
    SDL_RenderFillRectF(impl_->renderer, &r);
}

void RenderDevice::SetClip(const Rect* dest) {
    if (!dest) {
        SDL_RenderSetClipRect(impl_->renderer, nullptr);
        return;
    }
    const SDL_Rect r = ToSdlRect(*dest);
    SDL_RenderSetClipRect(impl_->renderer, &r);
}

void RenderDevice::Present() {
    impl_->copies = 0;
    if (isHeadless()) {
        SDL_RenderFlush(impl_->renderer);
        return;
    }
    SDL_SetRenderTarget(impl_->renderer, nullptr);
    SDL_RenderCopy(impl_->renderer, impl_->frame, nullptr, nullptr);
    SDL_RenderPresent(impl_->renderer);
    SDL_SetRenderTarget(impl_->renderer, impl_->frame);
}

bool RenderDevice::ReadPixels(int x, int y, int width, int height, uint32_t* out) {
    const SDL_Rect r{x, y, width, height};
    return SDL_RenderReadPixels(impl_->renderer, &r, SDL_PIXELFORMAT_ABGR8888, out, width * 4) == 0;
}

bool RenderDevice::SavePng(const std::string& path, std::string* error) {
    const Texture* previous = impl_->target;
    SetTarget(nullptr);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, impl_->width, impl_->height, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = shot && SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                           shot->pitch) == 0;
    if (ok) {
        // The picture is opaque; the alpha left by blending into it means nothing.
        SDL_SetSurfaceBlendMode(shot, SDL_BLENDMODE_NONE);
        auto* p = static_cast<uint32_t*>(shot->pixels);
        for (int i = 0; i < impl_->width * impl_->height; ++i) p[i] |= 0xFF000000u;
        ok = IMG_SavePNG(shot, path.c_str()) == 0;
    }
    if (!ok && error) *error = "cannot save " + path + ": " + SDL_GetError();
    if (shot) SDL_FreeSurface(shot);
    SetTarget(previous);
    return ok;
}

}  // namespace engine
