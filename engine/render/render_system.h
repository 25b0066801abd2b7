// The world's drawing, once per frame after LateUpdate and the immediate-mode pass:
//  1. every active camera, in order of depth, draws the renderers it sees (by sorting layer,
//     order and creation) over its background colour;
//  2. overlay drawers (the interface canvases) in order;
//  3. the immediate-mode draws of the frame, the greatest depth first.
//
// An object marked for removal is drawn until it is removed at the end of the frame.
//
// What does not change is not drawn again: the renderers of a camera that have not changed for a
// few frames (position, rotation, scale, sprite, colour, text, visibility) are kept as one
// picture and copied in one go, until something in it changes. A still renderer drawn after one
// that changes stays out of it where the two may paint the same pixels (or where the changing one
// cannot say where it paints: particles, text), so put what moves above what stands still.
#pragma once

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/core/world_system.h"
#include "engine/render/render_device.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Camera;
class Painter;
class Renderer;
class SortingGroup;
class Texture;
class World;

class RenderSystem final : public WorldSystem {
public:
    using OverlayDrawer = std::function<void(Painter&)>;
    // A summary of what an overlay would draw now; the same value means the same picture.
    using OverlayState = std::function<uint64_t()>;

    // Frames a renderer must stay unchanged before it joins the kept picture.
    static constexpr int kSettleFrames = 3;

    RenderSystem();
    ~RenderSystem() override;

    // The world whose renderers are drawn (the running one unless told).
    void AttachWorld(World& world) { world_ = &world; }

    // The device to draw with; without one the system draws nothing.
    void SetDevice(std::unique_ptr<RenderDevice> device);
    RenderDevice* device() const { return device_.get(); }

    // Drawers called after the cameras, lower order first (equal orders in the order added).
    // Without a state summary the overlay counts as changing every frame.
    int AddOverlayDrawer(int order, OverlayDrawer drawer, OverlayState state = nullptr);
    void RemoveOverlayDrawer(int id);

    // One immediate-mode draw, queued for this frame (rect in screen pixels, origin top-left).
    void QueueGui(Rect rect, std::shared_ptr<const Texture> texture, const Texture* borrowed, Color tint,
                  int32_t depth);

    // Draws the frame now (OnRender does this every frame, unless told not to: for tools and
    // benchmarks that draw on their own).
    void RenderFrame();
    void SetDrawEveryFrame(bool on) { drawEveryFrame_ = on; }
    // Draws only when a picture is asked for (a screenshot or a pixel read), from the state at that
    // moment and the last frame's immediate-mode draws. Headless runs use it: nobody sees their
    // frames, and drawing every one made scripted and test runs many times slower.
    void SetDrawOnDemand(bool on) { drawOnDemand_ = on; }
    // A window's frames: draws and shows a frame only when its picture would differ from the
    // last one shown (a renderer, camera, overlay or immediate-mode draw changed), or a redraw
    // was asked for; nothing at all while hidden.
    void SetDrawWhenChanged(bool on) { drawWhenChanged_ = on; }
    // The next frame is drawn and shown whole (the window was resized, uncovered or shown again).
    void RequestRedraw();
    void SetHidden(bool hidden);
    // Frames in a row that drew nothing (drawing when changed); 0 after a drawn frame.
    int quietFrames() const { return quietFrames_; }
    // Draws one camera into its target texture at once and reads the pixels back.
    void RenderCameraNow(Camera& camera);
    // Saves the last frame drawn as a PNG.
    Status SaveScreenshot(const std::string& path);
    // A pixel of the last frame drawn, in screen points (origin bottom-left).
    Color FramePixel(int x, int y);

    // ---- what the last frame did (tests and the benchmark) ----
    struct Stats {
        int camerasDrawn = 0;
        int renderersDrawn = 0;   // drawn one by one
        int renderersCached = 0;  // inside a kept picture
        int cacheRebuilds = 0;    // kept pictures drawn afresh
        int keptLayersDrawn = 0;  // renderers drawn into kept pictures (all of them when made from nothing)
        int guiDraws = 0;
        int partialCopies = 0;    // kept pictures put back only where drawn over
        int overlaysRedrawn = 0;  // the interface drawn again at once: the device dropped it
        bool drawn = false;       // the frame was drawn (drawing when changed may skip it)
        double drawSeconds = 0;   // how long drawing and showing it took
    };
    const Stats& lastFrameStats() const { return stats_; }
    // The pixels kept to put the kept pictures' floors back (tests).
    size_t floorPixels() const;
    // Keeping still pictures can be turned off (to compare, or to hunt a drawing fault).
    void SetStaticCaching(bool on) { staticCaching_ = on; }

