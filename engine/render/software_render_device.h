// The device that draws on the processor (software_rasterizer.h) into its own frame memory,
// shown in a window's surface when it has one.
#pragma once

#include "engine/render/dirty_tiles.h"
#include "engine/render/render_device.h"
#include "engine/render/software_rasterizer.h"

#include <vector>

struct SDL_Rect;

namespace engine {

class SoftwareRenderDevice final : public RenderDevice {
public:
    SoftwareRenderDevice(int width, int height, SDL_Window* window = nullptr);
    ~SoftwareRenderDevice() override;

    int width() const override { return width_; }
    int height() const override { return height_; }
    void Resize(int width, int height) override;
    bool isHeadless() const override { return window_ == nullptr; }
    std::string rendererName() const override { return "software"; }
    bool drawsIntoTexturePixels() const override { return true; }

    void SetTarget(const Texture* target) override;
    void Clear(Color color) override;
    void Copy(const TextureRegion& region, Rect dest, float angleDegrees, bool flipX, bool flipY, Color tint,
              BlendMode blend) override;
    void CopyQuad(const TextureRegion& region, const Vec2 corners[4], Color tint) override;
    void Fill(Rect dest, Color color, BlendMode blend) override;
    void SetClip(const Rect* dest) override;
    void Present() override;
    bool ReadPixels(int x, int y, int width, int height, uint32_t* out) override;

    // Draws whose resampled pixels are kept for the next frame (tests).
    size_t keptResampledDraws() const { return repeated_.size(); }
    // The parts of the window's picture the last Present sent to the display (tests).
    const std::vector<PixelBox>& lastShownAreas() const { return shownAreas_; }
    // The next Present sends the whole picture (the window's contents were lost: an expose).
    void ShowAllAgain() override;
    // What the window shows, in one of the 32-bit layouts: its pixels, a row's length in pixels,
    // and whether red and blue trade places (0xAARRGGBB) against the frame (0xAABBGGRR).
    struct ShownPicture {
        uint32_t* pixels = nullptr;
        int pitch = 0;
        bool swapRedBlue = false;
    };
    // Compares the frame with what is shown in bands of kBandRows rows and writes what differs
    // into `shown` (everything when `everything`), in one pass; returns, per band, the columns
    // from the first to past the last that changed. `touched` (tiles of a picture of this size)
    // limits where to look to the boxes it marks; without it every pixel is compared.
    static constexpr int kBandRows = DirtyTiles::kRows;
    static std::vector<PixelBox> ShowChanges(const uint32_t* frame, int width, int height, const ShownPicture& shown,
                                             bool everything, const DirtyTiles* touched);
    // The same into a list kept from frame to frame.
    static void ShowChanges(const uint32_t* frame, int width, int height, const ShownPicture& shown, bool everything,
                            const DirtyTiles* touched, std::vector<PixelBox>& bands);

private:
    PixelTarget Current();
    uint64_t DrawSummary(const Texture* texture, Rect source, const Vec2* points, int count, Color tint,
                         BlendMode blend) const;
    void Touch(const Vec2 corners[4], uint64_t draw);
    void Touch(PixelBox box, uint64_t draw);
    void ForgetUnchangedTiles();
    bool CopyKept(const TextureRegion& region, const Parallelogram& place, Color tint, BlendMode blend);
    bool DrawRepeated(const TextureRegion& region, const Parallelogram& place, Color tint, BlendMode blend);
    void ForgetUnrepeatedDraws();
    PixelBox WholeTarget() const;
    bool HidesWholeScreen(const TextureRegion& region, const Parallelogram& place, Color tint, BlendMode blend);
    void ClearNowIfPending();

    int width_, height_;
    SDL_Window* window_;
    std::vector<uint32_t> frame_;
    PixelBox clip_;
    // What the window shows, for a window surface whose layout ShowChanges does not write.
    std::vector<uint32_t> shown_;
    bool showAll_ = true;
    DirtyTiles touched_;  // what the screen's draws may have changed since the last Present
    std::vector<PixelBox> shownAreas_;
    std::vector<SDL_Rect> shownRects_;  // shownAreas_ as SDL has them

    // The picture last copied opaque at its own size onto the screen (the kept still picture),
    // and what was drawn over it since: copied again from the same pixels to the same place,
    // whole or in parts, only that needs the copy.
    struct Layer {
        const Texture* texture = nullptr;
        uint64_t serial = 0;
        int dx = 0, dy = 0;  // screen pixel minus texel
        bool operator==(const Layer& o) const {
            return texture == o.texture && serial == o.serial && dx == o.dx && dy == o.dy;
        }
    };
    Layer layer_;
    // Marked: what may have been drawn over the layer's pixels since they were copied (an
    // unmarked tile holds the layer's pixels only).
    DirtyTiles overLayer_;

    // Per tile (band by band, 64 a band), a summary of how its pixels came to be: what covered
    // it whole last (a clear, the layer) and every draw that reached it since; 0 when not known.
    // A tile with the summary it had when the window was last shown shows the same pixels, and
    // is not compared again.
    std::vector<uint64_t> made_, shownMade_;

    // Scaled screen draws repeated unchanged from the last frame (still sprites drawn over or
    // after a moving one) keep their resampled pixels, within a budget; one frame unused and
    // they go.
    struct DrawKey {
        const Texture* texture;
        uint64_t serial;
        Rect source;
        Parallelogram place;
        uint64_t hash;  // of all the above: most keys differ there
        bool operator==(const DrawKey& o) const;
    };
    static DrawKey KeyOf(const TextureRegion& region, const Parallelogram& place);
    struct RepeatedDraw {
        DrawKey key;
        SoftwareRasterizer::Resampled picture;
        bool used = true;
    };
    static constexpr size_t kRepeatedPixelBudget = size_t{1} << 20;
    std::vector<RepeatedDraw> repeated_;
    size_t repeatedPixels_ = 0;
    // Scaled screen draws of the last frame (ordered by hash) and of this one, up to a cap.
    static constexpr size_t kDrawsRemembered = 4096;
    std::vector<DrawKey> drawnLastFrame_, drawnThisFrame_;

    // A clear of the screen is put off until its pixels are next drawn on or shown: when the
    // first draw hides the whole screen (an opaque sky over the camera's background) it is left out.
    bool clearPending_ = false;
    uint32_t pendingClearColor_ = 0;
    // Whether a texture's region is opaque throughout, for the few last asked (keyed by serial).
    struct OpaqueRegion {
        const Texture* texture;
        uint64_t serial;
        Rect source;
        bool opaque;
    };
    std::vector<OpaqueRegion> opaqueRegions_;
};

}  // namespace engine
