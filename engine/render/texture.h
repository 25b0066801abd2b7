// A picture in memory: RGBA pixels the game can read and write, and the copy the drawing device
// uses (made again after Apply()).
//
// Pixel coordinates have their origin at the bottom-left corner with y up, like screen points.
// A texture made from vector art (.svg) also keeps the art, so that it can be rasterised again
// at the size it is drawn (RasterFor); its own pixels are the art at its natural size, made only
// when they are first read (most art is drawn at other sizes and never needs them).
#pragma once

#include "engine/base/status.h"
#include "engine/core/math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct DeviceTexture;  // the drawing device's copy (render_device.cpp)

class Texture {
public:
    // An empty (transparent unless told) picture of at least 1 x 1 pixels.
    static std::shared_ptr<Texture> Create(int width, int height, Color fill = Color::Clear());
    // A texture a camera can draw into (Camera::targetTexture); its pixels are read back after
    // every render.
    static std::shared_ptr<Texture> CreateRenderTarget(int width, int height);
    // A PNG or SVG file by its full path; fails with the reason when it cannot be read.
    static Result<std::shared_ptr<Texture>> LoadFile(const std::string& fullPath);
    // SVG text, rasterised at its natural size (or fitted to width x height when they are given).
    static Result<std::shared_ptr<Texture>> FromSvg(std::string svg, std::string name);
    // The picture shown for art that could not be loaded: a magenta and dark chequer.
    static std::shared_ptr<Texture> Placeholder(std::string name);

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    bool isPlaceholder() const { return placeholder_; }
    bool isRenderTarget() const { return renderTarget_; }
    bool isVector() const { return vector_ != nullptr; }

    // Outside the picture GetPixel reads clear and SetPixel does nothing.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    // Rows from the bottom up, width() x height() entries.
    std::vector<Color> GetPixels() const;
    // Ignored (with a warning) unless it holds exactly width() x height() colours.
    void SetPixels(const std::vector<Color>& colors);
    // Copies a rectangle of another texture's pixels to (destX, destY) of this one (clipped).
    void CopyPixels(const Texture& source, int srcX, int srcY, int width, int height, int destX, int destY);
    // Hands the changed pixels to the drawing device (from the next draw on).
    void Apply();

    // Raw pixels, 0xAABBGGRR per pixel (R in the lowest byte), top row first: as changed so far,
    // and as drawn (the state of the last Apply()). A render target's are one and the same.
    const std::vector<uint32_t>& raw() const { return Pixels(); }
    std::vector<uint32_t>& raw();
    const std::vector<uint32_t>& shownPixels() const {
        Pixels();
        return *shown_;
    }
    // Grows with every Apply(); the device copy is refreshed when it lags behind.
    uint64_t version() const { return version_; }
    // A number no texture had before: new when made, at every Apply(), and whenever a render
    // target's pixels are handed out for writing. Unlike the version, a texture made later at a
    // freed one's address never repeats it, so equal serials mean the very same pixels.
    uint64_t serial() const { return serial_; }

    // The picture to draw when it covers about widthPx x heightPx pixels of the screen: for vector
    // art a raster of a nearby size on each axis (one per pair of size steps, kept; art drawn
    // stretched is rasterised stretched), otherwise this texture itself. rasterScale() of the
    // result tells how its pixels relate to this texture's.
    const Texture& RasterFor(float widthPx, float heightPx) const;
    // Pixels of this texture per pixel of the texture it was rasterised from, across and up
    // (1, 1 for bitmaps).
    Vec2 rasterScale() const { return rasterScale_; }
    size_t rasterCount() const;  // vector rasters of this art kept now
    // The rasters of all vector art share one budget of pixel bytes; past it the raster used
    // longest ago is dropped (and made again if it is drawn again). Lowering it trims at once.
    static constexpr size_t kRasterBudgetBytes = size_t{32} << 20;
    static size_t rasterBytes();
    static void SetRasterBudget(size_t bytes);
    // Grows with every raster asked for. Rasters not asked for since a count was read can be
    // dropped: what a scene left behind, once the next one has drawn (SceneMemory).
    static uint64_t rasterUses();
    static void DropRastersUnusedSince(uint64_t uses);
    // Rasters taken from those made ahead (art whose drawn size changes steadily), so far, and
    // rasters started ahead (the difference was not needed after all, or not yet).
    static uint64_t rastersMadeAhead();
    static uint64_t rastersStartedAhead();
    // False while the pixels of vector art at its natural size have not been needed yet.
    bool hasPixels() const { return pixels_ != nullptr; }

    DeviceTexture* deviceTexture() const { return device_.get(); }
    void SetDeviceTexture(std::shared_ptr<DeviceTexture> device) const { device_ = std::move(device); }

private:
    const Texture& RasterAt(int stepAcross, int stepUp) const;  // the raster at these size steps
    struct VectorArt;
    Texture(int width, int height, std::string name, bool withPixels = true);

    int width_;
    int height_;
    std::string name_;
    void Publish() { shown_ = pixels_; }
    // The pixels as changed so far, rasterising vector art first when they were never needed.
    std::vector<uint32_t>& Pixels() const;
    // Changes after an Apply() go to a copy, so that what is drawn stays as applied. Both are
    // null for vector art whose natural-size pixels have not been needed yet.
    mutable std::shared_ptr<std::vector<uint32_t>> pixels_;
    mutable std::shared_ptr<const std::vector<uint32_t>> shown_;
    uint64_t version_ = 1;
    uint64_t serial_;
    bool placeholder_ = false;
    bool renderTarget_ = false;
    Vec2 rasterScale_{1, 1};
    std::shared_ptr<VectorArt> vector_;
    mutable std::shared_ptr<DeviceTexture> device_;
};

uint32_t PackColor(Color c);
Color UnpackColor(uint32_t packed);

}  // namespace engine
