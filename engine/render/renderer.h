// The base of every component that draws itself in the world (sprites, world text, particles).
//
// Renderers draw in order of sorting layer ("Background", "Default", "Foreground"), then of
// sortingOrder within the layer, then, for ties, in the order they were created. Renderers below
// a SortingGroup sort as one unit by the group's values (see sorting_group.h). A camera draws
// the renderers of the active objects whose layer is in its culling mask.
//
// To draw something new in the world, derive from Renderer and give it worldBounds() (for
// culling), Draw() and, so that a still picture can be kept instead of redrawn, DrawState().
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace engine {

class Painter;

class Renderer : public Component {
public:
    std::string sortingLayerName = "Default";
    int32_t sortingOrder = 0;

    // The sorting layers in drawing order; an unknown name counts as "Default".
    static int SortingLayerIndex(const std::string& name);

    // The axis-aligned world rectangle the renderer covers (width 0 when it draws nothing).
    virtual Rect worldBounds() const = 0;
    // Draws with the given world -> screen pixel map (origin bottom-left, y up).
    virtual void Draw(Painter& painter, const Affine2D& worldToScreen) = 0;
    // A summary of everything besides the object's world transform that changes the picture
    // (sprite, colour, flip, text...). kAlwaysChanging marks renderers that change every frame.
    static constexpr uint64_t kAlwaysChanging = 0;
    virtual uint64_t DrawState() const { return kAlwaysChanging; }
    // The world rectangle that everything Draw() paints lies in, where the renderer can promise
    // one (false: it may paint anywhere). A still renderer drawn after a moving one keeps its
    // place in the kept picture when neither paints where the other does.
    virtual bool PaintedBounds(Rect* out) const {
        (void)out;
        return false;
    }

    // For sorting ties: grows with every renderer (and sorting group) made.
    uint64_t creationIndex() const { return creationIndex_; }
    static uint64_t NextCreationIndex();
    bool isVisible() const { return isActiveAndEnabled(); }

    // Bookkeeping of the render system (when the picture last changed).
    uint64_t lastStateHash = 0;
    int64_t lastChangeFrame = -1;

    void Fields(FieldVisitor& f) override;

protected:
    Renderer();

private:
    uint64_t creationIndex_;
};

// The axis-aligned rectangle around a local rectangle carried by m.
Rect WorldBoundsOf(const Rect& local, const Affine2D& m);

// Mixes values into a 64-bit summary (FNV-1a over bytes).
class StateHash {
public:
    StateHash& Add(const void* data, size_t size);
    StateHash& Add(float v) { return Add(&v, sizeof v); }
    StateHash& Add(uint64_t v) { return Add(&v, sizeof v); }
    StateHash& Add(int32_t v) { return Add(&v, sizeof v); }
    StateHash& Add(bool v) { return Add(&v, sizeof v); }
    StateHash& Add(const void* pointer) { return Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer))); }
    // Two floats to a word: the render system sums up every renderer every frame.
    StateHash& Add(Color c) { return Add(Pair(c.r, c.g)).Add(Pair(c.b, c.a)); }
    StateHash& Add(const Affine2D& m) { return Add(Pair(m.a, m.b)).Add(Pair(m.c, m.d)).Add(Pair(m.tx, m.ty)); }
    StateHash& Add(const std::string& s) { return Add(s.data(), s.size()).Add(static_cast<uint64_t>(s.size())); }
    uint64_t value() const { return value_ == Renderer::kAlwaysChanging ? 1 : value_; }

    static uint64_t Pair(float low, float high) {
        uint32_t a, b;
        std::memcpy(&a, &low, sizeof a);
        std::memcpy(&b, &high, sizeof b);
        return a | uint64_t{b} << 32;
    }

private:
    uint64_t value_ = 1469598103934665603ull;
};

}  // namespace engine