    // The renderers a camera draws, in drawing order (visible ones only, culled to its view).
    std::vector<Renderer*> DrawOrder(const Camera& camera) const;

    // The render system of the running world, or null.
    static RenderSystem* Current();

    void OnRender() override;
    // It draws what the frame left; nothing here is timed.
    std::optional<double> SecondsUntilDue() const override { return kNeverDue; }
    void OnComponentRemoved(Component& component) override;

private:
    struct CameraCache;
    struct KeptPicture;
    struct GuiDraw;
    struct Overlay;
    struct Entry;
    void CollectRenderers();
    const SortingGroup* GroupOf(size_t renderer) const;  // renderers_[renderer]'s
    void UpdateChangeMarks();
    void PrepareFrame();
    void DrawPreparedFrame();
    uint64_t PictureSignature();
    const std::vector<Camera*>& ActiveCameras();
    void DrawCamera(Camera& camera);
    void ClearView(const Camera& camera, Rect pixels, bool wholeTarget);
    void DrawList(const std::vector<Entry>& list, size_t from, size_t to, const Affine2D& worldToScreen);
    void BuildList(const Camera& camera, const std::vector<Renderer*>& renderers, std::vector<Entry>& out) const;
    void SplitStill(CameraCache& cache, const Affine2D& worldToScreen) const;
    bool DrawKeptPicture(CameraCache& cache, const Camera& camera, size_t prefix, Rect pixels,
                         const Affine2D& worldToScreen);
    void RemakeKeptPicture(CameraCache& cache, const Camera& camera, size_t prefix, uint64_t view,
                           const Affine2D& local);
    void KeepUnderFloor(CameraCache& cache, size_t from, size_t to, const Affine2D& local);
    void PutBackFloor(CameraCache& cache);
    void CopyKeptPicture(CameraCache& cache, const Camera& camera, Rect pixels);
    void DrawOverlays();
    void DrawIfStale();
    void DrawGui();
    CameraCache& CacheFor(const Camera& camera);

    World* world_ = nullptr;
    std::unique_ptr<RenderDevice> device_;
    std::vector<Renderer*> renderers_;
    // The sorting groups on each renderer's object and its ancestors, nearest first: for
    // renderers_[i], groupLinks_[groupsAbove_[i].first .. groupsAbove_[i].second).
    std::vector<std::pair<uint32_t, uint32_t>> groupsAbove_;
    std::vector<const SortingGroup*> groupLinks_;
    const World* collectedFrom_ = nullptr;  // renderers_ is that world's at that shape
    uint64_t collectedShape_ = 0;
    std::vector<Overlay> overlays_;
    std::vector<Overlay> overlaySnapshot_;
    std::vector<Camera*> cameras_;
    int nextOverlayId_ = 1;
    std::vector<GuiDraw> gui_;
    std::vector<std::unique_ptr<CameraCache>> caches_;
    std::vector<Rect> drawnAreas_;  // the screen areas drawn since the kept picture was last put back
    std::vector<Rect> restoredParts_;  // what of the kept picture is put back (room kept between frames)
    std::vector<std::pair<int, int>> restoredSpans_;
    Stats stats_;
    bool staticCaching_ = true;
    bool drawEveryFrame_ = true;
    bool drawOnDemand_ = false;
    bool drawWhenChanged_ = false;
    bool redrawAsked_ = true;
    bool hidden_ = false;
    uint64_t shownSignature_ = 0;
    uint64_t renderersSignature_ = 0;  // every renderer with its change mark, as of UpdateChangeMarks
    int quietFrames_ = 0;
    bool frameStale_ = false;            // on demand: frames have passed since the last drawing
    std::vector<GuiDraw> pendingGui_;    // on demand: the last frame's immediate-mode draws
    bool screenTouched_ = false;  // a camera drew into the screen earlier this frame
    int64_t frame_ = 0;
};

}  // namespace engine
