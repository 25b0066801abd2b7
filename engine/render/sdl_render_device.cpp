/*
 * Draws through an SDL renderer into a frame texture the size of the output, which Present()
 * copies to the window. Textures reach SDL lazily: each copy goes through Prepare(), which builds
 * or refreshes the SDL texture attached to the engine's Texture, and then through the tint and
 * blend state, which stays on that SDL texture between draws. SetTarget() redirects drawing into a
 * texture and Present() returns to that target afterwards. Device ids and the set of live devices
 * tie each SDL texture to the renderer that owns it.
 */
#include "engine/render/sdl_render_device.h"

#include "engine/core/log.h"
#include "engine/render/software_rasterizer.h"
#include "engine/render/texture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace engine {
namespace {

// Devices alive now, so that a texture's device copy outliving its device is not freed twice
// (SDL frees a renderer's textures with it).
std::unordered_set<uint64_t>& LiveDevices() {
    static std::unordered_set<uint64_t> live;
    return live;
}
uint64_t g_nextDeviceId = 1;

// Clamped before scaling, so the cast cannot wrap; 0.5 gives 127.5, which rounds to 128.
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

// Rounds the two edges, not the size, so rectangles that share an edge still meet: x 0.4 with
// width 1.2 runs from 0 to 2. The result is at least one pixel each way.
SDL_Rect ToSdlRect(Rect r) {
    const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    const int x1 = static_cast<int>(std::lround(r.x + r.width)), y1 = static_cast<int>(std::lround(r.y + r.height));
    return {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

// Returns false when the draw can be skipped: an alpha of 0.001 already rounds to byte 0. Opaque
// goes on, since it writes the texels whatever their alpha.
bool Tint(SDL_Texture* t, Color tint, BlendMode blend) {
    const uint8_t a = ToByte(tint.a);
    if (a == 0 && blend != BlendMode::Opaque) return false;
    SDL_SetTextureColorMod(t, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
    SDL_SetTextureAlphaMod(t, a);
    SDL_SetTextureBlendMode(t, ToSdl(blend));
    return true;
}

}  // namespace

// A texture's copy inside one SDL renderer, with the device, version and size it was made for,
// which Prepare() compares to choose between reuse, upload and rebuild. Ids start at 1, so device
// 0 belongs to no device.
struct DeviceTexture {
    SDL_Texture* texture = nullptr;
    uint64_t device = 0;
    uint64_t version = 0;
    int width = 0, height = 0;
    ~DeviceTexture() {
        if (texture && LiveDevices().count(device)) SDL_DestroyTexture(texture);
    }
};

SdlRenderDevice::SdlRenderDevice(SDL_Window* window, SDL_Renderer* renderer)
    : window_(window), renderer_(renderer), id_(g_nextDeviceId++) {
    LiveDevices().insert(id_);
}

SdlRenderDevice::~SdlRenderDevice() {
    // Taken off the live list first: SDL_DestroyRenderer frees the remaining textures, and a
    // DeviceTexture released later must then leave its pointer alone. The surface goes last
    // because the software renderer draws into it.
    LiveDevices().erase(id_);
    if (frame_) SDL_DestroyTexture(frame_);
    SDL_DestroyRenderer(renderer_);
    if (memory_) SDL_FreeSurface(memory_);
}

Result<std::unique_ptr<SdlRenderDevice>> SdlRenderDevice::CreateInMemory(int width, int height) {
    SDL_Surface* memory =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = memory ? SDL_CreateSoftwareRenderer(memory) : nullptr;
    if (!renderer) {
        // The message is copied before further SDL calls can replace it.
        const std::string why = std::string("cannot make SDL's software renderer: ") + SDL_GetError();
        if (memory) SDL_FreeSurface(memory);
        return Status::Error(why);
    }
    Result<std::unique_ptr<SdlRenderDevice>> device = Create(nullptr, renderer);
    // The surface is handed over only on success. On failure Create() has already destroyed the
    // renderer along with its device, whose memory_ was still null, so the surface is left to free
    // here.
    if (device) (*device)->memory_ = memory;
    else SDL_FreeSurface(memory);
    return device;
}

Result<std::unique_ptr<SdlRenderDevice>> SdlRenderDevice::Create(SDL_Window* window, SDL_Renderer* renderer) {
    // From here the device owns the renderer, so a failing MakeFrame() destroys it too.
    std::unique_ptr<SdlRenderDevice> device(new SdlRenderDevice(window, renderer));
    if (Status made = device->MakeFrame(); !made) return made;
    return device;
}

Status SdlRenderDevice::MakeFrame() {
    // While a picture is the target, SDL answers that picture's size: the window's is asked with none.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    width_ = std::max(1, width_);
    height_ = std::max(1, height_);
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
    if (!frame_) return Status::Error(std::string("cannot make the frame picture: ") + SDL_GetError());
    // The copy to the window must replace what is there, not blend by the frame's alpha.
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(renderer_, frame_);
    return Status::Ok();
}

bool SdlRenderDevice::waitsForDisplay() const {
    SDL_RendererInfo info;
    // A failed query counts as not waiting.
    if (SDL_GetRendererInfo(renderer_, &info) != 0) return false;
    return (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

std::string SdlRenderDevice::rendererName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0) return "unknown";
    return info.name;
}

// The arguments are ignored because MakeFrame() asks SDL for the output size itself. The new frame
// does not carry the old picture over, so everything is noted as drawn.
void SdlRenderDevice::Resize(int, int) {
    NoteAllDrawn();
    if (Status made = MakeFrame(); !made) Log::Error(made.error());
}

SDL_Texture* SdlRenderDevice::Prepare(const Texture& texture) {
    DeviceTexture* dt = texture.deviceTexture();
    // A copy is rebuilt when there is none, when another device made it, or when the texture's
    // size has changed; a changed version alone only uploads into the existing one.
    const bool stale = !dt || dt->device != id_ || dt->width != texture.width() || dt->height != texture.height();
    if (stale) {
        auto fresh = std::make_shared<DeviceTexture>();
        const int access = texture.isRenderTarget() ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC;
        // ABGR8888 keeps red in the lowest byte of each 32-bit pixel, the layout the software
        // rasterizer works in.
        fresh->texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, access, texture.width(), texture.height());
        if (!fresh->texture) return nullptr;
        fresh->device = id_;
        fresh->width = texture.width();
        fresh->height = texture.height();
        SDL_SetTextureScaleMode(fresh->texture, SDL_ScaleModeLinear);
        // The local shared pointer ends with this block, so dt stays valid only because the
        // texture holds on to the copy.
        texture.SetDeviceTexture(fresh);
        dt = fresh.get();
    }
    // A version going from 3 to 4 costs one upload, and later draws reuse the result. A render
    // target is uploaded just after a rebuild, to start from its stored pixels; otherwise only its
    // version is noted.
    if (dt->version != texture.version()) {
        // A render target's pixels are what was drawn into it; uploading would wipe them.
        if (!texture.isRenderTarget() || stale) {
            SDL_UpdateTexture(dt->texture, nullptr, texture.shownPixels().data(), texture.width() * 4);
            ++uploads_;
        }
        dt->version = texture.version();
    }
    return dt->texture;
}

void SdlRenderDevice::SetTarget(const Texture* target) {
    // Kept without ownership for Present(), so the texture must outlive its time as target.
    target_ = target;
    SDL_SetRenderTarget(renderer_, target ? Prepare(*target) : frame_);
}

void SdlRenderDevice::Clear(Color c) {
    // SDL clears the whole target regardless of the clip.
    NoteAllDrawn();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    SDL_RenderClear(renderer_);
}

void SdlRenderDevice::Copy(const TextureRegion& region, Rect dest, float angleDegrees, bool flipX, bool flipY,
                           Color tint, BlendMode blend) {
    if (!region.texture || dest.width <= 0 || dest.height <= 0) return;
    SDL_Texture* t = Prepare(*region.texture);
    if (!t || !Tint(t, tint, blend)) return;
    const SDL_Rect src = ToSdlRect(region.source);
    const SDL_FRect dst{dest.x, dest.y, dest.width, dest.height};
    ++copies_;
    // Turned() gives the corners after rotation and mirroring, so the noted area follows the
    // turned picture and not the upright dest.
    const Parallelogram p = SoftwareRasterizer::Turned(dest, angleDegrees, flipX, flipY);
    const Vec2 corners[4] = {p.origin, p.origin + p.across, p.origin + p.down, p.origin + p.across + p.down};
    NoteDrawn(corners, 4);
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    // The null centre makes SDL turn about the middle of dest, the same point Turned() uses.
    if (angleDegrees == 0 && flip == 0) SDL_RenderCopyF(renderer_, t, &src, &dst);
    else SDL_RenderCopyExF(renderer_, t, &src, &dst, angleDegrees, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderDevice::CopyQuad(const TextureRegion& region, const Vec2 corners[4], Color tint) {
    if (!region.texture) return;
    SDL_Texture* t = Prepare(*region.texture);
    const SDL_Color color{ToByte(tint.r), ToByte(tint.g), ToByte(tint.b), ToByte(tint.a)};
    // The tint travels in the vertex colours, so the texture's own factors are set to white;
    // otherwise those left by an earlier Copy() would be multiplied in as well.
    if (!t || color.a == 0 || !Tint(t, Color::White(), BlendMode::Blend)) return;
    const float tw = static_cast<float>(region.texture->width()), th = static_cast<float>(region.texture->height());
    // SDL_RenderGeometry takes texture coordinates from 0 to 1: a region at x 32, 16 wide, in a
    // texture 64 wide spans 0.5 to 0.75.
    const float u0 = region.source.x / tw, u1 = (region.source.x + region.source.width) / tw;
    const float v0 = region.source.y / th, v1 = (region.source.y + region.source.height) / th;
    // Corners are expected in order around the quad, starting at the region's top left and going
    // to its top right; the two triangles share the diagonal from 0 to 2.
    const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {{corners[i].x, corners[i].y}, color, uv[i]};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    ++copies_;
    NoteDrawn(corners, 4);
    SDL_RenderGeometry(renderer_, t, v, 4, indices, 6);
}

void SdlRenderDevice::Fill(Rect dest, Color c, BlendMode blend) {
    const uint8_t a = ToByte(c.a);
    if ((a == 0 && blend != BlendMode::Opaque) || dest.width <= 0 || dest.height <= 0) return;
    SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : ToSdl(blend));
    SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), a);
    const SDL_FRect r{dest.x, dest.y, dest.width, dest.height};
    ++copies_;
    NoteDrawn(dest);
    SDL_RenderFillRectF(renderer_, &r);
}

// Null lifts the clip.
void SdlRenderDevice::SetClip(const Rect* dest) {
    if (!dest) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_Rect r = ToSdlRect(*dest);
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderDevice::Present() {
    copies_ = 0;
    // The frame can only be copied to the window while the window is the target. The previous
    // target is set again at the end, or later draws would miss it.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    SDL_SetRenderTarget(renderer_, target_ ? Prepare(*target_) : frame_);
}

// Reads from the current target, which is the frame unless SetTarget() chose a texture. The
// caller's buffer must hold width * height pixels, packed without gaps between rows.
bool SdlRenderDevice::ReadPixels(int x, int y, int width, int height, uint32_t* out) {
    const SDL_Rect r{x, y, width, height};
    return SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ABGR8888, out, width * 4) == 0;
}

}  // namespace engine
