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
    // Screen draws from here to the next Present are put off: at Present each is drawn only in
    // the tiles whose pixels come out otherwise than the frame holds now (an interface over a
    // still picture costs nothing while nothing under it changes). EndDeferring says whether
    // they can still be drawn: false when a texture was made since they began (a cache that
    // makes one may have dropped one they name), and then they are dropped, to be drawn again.
    void DeferScreenDraws() override;
    bool EndDeferring() override;
    // Screen draws put off now (tests).
    size_t deferredDraws() const { return deferred_.size(); }
    // Tiles drawn at the last Present from what was put off or put back lazily (tests).
    int lastReplayedTiles() const { return replayedTiles_; }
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
    // Marks the tiles a screen draw reaches and returns the box it may paint (empty: nothing).
    PixelBox Touch(const Vec2 corners[4], uint64_t draw);
    PixelBox Touch(PixelBox box, uint64_t draw);
    void ForgetUnchangedTiles();
    bool CopyKept(const TextureRegion& region, const Parallelogram& place, Color tint, BlendMode blend);
    void ForgetUnrepeatedDraws();
    PixelBox WholeTarget() const;
    bool HidesWholeScreen(const TextureRegion& region, const Parallelogram& place, Color tint, BlendMode blend);
    void ClearNowIfPending();
    // ---- putting off: parts of the kept picture to put back, and screen draws ----
    struct Deferred {
        enum class Kind : uint8_t { Draw, Resampled, Fill };
        Kind kind;
        bool turned;  // its pixels depend on where the clip starts: drawn whole or not at all
        BlendMode blend;
        const Texture* texture;
        size_t repeated;  // index into repeated_ (Resampled)
        Rect source;      // the fill's rectangle for Fill
        Parallelogram place;
        Color tint;
        PixelBox clip, box;  // box: the tiles it may reach (as Touch marked them)
    };
    void Defer(Deferred draw);
    int FindRepeated(const TextureRegion& region, const Parallelogram& place);
    void PutBackNow(int band, uint64_t tiles);  // those of the band's tiles with a part to put back
    void PutBackAllNow();
    void DrawDeferred();
    void DrawPart(const Deferred& d, PixelBox clip);
    size_t tileIndex(int band, int tile) const { return static_cast<size_t>(band) * 64 + tile; }
    static uint64_t Probe();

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

    // What the frame's pixels were made of (made_ as it was) when last brought up to date.
    std::vector<uint64_t> frameMade_;
    // Per band, bit per tile: drawn straight since then; with a part of the kept picture to put
    // back (putBack_ holds the part, putBackFrom_ the copy it belongs to); reached by a put-off draw.
    std::vector<uint64_t> live_, putBackBits_, deferredBits_;
    std::vector<PixelBox> putBack_;
    struct PutBackFrom {
        const Texture* texture = nullptr;
        int dx = 0, dy = 0;  // as Layer's
    } putBackFrom_;
    bool anyPutBack_ = false;
    bool allLive_ = false;  // a clear of the whole screen is on its way: no tile is as it was
    bool deferring_ = false;
    bool lostDeferred_ = false;  // put-off draws were dropped before EndDeferring was asked
    uint64_t probe_ = 0;
    std::vector<uint64_t> madeBeforeDeferring_;
    std::vector<Deferred> deferred_;
    std::vector<uint64_t> replay_;  // per band: the tiles drawn now (room kept between frames)
    std::vector<PixelBox> open_, next_;
    int replayedTiles_ = 0;
};

}  // namespace engine
